'use strict';
// The page: the calculator, the views (views.js) and the files (files.js)
// wired around one state. Each button sends the page's texts and its word to
// the calculator, and the answer goes into the state and the views. A
// rejected answer, a broken design file or a broken address changes nothing
// but the message line.
(function (workbench) {
  const { byId, bilingual } = workbench.dom;
  const { signOff: kSignOffWords, of: wordsOf } = workbench.words;
  // The words that check the chosen design against the specification.
  const kChecksTheChosen = ['verify', 'check', 'tolerance', 'build'];
  // The width up to which the page lays its panels out in one column (workbench.css).
  const kOneColumn = '(max-width: 760px)';
  // A one-line box drops line breaks from what it shows.
  const shownAs = (text) => text.replace(/[\r\n]/g, '');

  // Everything the page holds: the decimal separator; the texts of the
  // fields, the sign-off parameters and the build parameters, each as it is
  // (a text from a file or a link keeps the line breaks its box cannot
  // show, and a save gives it back unchanged); the design each shown
  // report was made for, as one text; the specification (flow.js) the
  // design results were made for and the one the chosen design belongs to,
  // each as one text (designedFor null: no Design yet); the reports made
  // since the page opened.
  const state = { separator: '.', fields: {}, params: {}, build: {}, madeFor: {}, candidates: [], designedFor: null, chosenFor: null,
    made: new Set() };
  let engine = null;
  let views = null;
  let habits = null;
  let links = null;
  let files = null;

  const designOf = () => ({ fields: { ...state.fields }, params: { ...state.params } });
  const specNow = () => views.flow.specOf(state.fields);
  const flowNow = () => ({ spec: specNow(), designedFor: state.designedFor, chosenFor: state.chosenFor,
    shown: Object.keys(state.madeFor), made: [...state.made] });
  // The chosen design now belongs to the specification shown.
  const chosenBelongs = () => { state.chosenFor = specNow(); };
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

  // The steps, the marks of a chosen design from an earlier design, and the
  // results card follow the page's texts and reports.
  function showFlow() {
    const flow = flowNow();
    views.flow.show(flow);
    views.summary.setEarlier(flow.chosenFor !== flow.spec && Object.keys(state.madeFor).length > 0);
    views.card.show(designOf(), views.summary.reports(), views.summary.verdict());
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
    showFlow();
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
    if (left) readUnits(texts, name);
    if (left && texts === state.fields && engine.candidateParts.some((part) => part.fills === name)) chosenBelongs();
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

  // The texts of the names (every box's when none is named: a text not
  // yet left, when Enter or a button runs) typed with a unit or an SI
  // prefix, written as the number texts the calculator reads (units.js).
  function readUnits(texts, name) {
    const groups = [[state.fields, views.unitOf.fields], [state.params, views.unitOf.params], [state.build, views.unitOf.build]];
    const changed = groups.filter(([of]) => !texts || of === texts)
      .map(([of, units]) => views.units.readTexts(of, name ? [name] : Object.keys(of), units)).includes(true);
    if (!changed) return;
    showBoxes();
    updateSheet();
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
    state.designedFor = null;
    chosenBelongs();
    showFlow();
  }

  // The fragment of the address: what a save would write, the design's
  // name and the reports shown, which a link makes again.
  function fragmentNow() {
    const extras = { name: views.print.name(), reports: reportsShown(), languages: byId('languages').value };
    return links.fragment(files.savedDesign(), extras);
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
    for (const word of kSignOffWords) if (reports[word]) state.made.add(word);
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
  // A word that checks the chosen design while it is from an earlier
  // design snaps it for the specification first (unless snappedFirst: it
  // was), and says what it replaced. Resolves to whether the answer was taken.
  async function run(word, keepDesign, snappedFirst) {
    readUnits();
    if (!keepDesign && !snappedFirst && kChecksTheChosen.includes(word) && views.flow.earlier(flowNow())) {
      if (!(await run('snap'))) return false;
      const snapped = [...byId('status').childNodes];
      if (!(await run(word, false, true))) return false;
      views.statusLine.snappedFirst(snapped);
      return true;
    }
    const signOff = kSignOffWords.includes(word);
    views.notes.checkTexts(state.fields);
    views.history.note();
    const mark = views.history.position();
    const asked = askedFor();
    const words = workbench.words.forWord(word, state);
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
    if (!keepDesign && word === 'design') state.designedFor = specNow();
    // Clear leaves the chosen design where it was, with the specification it belongs to.
    if (!keepDesign && best && !('reason' in best)) chosenBelongs();
    if (word === 'clear') state.designedFor = null;
    // The results that read a refused text stay greyed, whether the run stopped or not.
    views.stale(views.notes.checkTexts(state.fields));
    if (answer.reports.snap) state.candidates = answer.reports.snap;
    showReports(answer.reports);
    const flow = flowNow();
    views.statusLine.answered({ word, stops: answer.reports.stopped || [], before, after: state.fields, mark,
      failed: views.summary.verdict() === 'fail' && kChecksTheChosen.includes(word),
      earlier: kChecksTheChosen.includes(word) && flow.chosenFor !== flow.spec });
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
    chosenBelongs();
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
    Object.assign(state, design.flow);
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

  // What scripts, tests and benches may use of the page: its texts and the
  // calculator's answer under its separator.
  workbench.page = {
    fieldTexts: () => ({ ...state.fields }),
    paramTexts: () => ({ ...state.params }),
    buildTexts: () => ({ ...state.build }),
    buildWords: () => wordsOf(state.build),
    // The specification now, the ones the design results and the chosen design are for, the reports shown and made.
    flow: () => flowNow(),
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
    views = workbench.createViews({ engine, state, designOf, run, edited, useCandidate, switchSeparator, restoreDesign,
      reportsShown, updateAddress, say, files: () => files, links: () => links });
    files = workbench.createFiles({ state, engine, views: () => views, say, loadDesign, updateAddress, libraryRead: showFlow });
    await nextTask();
    const firstPaint = workbench.takeOverFirstPaint(byId('workbench'));
    firstPaint.place([views.flow.node, views.summary.node, views.card.node, ...views.panels.nodes, views.sheet.node, views.signoff.node, views.build.node],
      views.history.buttons, byId('print'));
    const early = workbench.early.take();
    links = workbench.createLinks({ fragmentNow, say, saveDesign: () => files.saveDesign(), open: openLinked, settled: updateAddress,
      signOffWords: kSignOffWords });
    window.addEventListener('hashchange', () => links.loadAddress());
    habits = workbench.adoptHabits({ root: byId('workbench'), onDesign: () => run('design'), language: byId('languages'),
      onLanguage: () => updateAddress() });
    setDesign({ fields: engine.ask([], state.separator).fields });
    chosenBelongs();
    showFlow();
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
      word: run, library: (file) => files.openLibrary(file), after: () => views.history.note() });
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
