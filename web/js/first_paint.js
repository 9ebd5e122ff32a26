'use strict';
// The panels the page was built with (laid out at build time, so that its
// boxes show and take typing before the calculator has loaded) give way to
// the views' own. The folds opened, the readable-results switch and the
// focus with its selection go over to the views' elements, which take their
// places; what was typed and pressed meanwhile early.js keeps, in order.
(function (workbench) {
  // How to find the same element among the views': by its id, or a button by its word.
  function sameAs(node) {
    if (node.id) return `#${CSS.escape(node.id)}`;
    if (node.dataset && node.dataset.action) return `button[data-action="${CSS.escape(node.dataset.action)}"]`;
    return null;
  }

  // main: the page's <main>, with the built panels when it has
  // data-prerendered. Reads what they hold before anything replaces them.
  workbench.takeOverFirstPaint = function (main) {
    const built = main.hasAttribute('data-prerendered');
    const opened = built ? [...main.querySelectorAll('details')].map((fold) => fold.open) : [];
    const readable = built && main.querySelector('[data-readable-switch]');
    const focused = document.activeElement;
    const focus = built && focused && focused !== document.body ? sameAs(focused) : null;
    const selection = focus && typeof focused.selectionStart === 'number'
      ? [focused.selectionStart, focused.selectionEnd, focused.selectionDirection] : null;

    return {
      // The views' nodes into main and their toolbar buttons after the
      // anchor, each in the place of its built twin where there is one.
      place(nodes, buttons, anchor) {
        main.replaceChildren(...nodes);
        main.removeAttribute('data-prerendered');
        for (const button of buttons) {
          const twin = button.id && document.getElementById(button.id);
          if (twin) twin.replaceWith(button);
          else anchor.after(button);
          anchor = button;
        }
      },
      // The folds, the switch and the focus as they were on the built panels.
      restore() {
        [...main.querySelectorAll('details')].forEach((fold, index) => { if (opened[index]) fold.open = true; });
        const toggle = main.querySelector('[data-readable-switch]');
        if (readable && toggle && readable.checked !== toggle.checked) toggle.click();
        const target = focus && document.querySelector(focus);
        if (!target) return;
        target.focus();
        if (selection) target.setSelectionRange(...selection);
      },
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
