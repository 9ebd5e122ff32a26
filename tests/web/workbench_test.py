"""The workbench page in a real browser (headless Chromium over the DevTools
protocol), opened from disk as a user opens it: typed into, its buttons
clicked, its texts read back and compared with psr-calc on the same words.

Needs build/web/ (scripts/build-web.sh) and build/bin/psr-calc; another
build folder through PSR_BUILD_DIR."""

import json
import os
import pathlib
import subprocess
import time
import unittest

from devtools import Browser

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ.get("PSR_BUILD_DIR", ROOT / "build")).resolve()
PAGE = (BUILD / "web" / "index.html").as_uri()
CALC = BUILD / "bin" / "psr-calc"
WORKED_EXAMPLES = ROOT / "tests" / "data" / "worked_examples.json"
SIGNOFF_WORDS = ("snap", "check", "tolerance")

# JavaScript that reads the page back: the texts of every field box and
# parameter box, and each report as the JSON shape psr-calc answers with.
READ_FIELDS = "JSON.stringify(PsrWorkbench.page.fieldTexts())"
READ_PARAMS = "JSON.stringify(PsrWorkbench.page.paramTexts())"
# A shown text with each readable number in it as its exact text (data-exact).
EXACT_TEXT = """const exact = (node) => (node.dataset && node.dataset.exact !== undefined ? node.dataset.exact
    : [...node.childNodes].map((child) => (child.nodeType === Node.TEXT_NODE ? child.textContent : exact(child))).join(''));"""
READ_STATUS = "(() => { %s return exact(document.getElementById('status')); })()" % EXACT_TEXT
# The status line's text in one language ('en' or 'zh-Hans'), or null when it has none in that language.
READ_STATUS_IN = """(() => { %s const part = document.querySelector('#status [lang="%%s"]');
  return part ? exact(part) : null; })()""" % EXACT_TEXT.replace("%", "%%")
READ_REPORT = """(() => {
  const report = document.querySelector('[data-report="%s"]');
  const reason = report.querySelector('p[data-key="reason"]');
  """ + EXACT_TEXT.replace("%", "%%") + """
  const cells = (row) => Object.fromEntries([...row.querySelectorAll('td[data-key]')].map((td) => [td.dataset.key, exact(td)]));
  return JSON.stringify({
    reason: reason ? reason.textContent : null,
    checks: [...report.querySelectorAll('[data-check]')].map((row) => ({name: row.dataset.check, verdict: row.dataset.verdict, ...cells(row)})),
    candidates: [...report.querySelectorAll('[data-candidate]')].map(cells),
    level: (report.querySelector('[data-key="level"]') || {}).textContent,
    figures: [...report.querySelectorAll('td[data-quantity]')].map((td) => [td.dataset.quantity, td.dataset.key, exact(td)]),
    yield: (report.querySelector('[data-key="yield_pct"]') || {dataset: {}}).dataset.exact,
    fails: (report.querySelector('[data-key="fails"]') || {}).textContent,
    failed_checks: (report.querySelector('[data-key="failed_checks"]') || {}).textContent,
  });
})()"""


def psr_calc_answer(words, separator=".", options=()):
    """psr-calc --jsonl's answer to one line of words, with '.' as the separator unless told."""
    run = subprocess.run([str(CALC), f"--decimal-separator={separator}", *options, "--jsonl"], input=json.dumps(words) + "\n",
                         capture_output=True, text=True, check=True, timeout=60)
    return json.loads(run.stdout)


def psr_calc_stops(words):
    """The "stopped" entry psr-calc --jsonl --explain gives for the words, or
    None when this psr-calc cannot explain."""
    run = subprocess.run([str(CALC), "--decimal-separator=.", "--explain", "--jsonl"], input=json.dumps(words) + "\n",
                         capture_output=True, text=True, timeout=60)
    if run.returncode == 2 and "--explain" in run.stderr:
        return None
    return json.loads(run.stdout).get("stopped", [])


def words_of(fields, params, word):
    signoff = [f"{n}={t}" for n, t in params.items()] if word in SIGNOFF_WORDS else []
    return [f"{n}={t}" for n, t in fields.items()] + signoff + [word]


