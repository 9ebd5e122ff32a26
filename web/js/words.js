'use strict';
// The words the page sends for a button: its texts as NAME=TEXT words, and
// the word.
(function (workbench) {
  // The words that take the sign-off parameters in, each with its report.
  const kSignOffWords = ['snap', 'check', 'tolerance', 'build'];
  const wordsOf = (texts) => Object.entries(texts).map(([name, text]) => `${name}=${text}`);

  workbench.words = {
    signOff: kSignOffWords,
    of: wordsOf,
    // The words for the word under the page's state {fields, params, build,
    // madeFor (the reports shown)}: the build, then the check that takes its
    // checks in. core=auto designs again on the core it chooses, so the snap
    // and the tolerance shown are made again for that design (psr-calc's
    // session puts the chosen core's snap in place of a snap of the same words).
    forWord(word, state) {
      const words = wordsOf(state.fields);
      if (kSignOffWords.includes(word)) words.push(...wordsOf(state.params));
      // core_loss reads the loss_ settings, which live with the build's.
      if (word === 'core_loss') return [...words, ...wordsOf(state.build), word];
      if (word !== 'build') return [...words, word];
      const shown = (report) => report in state.madeFor;
      words.push(...wordsOf(state.build));
      if (state.build.core === 'auto' && shown('snap')) words.push('snap');
      words.push('build', 'check');
      if (shown('tolerance')) words.push('tolerance');
      return words;
    },
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
