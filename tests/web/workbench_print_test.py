"""The printed design sheet: made from a link, it shows the design's name,
the date, the parameters used and the reports the link was made with (the
link holds their words, and the page makes them again); every table inside
A4's printable width; no page but the last left half empty. The PDF is
Chromium's own print, read back with poppler's pdftotext and pdftoppm.

Needs build/web/ and build/bin/psr-calc (scripts/build.sh); another build folder through PSR_BUILD_DIR."""

import datetime
import json
import pathlib
import subprocess
import tempfile
import unittest

from devtools import Browser
from workbench_build_test import A4_PRINTABLE_PX
from workbench_habits_test import luminance
from workbench_test import PAGE, READ_FIELDS, READ_REPORT, READ_STATUS

FLOW = ("design", "verify", "snap", "check", "tolerance", "build")
REPORTS = ("snap", "check", "tolerance", "build")
NAME = "Charger 5 V 2 A, rev. B"
READ_WIDEST = ("Math.max(document.documentElement.scrollWidth,"
               " ...[...document.querySelectorAll('table')].map((t) => t.getBoundingClientRect().right))")


def inked_fraction(pgm):
    """How far down a page (a binary PGM) its lowest inked row is, as a fraction of its height."""
    header = pgm.split(b"\n", 3)
    width, height = (int(v) for v in header[1].split())
    pixels = header[3]
    rows = [pixels[r * width:(r + 1) * width] for r in range(height)]
    inked = [r for r, row in enumerate(rows) if min(row) < 200]
    return (inked[-1] + 1) / height if inked else 0


class PrintTest(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="psr-print."))
        self.addCleanup(subprocess.run, ["rm", "-rf", str(self.folder)])

    def browser(self):
        browser = Browser()
        self.addCleanup(browser.close)
        self.addCleanup(lambda: self.assertEqual(browser.errors, [], "console errors"))
        return browser

    def made(self):
        """The flow run with a name; the link, the fields and each report as shown."""
        browser = self.browser()
        browser.open(PAGE)
        browser.type_into("#design-name", NAME)
        browser.press_key("Tab", "Tab", 9)
        for word in FLOW:
            browser.click(f'[data-action="{word}"]')
        return (browser.address(), browser.evaluate(READ_FIELDS),
                {word: browser.evaluate(READ_REPORT % word) for word in REPORTS})

    def test_a_link_prints_its_name_date_parameters_and_reports(self):
        link, fields, reports = self.made()
        browser = self.browser()
        browser.open(link)
        self.assertIn("Opened the design", browser.evaluate(READ_STATUS))
        self.assertEqual(browser.evaluate(READ_FIELDS), fields)
        for word in REPORTS:
            with self.subTest(report=word):
                self.assertEqual(browser.evaluate(READ_REPORT % word), reports[word])
        self.assertEqual(browser.evaluate("document.getElementById('design-name').value"), NAME)
        self.assertEqual(browser.address(), link)
        pdf = self.folder / "sheet.pdf"
        browser.print_pdf(pdf)
        text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True, text=True, check=True).stdout
        parameters = json.loads(browser.evaluate("JSON.stringify(PsrWorkbench.page.parameters().map((p) => p.name))"))
        today = datetime.datetime.now(datetime.timezone.utc).date().isoformat()
        for expected in (NAME, today, "Parameters used", *parameters, "Checks against the limits", "Tolerance",
                         "Buildable designs", "Winding specification", "Design results", "Specification"):
            with self.subTest(printed=expected):
                self.assertIn(expected, " ".join(text.split()))
        self.assertIn("primary peak current", text, "the fields' English beside the Chinese")

    def test_a_link_without_reports_makes_none(self):
        link, _, _ = self.made()
        browser = self.browser()
        browser.open(link.split("&")[0])
        for word in REPORTS:
            self.assertEqual(json.loads(browser.evaluate(READ_REPORT % word))["checks"], [])
        self.assertEqual(browser.evaluate("document.querySelectorAll('[data-report] tr').length"), 0)
        self.assertEqual(browser.evaluate("document.getElementById('design-name').value"), "")

    def test_every_table_fits_a4_and_no_page_but_the_last_is_half_empty(self):
        link, _, _ = self.made()
        browser = self.browser()
        browser.open(link)
        pdf = self.folder / "sheet.pdf"
        browser.print_pdf(pdf)
        browser.call("Emulation.setDeviceMetricsOverride", width=round(A4_PRINTABLE_PX[0]),
                     height=round(A4_PRINTABLE_PX[1]), deviceScaleFactor=1, mobile=False)
        browser.call("Emulation.setEmulatedMedia", media="print")
        self.assertLessEqual(browser.evaluate(READ_WIDEST), A4_PRINTABLE_PX[0] + 1)
        subprocess.run(["pdftoppm", "-gray", "-r", "20", str(pdf), str(self.folder / "page")], check=True)
        pages = sorted(self.folder.glob("page*.pgm"))
        self.assertGreater(len(pages), 1)
        for page in pages[:-1]:
            with self.subTest(page=page.name):
                self.assertGreater(inked_fraction(page.read_bytes()), 0.5)

    def test_paper_stays_white_with_dark_ink_in_the_dark_scheme(self):
        browser = self.browser()
        browser.call("Emulation.setEmulatedMedia", media="print",
                     features=[{"name": "prefers-color-scheme", "value": "dark"}])
        browser.open(PAGE)
        colours = json.loads(browser.evaluate(
            "JSON.stringify([getComputedStyle(document.documentElement).backgroundColor,"
            " getComputedStyle(document.querySelector('th[scope=\"row\"]') || document.body).color,"
            " getComputedStyle(document.querySelector('input.result')).color])"))
        self.assertEqual(colours[0], "rgba(0, 0, 0, 0)")
        for colour in colours[1:]:
            self.assertLess(luminance(colour), 0.05, colour)


if __name__ == "__main__":
    unittest.main()
