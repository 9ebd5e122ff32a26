'use strict';
// The page before its scripts and the calculator have loaded. Its panels
// were laid out when the page was built, so the boxes take typing from the
// first paint; a button pressed meanwhile, or Enter in an input box, is kept
// and runs once the calculator is in, and the message line says so. An
// address with a fragment (a link's design) keeps the panels inert until the
// calculator has read it, so nothing is typed into boxes about to change. This script runs where it
// stands, right after the panels, and marks the moment the page is usable.
(function (workbench) {
  const main = document.getElementById('workbench');
  const status = document.getElementById('status');
  const words = [];

  function keep(word) {
    words.push(word);
    status.querySelector('[lang="zh-Hans"]').textContent = `正在载入，稍后执行 ${words.join(', ')}`;
    status.querySelector('[lang="en"]').textContent = `Loading the calculator… then ${words.join(', ')}`;
  }
  const onClick = (event) => {
    const button = event.target.closest('button[data-action]');
    if (button && main.contains(button)) keep(button.dataset.action);
  };
  const onKey = (event) => {
    if (event.key !== 'Enter' || event.isComposing || !event.target.matches('input.input[data-field]')) return;
    event.preventDefault();
    keep('design');
  };

  if (main.hasAttribute('data-prerendered')) {
    document.addEventListener('click', onClick, true);
    main.addEventListener('keydown', onKey);
    if (location.hash.length > 1) main.inert = true;
  }
  workbench.early = {
    // The words pressed before the calculator was in, in order; the page
    // takes them once, and from then on its own handlers answer.
    take() {
      document.removeEventListener('click', onClick, true);
      main.removeEventListener('keydown', onKey);
      main.inert = false;
      return words.splice(0);
    },
  };
  document.body.dataset.usableMs = performance.now().toFixed(2);  // since navigation began
})(window.PsrWorkbench = window.PsrWorkbench || {});
