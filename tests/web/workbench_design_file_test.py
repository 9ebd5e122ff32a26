"""Design files and links in the workbench page, in a real browser: saved,
opened again, read and written by psr-calc, moved between decimal
separators, and broken links refused without a change (broken files are
the table of tests/data/hostile_designs.json, in workbench_hostile_test.py)."""

import json
import pathlib
import subprocess
import tempfile
import urllib.parse

from devtools import Browser
from workbench_test import CALC, PAGE, READ_FIELDS, READ_PARAMS, READ_STATUS, PageTest


class DesignFileTest(PageTest):
    CHANGED = {"Vo": "12", "Io": "1.5", "Vor": "90", "zNp": "98"}

    def type_changes(self):
        for name, text in self.CHANGED.items():
            self.browser.type_into(f'[data-field="{name}"]', text)
        self.browser.click('[data-action="design"]')
        return self.fields(), self.params()

    def test_saved_design_opens_to_the_same_texts(self):
        fields, params = self.type_changes()
        with tempfile.TemporaryDirectory(prefix="psr-web-download.") as folder:
            saved = self.save(folder)
            design = json.loads(saved.read_text())
            self.assertEqual(design, {"format": "psr-designer-design", "version": 1, "decimal_separator": ".",
                                      "fields": fields, "params": {**params, **self.build_texts()}})
            self.browser.click('[data-action="clear"]')
            self.open_file(saved)
        self.assertEqual(self.fields(), fields)
        self.assertEqual(self.params(), params)

    def build_texts(self):
        return json.loads(self.browser.evaluate("JSON.stringify(PsrWorkbench.page.buildTexts())"))

    def choose_build(self, core, tape_mm):
        self.browser.evaluate("(() => { const s = document.getElementById('build-core'); s.value = %s;"
                              " s.dispatchEvent(new Event('change')); })()" % json.dumps(core))
        self.browser.evaluate("document.querySelectorAll('details.parameter-section').forEach((d) => d.open = true)")
        self.browser.type_into('[data-build-param="tape_mm"]', tape_mm)
        self.browser.click('[data-field="Vo"]')

    def test_build_parameters_travel_in_files_and_links(self):
        self.choose_build("RM8", "0.07")
        build = self.build_texts()
        self.assertEqual((build["core"], build["tape_mm"]), ("RM8", "0.07"))
        link = self.browser.address()
        with tempfile.TemporaryDirectory(prefix="psr-web-download.") as folder:
            saved = self.save(folder)
            self.assertEqual({n: t for n, t in json.loads(saved.read_text())["params"].items() if n in build}, build)
            self.choose_build("auto", "0.05")
            self.open_file(saved)
        self.assertEqual(self.build_texts(), build)
        self.assertEqual(self.browser.evaluate("document.getElementById('build-core').value"), "RM8")
        other = Browser(self.width, self.height)
        try:
            other.open(link)
            self.assertEqual(json.loads(other.evaluate("JSON.stringify(PsrWorkbench.page.buildTexts())")), build)
            self.assertEqual(other.errors, [])
        finally:
            other.close()

    def test_psr_calc_reads_the_saved_file_and_writes_it_alike(self):
        fields, _ = self.type_changes()
        with tempfile.TemporaryDirectory(prefix="psr-web-download.") as folder:
            saved = self.save(folder)
            again = pathlib.Path(folder) / "again.json"
            run = subprocess.run([str(CALC), "--decimal-separator=.", "--json", f"--design={saved}",
                                  f"--save-design={again}"], capture_output=True, text=True, timeout=60)
            if "unknown field 'line_hz'" in run.stderr:
                self.skipTest("this psr-calc knows no sign-off parameters")
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(json.loads(run.stdout), fields)
            self.assertEqual(again.read_bytes(), saved.read_bytes())

    def test_a_lone_surrogate_is_saved_as_a_replacement_character(self):
        # A box can hold half of a UTF-16 pair, which no UTF-8 file can: the
        # file and the link hold U+FFFD in its place, and psr-calc reads both.
        self.browser.evaluate("(() => { const box = document.querySelector('[data-field=\"Vo\"]');"
                              " box.value = 'x\\uD800y'; box.dispatchEvent(new Event('change', {bubbles: true})); })()")
        self.assertIn(urllib.parse.quote('"Vo":"x\ufffdy"', safe=""), self.browser.address())
        with tempfile.TemporaryDirectory(prefix="psr-web-download.") as folder:
            saved = self.save(folder)
            self.assertEqual(json.loads(saved.read_text(encoding="utf-8"))["fields"]["Vo"], "x\ufffdy")
            run = subprocess.run([str(CALC), "--decimal-separator=.", "--json", f"--design={saved}"],
                                 capture_output=True, text=True, timeout=60)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(json.loads(run.stdout)["Vo"], "x\ufffdy")

    def test_number_texts_move_to_the_page_separator(self):
        # (name, the file's decimal_separator or None, the page's, file texts, texts the page shows)
        cases = [
            ("same separator", ".", ".", {"Vf": "0.45", "Vo": "12"}, {"Vf": "0.45", "Vo": "12"}),
            ("comma to point", ",", ".", {"Vf": "0,45", "Io": "1,5E0"}, {"Vf": "0.45", "Io": "1.5E0"}),
            ("point to comma", ".", ",", {"Vf": "0.45", "Vref": "-.5"}, {"Vf": "0,45", "Vref": "-,5"}),
            ("not a number stays", ",", ".", {"Vf": "zero,45", "Vo": "1,2,3"}, {"Vf": "zero,45", "Vo": "1,2,3"}),
            ("no entry: read as written", None, ".", {"Vf": "0,45"}, {"Vf": "0,45"}),
        ]
        with tempfile.TemporaryDirectory(prefix="psr-web-separators.") as folder:
            for name, entry, page, texts, shown in cases:
                with self.subTest(name):
                    self.set_separator(page)
                    # A parameter must read as one, as psr-calc checks it.
                    numeric = name in ("same separator", "comma to point", "point to comma")
                    design = {"format": "psr-designer-design", "version": 1, "fields": texts,
                              "params": {"lp_tol_pct": texts["Vf"]} if numeric else {}}
                    if entry is not None:
                        design["decimal_separator"] = entry
                    path = pathlib.Path(folder) / f"{name.replace(' ', '-').replace(':', '')}.json"
                    path.write_text(json.dumps(design))
                    self.open_file(path)
                    fields = self.fields()
                    self.assertEqual({n: fields[n] for n in shown}, shown)
                    if numeric:
                        self.assertEqual(self.params()["lp_tol_pct"], shown["Vf"])
                    link = self.browser.address()
                    self.assertIn(urllib.parse.quote(f'"decimal_separator":"{page}"', safe=""), link)

    def test_a_comma_link_opens_under_a_point(self):
        self.set_separator(",")
        self.browser.type_into('[data-field="Vf"]', "0,45")
        self.browser.click('[data-action="design"]')
        fields = self.fields()
        self.assertEqual(fields["Vf"], "0,45")
        link = self.browser.address()
        other = Browser(self.width, self.height)
        try:
            other.open(link)
            if other.evaluate("PsrWorkbench.page.separator()") != ".":
                self.skipTest("this browser's language writes numbers with another separator")
            # Every text of a designed page is a number: each moves from ',' to '.'.
            self.assertEqual(json.loads(other.evaluate(READ_FIELDS)),
                             {n: t.replace(",", ".") for n, t in fields.items()})
            self.assertEqual(other.errors, [])
        finally:
            other.close()

    def test_link_reproduces_the_design(self):
        fields, params = self.type_changes()
        link = self.browser.address()
        other = Browser(self.width, self.height)
        try:
            other.open(link)
            self.assertEqual(json.loads(other.evaluate(READ_FIELDS)), fields)
            self.assertEqual(json.loads(other.evaluate(READ_PARAMS)), params)
            self.assertEqual(other.errors, [])
        finally:
            other.close()

    def test_broken_links_change_nothing(self):
        defaults = self.fields()
        good = json.dumps({"format": "psr-designer-design", "version": 1, "fields": {"Vo": "12"}})
        cases = [
            ("other fragment", "#section-2", "does not start with"),
            ("bad percent encoding", "#design=%E0%A4%A", "percent-encoded"),
            ("cut short", "#design=" + urllib.parse.quote(good[:-3]), "not valid JSON"),
            ("unknown field", "#design=" + urllib.parse.quote(good.replace('"Vo"', '"Vx"')), "'fields.Vx'"),
        ]
        for name, fragment, message in cases:
            with self.subTest(name):
                self.browser.open(PAGE + fragment)
                self.assertIn(message, self.status())
                self.assertEqual(self.fields(), defaults)
