"""The seven findings of the last hostile pass over the command line, the
parts library, design files and the page, one row each with its repro, each
under a timeout: psr-calc run as a script runs it, the page in headless
Chromium (from disk, or served from loopback with the module's script held
back). Each row fails on the build before the pass's mends (run the suite
with PSR_BUILD_DIR pointing at one to see it).

Needs build/web/ and build/bin/psr-calc (scripts/build.sh); another build folder through PSR_BUILD_DIR."""

import contextlib
import json
import pathlib
import resource
import signal
import subprocess
import tempfile
import time
import unittest
import urllib.parse

from devtools import Browser
from loopback import LoopbackServer
from workbench_test import BUILD, CALC, PAGE, READ_FIELDS, READ_REPORT, READ_STATUS, ROOT, psr_calc_answer

# Each row's own bound: far beyond what it takes mended (a few seconds),
# short of what it took before.
ROW_TIMEOUT_S = 90
# The longest a page may keep its thread busy while it makes a link's reports.
RESPONSIVE_S = 5
MAX_LINK_CHARACTERS = 256 * 1024
DESIGN = {"format": "psr-designer-design", "version": 1}
PARTS = json.loads((ROOT / "data" / "parts_library.json").read_text())
E20 = next(core for core in PARTS["cores"] if core["name"] == "E20/10/5")


class RowTimeout(Exception):
    pass


@contextlib.contextmanager
def deadline(seconds):
    def expire(*_):
        raise RowTimeout(f"the row took more than {seconds} s")
    previous = signal.signal(signal.SIGALRM, expire)
    signal.alarm(seconds)
    try:
        yield
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, previous)


def link(design, extras=""):
    return PAGE + "#design=" + urllib.parse.quote(json.dumps(design)) + extras


def open_file(browser, path, picker):
    """The file chosen in the picker, as a user chooses it."""
    document = browser.call("DOM.getDocument")
    node = browser.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector=picker)
    browser.call("DOM.setFileInputFiles", nodeId=node["nodeId"], files=[str(path)])


def calc(*arguments, stdin="", timeout=60, limit_memory=False):
    def limited():
        resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))
    return subprocess.run([str(CALC), *arguments], input=stdin, capture_output=True, text=True, timeout=timeout,
                          preexec_fn=limited if limit_memory else None)


