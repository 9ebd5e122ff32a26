"""The workbench's transformer build in headless Chromium: the Build button
shows the same texts as psr-calc on the same words, the core picker chooses
the core, the window is drawn with one band per winding, and the printed
winding specification fits one A4 page."""

import json
import pathlib
import subprocess
import tempfile
import unittest

from workbench_test import CALC, EXACT_TEXT, ROOT, PageTest, psr_calc_answer

USER_LIBRARY = ROOT / "tests" / "data" / "user_parts_library.json"
READ_CORES = "JSON.stringify([...document.querySelectorAll('#build-core option')].map((o) => o.value))"

READ_BUILD = """(() => {
  """ + EXACT_TEXT + """
  const report = document.querySelector('[data-report="build"]');
  const cells = (root) => Object.fromEntries([...root.querySelectorAll('td[data-key]')].map((td) => [td.dataset.key, td.dataset.exact ?? td.textContent]));
  const specs = [...report.querySelectorAll('table.specification')];
  return JSON.stringify({
    reason: (report.querySelector('p[data-key="reason"]') || {}).textContent || null,
    notes: [...report.querySelectorAll('p[data-key="note"]')].map(exact),
    shownNotes: [...report.querySelectorAll('p[data-key="note"]')].map((p) => p.textContent),
    specification: Object.assign({}, ...specs.map(cells)),
    windings: [...report.querySelectorAll('tr[data-winding]')].map((row) => ({name: row.dataset.winding, ...cells(row)})),
    drawn: [...report.querySelectorAll('svg g[data-winding]')].map((g) => g.dataset.winding),
    notChosen: [...report.querySelectorAll('p[data-key="not-chosen"]')].map((p) => p.dataset.core),
    checks: [...document.querySelectorAll('[data-report="check"] [data-check]')].map((row) => [row.dataset.check, row.dataset.verdict]),
  });
})()"""
READ_BUILD_WORDS = "JSON.stringify(PsrWorkbench.page.buildWords())"
# The specification rows the page shows, as where psr-calc's build object holds them.
SPECIFICATION = {
    "core": ("core", "name"), "core_ae_mm2": ("core", "ae_mm2"), "design_ae_mm2": ("design_ae_mm2",),
    "material": ("material", "name"), "gap_mm": ("gap_mm",), "gap_max_mm": ("gap_max_mm",), "al_nh": ("al_nh",),
    "lp_uh": ("specification", "lp_uh"), "lp_tol_pct": ("specification", "lp_tol_pct"),
    "leakage_max_uh": ("specification", "leakage_max_uh"), "insulation": ("specification", "insulation"),
    "working_rms_v": ("insulation", "working_rms_v"),
    "creepage_reinforced_mm": ("insulation", "creepage_reinforced_mm"),
    "margin_path_mm": ("insulation", "margin_path_mm"), "hipot_vrms": ("specification", "hipot_vrms"),
    "fill_pct": ("fill_pct",), "ku_pct": ("ku_pct",), "temp_rise_c": ("temp_rise_c",),
    "efficiency_est_pct": ("efficiency_est_pct",), "estimate_line": ("estimate_line",), "turn_on_v": ("turn_on_v",),
    "clamp_resistor_kohm": ("clamp", "resistor_kohm"), "clamp_capacitor_nf": ("clamp", "capacitor_nf"),
    "output_cap_count": ("output_cap", "count"), "output_cap_uf": ("output_cap", "capacitance_uf"),
    "ripple_current_a": ("output_cap", "ripple_current_a"),
    "core_loss_model": ("core_loss", "model"), "core_temp_c": ("core_loss", "temp_c"),
    "core_pv_low_line": ("core_loss", "lines", 0, "pv_kw_m3"), "core_loss_low_line": ("core_loss", "lines", 0, "loss_mw"),
    "core_pv_high_line": ("core_loss", "lines", 1, "pv_kw_m3"),
    "core_loss_high_line": ("core_loss", "lines", 1, "loss_mw"),
}
READ_CORE_LOSS = """(() => {
  """ + EXACT_TEXT + """
  const report = document.getElementById('core-loss-report');
  const pv = report.querySelector('[data-key="pv_kw_m3"]');
  return JSON.stringify({pv: pv ? exact(pv) : null, model: (report.querySelector('[data-key="core-loss-model"]') || {}).textContent || null,
    reason: (report.querySelector('[data-key="core-loss-reason"]') || {}).textContent || null});
})()"""
# Printable area of A4 with the page's 12 mm margins, in CSS pixels (96 per inch).
A4_PRINTABLE_PX = ((210 - 24) / 25.4 * 96, (297 - 24) / 25.4 * 96)


