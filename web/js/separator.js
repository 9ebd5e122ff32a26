'use strict';
// The decimal separator switched under the page's texts: every text that is
// a number with the old separator rewritten by the calculator's own rules,
// so that a switch keeps the design readable; other texts stay as they are.
// A text that would become a number only by the switch ("3,000" under '.')
// would change its meaning: then nothing moves.
(function (workbench) {
  // state: the page's {separator, fields, params, build}; engine: the
  // calculator. Moves the texts to the separator and returns [], or returns
  // the boxes that would change their meaning ("Bm '3,000'") and moves none.
  workbench.moveSeparator = function (state, engine, separator) {
    const old = state.separator;
    // The core's name is no number.
    const texts = [state.fields, state.params, state.build].flatMap((of) =>
      Object.keys(of).filter((name) => of !== state.build || name !== 'core').map((name) => [of, name]));
    const changed = texts.filter(([of, name]) => engine.changesMeaning(of[name], old, separator));
    if (changed.length > 0) return changed.map(([of, name]) => `${name} '${of[name]}'`);
    state.separator = separator;
    for (const [of, name] of texts) of[name] = engine.withSeparator(of[name], old, separator);
    return [];
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
