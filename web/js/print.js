'use strict';
// What the printed sheet says about itself: the design's name (typed in the
// page; design files have no place for it, so the link carries it), the
// date it is printed, and every sign-off and build parameter it was made with.
(function (workbench) {
  const { element, bilingual, byId } = workbench.dom;
  // The printed header shows this much of a name (a link may carry
  // hundreds of kilobytes of one, which no sheet shows and whose layout
  // would hold the printing up), then how long it is.
  const kPrintedNameCharacters = 200;
  // A one-line box drops line breaks from what it shows.
  const shownAs = (text) => text.replace(/[\r\n]/g, '');
  const printed = (text) => (text.length <= kPrintedNameCharacters ? text
    : `${text.slice(0, kPrintedNameCharacters)}… (${text.length} characters)`);

  const today = () => new Date().toISOString().slice(0, 10);

  // parameters: the module's sign-off and build parameters, for their units;
  // onName(): the name was changed.
  workbench.createPrintHeader = function ({ parameters, onName }) {
    const name = byId('design-name');
    const header = byId('print-header');
    const unit = Object.fromEntries(parameters.map((p) => [p.name, p.unit]));
    name.disabled = false;
    name.addEventListener('change', onName);
    // The name as a link gave it, line breaks and all, while the box shows it.
    let given = '';
    const current = () => (name.value === shownAs(given) ? given : name.value);

    // The header shows the name, today's date and the texts of the parameters.
    function show(texts) {
      const items = Object.entries(texts).map(([key, text]) => element('li', { 'data-parameter': key },
        [element('span', { class: 'name', text: key }), ` = ${text} ${unit[key] || ''}`]));
      header.replaceChildren(
        element('h2', {}, [...bilingual('设计', 'Design'), ' ', element('span', { 'data-key': 'name', text: printed(current()) || '—' })]),
        element('p', {}, [...bilingual('日期', 'Date'), ' ', element('span', { 'data-key': 'date', text: today() })]),
        element('h3', {}, bilingual('所用参数', 'Parameters used')),
        element('ul', { class: 'print-parameters' }, items));
    }

    return {
      name: current,
      setName: (text) => {
        given = text;
        name.value = shownAs(text);
      },
      show,
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
