"""The page tells what went wrong where it happened and loses nothing: the
verdict at the top and the marks on the boxes a failed check names, the
refused texts and the range warnings at their boxes, "Use" keeping the
reports, undo and redo, and the design in the address surviving a reload."""

import json
import unittest

from workbench_test import EXACT_TEXT, PAGE, PageTest, psr_calc_answer, words_of

READ_SUMMARY = """(() => { const s = document.querySelector('[data-summary]'); """ + EXACT_TEXT + """
  return JSON.stringify({verdict: s.dataset.verdict, hidden: s.hidden, text: exact(s), shown: s.textContent,
    links: [...s.querySelectorAll('a[data-fails]')].map((a) => [a.dataset.fails, a.getAttribute('href')]),
    figures: Object.fromEntries([...s.querySelectorAll('a[data-fails]')].map((a) =>
      [a.dataset.fails, {shown: a.textContent, exact: [...a.querySelectorAll('[data-exact]')].map((e) => e.dataset.exact)}]))}); })()"""
READ_BOX = """(() => { const e = document.querySelector('%s');
  const notes = (e.getAttribute('aria-describedby') || '').split(' ').filter(Boolean).map((id) => document.getElementById(id));
  return JSON.stringify({invalid: e.getAttribute('aria-invalid'), fault: e.dataset.fault || null,
    notes: notes.map((n) => ({kind: n.className, zh: n.querySelector('[lang="zh-Hans"]').textContent,
                              en: n.querySelector('[lang="en"]').textContent})),
    outline: getComputedStyle(e).outlineStyle}); })()"""
READ_STALE = "JSON.stringify([...document.querySelectorAll('.stale')].map((e) => e.className))"
READ_STALE_FIELDS = """JSON.stringify({rows: [...document.querySelectorAll('.row.stale [data-field]')].map((b) => b.dataset.field),
  sheet: [...document.querySelectorAll('tr.stale [data-sheet]')].map((td) => td.dataset.sheet),
  places: [...document.querySelectorAll('.report.stale')].map((e) => e.id)})"""
# The results of the design chain that read Io, directly or through another result.
IO_READERS = ["Ipeak", "Rs", "Lp", "Np", "Ns", "Nf", "Vccd", "Rup"]
# A passing check this close to its limit, as a fraction of the limit, turns the verdict amber.
NEAR_LIMIT_FRACTION = 0.05


def expected_verdict(answer):
    """The verdict psr-calc's answer calls for: fail with a failed check (or
    the tolerance's failed checks without a check); amber ("caution") when the
    checks did not run or not all of them, a check passes within 5 % of its
    limit (a count, without unit, or a limit of 0 aside), or the build has a
    note; else pass."""
    checks = answer.get("check")
    if checks is None:
        return "fail" if answer.get("tolerance", {}).get("failed_checks") else "caution"
    if any(c["verdict"] == "fail" for c in checks):
        return "fail"
    summary = answer["summary"]
    near = [c for c in checks if c["verdict"] == "pass" and c["unit"] and float(c["limit"]) != 0
            and abs(float(c["value"]) - float(c["limit"])) <= NEAR_LIMIT_FRACTION * abs(float(c["limit"]))]
    notes = answer.get("build", {}).get("notes", [])
    unrun = summary["not_checked"] != "0" or summary["not_computed"] != "0"
    return "caution" if near or notes or unrun else "pass"


class TrustTest(PageTest):
    def summary(self):
        return json.loads(self.browser.evaluate(READ_SUMMARY))

    def box(self, selector):
        return json.loads(self.browser.evaluate(READ_BOX % selector))

    def leave(self, selector, text):
        """Types the text into the box and leaves it, which commits it."""
        self.browser.type_into(selector, text)
        self.browser.click("h1")

    def press_undo(self, shift=False):
        self.browser.call("Input.dispatchKeyEvent", type="keyDown", key="z" if not shift else "Z", code="KeyZ",
                          windowsVirtualKeyCode=90, modifiers=2 | (8 if shift else 0))
        self.browser.call("Input.dispatchKeyEvent", type="keyUp", key="z", code="KeyZ", windowsVirtualKeyCode=90,
                          modifiers=2 | (8 if shift else 0))


