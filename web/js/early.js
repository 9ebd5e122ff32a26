'use strict';
// The page before its scripts and the calculator have loaded. Its panels
// were laid out when the page was built, so the boxes take typing from the
// first paint. What is done on them meanwhile is kept in the order it
// happens: a text typed into a box, a button pressed or Enter in an input
// box, a parts library chosen; once the calculator is in, the page does it
// all again in that order, so that a Clear pressed early clears only what
// came before it. The message line says what waits. An address with a
// fragment (a link's design) keeps the panels inert until the calculator
// has read it, so nothing is typed into boxes about to change. This script
// runs where it stands, right after the panels, and marks the moment the
// page is usable.
(function (workbench) {
  const main = document.getElementById('workbench');
  const status = document.getElementById('status');
  // A box's data attribute (as dataset names it): the part of the page's texts it names.
  const kParts = ['field', 'param', 'buildParam'];
  const steps = [];

  function say() {
    const waiting = steps.map((step) => (step.kind === 'word' ? step.word : step.kind === 'library' ? `open ${step.file.name}` : null))
      .filter((word) => word !== null);
    if (waiting.length === 0) return;
    status.querySelector('[lang="zh-Hans"]').textContent = `正在载入，稍后执行 ${waiting.join(', ')}`;
    status.querySelector('[lang="en"]').textContent = `Loading the calculator… then ${waiting.join(', ')}`;
  }
  function keep(step) {
    const last = steps[steps.length - 1];
    // Typing goes on in one box: its last text is what it was given.
    if (step.kind === 'edit' && last && last.kind === 'edit' && last.part === step.part && last.name === step.name) steps.pop();
    steps.push(step);
    say();
  }

  const onClick = (event) => {
    const button = event.target.closest('button[data-action], #open-library');
    if (!button || !main.contains(button)) return;
    if (button.dataset.action) keep({ kind: 'word', word: button.dataset.action });
    else document.getElementById('library-file').click();  // the picker opens; its file waits below
  };
  const onKey = (event) => {
    if (event.key !== 'Enter' || event.isComposing || !event.target.matches('input.input[data-field]')) return;
    event.preventDefault();
    keep({ kind: 'word', word: 'design' });
  };
  const onEdit = (event) => {
    const box = event.target;
    const part = kParts.find((name) => box.dataset && box.dataset[name] !== undefined);
    if (part) keep({ kind: 'edit', part, name: box.dataset[part], text: box.value });
    if (box.id === 'library-file' && box.files.length > 0) {
      keep({ kind: 'library', file: box.files[0] });
      box.value = '';
    }
  };

  if (main.hasAttribute('data-prerendered')) {
    document.addEventListener('click', onClick, true);
    main.addEventListener('keydown', onKey);
    main.addEventListener('input', onEdit);
    main.addEventListener('change', onEdit);
    if (location.hash.length > 1) main.inert = true;
  }
  workbench.early = {
    // What was done before the calculator was in, in order: {kind: 'edit',
    // part, name, text}, {kind: 'word', word} or {kind: 'library', file};
    // the page takes it once, and from then on its own handlers answer.
    // The panels stay inert until the page has read a link's design.
    take() {
      document.removeEventListener('click', onClick, true);
      main.removeEventListener('keydown', onKey);
      main.removeEventListener('input', onEdit);
      main.removeEventListener('change', onEdit);
      return steps.splice(0);
    },
    // The steps taken done again by the page's own hands: edit(part, name,
    // text), word(word) and library(file), each awaited, then after().
    async replay(taken, { edit, word, library, after }) {
      for (const step of taken) {
        if (step.kind === 'edit') edit(step.part, step.name, step.text);
        else if (step.kind === 'library') await library(step.file);
        else await word(step.word);
        after();
      }
    },
  };
  document.body.dataset.usableMs = performance.now().toFixed(2);  // since navigation began
})(window.PsrWorkbench = window.PsrWorkbench || {});