class PageTest(unittest.TestCase):
    width, height = 1280, 720

    def setUp(self):
        self.browser = Browser(self.width, self.height)
        self.addCleanup(self.browser.close)
        self.addCleanup(lambda: self.assertEqual(self.browser.errors, [], "console errors"))
        self.browser.open(PAGE)
        self.browser.evaluate("(() => { const s = document.getElementById('separator'); s.value = '.';"
                              " s.dispatchEvent(new Event('change')); })()")

    def fields(self):
        return json.loads(self.browser.evaluate(READ_FIELDS))

    def save(self, folder, button="#save-design", name="design.psr.json"):
        """Clicks the save button and waits for the download; returns its path."""
        self.browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)
        self.browser.click(button)
        saved = pathlib.Path(folder) / name
        # Chromium names the file before it has written all of it: wait until
        # it holds bytes and their count has stopped changing.
        deadline = time.monotonic() + 10
        size = -1
        while time.monotonic() < deadline:
            now = saved.stat().st_size if saved.exists() else -1
            if now > 0 and now == size:
                break
            size = now
            time.sleep(0.05)
        return saved

    def open_file(self, path, picker="#design-file"):
        """The file chosen in the picker; returns once the status line speaks of it. The status is emptied
        first, so that an earlier message naming the same file ('Saved design.psr.json') does not pass
        for this one."""
        self.browser.evaluate("document.getElementById('status').textContent = ''")
        document = self.browser.call("DOM.getDocument")
        node = self.browser.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector=picker)
        self.browser.call("DOM.setFileInputFiles", nodeId=node["nodeId"], files=[str(path)])
        self.browser.wait_for(f"{READ_STATUS}.includes('{path.name}')")

    def set_separator(self, separator):
        self.browser.evaluate("(() => { const s = document.getElementById('separator'); s.value = '%s';"
                              " s.dispatchEvent(new Event('change')); })()" % separator)

    def params(self):
        return json.loads(self.browser.evaluate(READ_PARAMS))

    def status(self):
        return self.browser.evaluate(READ_STATUS)

    def status_in(self, language):
        return self.browser.evaluate(READ_STATUS_IN % language)

    def report(self, name):
        return json.loads(self.browser.evaluate(READ_REPORT % name))


class WorkedExampleTest(PageTest):
    def test_typed_worked_example_gives_its_results(self):
        expected = psr_calc_answer(["design", "verify"])
        inputs = json.loads(self.browser.evaluate(
            "JSON.stringify([...document.querySelectorAll('input.input[data-field]')].map((e) => e.dataset.field))"))
        self.browser.click('[data-action="clear"]')
        self.assertEqual(self.fields()["ACVmin"], "0")
        for name in inputs:
            self.browser.type_into(f'[data-field="{name}"]', expected[name])
        self.browser.click('[data-action="design"]')
        self.browser.click('[data-action="verify"]')
        shown = self.fields()
        self.assertEqual(shown, expected)
        examples = json.loads(WORKED_EXAMPLES.read_text())
        for operation in ("design", "verification"):
            for name, text in examples[operation]["results"].items():
                self.assertEqual(shown[name], text, name)

    def test_enter_on_a_focused_button_runs_it(self):
        self.browser.evaluate("document.querySelector('[data-action=\"design\"]').focus()")
        self.browser.press_key("Enter", "Enter", 13, "\r")
        self.browser.wait_for("document.querySelector('[data-field=\"n\"]').value !== '0'")
        self.assertEqual(self.fields()["n"], psr_calc_answer(["design"])["n"])

    def test_comma_separator_rewrites_the_texts_and_reads_them(self):
        self.browser.evaluate("(() => { const s = document.getElementById('separator'); s.value = ',';"
                              " s.dispatchEvent(new Event('change')); })()")
        self.assertEqual(self.fields()["Vf"], "0,1")
        self.browser.click('[data-action="design"]')
        run = subprocess.run([str(CALC), "--decimal-separator=,", "--json", "Vf=0,1", "Io=2,4", "Vthoc=0,75",
                              "Vref=4,05", "Vocc=0,15", "zLp=1,4", "zRs=1,1", "design"],
                             capture_output=True, text=True, check=True, timeout=60)
        self.assertEqual(self.fields(), json.loads(run.stdout))


