'use strict';
// The verdict at the top of the page: what the check, the tolerance and
// the build reports shown say, in one line; each failed check a link to its
// row, the build's notes a link to its report.
(function (workbench) {
  const { element, bilingual } = workbench.dom;

  // A failed check as the line names it: its value and its limit, each with the unit.
  const failure = (c, numbers) => element('a', { href: `#check-${c.name}`, 'data-fails': c.name },
    [`${c.name} `, ...numbers.withUnit(c.value, c.unit), ' (', ...bilingual('限值', 'limit'), ' ', ...numbers.withUnit(c.limit, c.unit), ')']);

  const joined = (nodes) => nodes.flatMap((node, i) => (i === 0 ? [node] : ['; ', node]));

  // The failures of the shown reports: the checks' failed rows, else the
  // checks the tolerance's nominal design fails, linked to its report.
  function failuresOf(reports, numbers) {
    if (reports.check) return reports.check.filter((c) => c.verdict === 'fail').map((c) => failure(c, numbers));
    const tolerance = reports.tolerance;
    if (!tolerance || !tolerance.failed_checks) return [];
    return tolerance.failed_checks.map((name) => element('a', { href: '#tolerance-report', 'data-fails': name }, [name]));
  }

  // The check report's counts (psr-calc's summary): how many pass, fail,
  // are not checked or not computed, in both languages; "all pass" only when
  // every check was run.
  function countsOf(counts) {
    const parts = [['fail', '项未通过'], ['not_checked', '项未检查'], ['not_computed', '项无法计算']]
      .filter(([key]) => counts[key] !== '0').map(([key, zh]) => `${counts[key]} ${zh}`);
    const allRun = counts.fail === '0' && counts.not_checked === '0' && counts.not_computed === '0';
    return bilingual(allRun ? `全部 ${counts.pass} 项检查通过` : [`${counts.pass} 项通过`, ...parts].join('，'), counts.text);
  }

  // numbers: how numbers show (numbers.js).
  workbench.createSummary = function ({ numbers }) {
    const node = element('p', { class: 'summary-line', 'data-summary': '', 'data-verdict': '', hidden: '' });
    const reports = {};
    let counts = null;  // the check report's, kept with it

    function show() {
      if (!reports.check && !reports.tolerance) {
        node.hidden = true;
        node.dataset.verdict = '';
        node.replaceChildren();
        return;
      }
      const failures = failuresOf(reports, numbers);
      const tolerance = reports.tolerance && 'yield_pct' in reports.tolerance ? reports.tolerance : null;
      const yieldPart = tolerance ? [' · ', ...bilingual('良率', 'yield'), ' ', ...numbers.withUnit(tolerance.yield_pct, '%')] : [];
      const notes = reports.build && reports.build.notes ? reports.build.notes : [];
      const buildPart = notes.length > 0 ? [' · ', element('a', { href: '#build-report', 'data-build-notes': String(notes.length) }, [
        element('span', { lang: 'zh-Hans', text: `制作提示 ${notes.length} 条` }), ' ',
        element('span', { lang: 'en', class: 'en' }, [`${notes.length} build note${notes.length === 1 ? '' : 's'}: `, ...numbers.inText(notes[0]), notes.length > 1 ? ' …' : ''])])] : [];
      node.hidden = false;
      const unrun = counts && (counts.not_checked !== '0' || counts.not_computed !== '0');
      node.dataset.verdict = failures.length > 0 ? 'fail' : unrun ? 'not-run' : 'pass';
      const head = counts ? countsOf(counts)
        : failures.length === 0 ? bilingual('全部检查通过', 'all checks pass')
          : bilingual(`${failures.length} 项检查未通过`, `${failures.length} checks fail`);
      node.replaceChildren(...head, ...(failures.length > 0 ? [': ', ...joined(failures)] : []), ...yieldPart, ...buildPart);
    }

    return {
      node,
      // The report of the word now shown (null: none any more), and for the
      // check its counts.
      set(word, report, checkCounts) {
        // A tolerance that gives only its reason says nothing of the checks.
        if (report && (word !== 'tolerance' || 'yield_pct' in report)) reports[word] = report;
        else delete reports[word];
        if (word === 'check') counts = report ? checkCounts || null : null;
        show();
      },
      verdict: () => node.dataset.verdict,
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
