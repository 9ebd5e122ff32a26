'use strict';
// The results card at the top: what the chosen design is and how it stands,
// each figure in four digits (its exact text in data-exact), coloured as the
// verdict is (summary.js). A figure whose report is not shown says which
// word makes it.
(function (workbench) {
  const { element, bilingual } = workbench.dom;

  // numbers: how numbers show (numbers.js).
  workbench.createCard = function ({ numbers }) {
    const node = element('section', { class: 'results-card', 'data-card': '', 'data-verdict': '', 'aria-label': 'Results card', hidden: '' });

    // A figure not made yet: the word that makes it.
    const missing = (word) => [element('span', { class: 'missing', 'data-missing': word }, bilingual('未运行', `no ${word} shown`))];
    // A check's value against its limit, or the word that makes it.
    function againstLimit(checks, name) {
      const c = (checks || []).find((row) => row.name === name);
      if (!c) return missing(name === 'fill' ? 'build' : 'check');
      return [...numbers.withUnit(c.value, c.unit), ' / ', ...numbers.withUnit(c.limit, c.unit), ' ', c.verdict === 'pass' ? '✓' : '✗'];
    }

    // The card's rows: [key, zh, en, nodes].
    function rows({ fields, params, reports }) {
      const { check, tolerance } = reports;
      // A build that gives only its reason made no transformer.
      const build = reports.build && reports.build.core ? reports.build : null;
      const turns = ['zNp', 'zNs', 'zNf'].flatMap((name, i) => [...(i > 0 ? [':'] : []), numbers.show(element('span'), fields[name])]);
      return [
        ['core', '磁芯与材料', 'core and grade', build ? [build.core.name, ' · ', build.material.name] : missing('build')],
        ['turns', '匝数 Np:Ns:Na', 'turns Np:Ns:Na', turns],
        ['lp', '初级电感', 'primary inductance', [...numbers.withUnit(fields.zLp, 'mH'), ' ± ', ...numbers.withUnit(params.lp_tol_pct, '%')]],
        ['gap', '气隙', 'gap', build ? numbers.withUnit(build.gap_mm, 'mm') : numbers.withUnit(fields.lg, 'mm')],
        ['wires', '线材', 'wires', build ? build.windings.flatMap((w, i) => [...(i > 0 ? ['; '] : []), `${w.name} `, ...numbers.inText(w.wire)]) : missing('build')],
        ['flux', '磁通 / 限值', 'flux / limit', againstLimit(check, 'flux')],
        ['vds', '开关管电压 / 限值', 'switch voltage / limit', againstLimit(check, 'vds')],
        ['fill', '窗口填充 / 限值', 'window fill / limit', againstLimit(check, 'fill')],
        ['yield', '良率', 'yield', tolerance ? numbers.withUnit(tolerance.yield_pct, '%') : missing('tolerance')],
        ['efficiency', '效率估计', 'efficiency estimate', build ? numbers.withUnit(build.efficiency_est_pct, '%') : missing('build')],
      ];
    }

    return {
      node,
      // The card for the chosen design's texts {fields, params}, the reports
      // the verdict is of, and the verdict ('' hides the card).
      show(design, reports, verdict) {
        node.hidden = verdict === '';
        node.dataset.verdict = verdict;
        if (verdict === '') return node.replaceChildren();
        const list = element('dl', {}, rows({ ...design, reports }).map(([key, zh, en, nodes]) => element('div', {}, [
          element('dt', {}, bilingual(zh, en)), element('dd', { 'data-card-key': key }, nodes)])));
        return node.replaceChildren(element('h2', {}, bilingual('结果', 'Results')), list);
      },
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
