"""Readable numbers on the page: every number in the reports and the build
sheet shows four significant digits at most, with an SI prefix before a unit
that takes one, rounded half away from zero from the calculator's text that
it keeps in data-exact (and its title); a copy of it copies that text."""

import decimal
import json
import re
import unittest

from workbench_test import PageTest

# Every number shown in a table or a line (the plots' levels keep theirs on
# their lines): its text, its exact text, its title, where it is.
READ_NUMBERS = """JSON.stringify([...document.querySelectorAll('[data-exact]:not(svg *)')].map((e) => ({
  text: e.textContent, exact: e.dataset.exact, title: e.title,
  where: (e.closest('[data-report]') || {dataset: {report: 'sheet'}}).dataset.report || 'build' })))"""
# Every table cell of the reports and the sheet that holds a number-like text but no exact one.
READ_BARE = """JSON.stringify([...document.querySelectorAll('td, strong')].filter((e) => !e.closest('[data-exact]')
  && !e.querySelector('[data-exact]') && /\\d/.test(e.textContent) && /^[-+]?[\\d.,]+(E[-+]?\\d+)?$/.test(e.textContent))
  .map((e) => e.textContent))"""
PREFIXES = {"y": -24, "z": -21, "a": -18, "f": -15, "p": -12, "n": -9, "µ": -6, "m": -3, "": 0,
            "k": 3, "M": 6, "G": 9, "T": 12, "P": 15, "E": 18, "Z": 21, "Y": 24}
READABLE = re.compile(r"^(-?\d+(?:[.,]\d+)?)(?: ([yzafpnµmkMGTPEZY]?)(s|V|A|Hz|H|F|Ω|W))?$")


def significant(digits):
    """The significant digits a shown text writes (its zeros after the first digit count)."""
    return len(re.sub(r"[-.,]", "", digits).lstrip("0")) or 1


def rounded(exact, separator):
    """The exact text to four significant digits, half away from zero, as a Decimal."""
    value = decimal.Decimal(exact.replace(separator, "."))
    if value == 0:
        return value
    places = 4 - value.adjusted() - 1
    return value.quantize(decimal.Decimal(1).scaleb(-places), rounding=decimal.ROUND_HALF_UP)


class ReadableNumberTest(PageTest):
    def run_flow(self, separator="."):
        if separator != ".":
            self.browser.evaluate("(() => { const s = document.getElementById('separator'); s.value = %s;"
                                  " s.dispatchEvent(new Event('change')); })()" % json.dumps(separator))
        for word in ("design", "verify", "snap", "check", "tolerance", "build"):
            self.browser.click(f'[data-action="{word}"]')
        return json.loads(self.browser.evaluate(READ_NUMBERS))

    def assert_readable(self, shown, separator):
        for number in shown:
            with self.subTest(**number):
                self.assertEqual(number["title"], number["exact"], "the exact text one hover away")
                match = READABLE.match(number["text"])
                self.assertIsNotNone(match, "digits, then a prefixed unit when there is one; no E-notation")
                digits, prefix = match.group(1), match.group(2) or ""
                self.assertNotIn("." if separator == "," else ",", digits, "the page's separator")
                self.assertLessEqual(significant(digits), 4)
                value = decimal.Decimal(digits.replace(separator, ".")).scaleb(PREFIXES[prefix])
                self.assertEqual(value, rounded(number["exact"], separator))

    def test_every_number_shown_is_its_exact_text_rounded(self):
        shown = self.run_flow()
        self.assertEqual({n["where"] for n in shown}, {"snap", "check", "tolerance", "sheet", "build"})
        self.assertIn({"text": "300 ns", "exact": "3E-7", "title": "3E-7", "where": "check"}, shown)
        self.assert_readable(shown, ".")
        self.assertEqual(json.loads(self.browser.evaluate(READ_BARE)), [], "every number shown is a readable one")
        # The build's cross-section: its caption's two heights and its drawing's breadth.
        self.assertEqual(self.browser.evaluate("document.querySelectorAll('.window-figure figcaption [data-exact],"
                                               " .window-figure svg [data-exact]').length"), 3)

    def test_numbers_are_readable_under_the_comma(self):
        shown = self.run_flow(",")
        self.assertIn("1,2 µs", [n["text"] for n in shown])
        self.assert_readable(shown, ",")

    def test_messages_show_their_numbers_readable(self):
        self.run_flow()
        messages = json.loads(self.browser.evaluate("""JSON.stringify([...document.querySelectorAll(
          '[data-report="build"] p[data-key="note"], [data-summary]')].map((m) => ({text: m.textContent,
            numbers: [...m.querySelectorAll('[data-exact]')].map((e) => [e.textContent, e.dataset.exact])})))"""))
        self.assertEqual(len(messages), 2, "the build's note and the verdict line")
        for message in messages:
            with self.subTest(text=message["text"]):
                self.assertIsNone(re.search(r"\d{6}", message["text"]), "no long digit strings in a message")
                self.assertTrue(message["numbers"])
                for text, exact in message["numbers"]:
                    match = READABLE.match(text)
                    self.assertIsNotNone(match, text)
                    value = decimal.Decimal(match.group(1)).scaleb(PREFIXES[match.group(2) or ""])
                    self.assertEqual(value, rounded(exact, "."))

    def test_a_copy_of_a_number_copies_its_exact_text(self):
        self.run_flow()
        copied = self.browser.evaluate("""(() => {
          const number = document.querySelector('[data-check="t_on_min"] [data-key="limit"]');
          document.getSelection().selectAllChildren(number);
          let copied = null;
          const note = (event) => { copied = event.clipboardData.getData('text/plain'); };
          document.addEventListener('copy', note);
          document.execCommand('copy');
          document.removeEventListener('copy', note);
          return copied;
        })()""")
        self.assertEqual(copied, "3E-7")


if __name__ == "__main__":
    unittest.main()