class FindingsTest(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="psr-findings."))
        self.addCleanup(subprocess.run, ["rm", "-rf", str(self.folder)])

    def browser(self):
        browser = Browser()
        self.addCleanup(browser.close)
        self.addCleanup(lambda: self.assertEqual(browser.errors, [], "console errors"))
        return browser

    def fields(self, browser):
        return json.loads(browser.evaluate(READ_FIELDS))

    def file(self, name, content):
        path = self.folder / name
        path.write_text(content if isinstance(content, str) else json.dumps(content, separators=(",", ":")))
        return path

    # 1. A short link of fifty tolerance reports at a million draws froze the tab.
    def link_of_fifty_tolerances(self):
        browser = self.browser()
        browser.navigate(link({**DESIGN, "params": {"mc_samples": "1000000"}}, "&reports=" + ",".join(["tolerance"] * 50)))
        slowest = 0
        while True:
            asked = time.monotonic()
            ready = browser.evaluate("!!document.body && document.body.dataset.ready === 'true'")
            slowest = max(slowest, time.monotonic() - asked)
            if ready:
                break
            time.sleep(0.05)
        self.assertLess(slowest, RESPONSIVE_S, "the page's thread was held while it made the reports")
        shown = json.loads(browser.evaluate(READ_REPORT % "tolerance"))
        self.assertEqual(shown["yield"], psr_calc_answer(["mc_samples=1000000", "tolerance"])["tolerance"]["yield_pct"])
        self.assertIn("each report is made once", browser.evaluate(READ_STATUS))

    # 2. A short --jsonl line of repeated tolerance words cost minutes of CPU.
    def line_of_repeated_tolerances(self):
        line = json.dumps(["mc_samples=1000000"] + ["tolerance"] * 200)
        run = calc("--jsonl", stdin=line + "\n", timeout=30)
        self.assertEqual(json.loads(run.stdout), psr_calc_answer(["mc_samples=1000000", "tolerance"]))
        # Runs that differ in their seeds are worked out each, up to the line's bound.
        seeds = [word for seed in range(11) for word in (f"mc_seed={seed}", "tolerance")]
        self.assertIn("more than 10000000 Monte Carlo draws", psr_calc_answer(["mc_samples=1000000", *seeds])["error"])

    # 3. The address stopped matching the design past a link's length and
    # when it was written faster than the browser allows.
    def address_that_is_the_design(self):
        browser = self.browser()
        browser.open(PAGE)
        long_text = "x" * 300_000
        open_file(browser, self.file("long.json", {**DESIGN, "fields": {"Vo": long_text}}), "#design-file")
        browser.wait_for(f"{READ_STATUS}.includes('long.json')")
        self.assertLessEqual(len(browser.address("hash")) - 1, MAX_LINK_CHARACTERS)
        self.assertIn(f"more than the {MAX_LINK_CHARACTERS} a link may hold", browser.evaluate(READ_STATUS))
        browser.click("#copy-link")
        self.assertIn("No link", browser.evaluate(READ_STATUS))
        browser.call("Page.reload")
        browser.wait_for("document.readyState === 'complete' && document.body.dataset.ready === 'true'")
        self.assertEqual(self.fields(browser)["Vo"], long_text)
        # Undo and redo, held down: far more address changes than the browser takes in 10 s.
        browser.open(PAGE)
        for text in ("6.09", "6.98"):
            browser.type_into('[data-field="Vo"]', text)
            browser.press_key("Tab", "Tab", 9)
        for press in range(251):
            modifiers = 10 if press % 2 else 2  # Ctrl+Shift+Z, Ctrl+Z
            browser.call("Input.dispatchKeyEvent", type="keyDown", key="z", code="KeyZ", windowsVirtualKeyCode=90,
                         modifiers=modifiers)
            browser.call("Input.dispatchKeyEvent", type="keyUp", key="z", code="KeyZ", windowsVirtualKeyCode=90,
                         modifiers=modifiers)
        shown = self.fields(browser)["Vo"]
        self.assertEqual(shown, "6.09")
        address = browser.address("hash")
        self.assertIn(urllib.parse.quote(json.dumps({"Vo": shown})[1:-1].replace(" ", ""), safe=""), address)
        browser.call("Page.reload")
        browser.wait_for("document.readyState === 'complete' && document.body.dataset.ready === 'true'")
        self.assertEqual(self.fields(browser)["Vo"], shown)

    # 4. Clear pressed before the module was in wiped what was typed after
    # it, and a parts library chosen meanwhile was dropped.
    def nothing_lost_before_load(self):
        library = self.file("mine.json", {"cores": [{**E20, "name": "X20"}]})
        with LoopbackServer({"web": BUILD / "web"}) as server:
            browser = self.browser()
            browser.call("Fetch.enable", patterns=[{"urlPattern": "*psr-workbench-http.js*"}])
            browser.navigate(server.url("web/index.html"))
            paused = browser.wait_for_event("Fetch.requestPaused")["requestId"]
            browser.wait_for("document.body.dataset.usableMs !== undefined")
            browser.click('[data-action="clear"]')
            browser.type_into('[data-field="Vo"]', "12")
            browser.type_into('[data-field="Io"]', "1.5")
            open_file(browser, library, "#library-file")
            browser.call("Fetch.continueRequest", requestId=paused)
            browser.wait_for("document.body.dataset.ready === 'true'")
            fields = self.fields(browser)
            self.assertEqual((fields["Vo"], fields["Io"], fields["ACVmin"]), ("12", "1.5", "0"))
            self.assertIn("Opened the parts library 'mine.json'", browser.evaluate(READ_STATUS))
            self.assertIn("X20", browser.evaluate("[...document.querySelectorAll('[data-build-param=\"core\"] option')]"
                                                  ".map((o) => o.value)"))
            browser.click("#undo")
            self.assertEqual((self.fields(browser)["Vo"], self.fields(browser)["Io"]), ("12", "0"))

    # 5. A setting from a profile was saved rounded, and the design built on another core.
    def profile_setting_saved_whole(self):
        profile = self.file("p.json", {"fill_max_pct": "94.303030303030305"})
        saved = self.folder / "s.json"
        first = calc(f"--profile={profile}", "--json", "design", "snap", "build", f"--save-design={saved}")
        again = calc(f"--design={saved}", "--json", "build")
        core = [json.loads(run.stdout)["build"]["core"]["name"] for run in (first, again)]
        self.assertEqual(core[1], core[0])
        self.assertEqual(json.loads(saved.read_text())["params"]["fill_max_pct"], "94.303030303030305")

    # 6. Impossible parts passed, and parts named as the settings' own choices.
    def impossible_parts_refused(self):
        cases = {"le_mm": ({**E20, "name": "X", "le_mm": 1e-300, "ve_mm3": 1e-300 * E20["ae_mm2"]}, "le_mm must be at least"),
                 "mlt_mm": ({**E20, "name": "X", "mlt_mm": 5e-324}, "mlt_mm must be at least"),
                 "surface_cm2": ({**E20, "name": "X", "surface_cm2": 5e-324}, "surface_cm2 must be at least"),
                 "aw_mm2": ({**E20, "name": "X", "aw_mm2": 5e-324}, "must not exceed aw_mm2"),
                 "auto": ({**E20, "name": "auto"}, "keeps for its own choice")}
        for name, (core, says) in cases.items():
            run = calc(f"--library={self.file(name + '.json', {'cores': [core]})}", "design", "snap", "build")
            self.assertEqual(run.returncode, 2, name)
            self.assertIn(says, run.stderr, name)
        first = calc(f"--library={self.file('first.json', {'materials': [{**PARTS['materials'][0], 'name': 'first'}]})}")
        self.assertEqual(first.returncode, 2)
        self.assertIn("materials[0] 'first'", first.stderr)

    # 7. Builds on the largest library cost a second each, repeated; a file
    # length without a ceiling; a line break dropped from a link's name; a
    # long name held the printing up.
    def smaller_ones(self):
        # Ten thousand cores that the windings do not fit, each tried with ten thousand wires.
        largest = {"cores": [{**E20, "name": f"C{k}", "aw_mm2": 2, "breadth_mm": 1, "height_mm": 1, "source": "t"}
                             for k in range(10000)],
                   "wires": [{**PARTS["wires"][-1], "name": f"W{k}", "source": "t"} for k in range(10000)]}
        built = calc(f"--library={self.file('largest.json', largest)}", "design", "snap", *["build"] * 30, timeout=15)
        self.assertEqual((built.returncode, built.stderr), (0, ""))
        ceiling = calc("--max-file-bytes=18446744073709551615", "--design=/dev/zero", timeout=10, limit_memory=True)
        self.assertEqual(ceiling.returncode, 2)
        self.assertIn("from 1 to 268435456", ceiling.stderr)
        browser = self.browser()
        browser.open(link(DESIGN, "&name=" + urllib.parse.quote("first line\nsecond line")))
        browser.click('[data-action="design"]')
        self.assertIn("name=first+line%0Asecond+line", browser.address("hash"))
        browser.navigate("about:blank")
        browser.open(link(DESIGN, "&name=" + "n" * 250_000))
        started = time.monotonic()
        browser.print_pdf(str(self.folder / "sheet.pdf"))
        self.assertLess(time.monotonic() - started, 10, "printing took too long")

    def test_each_finding_is_mended(self):
        rows = [("1 a short link froze the page", self.link_of_fifty_tolerances),
                ("2 a short line cost minutes of CPU", self.line_of_repeated_tolerances),
                ("3 the address stopped matching the design", self.address_that_is_the_design),
                ("4 work done before the calculator loaded was lost", self.nothing_lost_before_load),
                ("5 a setting from a profile was saved rounded", self.profile_setting_saved_whole),
                ("6 impossible parts passed", self.impossible_parts_refused),
                ("7 the smaller ones", self.smaller_ones)]
        for name, row in rows:
            with self.subTest(name), deadline(ROW_TIMEOUT_S):
                row()


if __name__ == "__main__":
    unittest.main()
