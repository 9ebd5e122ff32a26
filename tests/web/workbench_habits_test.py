"""The habits a user expects of a page: Enter in an input box runs Design;
the read-only result boxes are one Tab stop per panel, walked by the arrow
keys; the system's dark scheme is followed; the language switch shows
Chinese, English or both; the borders of boxes and buttons stand out from
what is around them by at least 3 : 1; and before the calculator has loaded
the controls wait, so that clicks and keys do nothing harmful.

Needs build/web/ and build/bin/psr-calc (scripts/build.sh); another build folder through PSR_BUILD_DIR."""

import json
import unittest

from devtools import Browser
from loopback import LoopbackServer
from workbench_test import BUILD, PageTest, psr_calc_answer, READ_STATUS

READ_FOCUSED = "document.activeElement.dataset.field || document.activeElement.id"
# The computed colours of each kind of box and of the panel behind it.
READ_COLOURS = """JSON.stringify(Object.fromEntries(%s.map((selector) => {
  const e = document.querySelector(selector);
  let behind = e.parentElement;
  while (getComputedStyle(behind).backgroundColor === 'rgba(0, 0, 0, 0)' && behind.parentElement) behind = behind.parentElement;
  // A page that paints no background of its own shows the browser's white.
  const around = getComputedStyle(behind).backgroundColor.replace('rgba(0, 0, 0, 0)', 'rgb(255, 255, 255)');
  return [selector, {border: getComputedStyle(e).borderTopColor, inside: getComputedStyle(e).backgroundColor,
                     around, text: getComputedStyle(e).color}];
})))"""
BOXES = ["input.input[data-field]", "input.result[data-field]", 'button[data-action="design"]', "#separator", "#design-name"]


def luminance(css):
    """The relative luminance of an rgb() or rgba() colour (WCAG 2)."""
    channels = [float(c) / 255 for c in css[css.index("(") + 1:css.index(")")].split(",")[:3]]
    linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


class KeyboardTest(PageTest):
    def test_enter_in_an_input_box_runs_design_with_what_it_holds(self):
        self.browser.type_into('[data-field="Vo"]', "12")
        self.browser.press_key("Enter", "Enter", 13, "\r")
        self.browser.wait_for("document.querySelector('[data-field=\"n\"]').value !== '0'")
        expected = psr_calc_answer(["Vo=12", "design"])
        self.assertEqual(self.fields()["n"], expected["n"])
        self.assertEqual(self.fields()["Np"], expected["Np"])
        self.assertIn("design", self.status())

    def test_enter_in_a_result_box_runs_nothing(self):
        self.browser.evaluate("document.querySelector('[data-field=\"n\"]').focus()")
        self.browser.press_key("Enter", "Enter", 13, "\r")
        self.assertEqual(self.fields()["n"], "0")

    def test_result_boxes_are_one_tab_stop_per_panel_walked_by_arrows(self):
        stops = json.loads(self.browser.evaluate(
            "JSON.stringify([...document.querySelectorAll('.panel')].map((p) =>"
            " [...p.querySelectorAll('input.result')].filter((e) => e.tabIndex >= 0).map((e) => e.dataset.field)))"))
        self.assertEqual(stops, [[], ["n"], ["zRup"]])
        self.browser.evaluate("document.querySelector('[data-field=\"n\"]').focus()")
        self.browser.press_key("ArrowDown", "ArrowDown", 40)
        self.assertEqual(self.browser.evaluate(READ_FOCUSED), "Ipeak")
        self.browser.press_key("ArrowUp", "ArrowUp", 38)
        self.browser.press_key("ArrowUp", "ArrowUp", 38)
        last = self.browser.evaluate("[...document.querySelectorAll('.panel-results input.result')].pop().dataset.field")
        self.assertEqual(self.browser.evaluate(READ_FOCUSED), last)
        # Tab leaves the panel's results from the box last reached.
        self.browser.press_key("Tab", "Tab", 9)
        self.assertNotIn(self.browser.evaluate(READ_FOCUSED), ("n", "Ipeak", "Rs"))
        self.assertEqual(self.browser.evaluate(f"document.querySelector('[data-field=\"{last}\"]').tabIndex"), 0)