class BuildTest(PageTest):
    def build(self, core=None, separator=".", options=()):
        if core is not None:
            self.browser.evaluate("(() => { const s = document.getElementById('build-core'); s.value = %s;"
                                  " s.dispatchEvent(new Event('change')); })()" % json.dumps(core))
        fields, params = self.fields(), self.params()
        words = ([f"{n}={t}" for n, t in fields.items()] + [f"{n}={t}" for n, t in params.items()] +
                 json.loads(self.browser.evaluate(READ_BUILD_WORDS)) + ["build", "check"])
        self.browser.click('[data-action="build"]')
        return json.loads(self.browser.evaluate(READ_BUILD)), psr_calc_answer(words, separator, options)

    def test_build_shows_psr_calcs_texts(self):
        self.browser.click('[data-action="design"]')
        self.browser.click('[data-action="snap"]')
        for core in (None, "RM8", "E25/13/7"):
            with self.subTest(core=core):
                shown, expected = self.build(core)
                build = expected["build"]
                self.assertIsNone(shown["reason"])
                self.assertEqual(shown["notes"], build["notes"])
                for key, path in SPECIFICATION.items():
                    value = build
                    for step in path:
                        value = value[step]
                    self.assertEqual(shown["specification"][key], value, key)
                names = [w["name"] for w in build["windings"]]
                self.assertEqual([w["name"] for w in shown["windings"]], names)
                self.assertEqual(shown["drawn"], names, "one band per winding in the window's drawing")
                for row, winding in zip(shown["windings"], build["windings"]):
                    for key, text in row.items():
                        self.assertEqual(text, winding[key], f"{winding['name']} {key}")
                self.assertEqual(shown["checks"], [[c["name"], c["verdict"]] for c in expected["check"]])
                # The bill names the parts' ratings, each as psr-calc's build object does.
                for rating in build["ratings"]:
                    self.assertEqual(shown["specification"][f"rating_{rating['part']}"], rating["rating_v"])
                # core=auto lists the cores it did not choose, with why.
                self.assertEqual(shown["notChosen"], [v["core"] for v in build.get("core_choice", {}).get("not_chosen", [])])
                if core is not None:
                    self.assertEqual(build["core"]["name"], core)

    def test_a_measured_grade_shows_its_core_loss_at_both_lines(self):
        # The build sheet's core-loss rows are psr-calc's on a measured grade
        # (its model, the core's temperature, each line's figures).
        self.browser.click('[data-action="design"]')
        self.browser.evaluate("document.querySelector('section.build details').open = true")
        self.browser.type_into("#build-param-material", "N49")
        shown, expected = self.build("E25/13/7")
        self.assertIsNone(shown["reason"], self.status())
        self.assertEqual(expected["build"]["core_loss"]["model"], "measured")
        for key in ("core_loss_model", "core_temp_c", "core_pv_low_line", "core_loss_high_line"):
            value = expected["build"]
            for step in SPECIFICATION[key]:
                value = value[step]
            self.assertEqual(shown["specification"][key], value, key)
        inside = expected["build"]["core_loss"]["lines"][0]["inside_measured_range"] == "true"
        self.assertEqual(shown["specification"]["core_inside_low_line"], "yes" if inside else "no")

    def test_the_core_loss_button_answers_as_psr_calc(self):
        # Core loss asks the word at the loss_ parameters shown; a point the
        # model cannot take gets psr-calc's reason.
        self.browser.evaluate("document.querySelector('section.build details').open = true")
        for rise, reason in (("0.3", False), ("0.9", True)):
            with self.subTest(loss_duty_rise=rise):
                self.browser.type_into("#build-param-loss_duty_rise", rise)
                words = json.loads(self.browser.evaluate(READ_BUILD_WORDS)) + ["core_loss"]
                self.browser.click('[data-action="core_loss"]')
                shown = json.loads(self.browser.evaluate(READ_CORE_LOSS))
                expected = psr_calc_answer(words, ".", ())["core_loss"]
                if reason:
                    self.assertEqual(shown["reason"], expected["reason"])
                else:
                    self.assertEqual(shown["pv"], expected["pv_kw_m3"])
                    self.assertEqual(shown["model"], expected["model"])

    def test_build_parameters_follow_the_decimal_separator(self):
        self.browser.click('[data-action="design"]')
        self.set_separator(",")
        self.assertIn("tape_mm=0,05", json.loads(self.browser.evaluate(READ_BUILD_WORDS)))
        shown, expected = self.build(separator=",")
        self.assertIsNone(shown["reason"], self.status())
        self.assertEqual(shown["specification"]["gap_mm"], expected["build"]["gap_mm"])
        self.assertIn(",", shown["specification"]["gap_mm"])
        self.set_separator(".")
        self.assertIn("tape_mm=0.05", json.loads(self.browser.evaluate(READ_BUILD_WORDS)))

    def test_save_as_mas_writes_the_document_psr_calc_writes(self):
        self.browser.click("#save-mas")
        self.assertIn("press Build transformer first", self.status())
        self.browser.click('[data-action="design"]')
        self.browser.click('[data-action="snap"]')
        shown, expected = self.build("E25/13/7")
        self.assertIsNone(shown["reason"])
        words = ([f"{n}={t}" for n, t in self.fields().items()] + [f"{n}={t}" for n, t in self.params().items()] +
                 json.loads(self.browser.evaluate(READ_BUILD_WORDS)) + ["build"])
        with tempfile.TemporaryDirectory(prefix="psr-web-download.") as folder:
            saved = self.save(folder, "#save-mas", "design.mas.json")
            self.assertIn("Saved design.mas.json", self.status())
            written = pathlib.Path(folder) / "calc.mas.json"
            run = subprocess.run([str(CALC), "--decimal-separator=.", *words, f"--save-mas={written}"],
                                 capture_output=True, text=True, timeout=60)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(saved.read_bytes(), written.read_bytes())
            self.assertEqual(json.loads(saved.read_text())["magnetic"]["core"]["name"], "E25/13/7")

    def test_a_users_parts_library_is_read_as_psr_calc_reads_it(self):
        self.browser.click('[data-action="design"]')
        built_in = json.loads(self.browser.evaluate(READ_CORES))
        self.open_file(USER_LIBRARY, "#library-file")
        self.assertIn("Opened the parts library", self.status())
        offered = json.loads(self.browser.evaluate(READ_CORES))
        self.assertEqual(offered[:len(built_in)], built_in)
        self.assertIn("user-EE19", offered)
        shown, expected = self.build("user-EE19", options=(f"--library={USER_LIBRARY}",))
        self.assertIsNone(shown["reason"], self.status())
        self.assertEqual(expected["build"]["core"]["name"], "user-EE19")
        self.assertEqual(shown["specification"]["core"], "user-EE19")
        self.assertEqual(shown["specification"]["gap_mm"], expected["build"]["gap_mm"])
        self.assertEqual(shown["windings"][0]["turns"], expected["build"]["windings"][0]["turns"])

    def test_a_broken_parts_library_gets_psr_calcs_message_and_changes_nothing(self):
        before = json.loads(self.browser.evaluate(READ_CORES))
        with tempfile.TemporaryDirectory(prefix="psr-web-library.") as folder:
            broken = pathlib.Path(folder) / "broken.json"
            broken.write_text('{"cores": [{"name": "x"}]}')
            self.open_file(broken, "#library-file")
            run = subprocess.run([str(CALC), f"--library={broken}", "build"], capture_output=True, text=True, timeout=60)
            self.assertEqual(run.returncode, 2)
            reason = run.stderr.strip().split(f"parts library '{broken}': ", 1)[1]
            self.assertIn("cores[0]", reason)
            self.assertIn(f"The parts library was not opened: parts library 'broken.json': {reason}", self.status())
        self.assertEqual(json.loads(self.browser.evaluate(READ_CORES)), before)

    def test_a_build_that_cannot_run_says_why(self):
        self.browser.click('[data-action="design"]')
        self.browser.click(".build .parameter-section summary")  # the build parameters are folded away at first
        self.browser.type_into('[data-build-param="aux_ma"]', "1e308")
        self.browser.click('[data-field="Io"]')
        shown, expected = self.build()
        self.assertEqual(shown["reason"], expected["build"]["reason"])
        self.assertIn("no core of the parts library can take the design", shown["reason"])

    def test_the_printed_specification_fits_one_a4_page(self):
        self.browser.click('[data-action="design"]')
        self.browser.click('[data-action="snap"]')
        self.build()
        # The page laid out as printed: print media on a sheet of A4's printable width.
        self.browser.call("Emulation.setDeviceMetricsOverride", width=round(A4_PRINTABLE_PX[0]),
                          height=round(A4_PRINTABLE_PX[1]), deviceScaleFactor=1, mobile=False)
        self.browser.call("Emulation.setEmulatedMedia", media="print")
        try:
            width, height = self.browser.evaluate(
                "(() => { const r = document.querySelector('section.build').getBoundingClientRect();"
                " return [r.width, r.height]; })()")
            # Whole on one page, after what comes before it on the same page when there is room.
            breaks = self.browser.evaluate("getComputedStyle(document.querySelector('section.build')).breakInside")
            overflow = self.browser.evaluate("document.querySelector('section.build').scrollWidth")
        finally:
            self.browser.call("Emulation.setEmulatedMedia", media="")
            self.browser.call("Emulation.clearDeviceMetricsOverride")
        self.assertEqual(breaks, "avoid")
        self.assertLessEqual(height, A4_PRINTABLE_PX[1])
        self.assertGreater(height, 0)
        self.assertLessEqual(width, A4_PRINTABLE_PX[0] + 1)
        self.assertLessEqual(overflow, round(A4_PRINTABLE_PX[0]) + 1, "nothing of the build wider than the sheet")

    def test_the_core_picker_is_labelled_and_offers_every_core(self):
        labelled = self.browser.evaluate("document.getElementById('build-core').labels.length")
        self.assertEqual(labelled, 1)
        offered = json.loads(self.browser.evaluate(
            "JSON.stringify([...document.querySelectorAll('#build-core option')].map((o) => o.value))"))
        self.assertEqual(offered[0], "auto")
        self.assertIn("EFD20/10/7", offered)
        unlabelled = self.browser.evaluate(
            "[...document.querySelectorAll('input[data-build-param]')].filter((e) => e.labels.length !== 1).length")
        self.assertEqual(unlabelled, 0)


if __name__ == "__main__":
    unittest.main()
