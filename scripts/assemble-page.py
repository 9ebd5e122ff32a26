#!/usr/bin/python3
"""Puts the workbench's page together in the build's web folder, beside the
module already built there:

1. the page's deferred scripts, in the order web/index.html lists them, go
   into one file, workbench.js, which the page loads with one request; a
   script the page runs where it stands (not deferred) and the style sheet
   go inline, so that nothing fetched holds the first paint back;
2. the page so made is opened from disk in Debian's headless Chromium, and
   once its calculator is ready, the panels it has built (<main> and the
   buttons it adds to the toolbar) are written into index.html, marked
   data-prerendered. Served or opened, the page then shows its boxes, which
   take typing, at its first paint, before any script or the module has
   loaded; its scripts take the panels over once the calculator is in
   (web/js/first_paint.js).

Usage: assemble-page.py WEB_SOURCE_DIR OUTPUT_DIR"""

import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))
from devtools import Browser  # noqa: E402

SCRIPT_TAG = re.compile(r'<script src="(js/[\w.]+\.js)"( defer)?></script>\n')
STYLE_TAG = '<link rel="stylesheet" href="workbench.css">\n'
MAIN_TAG = '<main id="workbench" lang="zh-Hans"></main>'
PRINT_BUTTON = re.compile(r'<button [^>]*id="print"[^>]*>.*?</button>', re.S)
BUNDLE = "workbench.js"

# The panels as built, with what each box, picker and fold shows written into
# its attributes, so that the markup shows it; and the toolbar's buttons that
# the page added (each with an id that the source page does not hold).
SNAPSHOT = """(() => {
  const main = document.getElementById('workbench');
  for (const box of main.querySelectorAll('input')) {
    if (box.type === 'checkbox') box.toggleAttribute('checked', box.checked);
    else box.setAttribute('value', box.value);
  }
  for (const option of main.querySelectorAll('option')) option.toggleAttribute('selected', option.selected);
  for (const fold of main.querySelectorAll('details')) fold.toggleAttribute('open', fold.open);
  const ids = new Set(%s);
  const added = [...document.querySelector('.toolbar').children].filter((node) => node.id && !ids.has(node.id));
  return JSON.stringify({ main: main.innerHTML, added: added.map((node) => node.outerHTML) });
})()"""


def bundled(source_dir, html):
    """The page with its deferred scripts in one file, the others and the style sheet inline; the bundle's text."""
    parts = []

    def replace(found):
        text = (source_dir / found.group(1)).read_text(encoding="utf-8")
        if not found.group(2):
            return f"<script>\n{text}</script>\n"
        parts.append(f"// {found.group(1)}\n{text}")
        return f'<script src="{BUNDLE}" defer></script>\n' if len(parts) == 1 else ""

    css = (source_dir / "workbench.css").read_text(encoding="utf-8")
    return SCRIPT_TAG.sub(replace, html).replace(STYLE_TAG, f"<style>\n{css}</style>\n"), "\n".join(parts)


def built_panels(page, source_ids):
    with Browser() as browser:
        browser.open(page.as_uri())
        snapshot = json.loads(browser.evaluate(SNAPSHOT % json.dumps(sorted(source_ids))))
        if browser.errors:
            sys.exit(f"assemble-page: the page reported errors: {browser.errors}")
    return snapshot


def main(source_dir, out_dir):
    html = (source_dir / "index.html").read_text(encoding="utf-8")
    if MAIN_TAG not in html or STYLE_TAG not in html or not PRINT_BUTTON.search(html):
        sys.exit(f"assemble-page: {source_dir / 'index.html'} lacks an empty {MAIN_TAG}, the style sheet or the print button")
    page, bundle = bundled(source_dir, html)
    (out_dir / BUNDLE).write_text(bundle, encoding="utf-8")
    index = out_dir / "index.html"
    index.write_text(page, encoding="utf-8")
    panels = built_panels(index, set(re.findall(r' id="([^"]+)"', html)))
    page = page.replace(MAIN_TAG, MAIN_TAG.replace("></main>", " data-prerendered>") + panels["main"] + "</main>")
    page = PRINT_BUTTON.sub(lambda found: found.group(0) + "".join(panels["added"]), page, count=1)
    index.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))
