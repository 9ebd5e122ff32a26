'use strict';
// Undo and redo of every change of the page's texts: each design the page
// settles on (a box left, a button's answer, a file, a link) is kept, and
// Ctrl+Z / Ctrl+Shift+Z (or the two buttons) step back and forth.
(function (workbench) {
  const { element, bilingual } = workbench.dom;
  // Designs kept before the oldest is forgotten.
  const kMaxSteps = 200;

  // current(): the page's design now, as a plain object; shown(): the
  // words of the reports shown for it; restore(design, reports): puts a
  // kept design back and makes its reports again.
  workbench.createHistory = function ({ current, shown, restore }) {
    const steps = [];
    let at = -1;
    const undoButton = element('button', { type: 'button', id: 'undo', 'aria-keyshortcuts': 'Control+Z' }, bilingual('撤销', 'Undo'));
    const redoButton = element('button', { type: 'button', id: 'redo', 'aria-keyshortcuts': 'Control+Shift+Z' }, bilingual('重做', 'Redo'));

    function showButtons() {
      undoButton.disabled = at <= 0;
      redoButton.disabled = at >= steps.length - 1;
    }

    // Keeps the page's design when it differs from the one kept last
    // (what was undone before it can no longer be redone), else the
    // reports now shown for the kept one.
    function note() {
      const design = JSON.stringify(current());
      if (at >= 0 && steps[at].design === design) {
        steps[at].reports = shown();
        return;
      }
      steps.splice(at + 1, steps.length, { design, reports: shown() });
      if (steps.length > kMaxSteps) steps.shift();
      at = steps.length - 1;
      showButtons();
    }

    // Back or forth to the kept design at index.
    function goTo(index) {
      note();  // a text typed and not yet left is a change of its own
      if (index < 0 || index >= steps.length || index === at) return;
      at = index;
      restore(JSON.parse(steps[at].design), steps[at].reports);
      showButtons();
    }
    const step = (by) => {
      note();
      goTo(at + by);
    };

    undoButton.addEventListener('click', () => step(-1));
    redoButton.addEventListener('click', () => step(1));
    document.addEventListener('keydown', (event) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey || event.key.toLowerCase() !== 'z') return;
      event.preventDefault();
      step(event.shiftKey ? 1 : -1);
    });
    showButtons();

    // Says through say(message, kind) which of the boxes names an answer
    // changed (was → now), with a button back to the design kept at mark
    // (the step before the answer).
    function sayReplaced(say, before, after, names, mark) {
      const changed = names.filter((name) => before[name] !== after[name]);
      if (changed.length === 0) {
        say(['snap: ', ...bilingual('所选设计未变', 'the chosen design stays as it was')], 'ok');
        return;
      }
      const changes = changed.map((name) => `${name} ${before[name]} → ${after[name]}`).join(', ');
      say(['snap: ', ...bilingual('已替换所选设计', `replaced in the chosen design: ${changes} `)], 'ok');
      const undo = element('button', { type: 'button', class: 'undo-replaced' }, bilingual('撤销', 'Undo'));
      undo.addEventListener('click', () => goTo(mark));
      document.getElementById('status').append(undo);
    }

    // The kept design now, for goTo through sayReplaced.
    return { buttons: [undoButton, redoButton], note, sayReplaced, position: () => at };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
