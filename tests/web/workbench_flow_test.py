"""The workbench as a design flow: the chosen design belongs to the
specification it was snapped, typed or opened with, and a new
specification is never checked on the old one; the steps Design, Snap,
Check, Tolerance and Build show where the user is; the results card and
the verdict's counts and amber reasons; numbers typed with units and SI
prefixes; plausibility warnings; stale marks that survive a stopped run and
follow Enter.

Needs build/web/ and build/bin/psr-calc (scripts/build.sh); another build folder through PSR_BUILD_DIR."""

import json
import re
import unittest

from workbench_build_test import USER_LIBRARY
from workbench_test import EXACT_TEXT, PageTest, psr_calc_answer, words_of
from workbench_trust_test import IO_READERS, READ_STALE_FIELDS, NEAR_LIMIT_FRACTION, expected_verdict

CHOSEN = ("zNp", "zNs", "zNf", "zLp", "zRs", "zRdown")
NEW_SPECIFICATION = {"Vo": "24", "Io": "0.5"}
READ_STEPS = """JSON.stringify([...document.querySelectorAll('[data-flow] li')].map((li) =>
  [li.dataset.step, li.dataset.state, li.getAttribute('aria-current')]))"""
READ_CARD = """(() => { %s const card = document.querySelector('[data-card]');
  return JSON.stringify({hidden: card.hidden, verdict: card.dataset.verdict,
    exact: Object.fromEntries([...card.querySelectorAll('dd')].map((dd) => [dd.dataset.cardKey, exact(dd)])),
    shown: Object.fromEntries([...card.querySelectorAll('dd')].map((dd) => [dd.dataset.cardKey, dd.textContent])),
    digits: [...card.querySelectorAll('[data-exact]')].map((e) => e.textContent)}); })()""" % EXACT_TEXT
READ_NOTES = """JSON.stringify(Object.fromEntries([...document.querySelectorAll('.field-note')].map((n) =>
  [n.id, n.querySelector('[lang="en"]').textContent])))"""


class FlowTest(PageTest):
    def leave(self, selector, text):
        """Types the text into the box and leaves it, which commits it."""
        self.browser.type_into(selector, text)
        self.browser.click("h1")

    def steps(self):
        return {step: (state, current) for step, state, current in json.loads(self.browser.evaluate(READ_STEPS))}

    def earlier_marked(self):
        return self.browser.evaluate("""JSON.stringify([!document.getElementById('earlier-note').hidden,
          [...document.querySelectorAll('input.earlier')].map((b) => b.dataset.field)])""")

    def new_specification_designed(self):
        for name, text in NEW_SPECIFICATION.items():
            self.leave(f'[data-field="{name}"]', text)
        self.browser.click('[data-action="design"]')

    def chosen(self):
        return {name: self.fields()[name] for name in CHOSEN}

    def build_answer(self, *after):
        """psr-calc's answer to what Build sends from the page's texts now:
        with core=auto and a snap shown, the snap on the core it chooses."""
        build = json.loads(self.browser.evaluate("JSON.stringify(PsrWorkbench.page.buildTexts())"))
        snap = ["snap"] if build["core"] == "auto" and self.browser.evaluate(
            "document.getElementById('snap-report').children.length > 0") else []
        return psr_calc_answer([*words_of(self.fields(), self.params(), "check")[:-1], *[f"{n}={t}" for n, t in build.items()],
                                *snap, "build", "check", *after])


