'use strict';
// The sign-off reports as tables: snap's candidates (each can be chosen),
// the checks with their verdicts, the tolerance figures with histograms.
// Every number is shown readable, the calculator's own text in its data-exact.
(function (workbench) {
  const el = workbench.dom.element;

  const heading = (zh, en) => el('h3', {}, workbench.dom.bilingual(zh, en));

  // The classes of a column: left out of print, or behind "more columns".
  const columnClass = (key) => [kScreenOnly.has(key) ? 'screen-only' : '', kMoreColumns.has(key) ? 'more' : ''].join(' ').trim();

  // A table in a box of its own that scrolls sideways on a narrow screen;
  // the box takes the keyboard's focus (to scroll it) under the caption's name.
  function table(caption, columns, rows) {
    return workbench.dom.scrollArea(caption, el('table', {}, [
      el('caption', { text: caption }),
      el('thead', {}, [el('tr', {}, columns.map((c) => el('th', { scope: 'col', text: c, class: columnClass(c) })))]),
      el('tbody', {}, rows),
    ]));
  }

  // A switch that shows or hides the table's columns marked "more".
  function moreColumns(box) {
    const button = el('button', { type: 'button', class: 'more-columns', 'aria-pressed': 'false' }, workbench.dom.bilingual('更多列', 'More columns'));
    button.addEventListener('click', () => {
      const all = box.classList.toggle('all-columns');
      button.setAttribute('aria-pressed', String(all));
    });
    return button;
  }

  function reasonOnly(container, title, reason) {
    container.replaceChildren(title, el('p', { class: 'reason', 'data-key': 'reason', text: reason }));
  }

  const kCheckColumns = ['value', 'limit', 'verdict'];

  // A check's value or limit with its unit once, in the page's units: a
  // prefix and the unit in the number's text, else the unit drawn after it
  // (data-unit), outside the number's exact text.
  function checkFigure(numbers, key, text, unit) {
    const td = numbers.cell(key, text, unit);
    if (unit && td.dataset.exact !== undefined && !numbers.prefixed(unit)) td.dataset.unit = workbench.pageUnit(unit);
    return td;
  }

  // What a failed check says to change, as psr-calc's plain report writes it.
  const hintPhrase = (hint, numbers) => (hint ? [`${hint.change} ${hint.relation} `, numbers.show(el('span'), hint.value)] : []);
  // The stock part a rating left auto took: its kind and rating.
  const stockPhrase = (stock, numbers) => (stock ? [`${stock.kind} `, numbers.show(el('span'), stock.rating_v), ' V'] : []);

  function showCheck(container, checks, numbers) {
    const cell = (key, text, unit) => (key === 'value' || key === 'limit' ? checkFigure(numbers, key, text, unit) : el('td', { 'data-key': key, text }));
    const rows = checks.map((c) => {
      const tr = el('tr', { id: `check-${c.name}`, 'data-check': c.name, 'data-verdict': c.verdict, class: `verdict-${c.verdict.replace(/ /g, '-')}` }, [
        el('th', { scope: 'row' }, [c.name, ...workbench.explain(c.name)]),
        ...kCheckColumns.map((key) => cell(key, c[key], c.unit)),
        el('td', { 'data-key': 'hint' }, hintPhrase(c.hint, numbers)),
        el('td', { 'data-key': 'stock' }, stockPhrase(c.stock, numbers)),
        cell('reason', c.reason || ''),
      ]);
      return tr;
    });
    const failed = checks.filter((c) => c.verdict === 'fail').length;
    const summary = el('p', { class: failed ? 'summary fail' : 'summary pass' },
      failed ? workbench.dom.bilingual(`${failed} 项未通过`, 'failed') : workbench.dom.bilingual('全部通过', 'all checked limits hold'));
    container.replaceChildren(heading('限值检查', 'Checks against the limits'), summary,
      table('Checks', ['check', ...kCheckColumns, 'hint', 'stock', 'reason'], rows));
  }

  // Every figure of a candidate, in the answer's order; the verification's
  // figures (and the Use buttons) are left out of the printed sheet, which
  // has no room for them.
  const kSnapColumns = ['Np', 'Ns', 'Nf', 'Lp', 'Rs', 'Rdown', 'Rup', 'zRup', 'zRocc', 'lg', 'zn', 'zVor',
    'zIpeak', 'zIo', 'zf', 'zBm', 'zVds', 'zVccd', 'zVod', 'cc_error_pct', 'vo_error_pct', 'flux_margin_pct'];
  const kScreenOnly = new Set(['zRup', 'zRocc', 'lg', 'zn', 'zVor', 'zIpeak', 'zf', 'zVccd', 'zVod', 'use']);
  // The verification's figures, shown on asking: the parts, the CC and Vo
  // errors, the flux margin and the failed checks fit a screen's width.
  const kMoreColumns = new Set(['zRup', 'zRocc', 'lg', 'zn', 'zVor', 'zIpeak', 'zIo', 'zf', 'zBm', 'zVds', 'zVccd', 'zVod']);

  function showSnap(container, candidates, onUse, numbers) {
    const title = heading('可制作的设计', 'Buildable designs, best first');
    if (candidates.length === 1 && 'reason' in candidates[0]) return reasonOnly(container, title, candidates[0].reason);
    const rows = candidates.map((c, index) => {
      const use = el('button', { type: 'button', class: 'use', 'aria-label': `选用 Use candidate ${index + 1}` }, workbench.dom.bilingual('选用', 'Use'));
      use.addEventListener('click', () => onUse(c));
      return el('tr', { 'data-candidate': String(index), class: c.failed.length ? 'fails' : 'holds' }, [
        el('td', { class: 'screen-only' }, [use]),
        ...kSnapColumns.map((key) => {
          const td = numbers.cell(key, c[key]);
          if (columnClass(key)) td.className = columnClass(key);
          // A figure not computed shows a dash, with the reason on hovering.
          if (c.not_computed && key in c.not_computed) numbers.show(td, '—').title = c.not_computed[key];
          return td;
        }),
        el('td', { 'data-key': 'failed', text: c.failed.join(' ') }),
      ]);
    });
    const level = el('p', { class: 'summary' }, ['search level ', numbers.show(el('strong', { 'data-key': 'level' }), candidates[0].level)]);
    const box = table('Snap candidates', ['use', ...kSnapColumns, 'failed'], rows);
    box.classList.add('snap-table');
    container.replaceChildren(title, level, moreColumns(box), box);
  }

  const cellOf = (numbers, quantity, key, text) => numbers.show(el('td', { 'data-quantity': quantity, 'data-key': key }), text);
  const kStatistics = ['worst_min', 'worst_max', 'mean', 'stdev', 'q_low', 'q_high'];

  function showTolerance(container, tolerance, design, histogram, numbers) {
    const title = heading('容差分析', 'Tolerance: worst case and Monte Carlo');
    if ('reason' in tolerance) return reasonOnly(container, title, tolerance.reason);
    const quantities = ['Io', 'Vo', 'B'];
    const keys = [...new Set(quantities.flatMap((q) => Object.keys(tolerance[q]).filter((k) => k.startsWith('nominal')))), ...kStatistics];
    const rows = keys.map((key) => el('tr', {}, [
      el('th', { scope: 'row' }, [key, ...workbench.explain(key)]),
      ...quantities.map((q) => (key in tolerance[q] ? cellOf(numbers, q, key, tolerance[q][key]) : el('td', {}))),
    ]));
    const figures = el('div', { class: 'figures' }, ['Io', 'Vo'].map((q) => histogram(q, tolerance[q], design)));
    const fails = Object.entries(tolerance.fails).map(([cause, count]) => `${cause} ${count}`).join(', ');
    container.replaceChildren(title,
      el('p', { class: 'summary' }, [`${tolerance.samples} draws, seed ${tolerance.seed}; yield `,
        numbers.show(el('strong', { 'data-key': 'yield_pct' }), tolerance.yield_pct), ' %; draws failing: ',
        el('span', { 'data-key': 'fails', text: fails }), '; failed checks: ',
        el('span', { 'data-key': 'failed_checks', text: tolerance.failed_checks.join(' ') || 'none' })]),
      table('Tolerance figures', ['figure', 'Io (A)', 'Vo (V)', 'B (G)'], rows), figures);
  }

  // containers: where each report goes ({check, snap, tolerance, build});
  // histogram(quantity, figures, design): a tolerance figure's drawing;
  // onUse(candidate) when a snap candidate is chosen; numbers: how numbers show (numbers.js).
  workbench.createReports = ({ containers, histogram, onUse, numbers }) => ({
    check: (checks) => showCheck(containers.check, checks, numbers),
    snap: (candidates) => showSnap(containers.snap, candidates, onUse, numbers),
    tolerance: (tolerance, design) => showTolerance(containers.tolerance, tolerance, design, histogram, numbers),
    // A report that was not made: the calculator refused the words.
    refused: (word, message) => reasonOnly(containers[word], heading('未执行', `${word}: not run`), message),
    clear: (word) => containers[word].replaceChildren(),
  });
})(window.PsrWorkbench = window.PsrWorkbench || {});
