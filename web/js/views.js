'use strict';
// The page's views, made from the module's tables and wired to the page's
// handlers: the panels, the sign-off and build sections, the reports and
// plots, the toolbar, the notes beside the boxes, the verdict, the results
// card, the steps, the history and the printed header.
(function (workbench) {
  // engine: the calculator (engine.js); state: the page's (page.js); the
  // page's handlers each view calls; files(), links(): made after the views.
  workbench.createViews = function ({ engine, state, designOf, run, edited, useCandidate, switchSeparator, restoreDesign,
    reportsShown, updateAddress, say, files, links }) {
    const { fields, parameters } = engine;
    const readNumber = (text) => engine.readNumber(text, state.separator);
    const numbers = workbench.createNumbers({ readable: (text, withPrefix) => engine.readableNumber(text, state.separator, withPrefix) });
    const panels = workbench.createPanels({ fields, layout: workbench.layout, numbers, onAction: run,
      onEdit: (name, shown, left) => edited(state.fields, name, shown, left) });
    const sheet = workbench.createSheet({ fields, groups: workbench.layout.buildSheet, numbers });
    const signoff = workbench.createSignOff({ parameters, onAction: run,
      onEdit: (name, shown, left) => edited(state.params, name, shown, left) });
    const build = workbench.createBuild({ parameters: engine.buildParameters, cores: engine.partNames().cores, readNumber, numbers,
      onAction: run, onEdit: (name, shown, left) => edited(state.build, name, shown, left), onOpenLibrary: (file) => files().openLibrary(file) });
    const plots = workbench.createPlots({ readNumber, numbers });
    const reports = workbench.createReports({ containers: { ...signoff.reports, build: build.report },
      histogram: plots.histogram, onUse: useCandidate, numbers });
    const toolbar = workbench.createToolbar({ onSeparator: switchSeparator, onSave: () => files().saveDesign(),
      onSaveMas: () => files().saveMas(), onOpen: (file) => files().openDesign(file), onLink: () => links().copy(), onPrint: () => window.print() });
    const units = workbench.createUnitReader({ readNumber, separator: () => state.separator });
    const unitsOf = (list) => Object.fromEntries(list.map((entry) => [entry.name, entry.unit]));
    const unitOf = { fields: unitsOf(fields), params: unitsOf(parameters), build: unitsOf(engine.buildParameters) };
    const notes = workbench.createFieldNotes({ fields, readNumber, separator: () => state.separator, units,
      fMaxKhz: () => ({ value: readNumber(state.params.f_max_khz), text: state.params.f_max_khz }) });
    const summary = workbench.createSummary({ numbers, readNumber });
    const card = workbench.createCard({ numbers });
    const flow = workbench.createFlow({ fields, chosen: engine.candidateParts.map((part) => part.fills), onSnap: () => run('snap') });
    const history = workbench.createHistory({ current: () => ({ separator: state.separator, ...designOf(), build: { ...state.build },
      flow: { designedFor: state.designedFor, chosenFor: state.chosenFor } }), shown: reportsShown, restore: restoreDesign });
    const print = workbench.createPrintHeader({ parameters: [...engine.parameters, ...engine.buildParameters],
      onName: () => updateAddress() });
    const stale = workbench.createStale({ dependents: engine.dependents });
    const statusLine = workbench.createStatusLine({ say, numbers, history, fills: engine.candidateParts.map((part) => part.fills) });
    return { statusLine, numbers, units, unitOf, stale, panels, sheet, signoff, build, plots, reports, toolbar, notes, summary, card, flow, history, print };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