class ChosenDesignTest(FlowTest):
    def test_a_new_specification_is_checked_on_a_design_snapped_for_it(self):
        self.new_specification_designed()
        self.assertEqual(json.loads(self.earlier_marked()), [True, list(CHOSEN)], "marked from an earlier design")
        self.assertEqual(self.steps()["snap"], ("stale", "step"))
        self.browser.click('[data-action="verify"]')
        self.browser.click('[data-action="check"]')
        words = [f"{n}={t}" for n, t in NEW_SPECIFICATION.items()]
        snapped = psr_calc_answer([*words, "design", "snap"])["fields"]
        self.assertEqual(self.chosen(), {name: snapped[name] for name in CHOSEN})
        self.assertEqual(json.loads(self.earlier_marked()), [False, []])
        answer = psr_calc_answer(words_of(self.fields(), self.params(), "check"))
        shown = self.report("check")["checks"]
        self.assertEqual([(c["name"], c["verdict"]) for c in shown], [(c["name"], c["verdict"]) for c in answer["check"]])
        self.assertEqual(json.loads(self.browser.evaluate(
            "JSON.stringify(document.querySelector('[data-summary]').dataset.verdict)")), expected_verdict(answer))
        self.assertNotIn("fail", [c["verdict"] for c in shown], "the snapped 24 V design passes its checks")

    def test_the_snap_before_a_check_is_said_and_undone(self):
        before = self.chosen()
        self.new_specification_designed()
        self.browser.click('[data-action="verify"]')
        status = self.status_in("en") + self.status()
        self.assertIn("snapped first", status)
        changed = [name for name in CHOSEN if before[name] != self.fields()[name]]
        self.assertTrue(changed)
        for name in changed:
            self.assertIn(f"{name} {before[name]} → {self.fields()[name]}", status)
        self.browser.click("#status .undo-replaced")
        self.assertEqual(self.chosen(), before)

    def test_a_snap_that_finds_nothing_leaves_the_verification_said_to_be_of_an_earlier_design(self):
        before = self.chosen()
        self.leave('[data-field="Vo"]', "1e160")
        self.browser.click('[data-action="design"]')
        self.browser.click('[data-action="verify"]')
        self.assertIn("reason", psr_calc_answer(["Vo=1e160", "design", "snap"])["snap"][0], "snap finds no design for Vo 1e160")
        self.assertEqual(self.chosen(), before)
        self.assertIn("belongs to an earlier specification", self.status())
        self.assertEqual(json.loads(self.earlier_marked())[0], True, "still marked: nothing was snapped")

    def test_a_typed_chosen_value_belongs_to_the_specification(self):
        self.new_specification_designed()
        self.leave('[data-field="zNp"]', "100")
        self.assertEqual(json.loads(self.earlier_marked()), [False, []])
        self.assertEqual(self.steps()["snap"][0], "done")
        self.browser.click('[data-action="verify"]')
        fields = self.fields()
        self.assertEqual(fields["zNp"], "100", "Verify checks what was typed, without a snap")
        self.assertEqual(fields, psr_calc_answer([f"{n}={t}" for n, t in fields.items()] + ["verify"]))

    def test_the_steps_say_where_the_user_is_and_what_is_stale(self):
        rows = (
            ((), {"design": ("todo", "step"), "snap": ("done", None), "check": ("todo", None)}),
            (("design",), {"design": ("done", None), "check": ("todo", "step")}),
            (("check",), {"check": ("done", None), "tolerance": ("todo", "step"), "build": ("todo", None)}),
        )
        for words, expected in rows:
            with self.subTest(words=words):
                for word in words:
                    self.browser.click(f'[data-action="{word}"]')
                steps = self.steps()
                self.assertEqual({step: steps[step] for step in expected}, expected)
        self.leave('[data-field="Vo"]', "12")
        steps = self.steps()
        self.assertEqual((steps["design"], steps["snap"][0], steps["check"][0]), (("stale", "step"), "todo", "stale"))
        self.browser.click('[data-action="design"]')
        self.assertEqual(self.steps()["snap"], ("stale", "step"), "the chosen design is from an earlier design")

    def test_a_new_parts_library_takes_the_build_step_back(self):
        self.browser.click('[data-action="build"]')
        self.assertEqual(self.steps()["build"][0], "done", self.status())
        self.open_file(USER_LIBRARY, "#library-file")
        self.assertEqual(self.steps()["build"][0], "stale", "the build made with the old library went")
        self.browser.click("#save-mas")
        self.assertIn("press Build transformer first", self.status())


