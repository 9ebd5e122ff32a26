'use strict';
// What a page is expected to do besides its own work: Enter in an input box
// runs Design; the read-only result boxes of a panel are one stop for Tab,
// the arrow keys going from box to box inside it; the languages shown
// (Chinese, English or both) chosen in the toolbar; the decimal separator
// of the browser's language.
(function (workbench) {
  const kArrowSteps = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };

  // A panel's result boxes as one tab stop: the box last moved to keeps it.
  function roving(boxes) {
    boxes.forEach((box, index) => { box.tabIndex = index === 0 ? 0 : -1; });
    boxes.forEach((box, index) => box.addEventListener('keydown', (event) => {
      const step = kArrowSteps[event.key];
      if (!step || event.altKey || event.ctrlKey || event.metaKey) return;
      const next = boxes[(index + step + boxes.length) % boxes.length];
      event.preventDefault();
      box.tabIndex = -1;
      next.tabIndex = 0;
      next.focus();
    }));
  }

  // The decimal separator of the browser's language: ',' where it writes 1,5.
  // The first number format of a new renderer costs some 15 ms on whichever
  // thread makes it (60 ms on a CPU four times slower), and the page's
  // thread is busy from its first paint until it answers: a worker of its
  // own makes that first one as the page's scripts start, so that the
  // page's, made once its calculator is in, costs under a millisecond.
  let localeSeparator = null;
  workbench.localeSeparator = function () {
    if (localeSeparator === null) {
      const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
      const decimal = parts.find((p) => p.type === 'decimal');
      localeSeparator = decimal && decimal.value === ',' ? ',' : '.';
    }
    return localeSeparator;
  };
  const firstFormat = URL.createObjectURL(new Blob(['new Intl.NumberFormat(navigator.language).format(1.5); postMessage(0);'],
    { type: 'text/javascript' }));
  const formatter = new Worker(firstFormat);
  formatter.onmessage = () => {
    formatter.terminate();
    URL.revokeObjectURL(firstFormat);
  };

  // root: the workbench; onDesign(): runs Design; language: the picker of
  // the languages shown, onLanguage() after it changed them.
  workbench.adoptHabits = function ({ root, onDesign, language, onLanguage }) {
    root.addEventListener('keydown', (event) => {
      const box = event.target;
      if (event.key !== 'Enter' || event.isComposing || !box.matches('input.input[data-field]')) return;
      event.preventDefault();
      onDesign();
    });
    for (const panel of root.querySelectorAll('.panel')) {
      const results = [...panel.querySelectorAll('input.result')];
      if (results.length > 0) roving(results);
    }
    const show = () => { document.documentElement.dataset.languages = language.value; };
    language.addEventListener('change', () => {
      show();
      onLanguage();
    });
    show();
    return {
      // The languages a link asks for, when the picker offers them.
      showLanguages(languages) {
        if (languages === language.value || ![...language.options].some((o) => o.value === languages)) return;
        language.value = languages;
        show();
      },
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
