"""The workbench's speed in headless Chromium, each figure as a ratio against
a baseline measured in the same run:

- usable and answering: from the start of navigation to the page being
  usable from a local file (its boxes shown and taking typing, data-usable-ms)
  and to its module being loaded and compiled (data-ready-ms, the first input
  then focusable), against a page that holds one input and nothing else;
- answer: design + snap + check + tolerance (10 000 draws) answered by the
  module inside the page, against the module's answer to no words at all
  (the 46 default texts: the cost of one call and its JSON).

Usage: workbench_vs_baseline.py BUILD_DIR RUNS"""

import json
import pathlib
import statistics
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tests" / "web"))
from devtools import Browser  # noqa: E402

ANSWER_WORDS = ["design", "snap", "check", "tolerance", "mc_samples=10000"]
TIME_ANSWER = """(() => {
  const words = %s;
  const start = performance.now();
  const answer = PsrWorkbench.page.ask(words);
  const ms = performance.now() - start;
  if (answer.error) throw new Error(answer.error);
  return ms;
})()"""


def page_moments_ms(browser, url):
    """(usable, answering) in ms since navigation began; a page that marks
    no usable moment of its own is usable once it answers."""
    browser.open(url)
    usable, ready = browser.evaluate("[document.body.dataset.usableMs, document.body.dataset.readyMs]")
    return float(usable or ready), float(ready)


def main(build, runs):
    page = (pathlib.Path(build).resolve() / "web" / "index.html").as_uri()
    baseline = (HERE / "baseline.html").as_uri()
    usable = {"workbench": [], "baseline": []}
    ready = {"workbench": [], "baseline": []}
    browser = Browser()
    try:
        for _ in range(runs):
            # Alternate, so that a slow moment of the machine hits both alike.
            for name, url in (("baseline", baseline), ("workbench", page)):
                moments = page_moments_ms(browser, url)
                usable[name].append(moments[0])
                ready[name].append(moments[1])
            focusable = browser.evaluate("(() => { const e = document.querySelector('input[data-field]');"
                                         " e.focus(); return document.activeElement === e; })()")
            if not focusable:
                sys.exit("the first input did not take the focus")
        answer = {"workbench": [], "baseline": []}
        words = ANSWER_WORDS[-1:] + ANSWER_WORDS[:-1]  # the parameter before the words that use it
        browser.evaluate(TIME_ANSWER % json.dumps(words))  # the first call warms the module up
        for _ in range(runs):
            answer["baseline"].append(browser.evaluate(TIME_ANSWER % "[]"))
            answer["workbench"].append(browser.evaluate(TIME_ANSWER % json.dumps(words)))
        if browser.errors:
            sys.exit(f"console errors: {browser.errors}")
    finally:
        browser.close()
    for name, figures in (("usable from file://", usable), ("answering from file://", ready),
                          ("design+snap+check+tolerance", answer)):
        ours = statistics.median(figures["workbench"])
        base = statistics.median(figures["baseline"])
        print(f"{name}: median {ours:.1f} ms, baseline {base:.2f} ms, ratio {ours / base:.1f} "
              f"(workbench min {min(figures['workbench']):.1f} / max {max(figures['workbench']):.1f} ms, {runs} runs)")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
