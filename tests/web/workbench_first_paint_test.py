"""The page before its calculator has loaded: served from loopback with the
module's script held back (its request paused), the panels laid out when
the page was built are there from the first paint and take typing; a
button pressed meanwhile runs once the module is in, with psr-calc's
answer; and the views that then take the panels over keep what was typed,
the focus and its selection, the folds and switches, and every box where
it was.

Needs build/web/ and build/bin/psr-calc (scripts/build.sh); another build folder through PSR_BUILD_DIR."""

import json
import unittest

from devtools import Browser
from loopback import LoopbackServer
from workbench_test import BUILD, psr_calc_answer, READ_STATUS

MODULE_SCRIPT = "*psr-workbench-http.js*"
# Every box and button of the panels: what it is, where it lies on the page, what it shows.
READ_BOXES = """JSON.stringify([...document.querySelectorAll('#workbench input, #workbench button, #workbench select')].map((e) => {
  const r = e.getBoundingClientRect();
  return [e.id || e.dataset.action, Math.round(r.left + scrollX), Math.round(r.top + scrollY), Math.round(r.width),
          Math.round(r.height), e.type === 'checkbox' ? e.checked : e.value];
}))"""
# The panels' text, but for the design's steps, which follow what was typed once the calculator is in.
READ_PANEL_TEXT = """[...document.getElementById('workbench').children].filter((e) => !e.matches('[data-flow]'))
  .map((e) => e.innerText).join('\\n')"""
# The toolbar's controls, in order: what each is (a label by the control it names).
READ_TOOLBAR = """JSON.stringify([...document.querySelector('.toolbar').children].filter((e) => !e.hidden)
  .map((e) => e.tagName === 'LABEL' ? `label:${e.htmlFor}` : e.id))"""
TOOLBAR = ["label:separator", "separator", "save-design", "save-mas", "open-design", "copy-link", "print", "undo", "redo",
           "label:languages", "languages"]


class FirstPaintTest(unittest.TestCase):
    def setUp(self):
        self.server = LoopbackServer({"web": BUILD / "web"})
        self.addCleanup(self.server.close)
        self.browser = Browser()
        self.addCleanup(self.browser.close)

    def open_held_back(self, fragment=""):
        """The page with the module's script paused; its request's id."""
        self.browser.call("Fetch.enable", patterns=[{"urlPattern": MODULE_SCRIPT}])
        self.browser.navigate(self.server.url("web/index.html") + fragment)
        paused = self.paused_request()
        self.browser.wait_for("document.body.dataset.usableMs !== undefined")
        self.assertNotEqual(self.browser.evaluate("document.body.dataset.ready"), "true")
        return paused

    def paused_request(self):
        return self.browser.wait_for_event("Fetch.requestPaused")["requestId"]

    def let_module_in(self, paused):
        self.browser.call("Fetch.continueRequest", requestId=paused)
        self.browser.wait_for("document.body.dataset.ready === 'true'")

    def test_boxes_take_typing_and_a_click_waits_for_the_module(self):
        paused = self.open_held_back()
        self.assertEqual(self.browser.evaluate("document.querySelector('[data-field=\"Io\"]').value"), "2.4")
        self.browser.type_into('[data-field="Io"]', "2.5")
        self.browser.click('[data-action="design"]')
        status = self.browser.evaluate(READ_STATUS)
        self.assertIn("then design", status)
        self.let_module_in(paused)
        fields = json.loads(self.browser.evaluate("JSON.stringify(PsrWorkbench.page.fieldTexts())"))
        self.assertEqual(fields, psr_calc_answer(["Io=2.5", "design"]))
        self.assertEqual(self.browser.evaluate("document.querySelector('[data-field=\"Ipeak\"]').value"), fields["Ipeak"])
        self.assertEqual(self.browser.evaluate("document.activeElement.dataset.action"), "design")
        self.assertIn("Io%22%3A%222.5", self.browser.address("hash"))
        self.assertEqual(self.browser.errors, [])

    def test_views_take_over_in_place_keeping_focus_and_selection(self):
        paused = self.open_held_back()
        self.browser.type_into('[data-field="Vo"]', "12")
        self.browser.evaluate("document.querySelector('[data-field=\"Vo\"]').setSelectionRange(1, 2)")
        self.browser.evaluate("document.querySelector('details').open = true")
        self.browser.evaluate("document.querySelector('[data-readable-switch]').click()")
        before = json.loads(self.browser.evaluate(READ_BOXES))
        text_before = self.browser.evaluate(READ_PANEL_TEXT)
        self.assertEqual(json.loads(self.browser.evaluate(READ_TOOLBAR)), TOOLBAR)
        self.let_module_in(paused)
        self.assertEqual(json.loads(self.browser.evaluate(READ_TOOLBAR)), TOOLBAR)
        self.assertEqual(self.browser.evaluate("document.querySelectorAll('#workbench[data-prerendered]').length"), 0)
        self.assertEqual(json.loads(self.browser.evaluate(READ_BOXES)), before)
        self.assertEqual(self.browser.evaluate(READ_PANEL_TEXT), text_before)
        self.assertEqual(json.loads(self.browser.evaluate("JSON.stringify([document.activeElement.dataset.field,"
                                                          " document.activeElement.selectionStart, document.activeElement.selectionEnd])")),
                         ["Vo", 1, 2])
        self.assertEqual(json.loads(self.browser.evaluate("JSON.stringify(PsrWorkbench.page.fieldTexts())"))["Vo"], "12")
        self.browser.press_key("Enter", "Enter", 13, "\r")
        answer = psr_calc_answer(["Vo=12", "design"])
        self.assertEqual(json.loads(self.browser.evaluate("JSON.stringify(PsrWorkbench.page.fieldTexts())")), answer)
        # The readable switch turned on before the takeover holds for the views' boxes.
        shown = json.loads(self.browser.evaluate("JSON.stringify((({ value, dataset }) => [value, dataset.exact])"
                                                 "(document.querySelector('[data-field=\"Ipeak\"]')))"))
        self.assertEqual(shown[1], answer["Ipeak"])
        self.assertNotEqual(shown[0], answer["Ipeak"])
        self.assertEqual(self.browser.errors, [])

    def test_a_link_keeps_the_panels_inert_until_its_design_is_read(self):
        self.browser.open(self.server.url("web/index.html"))
        self.browser.type_into('[data-field="Vo"]', "9")
        self.browser.press_key("Tab", "Tab", 9)
        link = self.browser.address("hash")
        self.browser.navigate("about:blank")
        paused = self.open_held_back(link)
        self.assertIs(self.browser.evaluate("document.getElementById('workbench').inert"), True)
        self.let_module_in(paused)
        self.assertIs(self.browser.evaluate("document.getElementById('workbench').inert"), False)
        self.assertEqual(self.browser.evaluate("document.querySelector('[data-field=\"Vo\"]').value"), "9")
        self.assertEqual(self.browser.errors, [])


if __name__ == "__main__":
    unittest.main()