class SignOffTest(PageTest):
    def test_reports_agree_with_psr_calc(self):
        self.browser.click('[data-action="design"]')
        for word in SIGNOFF_WORDS:
            with self.subTest(word=word):
                fields, params = self.fields(), self.params()
                expected = psr_calc_answer(words_of(fields, params, word))
                self.browser.click(f'[data-action="{word}"]')
                shown = self.report(word)
                if "error" in expected:
                    self.assertEqual(shown["reason"], expected["error"])
                    self.assertEqual(self.fields(), fields, "a refused answer changes no field")
                    continue
                self.assertEqual(self.fields(), expected["fields"])
                self.assert_report(word, shown, expected[word])

    def test_reports_stay_while_they_fit_the_design(self):
        filled = "(() => { const r = document.querySelector('[data-report=\"%s\"]'); return r.children.length > 0; })()"
        self.browser.click('[data-action="design"]')
        self.browser.click('[data-action="check"]')
        self.browser.click('[data-action="tolerance"]')
        self.assertTrue(self.browser.evaluate(filled % "check"), "tolerance changes no field: the check still fits")
        self.browser.click('[data-action="snap"]')
        self.assertFalse(self.browser.evaluate(filled % "check"), "snap chose other parts: the check is gone")
        self.assertTrue(self.browser.evaluate(filled % "snap"))
        self.browser.type_into('[data-field="Vo"]', "12")
        self.browser.click('[data-field="Io"]')  # leaving the box commits the text
        self.assertFalse(self.browser.evaluate(filled % "snap"))

    def test_bad_parameters_are_refused_and_change_nothing(self):
        self.browser.click('[data-action="design"]')
        self.browser.click(".parameter-section summary")  # the parameters are folded away at first
        for name, text, word in (("mc_samples", "0", "tolerance"), ("series", "12", "snap"), ("line_hz", "fifty", "check")):
            with self.subTest(name=name):
                self.browser.type_into(f'[data-param="{name}"]', text)
                fields, params = self.fields(), self.params()
                expected = psr_calc_answer(words_of(fields, params, word))
                self.assertIn(name, expected["error"])
                self.browser.click(f'[data-action="{word}"]')
                self.assertEqual(self.report(word)["reason"], expected["error"])
                self.assertIn(expected["error"], self.status())
                self.assertEqual((self.fields(), self.params()), (fields, params))
                self.browser.type_into(f'[data-param="{name}"]', next(
                    p["text"] for p in json.loads(self.browser.evaluate("JSON.stringify(PsrWorkbench.page.parameters())"))
                    if p["name"] == name))

    def test_choosing_a_candidate_puts_it_in_and_verifies_it(self):
        self.browser.click('[data-action="design"]')
        expected = psr_calc_answer(words_of(self.fields(), self.params(), "snap"))
        if "error" in expected:
            self.skipTest(f"this psr-calc has no snap: {expected['error']}")
        self.browser.click('[data-action="snap"]')
        candidates = self.report("snap")["candidates"]
        self.assertGreater(len(candidates), 1)
        chosen = candidates[-1]
        before = self.fields()
        self.browser.click(f'[data-candidate="{len(candidates) - 1}"] button.use')
        put_in = {**before, "zNp": chosen["Np"], "zNs": chosen["Ns"], "zNf": chosen["Nf"], "zLp": chosen["Lp"],
                  "zRs": chosen["Rs"], "zRdown": chosen["Rdown"]}
        self.assertEqual(self.fields(), psr_calc_answer(words_of(put_in, {}, "verify")))

    def test_snap_fits_its_stock_rup_for_check_and_tolerance(self):
        self.browser.click('[data-action="design"]')
        expected = psr_calc_answer(["design", "snap", "check", "tolerance"])
        for word in SIGNOFF_WORDS:
            self.browser.click(f'[data-action="{word}"]')
        best = expected["snap"][0]
        self.assertEqual(self.params()["rup_kohm"], best["Rup"])
        self.assertEqual(self.browser.evaluate("document.querySelector('[data-sheet=\"zRup\"]').dataset.exact"), best["Rup"])
        self.assertNotEqual(self.fields()["zRup"], best["Rup"], "the sheet shows the part, not the ideal value")
        for word in ("check", "tolerance"):
            with self.subTest(word=word):
                self.assert_report(word, self.report(word), expected[word])

        chosen = self.report("snap")["candidates"][1]
        self.browser.click('[data-candidate="1"] button.use')
        self.assertEqual(self.params()["rup_kohm"], chosen["Rup"])
        self.browser.click('[data-action="check"]')
        row_words = [f"{field}={chosen[key]}" for field, key in (("zNp", "Np"), ("zNs", "Ns"), ("zNf", "Nf"), ("zLp", "Lp"),
                                                                  ("zRs", "Rs"), ("zRdown", "Rdown"))]
        expected = psr_calc_answer(["design", *row_words, f"rup_kohm={chosen['Rup']}", "check"])
        self.assert_report("check", self.report("check"), expected["check"])
        self.assertEqual(self.fields(), expected["fields"])

    def assert_report(self, word, shown, expected):
        if word == "check":
            self.assertEqual(len(shown["checks"]), len(expected))
            for row, check in zip(shown["checks"], expected):
                hint = check.get("hint")
                phrase = f"{hint['change']} {hint['relation']} {hint['value']}" if hint else ""
                stock = check.get("stock")
                part = f"{stock['kind']} {stock['rating_v']} V" if stock else ""
                unitless = {key: text for key, text in check.items() if key != "unit"}
                self.assertEqual(row, {"reason": "", **unitless, "hint": phrase, "stock": part}, check["name"])
        elif word == "snap":
            if "reason" in expected[0]:
                self.assertEqual(shown["reason"], expected[0]["reason"])
                return
            self.assertEqual(len(shown["candidates"]), len(expected))
            self.assertEqual(shown["level"], expected[0]["level"])
            for row, candidate in zip(shown["candidates"], expected):
                self.assertEqual({**row, "level": candidate["level"]}, {**candidate, "failed": " ".join(candidate["failed"])})
        else:
            if "reason" in expected:
                self.assertEqual(shown["reason"], expected["reason"])
                return
            self.assertEqual(shown["yield"], expected["yield_pct"])
            self.assertEqual(shown["fails"], ", ".join(f"{cause} {count}" for cause, count in expected["fails"].items()))
            self.assertEqual(shown["failed_checks"], " ".join(expected["failed_checks"]) or "none")
            for quantity, key, text in shown["figures"]:
                self.assertEqual(text, expected[quantity][key], f"{quantity} {key}")
            self.assertEqual(len(shown["figures"]), sum(len(expected[q]) - 1 for q in ("Io", "Vo", "B")))


