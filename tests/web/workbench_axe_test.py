"""axe-core (pinned, see axe.py) on the workbench after the whole flow
(design, verify, snap, check, tolerance, build), and with the chosen design
marked from an earlier design (a new specification designed), at desktop and
at phone width, and at desktop width in the dark scheme, axe's experimental
rules included: no rule broken. After the same flow the page is never wider than
the screen (only a table's own focusable scroll box may scroll sideways).

Needs build/web/ (scripts/build.sh) and npm for the pinned axe-core; another build folder through PSR_BUILD_DIR.
Where the npm registry cannot be reached, the axe-core test is skipped and says why."""

import subprocess
import unittest

import axe
from devtools import Browser
from workbench_test import PAGE

FLOW = ("design", "verify", "snap", "check", "tolerance", "build")
# A new specification, designed: the chosen design is from an earlier design.
NEW_SPECIFICATION = {"Vo": "24", "Io": "0.5"}
SCREENS = ((1280, 720, "light"), (390, 844, "light"), (1280, 720, "dark"))


class AxeTest(unittest.TestCase):
    def after_the_flow(self, width, height, scheme, new_specification=False):
        """A browser on the page after the whole flow, then with
        new_specification that one designed; the caller closes it."""
        browser = Browser(width, height)
        try:
            browser.call("Emulation.setEmulatedMedia", features=[{"name": "prefers-color-scheme", "value": scheme}])
            browser.open(PAGE)
            for word in FLOW:
                browser.click(f'[data-action="{word}"]')
            if new_specification:
                for name, text in NEW_SPECIFICATION.items():
                    browser.type_into(f'[data-field="{name}"]', text)
                    browser.click("h1")
                browser.click('[data-action="design"]')
        except BaseException:
            browser.close()
            raise
        return browser

    def axe_or_skip(self):
        """axe-core's script; the test skips, saying why, where npm's registry is out of reach."""
        try:
            return axe.axe_script()
        except subprocess.CalledProcessError as error:
            self.skipTest(f"{axe.AXE_SPEC} could not be installed from the npm registry ({error})")

    def test_no_rule_broken_after_the_flow_at_both_widths(self):
        script = self.axe_or_skip()
        for width, height, scheme in SCREENS:
            with self.subTest(width=width, scheme=scheme):
                browser = self.after_the_flow(width, height, scheme)
                try:
                    # The tables are there to be judged.
                    self.assertGreater(browser.evaluate("document.querySelectorAll('[data-report] table').length"), 3)
                    self.assertEqual(axe.violations(browser, experimental=True, script=script), [])
                    self.assertEqual(browser.errors, [])
                finally:
                    browser.close()

    def test_no_rule_broken_with_a_chosen_design_from_an_earlier_design(self):
        script = self.axe_or_skip()
        for width, height, scheme in SCREENS:
            with self.subTest(width=width, scheme=scheme):
                browser = self.after_the_flow(width, height, scheme, new_specification=True)
                try:
                    self.assertFalse(browser.evaluate("document.getElementById('earlier-note').hidden"))
                    self.assertEqual(axe.violations(browser, experimental=True, script=script), [])
                    self.assertEqual(browser.errors, [])
                finally:
                    browser.close()

    def test_the_page_is_never_wider_than_the_screen(self):
        for width, height, scheme in SCREENS[:2]:
            with self.subTest(width=width):
                browser = self.after_the_flow(width, height, scheme)
                try:
                    self.assertGreater(browser.evaluate("document.querySelectorAll('[data-report] table').length"), 3)
                    self.assertLessEqual(browser.evaluate("document.documentElement.scrollWidth"), width)
                finally:
                    browser.close()


if __name__ == "__main__":
    unittest.main()
