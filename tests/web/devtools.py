"""A headless Chromium driven over the DevTools protocol: start it with a
fresh profile, open pages, evaluate JavaScript, click, type, and collect
every console error and uncaught exception the page reports."""

import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket

CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--remote-debugging-port=0",
    # Chromium's sandbox refuses to start as root; any other user keeps it.
    *(["--no-sandbox"] if hasattr(os, "geteuid") and os.geteuid() == 0 else []),
]
STARTUP_TIMEOUT_S = 30
CALL_TIMEOUT_S = 30


class DevToolsError(RuntimeError):
    pass


class Browser:
    """One Chromium process with one page, for one test case."""

    def __init__(self, width=1280, height=720):
        self.profile = tempfile.mkdtemp(prefix="psr-web-chromium.")
        self.process = subprocess.Popen(
            ["chromium", *CHROMIUM_FLAGS, f"--user-data-dir={self.profile}",
             f"--window-size={width},{height}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.errors = []
        self.events = []
        self._next_id = 0
        try:
            self.socket = websocket.create_connection(self._page_socket(), timeout=CALL_TIMEOUT_S,
                                                      suppress_origin=True)
            for domain in ("Page", "Runtime", "Log"):
                self.call(f"{domain}.enable")
            self.call("Emulation.setDeviceMetricsOverride",
                      width=width, height=height, deviceScaleFactor=1, mobile=width < 600)
        except Exception:
            self.close()
            raise

    def _page_socket(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + STARTUP_TIMEOUT_S
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise DevToolsError(f"chromium exited with status {self.process.returncode}")
            if os.path.exists(port_file):
                with open(port_file) as port:
                    lines = port.read().split()
                if lines:
                    with urllib.request.urlopen(f"http://127.0.0.1:{lines[0]}/json/list") as answer:
                        pages = [t for t in json.load(answer) if t["type"] == "page"]
                    if pages:
                        return pages[0]["webSocketDebuggerUrl"]
            time.sleep(0.05)
        raise DevToolsError("chromium gave no DevTools port")

    def close(self):
        if getattr(self, "socket", None):
            self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def _note(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.errors.append(details.get("exception", {}).get("description") or details.get("text"))
        elif method == "Runtime.consoleAPICalled" and params["type"] in ("error", "assert"):
            self.errors.append(" ".join(str(a.get("value", a.get("description"))) for a in params["args"]))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            self.errors.append(params["entry"]["text"])
        elif method:
            self.events.append(message)

    def call(self, method, **params):
        self._next_id += 1
        call_id = self._next_id
        self.socket.send(json.dumps({"id": call_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == call_id:
                if "error" in message:
                    raise DevToolsError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._note(message)

    def evaluate(self, expression):
        """The value of a JavaScript expression (awaited when it is a promise)."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression[:80]}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout_s=CALL_TIMEOUT_S):
        """Evaluates the expression until it is true. A page that is still
        loading may not have parsed the element the expression reads, or may
        swap its document while it runs: an exception thrown by the expression,
        or a context that is gone, means "not yet", like a false value. Only
        the deadline ends the wait; its error names the last such exception."""
        deadline = time.monotonic() + timeout_s
        last = "it stayed false"
        while time.monotonic() < deadline:
            try:
                if self.evaluate(expression):
                    return
            except DevToolsError as error:
                last = str(error)
            time.sleep(0.02)
        raise DevToolsError(f"timed out waiting for {expression}; last: {last[:300]}")

    def wait_for_event(self, method, timeout_s=CALL_TIMEOUT_S):
        """The parameters of the first protocol event of that method, waiting
        for it until the deadline."""
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            for event in self.events:
                if event.get("method") == method:
                    return event["params"]
            self.evaluate("1")  # lets the events that arrived meanwhile in
            time.sleep(0.01)
        raise DevToolsError(f"timed out waiting for the event {method}")

    def navigate(self, url):
        """Loads url in the page and returns once the new document has
        replaced the old one, so that no later wait reads the old page; for a
        new fragment of the same document, once the page has handled its
        hashchange (a listener added last runs after the page's own)."""
        before = None
        try:
            before = self.evaluate(
                "window.psrTestLeaving = true; window.psrTestHashChanged = false;"
                " addEventListener('hashchange', () => { window.psrTestHashChanged = true; }, {once: true});"
                " location.href")
        except DevToolsError:
            pass  # no document to mark yet
        result = self.call("Page.navigate", url=url)
        if "loaderId" in result:
            self.wait_for("window.psrTestLeaving === undefined")
        elif before != url:
            self.wait_for("window.psrTestHashChanged === true")

    def address(self, part="href"):
        """The page's address (location.href, or the part named) once the
        page's work is done and it has written the address (it writes it at
        most every 100 ms)."""
        self.settle()
        self.wait_for("document.body.dataset.addressPending !== 'true'")
        return self.evaluate(f"location.{part}")

    def open(self, url):
        self.navigate(url)
        self.wait_for("document.readyState === 'complete' && document.body && document.body.dataset.ready === 'true'")

    def click(self, selector, settle=True):
        """A real mouse click in the middle of the element; with settle, returns
        once the words it started off the page's thread are answered (the page
        marks them with data-busy on its body)."""
        box = self.evaluate(
            f"(() => {{ const e = document.querySelector({json.dumps(selector)}); e.scrollIntoView({{block: 'center'}});"
            " const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left", clickCount=1)
        if settle:
            self.settle()

    def settle(self, timeout_s=CALL_TIMEOUT_S):
        """Waits until the page works on no word off its thread."""
        self.wait_for("!document.body || document.body.dataset.busy !== 'true'", timeout_s)

    def type_into(self, selector, text):
        """Clicks into the box, selects what it holds and types the text over it."""
        self.click(selector, settle=False)
        self.evaluate(f"document.querySelector({json.dumps(selector)}).select()")
        self.call("Input.insertText", text=text)

    def press_key(self, key, code, key_code, text=""):
        """A key pressed and released; text is what it types (\r for Enter)."""
        self.call("Input.dispatchKeyEvent", type="keyDown", key=key, code=code, windowsVirtualKeyCode=key_code, text=text)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=key_code)

    def screenshot(self, path):
        import base64
        data = self.call("Page.captureScreenshot", format="png", captureBeyondViewport=True)["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def print_pdf(self, path):
        import base64
        data = self.call("Page.printToPDF", paperWidth=8.27, paperHeight=11.69, preferCSSPageSize=True,
                         printBackground=True)["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