class HostileInputTest(PageTest):
    def test_hostile_texts_stay_texts_and_stops_are_explained(self):
        hostile = ['<img src=x onerror="document.title=1">', "1e99999", "\u202e0.1", '"]}{"error":1', "9" * 400,
                   "0.1\t\x00"]
        for text in hostile:
            with self.subTest(text=text[:20]):
                self.browser.type_into('[data-field="Vf"]', text)
                typed = self.fields()
                self.assertEqual(typed["Vf"], text)
                self.browser.click('[data-action="design"]')
                self.assertEqual(self.fields(), psr_calc_answer(words_of(typed, {}, "design")))
                self.assertNotEqual(self.browser.evaluate("document.title"), "1")
                stops = psr_calc_stops(words_of(typed, {}, "design"))
                if stops is not None:
                    self.assertTrue(stops, "every text here stops the design")
                    self.assertEqual(self.status_in("en"), "\n".join(stop["message"] for stop in stops))
                    self.assertIn("已停止", self.status_in("zh-Hans"), "the status line in both languages")


class LayoutTest(unittest.TestCase):
    def test_usable_at_desktop_and_phone_width(self):
        for width, height in ((1280, 720), (390, 844)):
            with self.subTest(width=width):
                browser = Browser(width, height)
                try:
                    browser.open(PAGE)
                    for word in ("design", "verify", "snap", "check", "tolerance"):
                        browser.click(f'[data-action="{word}"]')
                    self.assertLessEqual(browser.evaluate("document.documentElement.scrollWidth"), width)
                    unlabelled = browser.evaluate(
                        "[...document.querySelectorAll('input[data-field], input[data-param]')]"
                        ".filter((e) => e.labels.length !== 1).map((e) => e.id)")
                    self.assertEqual(unlabelled, [])
                    browser.press_key("Tab", "Tab", 9)
                    self.assertNotEqual(browser.evaluate("getComputedStyle(document.activeElement).outlineStyle"), "none")
                    self.assertEqual(browser.errors, [])
                finally:
                    browser.close()


if __name__ == "__main__":
    unittest.main()