class ResultsCardTest(FlowTest):
    def card(self):
        return json.loads(self.browser.evaluate(READ_CARD))

    def summary_text(self):
        return self.browser.evaluate("(() => { %s return exact(document.querySelector('[data-summary]')); })()" % EXACT_TEXT)

    def test_the_banner_counts_and_says_why_it_is_amber(self):
        self.browser.click('[data-action="design"]')
        self.browser.click('[data-action="snap"]')
        answer = self.build_answer()
        self.browser.click('[data-action="build"]')
        counts = answer["summary"]
        text = self.summary_text()
        self.assertIn(f"{counts['pass']} pass · {counts['fail']} fail · {counts['not_checked']} not checked", text)
        verdict = expected_verdict(answer)
        self.assertEqual(self.browser.evaluate("document.querySelector('[data-summary]').dataset.verdict"), verdict)
        self.assertEqual(verdict, "caution", "the worked example's build has a note to show")
        near = [c["name"] for c in answer["check"] if c["verdict"] == "pass" and c["unit"] and float(c["limit"]) != 0
                and abs(float(c["value"]) - float(c["limit"])) <= NEAR_LIMIT_FRACTION * abs(float(c["limit"]))]
        self.assertEqual(json.loads(self.browser.evaluate(
            "JSON.stringify([...document.querySelectorAll('[data-summary] a[data-near]')].map((a) => a.dataset.near))")), near)
        self.assertIn(f"build note{'' if len(answer['build']['notes']) == 1 else 's'}: {answer['build']['notes'][0]}", text)

    def test_a_failed_check_makes_the_banner_and_the_card_red(self):
        self.browser.click('[data-action="design"]')
        self.browser.click('[data-action="check"]')
        answer = psr_calc_answer(words_of(self.fields(), self.params(), "check"))
        self.assertEqual(expected_verdict(answer), "fail", "the default chosen design fails its flux check")
        self.assertEqual(self.card()["verdict"], "fail")
        self.assertIn(f"{answer['summary']['fail']} fail", self.summary_text())

    def test_the_card_sums_the_design_up_in_four_digits(self):
        self.assertTrue(self.card()["hidden"], "no card before a report")
        self.browser.click('[data-action="design"]')
        for word in ("snap", "check", "tolerance"):
            self.browser.click(f'[data-action="{word}"]')
        answer = self.build_answer("tolerance")
        self.browser.click('[data-action="build"]')
        fields, params = self.fields(), self.params()
        self.assertEqual(fields, answer["fields"])
        card = self.card()
        self.assertFalse(card["hidden"])
        self.assertEqual(card["verdict"], self.browser.evaluate("document.querySelector('[data-summary]').dataset.verdict"))
        build, checks = answer["build"], {c["name"]: c for c in answer["check"]}
        exact = card["exact"]
        self.assertEqual(exact["core"], f"{build['core']['name']} · {build['material']['name']}")
        self.assertEqual(exact["turns"], f"{fields['zNp']}:{fields['zNs']}:{fields['zNf']}")
        self.assertEqual(exact["lp"], f"{fields['zLp']} mH ± {params['lp_tol_pct']} %")
        self.assertEqual(exact["gap"], f"{build['gap_mm']} mm")
        for winding in build["windings"]:
            self.assertIn(f"{winding['name']} {winding['wire']}", exact["wires"])
        for key in ("flux", "fill", "vds"):
            check = checks[key]
            self.assertTrue(exact[key].startswith(check["value"]), (key, exact[key]))
            self.assertIn(check["limit"], exact[key])
        self.assertEqual(exact["yield"], f"{answer['tolerance']['yield_pct']} %")
        self.assertEqual(exact["efficiency"], f"{build['efficiency_est_pct']} %")
        for shown in card["digits"]:
            with self.subTest(shown=shown):
                digits = re.sub(r"[^\d]", "", re.match(r"[-\d.,]+", shown).group(0)).lstrip("0")
                self.assertLessEqual(len(digits), 4)


