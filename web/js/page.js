'use strict';
// The page: the calculator, the views and the design files wired around one
// state. Each button sends the page's texts and its word to the calculator,
// and the answer goes into the state and the views. A rejected answer, a
// broken design file or a broken address changes nothing but the message line.
(function (workbench) {
  const { element, byId, bilingual } = workbench.dom;
  // The words that take the sign-off parameters in, each with its report.
  const kSignOffWords = ['snap', 'check', 'tolerance', 'build'];
  // The width up to which the page lays its panels out in one column (workbench.css).
  const kOneColumn = '(max-width: 760px)';
  // A one-line box drops line breaks from what it shows.
  const shownAs = (text) => text.replace(/[\r\n]/g, '');

  // Everything the page holds: the decimal separator; the texts of the
  // fields, the sign-off parameters and the build parameters, each as it is
  // (a text from a file or a link keeps the line breaks its box cannot
  // show, and a save gives it back unchanged); and the design each shown
  // report was made for, as one text.
  const state = { separator: '.', fields: {}, params: {}, build: {}, madeFor: {}, candidates: [] };
  let engine = null;
  let views = null;
  let habits = null;
  let links = null;

  const designOf = () => ({ fields: { ...state.fields }, params: { ...state.params } });
  const wordsOf = (texts) => Object.entries(texts).map(([name, text]) => `${name}=${text}`);
  const say = (message, kind) => {
    views.toolbar.say(message, kind);
    if (links) links.showNote();
  };

  function showBoxes() {
    views.panels.show(state.fields);
    views.signoff.show(state.params);
    views.build.show(state.build);
  }

  // The upper divider resistor on the board: the one fitted when rup_kohm
  // is a number above 0, else the verification's zRup.
  function updateSheet() {
    const fitted = shownAs(state.params.rup_kohm);
    const texts = Object.fromEntries(Object.entries(state.fields).map(([name, text]) => [name, shownAs(text)]));
    if (engine.readNumber(fitted, state.separator) > 0) texts.zRup = fitted;
    views.sheet.show(texts);
  }

  // The reports whose design is no longer the page's are taken away.
  function dropStaleReports() {
    const current = JSON.stringify(designOf());
    for (const [word, made] of Object.entries(state.madeFor)) {
      if (made === current) continue;
      views.reports.clear(word);
      views.summary.set(word, null);
      if (word === 'check') {
        views.signoff.plots.replaceChildren();
        views.notes.faults([]);
      }
      delete state.madeFor[word];
    }
  }

  function setDesign(design) {
    Object.assign(state.fields, design.fields);
    Object.assign(state.params, design.params || {});
    Object.assign(state.build, design.build || {});
    showBoxes();
    updateSheet();
    dropStaleReports();
  }

  // A box typed into (texts: its part of the state): it holds what it
  // shows, unless it still shows the text it was given. Once the box is
  // left, the text is in the address and the reports it changes are gone.
  function edited(texts, name, shown, left) {
    if (shown !== shownAs(texts[name])) texts[name] = shown;
    updateSheet();
    if (left && texts === state.fields && views.notes.inputs.includes(name)) {
      const refused = views.notes.checkTexts(state.fields);
      if (refused.length > 0) views.stale(refused);
    }
    if (left) {
      dropStaleReports();
      updateAddress();
    }
  }

  // The page's starting design under the current separator: the default
  // field texts, sign-off and build parameters, each number text moved from '.'.
  function defaultDesign() {
    const moved = (texts) => Object.fromEntries(Object.entries(texts).map(([n, t]) => [n, engine.withSeparator(t, '.', state.separator)]));
    const defaults = (parameters) => moved(Object.fromEntries(parameters.map((p) => [p.name, p.text])));
    return { fields: moved(engine.ask([], state.separator).fields), params: defaults(engine.parameters), build: defaults(engine.buildParameters) };
  }

  // A design from a file or a link starts from the defaults, as psr-calc
  // does: what the file leaves out is not kept from before.
  function loadDesign(design) {
    const start = defaultDesign();
    setDesign({ fields: { ...start.fields, ...design.fields }, params: { ...start.params, ...design.params },
      build: { ...start.build, ...design.build } });
  }

  // The sign-off and build parameters that psr-calc would read, and the
  // reasons of the others, whose boxes are marked.
  function savedParams() {
    const params = {};
    const refused = [];
    for (const [texts, view] of [[state.params, views.signoff], [state.build, views.build]]) {
      for (const [name, text] of Object.entries(texts)) {
        const reason = engine.wordError(`${name}=${text}`, state.separator);
        view.mark(name, reason);
        views.notes.refusedParameter(name, reason);
        if (reason !== '') refused.push(`${name}: ${reason}`);
        else params[name] = text;
      }
    }
    return { params, refused };
  }

  const designFile = (params) => engine.writeDesign({ fields: state.fields, params }, state.separator);

  // The fragment of the address: what a save would write, the design's
  // name and the reports shown, which a link makes again.
  function fragmentNow() {
    const extras = { name: views.print.name(), reports: reportsShown(), languages: byId('languages').value };
    return links.fragment(designFile(savedParams().params), extras);
  }

  // The address follows the design; the printed header follows.
  function updateAddress() {
    links.update();
    views.print.show({ ...state.params, ...state.build });
    views.history.note();
  }

  // Shows each report in the answer (the plots follow the check's line
  // figures) and drops the others that no longer fit the design.
  function showReports(reports) {
    const design = designOf();
    if (reports.check) views.reports.check(reports.check);
    if (reports.snap) views.reports.snap(reports.snap);
    if (reports.tolerance) views.reports.tolerance(reports.tolerance, design);
    if (reports.build) views.build.showReport(reports.build);
    if (reports.core_loss) views.build.showCoreLoss(reports.core_loss);
    if (reports.check) views.plots.showPeriods(views.signoff.plots, reports.check, reports.periods, design.fields);
    if (reports.check) views.notes.faults(reports.check);
    for (const word of kSignOffWords) {
      if (reports[word]) state.madeFor[word] = JSON.stringify(design);
      if (reports[word]) views.summary.set(word, reports[word], word === 'check' ? reports.summary : undefined);
    }
    dropStaleReports();
  }

  // The texts an answer is for, as one text.
  const askedFor = () => JSON.stringify([state.separator, state.fields, state.params, state.build]);

  // Sends the page's texts and the word; writes the answer into the page,
  // or only its reports when keepDesign (a link's reports made again). The
  // sign-off and build words are worked out off the page's thread; their
  // answer is taken only while the page holds the texts it was asked for.
  // Resolves to whether the answer was taken.
  async function run(word, keepDesign) {
    const words = wordsOf(state.fields);
    const signOff = kSignOffWords.includes(word);
    if (signOff) words.push(...wordsOf(state.params));
    // The build, then the check that takes its checks in. core=auto designs
    // again on the core it chooses, so the snap and the tolerance shown are
    // made again for that design (psr-calc's session puts the chosen core's
    // snap in place of a snap of the same words).
    if (word === 'build') {
      const shown = (report) => report in state.madeFor;
      words.push(...wordsOf(state.build));
      if (state.build.core === 'auto' && shown('snap')) words.push('snap');
      words.push('build', 'check');
      if (shown('tolerance')) words.push('tolerance');
    } else if (word === 'core_loss') {
      words.push(...wordsOf(state.build), word);
    } else {
      words.push(word);
    }
    views.notes.checkTexts(state.fields);
    const asked = askedFor();
    const answer = signOff ? await engine.askOffThread(word, words, state.separator) : engine.ask(words, state.separator);
    if (answer === null) {
      say([`${word}: `, ...bilingual('已取消', 'cancelled')], 'error');
      return false;
    }
    if (askedFor() !== asked) {
      say([`${word}: `, ...bilingual('设计已改，未显示', 'not shown: the texts changed while it was worked out')], 'error');
      return false;
    }
    if (answer.error) {
      if (signOff) views.reports.refused(word, answer.error);
      say(bilingual('未执行', `Not done: ${answer.error}`), 'error');
      return false;
    }
    // Snap fits the best candidate's stock Rup, as psr-calc's session does.
    const best = (answer.reports.snap || [])[0];
    const before = { ...state.fields };
    if (!keepDesign) setDesign({ fields: answer.fields, params: best && 'Rup' in best ? { rup_kohm: best.Rup } : {} });
    views.stale([]);
    if (answer.reports.snap) state.candidates = answer.reports.snap;
    showReports(answer.reports);
    const stops = answer.reports.stopped || [];
    if (stops.length > 0) say(views.numbers.inText(stops.map((s) => s.message).join('\n')), 'error');
    else if (word === 'snap') views.history.sayReplaced(say, before, state.fields, engine.candidateParts.map((part) => part.fills).filter((name) => name in state.fields));
    else if (views.summary.verdict() === 'fail' && ['check', 'tolerance', 'build'].includes(word)) say([`${word}: `, ...bilingual('完成，有未通过的检查', 'done, and checks fail (see the verdict)')], 'error');
    else say([`${word}: `, ...bilingual('完成', 'done')], 'ok');
    // On a phone the results lie below the inputs: Design brings them into view.
    if (word === 'design' && window.matchMedia(kOneColumn).matches) document.querySelector('.panel-results').scrollIntoView({ block: 'start' });
    updateAddress();
    return true;
  }

  // Snap's candidate into the chosen-design boxes and its stock Rup into
  // rup_kohm (what each of its parts fills), then its verification.
  // The snap report stays, its chosen row marked and focused, and the
  // check and the tolerance are made again for the chosen design.
  async function useCandidate(candidate) {
    const index = state.candidates.indexOf(candidate);
    for (const part of engine.candidateParts) {
      const texts = part.fills in state.fields ? state.fields : state.params;
      texts[part.fills] = candidate[part.name];
    }
    showBoxes();
    if (!(await run('verify'))) return;
    for (const word of ['check', 'tolerance']) {
      if (!(await run(word))) return;
    }
    showReports({ snap: state.candidates });
    const row = views.signoff.reports.snap.querySelector(`[data-candidate="${index}"]`);
    row.classList.add('chosen');
    row.setAttribute('aria-current', 'true');
    row.querySelector('button.use').focus();
    const fails = views.summary.verdict() === 'fail';
    say(bilingual(`已选用第 ${index + 1} 个候选并验证、检查、容差`, `Using candidate ${index + 1}: verified, checked${fails ? ' (checks fail: see the verdict)' : ''}, its tolerance made`),
      fails ? 'error' : 'ok');
  }

  // A design the history kept, under the separator it was kept with, and
  // the reports that were shown for it made again, as a link's are.
  async function restoreDesign(design, reports) {
    state.separator = design.separator;
    views.toolbar.showSeparator(design.separator);
    setDesign(design);
    views.stale(views.notes.checkTexts(state.fields));
    let remade = true;
    for (const word of reports) remade = remade && (await run(word, true));
    updateAddress();
    if (remade) say(bilingual('已恢复', 'Restored an earlier design'), 'ok');
  }

  const reportsShown = () => kSignOffWords.filter((word) => word in state.madeFor);

  // The new separator for the calculator and the page's texts; refused,
  // naming the boxes, when a text would change its meaning (separator.js).
  function switchSeparator(separator) {
    const old = state.separator;
    const refused = workbench.moveSeparator(state, engine, separator);
    if (refused.length > 0) {
      views.toolbar.showSeparator(old);
      say(bilingual('小数点未改', `The separator stays '${old}': ${refused.join(', ')} would read as a number with '${separator}', which changes its meaning`), 'error');
      return false;
    }
    showBoxes();
    views.toolbar.showSeparator(separator);
    updateSheet();
    return true;
  }

  function saveDesign() {
    const { params, refused } = savedParams();
    const blob = new Blob([designFile(params)], { type: 'application/json' });
    const link = element('a', { href: URL.createObjectURL(blob), download: 'design.psr.json' });
    document.body.append(link);
    link.click();
    link.remove();
    URL.revokeObjectURL(link.href);
    if (refused.length > 0) say(bilingual('已保存，缺参数', `Saved without what psr-calc would refuse: ${refused.join('; ')}`), 'error');
    else say(bilingual('已保存', 'Saved design.psr.json'), 'ok');
  }

  async function openDesign(file) {
    try {
      if (file.size > engine.maxFileBytes) throw new Error(`larger than ${engine.maxFileBytes} bytes: not read`);
      loadDesign(engine.readDesign(new Uint8Array(await file.arrayBuffer()), state.separator));
      updateAddress();
      say(bilingual('打开', `Opened ${file.name}`), 'ok');
    } catch (error) {
      say(bilingual('文件无效', `The design file ${file.name} was not opened: ${error.message}`), 'error');
    }
  }

  // A user's parts library over the built-in one, for the builds to come:
  // the picker offers its cores, and a build made with the old library goes.
  async function openLibrary(file) {
    const name = `parts library '${file.name}'`;
    try {
      if (file.size > engine.maxFileBytes) throw new Error(`${name}: larger than ${engine.maxFileBytes} bytes: not read`);
      engine.readLibrary(new Uint8Array(await file.arrayBuffer()), name);
      views.build.setCores(engine.partNames().cores);
      views.reports.clear('build');
      views.summary.set('build', null);
      delete state.madeFor.build;
      say(bilingual('打开部件库', `Opened the ${name}`), 'ok');
    } catch (error) {
      say(bilingual('部件库无效', `The parts library was not opened: ${error.message}`), 'error');
    }
  }

  // A design file's text and its link's extras into the page, the
  // reports it names made again.
  async function openLinked(text, extras) {
    loadDesign(engine.readDesign(text, state.separator));
    views.print.setName(extras.name);
    habits.showLanguages(extras.languages);
    for (const word of extras.reports) {
      if (!(await run(word, true))) return false;
    }
    return true;
  }

  function createViews() {
    const { fields, parameters } = engine;
    const readNumber = (text) => engine.readNumber(text, state.separator);
    const numbers = workbench.createNumbers({ readable: (text, withPrefix) => engine.readableNumber(text, state.separator, withPrefix) });
    const panels = workbench.createPanels({ fields, layout: workbench.layout, numbers, onAction: run,
      onEdit: (name, shown, left) => edited(state.fields, name, shown, left) });
    const sheet = workbench.createSheet({ fields, groups: workbench.layout.buildSheet, numbers });
    const signoff = workbench.createSignOff({ parameters, onAction: run,
      onEdit: (name, shown, left) => edited(state.params, name, shown, left) });
    const build = workbench.createBuild({ parameters: engine.buildParameters, cores: engine.partNames().cores, readNumber, numbers,
      onAction: run, onEdit: (name, shown, left) => edited(state.build, name, shown, left), onOpenLibrary: openLibrary });
    const plots = workbench.createPlots({ readNumber, numbers });
    const reports = workbench.createReports({ containers: { ...signoff.reports, build: build.report },
      histogram: plots.histogram, onUse: useCandidate, numbers });
    const toolbar = workbench.createToolbar({ onSeparator: switchSeparator, onSave: saveDesign, onOpen: openDesign,
      onLink: () => links.copy(), onPrint: () => window.print() });
    const notes = workbench.createFieldNotes({ fields: engine.fields, readNumber, separator: () => state.separator });
    const summary = workbench.createSummary({ numbers });
    const history = workbench.createHistory({ current: () => ({ separator: state.separator, ...designOf(), build: { ...state.build } }),
      shown: reportsShown, restore: restoreDesign });
    const print = workbench.createPrintHeader({ parameters: [...engine.parameters, ...engine.buildParameters],
      onName: () => updateAddress() });
    const stale = workbench.createStale({ dependents: engine.dependents });
    return { numbers, stale, panels, sheet, signoff, build, plots, reports, toolbar, notes, summary, history, print };
  }

  // What scripts, tests and benches may use of the page: its texts and the
  // calculator's answer under its separator.
  workbench.page = {
    fieldTexts: () => ({ ...state.fields }),
    paramTexts: () => ({ ...state.params }),
    buildTexts: () => ({ ...state.build }),
    buildWords: () => wordsOf(state.build),
    separator: () => state.separator,
    parameters: () => engine.parameters,
    buildParameters: () => engine.buildParameters,
    ask: (words) => engine.ask(words, state.separator),
  };

  // Loading runs in steps, each its own task, so that a key typed meanwhile
  // into the built panels is taken at once.
  const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

  async function start() {
    engine = await workbench.loadEngine();
    workbench.pageUnit = engine.pageUnit;
    await nextTask();
    state.params = Object.fromEntries(engine.parameters.map((p) => [p.name, p.text]));
    state.build = Object.fromEntries(engine.buildParameters.map((p) => [p.name, p.text]));
    views = createViews();
    await nextTask();
    const firstPaint = workbench.takeOverFirstPaint(byId('workbench'));
    firstPaint.place([views.summary.node, ...views.panels.nodes, views.sheet.node, views.signoff.node, views.build.node],
      views.history.buttons, byId('print'));
    const early = workbench.early.take();
    links = workbench.createLinks({ fragmentNow, say, saveDesign, open: openLinked, settled: updateAddress,
      signOffWords: kSignOffWords });
    window.addEventListener('hashchange', () => links.loadAddress());
    habits = workbench.adoptHabits({ root: byId('workbench'), onDesign: () => run('design'), language: byId('languages'),
      onLanguage: () => updateAddress() });
    setDesign({ fields: engine.ask([], state.separator).fields });
    views.print.show({ ...state.params, ...state.build });
    const separator = workbench.localeSeparator();
    if (separator !== '.') switchSeparator(separator);
    say(bilingual('就绪', 'Ready'), 'ok');
    await links.loadStart();
    byId('workbench').inert = false;
    views.history.note();
    // What was done on the built panels while the module loaded, in order, each an undo step of its own.
    const parts = { field: state.fields, param: state.params, buildParam: state.build };
    await workbench.early.replay(early, { edit: (part, name, text) => edited(parts[part], name, text, true),
      word: run, library: openLibrary, after: () => views.history.note() });
    showBoxes();
    firstPaint.restore();
    document.body.dataset.readyMs = performance.now().toFixed(2);  // since navigation began
    document.body.dataset.ready = 'true';
  }

  start().catch((error) => {
    const status = byId('status');
    status.replaceChildren(...bilingual('载入失败', `The calculator did not load: ${error.message}`));
    status.className = 'status error';
  });
})(window.PsrWorkbench = window.PsrWorkbench || {});