class VerdictTest(TrustTest):
    def test_the_check_drives_the_verdict_and_marks_the_boxes_at_fault(self):
        for typed in ({}, {"Bm": "3600"}):
            with self.subTest(typed=typed):
                for name, text in typed.items():
                    self.leave(f'[data-field="{name}"]', text)
                self.browser.click('[data-action="design"]')
                self.browser.click('[data-action="check"]')
                answer = psr_calc_answer(words_of(self.fields(), self.params(), "check"))
                expected = answer["check"]
                failed = [c for c in expected if c["verdict"] == "fail"]
                summary = self.summary()
                self.assertFalse(summary["hidden"])
                self.assertEqual(summary["verdict"], expected_verdict(answer))
                self.assertEqual(summary["links"], [[c["name"], f"#check-{c['name']}"] for c in failed])
                for check in failed:
                    unit = self.browser.evaluate(f"PsrWorkbench.pageUnit({json.dumps(check['unit'])})")
                    figures = summary["figures"][check["name"]]
                    self.assertEqual(figures["exact"], [check["value"], check["limit"]], "value and limit, readable")
                    self.assertEqual(figures["shown"].count(f" {unit} ") + figures["shown"].count(f" {unit})"), 2, figures)
                    self.assertTrue(self.browser.evaluate(f"!!document.getElementById('check-{check['name']}')"))
                    box = self.box(f'[data-field="{check["hint"]["change"]}"]')
                    self.assertEqual((box["invalid"], box["fault"]), ("true", check["name"]))
                    hint = f"{check['hint']['change']} {check['hint']['relation']} {check['hint']['value']}"
                    self.assertTrue(any(hint in n["en"] and hint in n["zh"] for n in box["notes"]), box["notes"])
                    self.assertNotEqual(box["outline"], "none")
                marked = self.browser.evaluate("[...document.querySelectorAll('[data-fault]')].length")
                self.assertEqual(marked, len([c for c in failed if "hint" in c]))
                status = self.browser.evaluate("document.getElementById('status').className")
                self.assertEqual("error" in status, bool(failed), "a failed check is no plain green 'done'")
        snapped = psr_calc_answer(["Bm=3600", "design", "snap"])["fields"]
        chosen = ("zNp", "zNs", "zNf", "zLp", "zRs", "zRdown")
        self.assertEqual({n: self.fields()[n] for n in chosen}, {n: snapped[n] for n in chosen},
                         "Bm 3600 is checked on a design snapped for it, not on the one chosen before")

    def test_the_tolerance_adds_its_yield_and_a_new_design_takes_the_verdict_away(self):
        self.browser.click('[data-action="design"]')
        self.browser.click('[data-action="tolerance"]')
        answer = psr_calc_answer(words_of(self.fields(), self.params(), "tolerance"))
        expected = answer["tolerance"]
        summary = self.summary()
        self.assertIn(f"yield {expected['yield_pct']} %", summary["text"])
        self.assertEqual(summary["verdict"], expected_verdict(answer))
        self.leave('[data-field="Vo"]', "12")
        self.assertTrue(self.summary()["hidden"], "a verdict on another design is taken away")

    def test_the_build_adds_its_notes(self):
        self.browser.click('[data-action="design"]')
        words = [*words_of(self.fields(), self.params(), "check")[:-1],
                 *json.loads(self.browser.evaluate("JSON.stringify(PsrWorkbench.page.buildWords())")), "build", "check"]
        expected = psr_calc_answer(words)
        self.browser.click('[data-action="build"]')
        summary = self.summary()
        self.assertEqual(summary["verdict"], expected_verdict(expected))
        notes = expected["build"]["notes"]
        self.assertTrue(notes, "the worked example's build has a note to show")
        self.assertIn(f"{len(notes)} build note{'' if len(notes) == 1 else 's'}: {notes[0]}", summary["text"])
        self.assertTrue(self.browser.evaluate("!!document.querySelector('[data-summary] a[href=\"#build-report\"]')"
                                              " && !!document.getElementById('build-report')"))


