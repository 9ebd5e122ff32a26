"""The workbench served over http from loopback, before and after a change,
each figure against a baseline from the same run:

- usable: from the start of navigation to the page being usable, its boxes
  shown and taking typing, its buttons taking clicks (early.js sets
  data-usable-ms on the body, right after the panels; a page without it is
  usable once its module is ready); answering: to the module being ready,
  the page answering at once (page.js sets data-ready-ms); first paint: the
  browser's own; each with the browser's cache off, unthrottled and with the
  CPU slowed four times as Lighthouse's mobile run does, against a bare page
  (baseline.html, usable and answering when its document is) loaded the
  same way, as a ratio;
- Lighthouse 12.2.3, mobile, performance only: the score, total blocking
  time, first and largest contentful paint, for both pages in turn.

BEFORE_WEB and AFTER_WEB are built web folders (build/web of each tree). The
pages load one after another in one tab; with --from-blank each loads from a
blank page instead, in a new renderer process, as a link opened in a new tab.
Usage: served_vs_baseline.py BEFORE_WEB AFTER_WEB RUNS LIGHTHOUSE_RUNS [--from-blank]"""

import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))
from devtools import Browser  # noqa: E402
import npm_packages  # noqa: E402
from loopback import LoopbackServer  # noqa: E402

LIGHTHOUSE_SPEC = "lighthouse@12.2.3"
CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync"]
AUDITS = {"total-blocking-time": "TBT", "first-contentful-paint": "FCP", "largest-contentful-paint": "LCP"}
CPU_SLOWDOWNS = (1, 4)
# Lighthouse's mobile score: 90 and above is good; usable within 1.5 times a bare page.
SCORE_TARGET = 90
USABLE_RATIO_TARGET = 1.5
# How long a blank page stands before each load, for the page before to be gone.
SETTLE_S = 0.3


MOMENTS = ("usable", "answering", "first paint")
READ_MOMENTS = """JSON.stringify((() => {
  const { usableMs, readyMs } = document.body.dataset;
  const paint = performance.getEntriesByName('first-paint')[0];
  return [+(usableMs || readyMs), +readyMs, paint ? paint.startTime : null];
})())"""


def moments_ms(browser, url, from_blank):
    """The page's {moment: ms since navigation began}; from_blank: loaded
    from a blank page once the last page's work (and its teardown) is over,
    in a new renderer process, as a link opened in a new tab is."""
    if from_blank:
        browser.call("Page.navigate", url="about:blank")
        time.sleep(SETTLE_S)
    browser.open(url)
    browser.wait_for("performance.getEntriesByName('first-paint').length > 0")
    return dict(zip(MOMENTS, json.loads(browser.evaluate(READ_MOMENTS))))


def time_usable(urls, runs, from_blank):
    """{(name, slowdown): [{moment: ms}, ...]} for every page, in turns, cache off."""
    figures = {(name, slowdown): [] for name in urls for slowdown in CPU_SLOWDOWNS}
    browser = Browser()
    try:
        browser.call("Network.enable")
        browser.call("Network.setCacheDisabled", cacheDisabled=True)
        for slowdown in CPU_SLOWDOWNS:
            browser.call("Emulation.setCPUThrottlingRate", rate=slowdown)
            order = list(urls.items())
            for _ in range(runs):
                # In turns, so that a slow moment of the machine hits all alike,
                # the order turned each round, so that each page follows each
                # other page (and the work its teardown leaves) as often.
                for name, url in order:
                    figures[(name, slowdown)].append(moments_ms(browser, url, from_blank))
                order = order[1:] + order[:1]
        if browser.errors:
            sys.exit(f"console errors: {browser.errors}")
    finally:
        browser.close()
    return figures


def lighthouse(cli, url):
    """One mobile performance run: {score, TBT, FCP, LCP} (ms for the last three)."""
    with tempfile.TemporaryDirectory(prefix="psr-lighthouse.") as profile:
        flags = [*CHROMIUM_FLAGS, f"--user-data-dir={profile}"] + (["--no-sandbox"] if os.geteuid() == 0 else [])
        answer = subprocess.run(
            ["node", str(cli), url, "--only-categories=performance", "--output=json",
             "--output-path=stdout", "--quiet", f"--chrome-flags={' '.join(flags)}"],
            capture_output=True, text=True, check=True, env={**os.environ, "CHROME_PATH": "/usr/bin/chromium"})
    report = json.loads(answer.stdout)
    result = {"score": report["categories"]["performance"]["score"] * 100}
    for audit, short in AUDITS.items():
        result[short] = report["audits"][audit]["numericValue"]
    return result


def print_usable(figures, runs, from_blank):
    for slowdown in CPU_SLOWDOWNS:
        start = "each from a blank page" if from_blank else "one after another in one tab"
        print(f"over http, {start}, CPU slowed {slowdown}x, {runs} runs each, medians:")
        for moment in MOMENTS:
            bare = statistics.median(run[moment] for run in figures[("bare", slowdown)])
            line = [f"  {moment}: bare page {bare:.1f} ms"]
            for name in ("before", "after"):
                ms = [run[moment] for run in figures[(name, slowdown)]]
                line.append(f"{name} {statistics.median(ms):.1f} ms ({min(ms):.1f}-{max(ms):.1f}), {statistics.median(ms) / bare:.2f}x")
            target = f" (target <= {USABLE_RATIO_TARGET}x)" if moment == "usable" else ""
            print("; ".join(line) + target)


def print_lighthouse(results):
    for name in ("before", "after"):
        runs = results[name]
        scores = [r["score"] for r in runs]
        medians = ", ".join(f"{short} {statistics.median(r[short] for r in runs):.0f} ms" for short in AUDITS.values())
        print(f"  {name}: score median {statistics.median(scores):.0f} (runs {', '.join(f'{s:.0f}' for s in scores)};"
              f" target >= {SCORE_TARGET}), {medians}")


def main(before, after, runs, lighthouse_runs, from_blank):
    pages = {"before": before, "after": after, "bare.html": HERE / "baseline.html"}
    with LoopbackServer(pages) as server:
        urls = {"bare": server.url("bare.html"), "before": server.url("before/index.html"),
                "after": server.url("after/index.html")}
        print_usable(time_usable(urls, runs, from_blank), runs, from_blank)
        results = {"before": [], "after": []}
        cli = npm_packages.ensure(LIGHTHOUSE_SPEC) / "lighthouse" / "cli" / "index.js" if lighthouse_runs else None
        for _ in range(lighthouse_runs):
            for name in results:
                results[name].append(lighthouse(cli, urls[name]))
    if lighthouse_runs:
        print(f"Lighthouse 12.2.3, mobile, performance, {lighthouse_runs} runs each, in turns:")
        print_lighthouse(results)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5:] == ["--from-blank"])
