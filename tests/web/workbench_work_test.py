"""The page's long words and its texts: a sign-off word worked out off the
page's thread shows its progress and can be cancelled, and the next one
runs; an answer to texts the page no longer holds is not shown; and every
sign-off and build setting, at texts drawn at random (seeded) from what
psr-calc takes, comes back exactly from the page's link and its design
file.

Needs build/web/ and build/bin/psr-calc (scripts/build.sh); another build folder through PSR_BUILD_DIR."""

import json
import pathlib
import random
import subprocess
import tempfile

from devtools import Browser
from workbench_test import CALC, PAGE, READ_STATUS, PageTest, psr_calc_answer

SEED = 28
# A Monte Carlo run long enough to be caught at work.
LONG_RUN = "1000000"
READ_BUILD_TEXTS = "JSON.stringify(PsrWorkbench.page.buildTexts())"


def random_text(rng):
    """A number text with '.', up to twenty digits, an exponent now and then."""
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 20)))
    point = rng.randint(0, len(digits))
    text = digits[:point] + ("." + digits[point:] if 0 < point < len(digits) else digits[point:])
    return text + (f"e{rng.randint(-3, 3)}" if rng.random() < 0.25 else "")


def taken_texts(settings, rng):
    """For each setting, a random text that psr-calc takes for it (its
    default when none of the draws is)."""
    tries = {s["name"]: [random_text(rng) for _ in range(40)] for s in settings}
    lines = [json.dumps([f"{name}={text}"]) for name, texts in tries.items() for text in texts]
    answers = subprocess.run([str(CALC), "--decimal-separator=.", "--jsonl"], input="\n".join(lines) + "\n",
                             capture_output=True, text=True, check=True, timeout=60).stdout.splitlines()
    taken = {}
    for line, answer in zip(lines, answers):
        name, text = json.loads(line)[0].split("=", 1)
        if "error" not in json.loads(answer):
            taken.setdefault(name, text)
    return {s["name"]: taken.get(s["name"], s["text"]) for s in settings}


class LongWordTest(PageTest):
    def expected_yield(self, words):
        return psr_calc_answer(words)["tolerance"]["yield_pct"]

    def start_long_tolerance(self):
        self.browser.evaluate("document.querySelector('details.parameter-section').open = true")
        self.browser.type_into('[data-param="mc_samples"]', LONG_RUN)
        self.browser.press_key("Tab", "Tab", 9)
        self.browser.click('[data-action="tolerance"]', settle=False)
        self.browser.wait_for("!document.getElementById('progress').hidden")

    def test_a_long_word_shows_its_progress_and_can_be_cancelled(self):
        self.start_long_tolerance()
        self.assertIn("Working on tolerance", self.browser.evaluate("document.getElementById('progress').textContent"))
        self.assertEqual(self.browser.evaluate("1 + 1"), 2)  # the page's thread is free meanwhile
        self.browser.click("#cancel-work")
        self.assertIn("tolerance: 已取消 cancelled", self.status())
        self.assertTrue(self.browser.evaluate("document.getElementById('progress').hidden"))
        self.assertIsNone(self.report("tolerance").get("yield"))
        # A new worker takes the next word.
        self.browser.type_into('[data-param="mc_samples"]', "1000")
        self.browser.press_key("Tab", "Tab", 9)
        self.browser.click('[data-action="tolerance"]')
        self.assertEqual(self.report("tolerance")["yield"], self.expected_yield(["mc_samples=1000", "tolerance"]))

    def test_an_answer_to_texts_changed_meanwhile_is_not_shown(self):
        self.start_long_tolerance()
        self.browser.type_into('[data-field="Vo"]', "12")
        self.browser.press_key("Tab", "Tab", 9)
        self.browser.settle()
        self.assertIn("tolerance: ", self.status())
        self.assertIn("not shown: the texts changed while it was worked out", self.status())
        self.assertIsNone(self.report("tolerance").get("yield"))
        self.assertEqual(self.fields()["Vo"], "12")


class SettingsRoundTripTest(PageTest):
    def test_every_setting_comes_back_from_the_link_and_the_file(self):
        settings = json.loads(self.browser.evaluate(
            "JSON.stringify([...PsrWorkbench.page.parameters(), ...PsrWorkbench.page.buildParameters()])"))
        texts = taken_texts([s for s in settings if s["name"] != "core"], random.Random(SEED))
        cores = json.loads(self.browser.evaluate(
            "JSON.stringify([...document.querySelectorAll('#build-core option')].map((o) => o.value))"))
        texts["core"] = random.Random(SEED).choice(cores)
        self.browser.evaluate("""((texts) => {
          for (const [name, text] of Object.entries(texts)) {
            const box = document.querySelector(`[data-param="${name}"], [data-build-param="${name}"]`);
            box.value = text;
            box.dispatchEvent(new Event('change'));
          }
        })(%s)""" % json.dumps(texts))
        self.assertEqual({**self.params(), **self.build_texts()}, texts)
        link = self.browser.address()
        with Browser() as other:
            other.open(link)
            self.assertEqual({**json.loads(other.evaluate("JSON.stringify(PsrWorkbench.page.paramTexts())")),
                              **json.loads(other.evaluate(READ_BUILD_TEXTS))}, texts)
        with tempfile.TemporaryDirectory(prefix="psr-web-download.") as folder:
            saved = self.save(folder)
            self.assertEqual(json.loads(saved.read_text())["params"], texts)
            self.browser.open(PAGE)
            self.open_file(pathlib.Path(saved))
        self.assertEqual({**self.params(), **self.build_texts()}, texts)
        self.assertIn("Opened design.psr.json", self.browser.evaluate(READ_STATUS))

    def build_texts(self):
        return json.loads(self.browser.evaluate(READ_BUILD_TEXTS))
