'use strict';
// The verdict at the top of the page: what the check, the tolerance and
// the build reports shown say, in one line; each failed check a link to its
// row, the build's notes a link to its report. Red with the failures; amber
// with its reasons when a check did not run, a check passes within 5 % of
// its limit, a build note is open or the chosen design belongs to an earlier
// specification; green only when every check ran and passed.
(function (workbench) {
  const { element, bilingual } = workbench.dom;
  // How near its limit a passing check is called close: 5 % of the limit.
  const kNearLimitFraction = 0.05;

  // A check as the line names it: its value and its limit, each with the unit.
  const figure = (c, numbers, attribute) => element('a', { href: `#check-${c.name}`, [attribute]: c.name },
    [`${c.name} `, ...numbers.withUnit(c.value, c.unit), ' (', ...bilingual('限值', 'limit'), ' ', ...numbers.withUnit(c.limit, c.unit), ')']);

  const joined = (nodes) => nodes.flatMap((node, i) => (i === 0 ? [node] : ['; ', node]));

  // The failures of the shown reports: the checks' failed rows, else the
  // checks the tolerance's nominal design fails, linked to its report.
  function failuresOf(reports, numbers) {
    if (reports.check) return reports.check.filter((c) => c.verdict === 'fail').map((c) => figure(c, numbers, 'data-fails'));
    const tolerance = reports.tolerance;
    if (!tolerance || !tolerance.failed_checks) return [];
    return tolerance.failed_checks.map((name) => element('a', { href: '#tolerance-report', 'data-fails': name }, [name]));
  }

  // The passing checks within 5 % of their limit; a count (no unit) is
  // chosen to meet its limit and a limit of 0 has no scale, so neither is.
  function nearLimit(checks, readNumber) {
    return (checks || []).filter((c) => {
      if (c.verdict !== 'pass' || c.unit === '') return false;
      const [value, limit] = [readNumber(c.value), readNumber(c.limit)];
      const scale = limit < 0 ? -limit : limit;
      const gap = value - limit < 0 ? limit - value : value - limit;
      return scale > 0 && gap <= kNearLimitFraction * scale;
    });
  }

  // The check report's counts (psr-calc's summary) as "pass · fail · not
  // checked", with "not computed" when there are such, in both languages.
  function countsOf(counts) {
    const parts = [['pass', '项通过', 'pass'], ['fail', '项未通过', 'fail'], ['not_checked', '项未检查', 'not checked']];
    if (counts.not_computed !== '0') parts.push(['not_computed', '项无法计算', 'not computed']);
    return bilingual(parts.map(([key, zh]) => `${counts[key]} ${zh}`).join(' · '), parts.map(([key, , en]) => `${counts[key]} ${en}`).join(' · '));
  }

  // numbers: how numbers show (numbers.js); readNumber(text): its value.
  workbench.createSummary = function ({ numbers, readNumber }) {
    const node = element('p', { class: 'summary-line', 'data-summary': '', 'data-verdict': '', hidden: '' });
    const reports = {};
    let counts = null;  // the check report's, kept with it
    let earlier = false;  // the reports are of a chosen design from an earlier specification

    // Why the verdict is amber: each reason as nodes.
    function cautions(notes) {
      const reasons = [];
      if (!reports.check) reasons.push(bilingual('未运行检查', 'the checks did not run'));
      const unrun = counts ? Number(counts.not_checked) + Number(counts.not_computed) : 0;
      if (unrun > 0) reasons.push(bilingual(`${unrun} 项未检查`, `${unrun} not checked`));
      const near = nearLimit(reports.check, readNumber);
      if (near.length > 0) reasons.push([...bilingual('距限值 5 % 以内', 'within 5 % of the limit:'), ' ', ...joined(near.map((c) => figure(c, numbers, 'data-near')))]);
      if (notes.length > 0) {
        reasons.push([element('a', { href: '#build-report', 'data-build-notes': String(notes.length) }, [
          element('span', { lang: 'zh-Hans', text: `制作提示 ${notes.length} 条` }), ' ',
          element('span', { lang: 'en', class: 'en' }, [`${notes.length} build note${notes.length === 1 ? '' : 's'}: `, ...numbers.inText(notes[0]), notes.length > 1 ? ' …' : ''])])]);
      }
      if (earlier) reasons.push(bilingual('所选设计属于之前的规格', 'the chosen design belongs to an earlier specification'));
      return reasons;
    }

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
      const reasons = cautions(reports.build && reports.build.notes ? reports.build.notes : []);
      node.hidden = false;
      node.dataset.verdict = failures.length > 0 ? 'fail' : reasons.length > 0 ? 'caution' : 'pass';
      const head = counts ? countsOf(counts)
        : failures.length === 0 ? bilingual('无未通过的检查', 'no check fails')
          : bilingual(`${failures.length} 项检查未通过`, `${failures.length} checks fail`);
      const cautionPart = reasons.length > 0 ? [' · ', element('span', { class: 'cautions' }, joined(reasons.map((r) => element('span', {}, r))))] : [];
      node.replaceChildren(...head, ...(failures.length > 0 ? [': ', ...joined(failures)] : []), ...yieldPart, ...cautionPart);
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
      // Whether the reports shown are of a chosen design from an earlier specification.
      setEarlier(value) {
        earlier = value;
        show();
      },
      // 'fail', 'caution', 'pass', or '' when no verdict is shown.
      verdict: () => node.dataset.verdict,
      // The reports the verdict is of, for the results card.
      reports: () => ({ ...reports }),
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