class NothingLostTest(TrustTest):
    def test_use_keeps_the_reports_and_the_focus_on_the_row(self):
        for shown in (("snap",), ("snap", "check", "tolerance")):
            with self.subTest(shown=shown):
                self.browser.click('[data-action="design"]')
                for word in shown:
                    self.browser.click(f'[data-action="{word}"]')
                candidates = self.report("snap")["candidates"]
                self.assertGreater(len(candidates), 1)
                self.browser.click('[data-candidate="1"] button.use')
                for place in ("snap-report", "check-report", "tolerance-report", "period-plots"):
                    self.assertTrue(self.browser.evaluate(f"document.getElementById('{place}').children.length > 0"), place)
                self.assertEqual(self.report("snap")["candidates"], candidates)
                self.assertTrue(self.browser.evaluate(
                    "document.activeElement === document.querySelector('[data-candidate=\"1\"] button.use')"))
                self.assertEqual(self.browser.evaluate(
                    "document.querySelector('[aria-current=\"true\"]').dataset.candidate"), "1")
                answers = {word: psr_calc_answer(words_of(self.fields(), self.params(), word)) for word in ("check", "tolerance")}
                expected = {word: answer[word] for word, answer in answers.items()}
                self.assertEqual([(c["name"], c["value"], c["verdict"]) for c in self.report("check")["checks"]],
                                 [(c["name"], c["value"], c["verdict"]) for c in expected["check"]])
                self.assertEqual(self.report("tolerance")["yield"], expected["tolerance"]["yield_pct"])
                self.assertEqual(self.summary()["verdict"], expected_verdict(answers["check"]))

    def test_undo_and_redo_bring_back_what_clear_took(self):
        self.browser.click('[data-action="design"]')
        designed = self.fields()
        self.browser.click('[data-action="clear"]')
        cleared = self.fields()
        self.assertNotEqual(cleared, designed)
        self.press_undo()
        self.assertEqual(self.fields(), designed)
        self.press_undo(shift=True)
        self.assertEqual(self.fields(), cleared)
        self.browser.click("#undo")
        self.assertEqual(self.fields(), designed)
        self.browser.click("#redo")
        self.assertEqual(self.fields(), cleared)
        self.assertTrue(self.browser.evaluate("document.getElementById('redo').disabled"), "nothing left to redo")

    def test_undo_and_redo_bring_back_the_reports_shown(self):
        self.browser.click('[data-action="design"]')
        for word in ("check", "tolerance"):
            self.browser.click(f'[data-action="{word}"]')
        checked = self.fields()
        expected = psr_calc_answer(words_of(checked, self.params(), "check"))["check"]
        self.browser.click('[data-action="clear"]')
        self.assertEqual(self.report("check")["checks"], [], "the cleared design has no check")
        self.browser.click("#undo")
        self.assertEqual(self.fields(), checked)
        self.assertEqual([(c["name"], c["value"], c["verdict"]) for c in self.report("check")["checks"]],
                         [(c["name"], c["value"], c["verdict"]) for c in expected])
        self.assertIsNotNone(self.report("tolerance")["yield"])
        self.assertFalse(self.summary()["hidden"], "the verdict comes back with its reports")
        self.browser.click("#redo")
        self.assertEqual(self.report("check")["checks"], [])
        self.assertIsNone(self.report("tolerance").get("yield"))

    def test_undo_takes_back_a_typed_text(self):
        before = self.fields()
        self.browser.type_into('[data-field="Vo"]', "12")
        self.press_undo()
        self.assertEqual(self.fields(), before)
        self.assertEqual(self.browser.evaluate("document.querySelector('[data-field=\"Vo\"]').value"), before["Vo"])

    def test_snap_says_what_it_replaced_and_undoes_it(self):
        self.browser.click('[data-action="design"]')
        before = self.fields()
        self.browser.click('[data-action="snap"]')
        after = self.fields()
        status = self.status()
        changed = [n for n in ("zNp", "zNs", "zNf", "zLp", "zRs", "zRdown") if before[n] != after[n]]
        self.assertTrue(changed)
        for name in changed:
            self.assertIn(f"{name} {before[name]} → {after[name]}", status)
        self.browser.click("#status .undo-replaced")
        self.assertEqual(self.fields(), before)

    def test_the_design_survives_a_reload(self):
        self.leave('[data-field="Vo"]', "12")
        self.browser.click('[data-action="design"]')
        shown = self.fields()
        self.browser.call("Page.reload")
        self.browser.wait_for("document.readyState === 'complete' && document.body.dataset.ready === 'true'")
        self.assertEqual(self.fields(), shown)


