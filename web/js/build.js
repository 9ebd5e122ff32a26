'use strict';
// The transformer build: its section (core picker, build parameters, the
// Build button), and its answer as the winding specification with a drawing
// of the window's cross-section, layers to scale. Every number is the
// calculator's own text, shown as it came.
(function (workbench) {
  const { element: el, svg, bilingual, actionButton, parameterRow, watch, showTexts, markRefused } = workbench.dom;

  // The section: the core picker (auto or any library core) and the other
  // build parameters folded away, their defaults filled in.
  const coreOptions = (cores) => ['auto', ...cores].map((name) => el('option', { value: name, text: name }));

  // A button that picks a user's parts library file for onOpenLibrary(file).
  function libraryPicker(onOpenLibrary) {
    const file = el('input', { type: 'file', id: 'library-file', accept: '.json,application/json', hidden: '' });
    file.addEventListener('change', () => {
      if (file.files.length > 0) onOpenLibrary(file.files[0]);
      file.value = '';
    });
    const button = el('button', { type: 'button', id: 'open-library' }, bilingual('部件库', 'Open a parts library'));
    button.addEventListener('click', () => file.click());
    return el('div', { class: 'library' }, [button, file]);
  }

  function section(parameters, cores, onAction, onEdit, onOpenLibrary) {
    const picker = el('select', { id: 'build-core', 'data-build-param': 'core' }, coreOptions(cores));
    const boxes = { core: picker };
    const rows = parameters.filter((p) => p.name !== 'core').map((p) => {
      const { row, input } = parameterRow('build-param', p);
      boxes[p.name] = input;
      return row;
    });
    for (const [name, box] of Object.entries(boxes)) watch(box, (shown, left) => onEdit(name, shown, left));
    const report = el('div', { class: 'report', id: 'build-report', 'data-report': 'build' });
    // The core_loss word: the loss density at the point the loss_ parameters name.
    const coreLoss = el('div', { class: 'report', id: 'core-loss-report', 'data-report': 'core_loss', 'aria-live': 'polite' });
    const node = el('section', { class: 'build', 'aria-label': 'Transformer build' }, [
      el('div', { class: 'panel-header' }, [el('h2', {}, bilingual('变压器制作', 'Transformer build')),
        actionButton('build', '制作', 'Build transformer', onAction)]),
      el('div', { class: 'row core-picker' }, [el('label', { for: 'build-core' }, bilingual('磁芯', 'Core')), picker]),
      libraryPicker(onOpenLibrary),
      el('details', { class: 'parameter-section' }, [el('summary', {}, bilingual('制作参数', 'Build parameters (defaults filled in)')),
        el('div', { class: 'parameters' }, rows),
        el('div', { class: 'row core-loss' }, [actionButton('core_loss', '磁芯损耗', 'Core loss at the loss_ point', onAction), coreLoss])]),
      report,
    ]);
    return { node, report, coreLoss, boxes };
  }

  // The figures for the maker, one row each: what, the answer's text, its
  // unit; then the fit, the losses and the board's parts, a table of their own.
  function specificationRows(b) {
    const ins = b.insulation;
    const maker = [
      ['core', '磁芯 Core', b.core.name, ''],
      ['core_ae_mm2', '磁芯截面 Core Ae', b.core.ae_mm2, 'mm²'],
      ['design_ae_mm2', '设计截面 Field Ae', b.design_ae_mm2, 'mm²'],
      ['material', '材料 Material', b.material.name, ''],
      ['gap_mm', '气隙 Centre-leg gap', b.gap_mm, 'mm'],
      ['gap_max_mm', '气隙上限 Gap at most', b.gap_max_mm, 'mm'],
      ['al_nh', 'AL', b.al_nh, 'nH'],
      ['lp_uh', '电感 Lp', b.specification.lp_uh, 'µH'],
      ['lp_tol_pct', 'Lp容差 Lp tolerance', b.specification.lp_tol_pct, '%'],
      ['lp_test_khz', '测试频率 Test frequency', b.specification.lp_test_khz, 'kHz'],
      ['leakage_max_uh', '最大漏感 Leakage at most', b.specification.leakage_max_uh, 'µH'],
      ['insulation', '绝缘 Insulation reached', b.specification.insulation, ''],
      ['working_rms_v', '工作电压 Working voltage', ins.working_rms_v, 'V'],
      ['creepage_reinforced_mm', '加强爬电距离 Reinforced creepage', ins.creepage_reinforced_mm, 'mm'],
      ['margin_path_mm', '挡墙距离 Margins give', ins.margin_path_mm, 'mm'],
      ['hipot_vrms', '耐压 Hi-pot', b.specification.hipot_vrms, 'Vrms'],
    ];
    const fit = [
      ['fill_pct', '绕组高度 Fill of the bobbin height', b.fill_pct, '%'],
      ['ku_pct', '铜占比 Copper in the window', b.ku_pct, '%'],
      ['core_loss_model', '磁芯损耗模型 Core loss model', b.core_loss.model, ''],
      ['core_temp_c', '磁芯温度 Core loss taken at', b.core_loss.temp_c, '°C'],
      ...b.core_loss.lines.flatMap((c) => {
        const at = c.line.replace(' ', '_');
        return [[`core_pv_${at}`, `损耗密度 Core loss density at ${c.line}`, c.pv_kw_m3, 'kW/m³'],
          [`core_loss_${at}`, `磁芯损耗 Core loss at ${c.line}`, c.loss_mw, 'mW'],
          [`core_inside_${at}`, `测量范围内 Inside the measured range at ${c.line}`, c.inside_measured_range === 'true' ? 'yes' : 'no', '']];
      }),
      ['temp_rise_c', '温升 Temperature rise', b.temp_rise_c, '°C'],
      ['efficiency_est_pct', '效率估计 Efficiency estimate', b.efficiency_est_pct, '%'],
      ['estimate_line', '估计工况 Estimated at', b.estimate_line, ''],
      ['turn_on_v', '开通电压 Switch turns on at', b.turn_on_v, 'V'],
      ['clamp_resistor_kohm', '钳位电阻 Clamp R', b.clamp.resistor_kohm, 'kΩ'],
      ['clamp_capacitor_nf', '钳位电容 Clamp C', b.clamp.capacitor_nf, 'nF'],
      ['output_cap_count', '输出电容数 Output capacitors', b.output_cap.count, ''],
      ['output_cap_uf', '输出电容 Each capacitor', b.output_cap.capacitance_uf, 'µF'],
      ['ripple_current_a', '纹波电流 Each one\'s ripple current', b.output_cap.ripple_current_a, 'A'],
      ...b.ratings.map((r) => [`rating_${r.part}`, `额定电压 Rating of the ${r.part.replace('_', ' ')}`, r.rating_v, 'V']),
    ];
    return { maker, fit };
  }

  // One table of rows: each a caption "中文 English" in its two languages (the
  // Chinese up to the first space), the answer's text and its unit.
  function specificationTable(caption, rows, numbers) {
    const captionOf = (text) => bilingual(text.slice(0, text.indexOf(' ')), text.slice(text.indexOf(' ') + 1));
    return el('table', { class: 'specification' }, [el('caption', { text: caption }), el('tbody', {}, rows.map(([key, title, text, unit]) =>
      el('tr', {}, [el('th', { scope: 'row' }, captionOf(title)), numbers.cell(key, text === undefined ? '—' : text), el('td', { class: 'unit', text: unit })])))]);
  }

  // What the maker winds, then the currents and losses, which the printed
  // sheet leaves to the screen.
  const kWindingColumns = ['turns', 'wire_mm', 'wire_kind', 'strands', 'layers', 'start', 'finish', 'tapes_after',
    'irms_a', 'ipk_a', 'dowell', 'harmonic_factor', 'loss_mw'];
  const kScreenOnly = new Set(['irms_a', 'ipk_a', 'loss_mw']);
  const only = (key) => (kScreenOnly.has(key) ? 'screen-only' : '');

  function windingTable(windings, numbers) {
    return workbench.dom.scrollArea('Windings in winding order', el('table', { class: 'windings' }, [
      el('caption', { text: 'Windings in winding order' }),
      el('thead', {}, [el('tr', {}, ['winding', ...kWindingColumns].map((c) => el('th', { scope: 'col', text: c, class: only(c) })))]),
      el('tbody', {}, windings.map((w) => el('tr', { 'data-winding': w.name }, [
        el('th', { scope: 'row', text: w.name }),
        ...kWindingColumns.map((key) => {
          const td = numbers.cell(key, w[key]);
          if (kScreenOnly.has(key)) td.classList.add('screen-only');
          return td;
        }),
      ]))),
    ]));
  }

  // One window in cross-section, to scale: the bobbin's breadth across, the
  // centre leg below, each winding a band as high as its layers with a line
  // between layers, and the tape after it, from the centre leg outwards.
  function crossSection(b, readNumber, numbers) {
    const num = readNumber;
    const breadth = num(b.core.breadth_mm);
    const height = num(b.core.height_mm);
    const used = num(b.winding_height_mm);
    const depth = Math.max(height, used);
    const scale = Math.min(360 / breadth, 220 / depth);  // px per mm
    const tapes = b.windings.reduce((n, w) => n + num(w.tapes_after), 0);
    const copper = b.windings.reduce((s, w) => s + num(w.height_mm), 0);
    const tape = tapes > 0 ? (used - copper) / tapes : 0;
    const left = 34;
    const top = 8;
    const across = breadth * scale;
    const floor = top + depth * scale;  // the centre leg's side of the window
    const parts = [
      svg('title', {}, [`Window of ${b.core.name}: ${b.windings.map((w) => `${w.name} ${w.layers} layers`).join(', ')}`]),
      svg('rect', { x: left, y: floor - height * scale, width: across, height: height * scale, class: 'bobbin' }),
    ];
    let y = floor;
    for (const w of b.windings) {
      const band = num(w.height_mm) * scale;
      const layers = Math.max(1, num(w.layers));
      const kind = w.name.startsWith('P') ? 'primary' : w.name === 'S' ? 'secondary' : 'auxiliary';
      y -= band;
      const group = svg('g', { 'data-winding': w.name, class: `winding ${kind}` }, [
        svg('rect', { x: left, y, width: across, height: band }),
      ]);
      for (let k = 1; k < layers; k++) {
        const ly = y + (band * k) / layers;
        group.append(svg('line', { x1: left, y1: ly, x2: left + across, y2: ly, class: 'layer' }));
      }
      group.append(svg('text', { x: left - 4, y: y + band / 2 + 4, 'text-anchor': 'end' }, [w.name]));
      parts.push(group);
      const taped = num(w.tapes_after) * tape * scale;
      y -= taped;
      if (taped > 0) parts.push(svg('rect', { x: left, y, width: across, height: taped, class: 'tape' }));
    }
    parts.push(svg('rect', { x: left, y: floor, width: across, height: 6, class: 'leg' }));
    const width = left + across + 8;
    const tall = floor + 22;
    parts.push(svg('text', { x: left, y: tall - 4, class: 'axis' }, ['centre leg; breadth ', numbers.show(svg('tspan'), b.core.breadth_mm), ' mm']));
    const drawing = svg('svg', { viewBox: `0 0 ${width.toFixed(1)} ${tall.toFixed(1)}`, role: 'img', class: 'cross-section',
      width: width.toFixed(1), height: tall.toFixed(1) }, parts);
    return el('figure', { class: 'window-figure' }, [drawing,
      el('figcaption', {}, numbers.inText(`Cross-section of the window, to scale: ${b.winding_height_mm} mm of the bobbin's ${b.core.height_mm} mm used`))]);
  }

  function showBuild(container, b, readNumber, numbers) {
    const title = el('h3', {}, bilingual('绕制规格', 'Winding specification'));
    if ('reason' in b) {
      container.replaceChildren(title, el('p', { class: 'reason', 'data-key': 'reason', text: b.reason }));
      return;
    }
    const notes = b.notes.map((note) => el('p', { class: 'note', 'data-key': 'note' }, numbers.inText(note)));
    // core=auto: the cores nearest the one chosen, and why they were not.
    const notChosen = b.core_choice ? b.core_choice.not_chosen.map((v) => el('p', { class: 'note', 'data-key': 'not-chosen', 'data-core': v.core },
      [...bilingual('未选', 'not chosen'), `: ${v.core}: `, ...numbers.inText(v.why)])) : [];
    container.replaceChildren(title, ...notes, ...notChosen,
      el('div', { class: 'build-figures' }, [
        specificationTable('For the transformer maker', specificationRows(b).maker, numbers),
        specificationTable('Fit, losses and the board', specificationRows(b).fit, numbers),
        crossSection(b, readNumber, numbers),
      ]),
      windingTable(b.windings, numbers));
  }

  // parameters: the module's build parameters; cores: the library's core
  // names; readNumber(text): a number text's value under the page's
  // separator; onAction(word) for the button; onEdit(name, shown, left) as a
  // box is typed into or the picker moves, left true once the change is done;
  // onOpenLibrary(file) for a parts library file the user picked; numbers:
  // how numbers show (numbers.js).
  // The core_loss answer: the grade, its loss density, the law that gave it
  // and whether the point lies inside the measured range; or the reason.
  function showCoreLoss(container, a, numbers) {
    if ('reason' in a) {
      container.replaceChildren(el('p', { class: 'reason', 'data-key': 'core-loss-reason', text: a.reason }));
      return;
    }
    const range = a.inside_measured_range === 'true' ? bilingual('测量范围内', 'inside the measured range')
      : bilingual('超出测量范围', `outside the measured range: ${a.outside}`);
    container.replaceChildren(el('p', { 'data-key': 'core-loss' }, [`${a.material}: `,
      numbers.show(el('span', { 'data-key': 'pv_kw_m3' }), a.pv_kw_m3), ' kW/m³ (', el('span', { 'data-key': 'core-loss-model', text: a.model }), '; ', ...range, ')']));
  }

  workbench.createBuild = function ({ parameters, cores, readNumber, numbers, onAction, onEdit, onOpenLibrary }) {
    const { node, report, coreLoss, boxes } = section(parameters, cores, onAction, onEdit, onOpenLibrary);
    return {
      node,
      report,
      // Each box and the picker show their parameter's text.
      show: (texts) => showTexts(boxes, texts),
      // Marks the box as one psr-calc refuses, with the reason; '' unmarks it.
      mark: (name, reason) => markRefused(boxes[name], reason),
      // The picker offers these cores; the chosen one stays chosen.
      setCores(cores) {
        const chosen = boxes.core.value;
        boxes.core.replaceChildren(...coreOptions(cores));
        boxes.core.value = chosen;
      },
      // The build's answer: its winding specification with the drawing.
      showReport: (b) => showBuild(report, b, readNumber, numbers),
      showCoreLoss: (a) => showCoreLoss(coreLoss, a, numbers),
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
