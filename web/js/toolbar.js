'use strict';
// The toolbar in the page's header (the decimal separator, save, save as
// MAS, open, link, print) and the message line under it.
(function (workbench) {
  const { byId } = workbench.dom;

  // onSeparator(chosen), onSave(), onSaveMas(), onOpen(file), onLink(), onPrint(): what each control does.
  workbench.createToolbar = function ({ onSeparator, onSave, onSaveMas, onOpen, onLink, onPrint }) {
    const separator = byId('separator');
    const file = byId('design-file');
    separator.addEventListener('change', () => onSeparator(separator.value));
    byId('save-design').addEventListener('click', onSave);
    byId('save-mas').addEventListener('click', onSaveMas);
    byId('open-design').addEventListener('click', () => file.click());
    file.addEventListener('change', () => {
      if (file.files.length > 0) onOpen(file.files[0]);
      file.value = '';
    });
    byId('copy-link').addEventListener('click', onLink);
    byId('print').addEventListener('click', onPrint);
    // The controls wait, disabled, until the calculator has loaded.
    const controls = ['save-design', 'save-mas', 'open-design', 'copy-link', 'print'].map(byId);
    for (const control of [separator, ...controls]) control.disabled = false;
    const status = byId('status');
    return {
      // The separator the picker shows.
      showSeparator: (chosen) => { separator.value = chosen; },
      // The message line: the message (a text, or nodes), and its kind ('ok', 'error' or none).
      say(message, kind) {
        status.replaceChildren(...[message].flat());
        status.className = `status ${kind || ''}`;
      },
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