class FieldErrorTest(TrustTest):
    def test_a_refused_text_is_marked_at_its_box_and_greys_the_results(self):
        for separator, text in ((".", "abc"), (",", "2.4")):
            with self.subTest(separator=separator, text=text):
                self.set_separator(separator)
                self.browser.click('[data-action="design"]')
                self.leave('[data-field="Io"]', text)
                box = self.box('[data-field="Io"]')
                self.assertEqual(box["invalid"], "true")
                self.assertEqual(len(box["notes"]), 1)
                self.assertIn(text, box["notes"][0]["zh"])
                self.assertIn(f"not a number with the decimal separator '{separator}'", box["notes"][0]["en"])
                stale = json.loads(self.browser.evaluate(READ_STALE_FIELDS))
                self.assertEqual(sorted(stale["rows"]), sorted(IO_READERS), "only the results that read Io")
                self.assertEqual(stale["sheet"], [], "the chosen design reads no Io")
                self.assertIn("check-report", stale["places"])
                self.leave('[data-field="Io"]', "2,4" if separator == "," else "2.4")
                self.browser.click('[data-action="design"]')
                self.assertEqual(self.box('[data-field="Io"]'), {"invalid": None, "fault": None, "notes": [], "outline": "none"})
                self.assertEqual(json.loads(self.browser.evaluate(READ_STALE)), [])

    def test_undo_back_to_a_refused_text_greys_its_results_again(self):
        self.browser.click('[data-action="design"]')
        self.leave('[data-field="Io"]', "abc")
        self.leave('[data-field="Io"]', "2.4")
        self.browser.click('[data-action="design"]')
        self.assertEqual(json.loads(self.browser.evaluate(READ_STALE)), [])
        for _ in range(3):
            if self.fields()["Io"] == "abc":
                break
            self.press_undo()
        self.assertEqual(self.fields()["Io"], "abc")
        self.assertEqual(self.box('[data-field="Io"]')["invalid"], "true")
        stale = json.loads(self.browser.evaluate(READ_STALE_FIELDS))
        self.assertEqual(sorted(stale["rows"]), sorted(IO_READERS), "only the results that read Io")
        self.press_undo(shift=True)
        self.assertEqual(self.fields()["Io"], "2.4")
        self.assertEqual(json.loads(self.browser.evaluate(READ_STALE_FIELDS))["rows"], [])

    def test_a_text_no_result_reads_greys_only_the_reports(self):
        self.browser.click('[data-action="design"]')
        self.browser.click('[data-action="check"]')
        acvmin = self.fields()["ACVmin"]
        self.leave('[data-field="ACVmin"]', "low")
        stale = json.loads(self.browser.evaluate(READ_STALE_FIELDS))
        self.assertEqual((stale["rows"], stale["sheet"]), ([], []), "no step of the chains reads ACVmin")
        self.assertEqual(sorted(stale["places"]), ["build-report", "check-report", "period-plots", "snap-report", "tolerance-report"])
        self.leave('[data-field="ACVmin"]', acvmin)
        self.leave('[data-field="Ae"]', "x")
        stale = json.loads(self.browser.evaluate(READ_STALE_FIELDS))
        self.assertEqual(sorted(stale["rows"]), sorted(["Np", "Ns", "Nf", "Vccd", "Rup", "lg", "zBm"]))
        self.assertEqual(sorted(stale["sheet"]), ["lg"])

    def test_a_refused_parameter_says_why_at_its_box(self):
        self.browser.click(".parameter-section summary")
        self.leave('[data-param="line_hz"]', "fifty")
        reason = psr_calc_answer([*words_of(self.fields(), self.params(), "check")])["error"]
        box = self.box('[data-param="line_hz"]')
        self.assertEqual(box["invalid"], "true")
        self.assertEqual(len(box["notes"]), 1)
        self.assertIn(box["notes"][0]["en"], reason)
        self.leave('[data-param="line_hz"]', "50")
        self.assertEqual(self.box('[data-param="line_hz"]')["notes"], [])

    def test_a_value_outside_the_caption_range_warns_and_still_designs(self):
        for name, text, stated in (("Vor", "150", "60–100"), ("Bm", "3600", "< 3400"), ("zRdown", "150", "20K~100K"),
                                   ("Vor", "59", "60–100")):
            with self.subTest(name=name, text=text):
                self.leave(f'[data-field="{name}"]', text)
                box = self.box(f'[data-field="{name}"]')
                self.assertIsNone(box["invalid"], "a warning is no refusal")
                self.assertEqual([n["kind"] for n in box["notes"]], ["field-note note-range"])
                self.assertIn(stated, box["notes"][0]["en"])
                self.browser.click('[data-action="design"]')
                self.browser.click('[data-action="verify"]')
                fields = self.fields()
                self.assertEqual(fields, psr_calc_answer([f"{n}={t}" for n, t in fields.items()] + ["verify"]))
                self.leave(f'[data-field="{name}"]', "80" if name == "Vor" else "3000" if name == "Bm" else "39")
                self.assertEqual(self.box(f'[data-field="{name}"]')["notes"], [])


if __name__ == "__main__":
    unittest.main()