class LookTest(PageTest):
    def colours(self):
        return json.loads(self.browser.evaluate(READ_COLOURS % json.dumps(BOXES)))

    def scheme(self, value):
        self.browser.call("Emulation.setEmulatedMedia", features=[{"name": "prefers-color-scheme", "value": value}])

    def test_dark_scheme_changes_the_colours_and_keeps_them_readable(self):
        self.scheme("light")
        light = self.colours()
        self.scheme("dark")
        dark = self.colours()
        for selector in BOXES:
            with self.subTest(selector=selector):
                self.assertNotEqual(light[selector]["around"], dark[selector]["around"])
                self.assertLess(luminance(dark[selector]["around"]), luminance(light[selector]["around"]))
                self.assertGreaterEqual(contrast(dark[selector]["text"], dark[selector]["inside"]), 4.5)

    def test_borders_stand_out_by_three_to_one(self):
        for scheme in ("light", "dark"):
            self.scheme(scheme)
            for selector, colour in self.colours().items():
                with self.subTest(scheme=scheme, selector=selector):
                    self.assertGreaterEqual(contrast(colour["border"], colour["around"]), 3)
                    self.assertGreaterEqual(contrast(colour["border"], colour["inside"]), 3)

    def test_language_switch_shows_chinese_english_or_both(self):
        shown = ("(() => { const visible = (lang) => [...document.querySelectorAll(`#workbench span[lang='${lang}']`)]"
                 ".some((e) => e.getClientRects().length > 0); return JSON.stringify([visible('zh-Hans'), visible('en')]); })()")
        for choice, expected in (("zh", [True, False]), ("en", [False, True]), ("both", [True, True])):
            with self.subTest(choice=choice):
                self.browser.evaluate("(() => { const s = document.getElementById('languages'); s.value = '%s';"
                                      " s.dispatchEvent(new Event('change')); })()" % choice)
                self.assertEqual(json.loads(self.browser.evaluate(shown)), expected)

    def test_english_alone_covers_everything_shown_and_stays_in_the_link(self):
        for word in ("design", "verify", "snap", "check", "tolerance", "build"):
            self.browser.click(f'[data-action="{word}"]')
        self.browser.evaluate("(() => { const s = document.getElementById('languages'); s.value = 'en';"
                              " s.dispatchEvent(new Event('change')); })()")
        chinese = """JSON.stringify((() => { const found = [];
          const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
          for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            const parent = node.parentElement;
            if (/[\u4e00-\u9fff]/.test(node.textContent) && !parent.closest('select, title, .print-only')
                && parent.getClientRects().length > 0) found.push(node.textContent.trim());
          }
          return found; })())"""
        self.assertEqual(json.loads(self.browser.evaluate(chinese)), [], "no Chinese shown under English alone")
        self.assertIn("languages=en", self.browser.address("hash"))
        self.browser.call("Page.reload")
        self.browser.wait_for("document.readyState === 'complete' && document.body.dataset.ready === 'true'")
        self.assertEqual(self.browser.evaluate("[document.getElementById('languages').value, document.documentElement.dataset.languages]"),
                         ["en", "en"])


class BeforeLoadTest(unittest.TestCase):
    """The module's script held back (served from loopback, its request paused)
    while the page's controls are clicked and typed into."""

    def test_clicks_and_keys_before_load_do_nothing_harmful(self):
        with LoopbackServer({"web": BUILD / "web"}) as server:
            browser = Browser()
            self.addCleanup(browser.close)
            browser.call("Fetch.enable", patterns=[{"urlPattern": "*psr-workbench-http.js*"}])
            browser.navigate(server.url("web/index.html"))
            paused = self.wait_for_pause(browser)
            browser.wait_for("document.getElementById('print') !== null")
            controls = ("#separator", "#save-design", "#save-mas", "#open-design", "#copy-link", "#print", "#design-name")
            self.assertEqual(browser.evaluate(f"[...document.querySelectorAll({json.dumps(', '.join(controls))})]"
                                              ".filter((e) => !e.disabled).map((e) => e.id)"), [])
            self.assertIn("Loading", browser.evaluate(READ_STATUS))
            for selector in controls:
                browser.click(selector)
                browser.press_key("Enter", "Enter", 13, "\r")
            self.assertEqual(browser.address("hash"), "")
            self.assertEqual(browser.errors, [])
            browser.call("Fetch.continueRequest", requestId=paused)
            browser.wait_for("document.body.dataset.ready === 'true'")
            browser.click('[data-action="design"]')
            self.assertEqual(json.loads(browser.evaluate("JSON.stringify(PsrWorkbench.page.fieldTexts())"))["n"],
                             psr_calc_answer(["design"])["n"])
            self.assertEqual(browser.evaluate("document.getElementById('print').disabled"), False)
            self.assertEqual(browser.errors, [])

    @staticmethod
    def wait_for_pause(browser):
        return browser.wait_for_event("Fetch.requestPaused")["requestId"]


if __name__ == "__main__":
    unittest.main()
