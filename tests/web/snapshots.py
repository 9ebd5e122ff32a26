"""Pictures of the workbench to look at: the page at desktop and at phone
width after design, verify, snap, check and tolerance, and the printed
report as a PDF. Usage: snapshots.py OUTPUT_FOLDER (needs build/web/)."""

import pathlib
import sys

from devtools import Browser
from workbench_test import PAGE

SIZES = {"desktop": (1280, 720), "phone": (390, 844)}


def main(folder):
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    for name, (width, height) in SIZES.items():
        browser = Browser(width, height)
        try:
            browser.open(PAGE)
            for word in ("design", "verify", "snap", "check", "tolerance"):
                browser.click(f'[data-action="{word}"]')
            browser.evaluate("window.scrollTo(0, 0)")
            browser.screenshot(folder / f"{name}.png")
            if name == "desktop":
                browser.print_pdf(folder / "report.pdf")
            if browser.errors:
                sys.exit(f"console errors: {browser.errors}")
        finally:
            browser.close()


if __name__ == "__main__":
    main(sys.argv[1])