class TypedInputTest(FlowTest):
    def test_numbers_with_units_and_prefixes_are_read_in_the_box_unit(self):
        rows = (("f", "45k", "45"), ("zLp", "250 µH", "0.25"), ("zLp", "1.4m", "1.4"), ("Vo", "5 V", "5"),
                ("f", "0.05 MHz", "50"), ("Io", "500 mA", "0.5"), ("Bm", "3000 G", "3000"), ("zRdown", "39.2k", "39.2"))
        for name, typed, number in rows:
            with self.subTest(name=name, typed=typed):
                self.leave(f'[data-field="{name}"]', typed)
                self.assertEqual(self.fields()[name], number)
                self.assertEqual(self.browser.evaluate(f"document.querySelector('[data-field=\"{name}\"]').value"), number)
                self.assertIsNone(self.browser.evaluate(f"document.querySelector('[data-field=\"{name}\"]').getAttribute('aria-invalid')"))

    def test_a_unit_that_is_not_the_box_unit_is_refused_with_a_message(self):
        for name, typed, unit, box_unit in (("Vo", "5 A", "A", "V"), ("f", "45 kV", "kV", "kHz"), ("Bm", "3k", "k", "G")):
            with self.subTest(name=name, typed=typed):
                self.leave(f'[data-field="{name}"]', typed)
                self.assertEqual(self.fields()[name], typed, "the text stays as typed")
                notes = json.loads(self.browser.evaluate(READ_NOTES))
                self.assertEqual(notes[f"note-refused-field-{name}"], f"'{typed}': {unit} is not this box's unit ({box_unit})")

    def test_enter_reads_the_unit_and_designs(self):
        self.browser.type_into('[data-field="f"]', "60k")
        self.browser.press_key("Enter", "Enter", 13, "\r")
        self.browser.wait_for("PsrWorkbench.page.fieldTexts().f === '60'")
        self.assertEqual(self.fields(), psr_calc_answer(["f=60", "design"]))

    def test_implausible_values_are_warned_of_and_still_computed(self):
        defaults = psr_calc_answer([])
        for typed, warned in (({"Io": "-1"}, {"Io": "above 0"}), ({"ACVmin": "300"}, {"ACVmin": "not below", "ACVmax": "not below"}),
                              ({"efficiency": "120"}, {"efficiency": "above 100 %"}), ({"f": "150"}, {"f": "f_max_khz = 100 kHz"}),
                              ({"Vocc": "0"}, {})):
            with self.subTest(typed=typed):
                for name in ("ACVmin", "Io", "efficiency", "f", "Vocc"):
                    self.leave(f'[data-field="{name}"]', typed.get(name, defaults[name]))
                notes = json.loads(self.browser.evaluate(READ_NOTES))
                plausible = {key[len("note-plausible-field-"):]: text for key, text in notes.items() if key.startswith("note-plausible-")}
                self.assertEqual(sorted(plausible), sorted(warned))
                for name, says in warned.items():
                    self.assertIn(says, plausible[name])
                    self.assertIsNone(self.browser.evaluate(f"document.querySelector('[data-field=\"{name}\"]').getAttribute('aria-invalid')"),
                                      "a warning is no refusal")
                self.browser.click('[data-action="design"]')
                fields = self.fields()
                self.assertEqual(fields, psr_calc_answer([f"{n}={t}" for n, t in fields.items()] + ["design"]))


class StaleMarksTest(FlowTest):
    def stale_rows(self):
        return sorted(json.loads(self.browser.evaluate(READ_STALE_FIELDS))["rows"])

    def test_stale_marks_survive_a_stopped_run(self):
        self.browser.click('[data-action="design"]')
        self.leave('[data-field="Io"]', "abc")
        self.assertEqual(self.stale_rows(), sorted(IO_READERS))
        self.browser.click('[data-action="design"]')
        self.assertEqual(self.stale_rows(), sorted(IO_READERS), "the run stopped: what reads Io is still stale")
        self.assertIn("stopped", self.status_in("en"), "the stop is said in English")
        self.assertIn("已停止", self.status_in("zh-Hans"), "and in Chinese")
        self.leave('[data-field="Io"]', "2.4")
        self.browser.click('[data-action="design"]')
        self.assertEqual(self.stale_rows(), [])

    def test_enter_greys_what_reads_a_refused_text(self):
        self.browser.click('[data-action="design"]')
        self.browser.type_into('[data-field="Io"]', "abc")
        self.browser.press_key("Enter", "Enter", 13, "\r")
        self.browser.wait_for("document.querySelectorAll('.row.stale').length > 0")
        self.assertEqual(self.stale_rows(), sorted(IO_READERS))


if __name__ == "__main__":
    unittest.main()
