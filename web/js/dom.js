'use strict';
// The page's DOM helpers: elements and SVG nodes from a tag, attributes
// ("text" sets the text) and children, and a caption in both languages.
(function (workbench) {
  const kSvgNs = 'http://www.w3.org/2000/svg';

  function fill(node, attributes, children) {
    for (const [key, value] of Object.entries(attributes || {})) {
      if (key === 'text') node.textContent = value;
      else node.setAttribute(key, String(value));
    }
    for (const child of children || []) node.append(child);
    return node;
  }

  const element = (tag, attributes, children) => fill(document.createElement(tag), attributes, children);
  // The Chinese caption, then the English one beside it.
  const bilingual = (zh, en) => [element('span', { lang: 'zh-Hans', text: zh }), ' ', element('span', { lang: 'en', class: 'en', text: en })];

  // A button that sends the word to onAction.
  function actionButton(word, zh, en, onAction) {
    const button = element('button', { type: 'button', 'data-action': word, class: 'action' }, bilingual(zh, en));
    button.addEventListener('click', () => onAction(word));
    return button;
  }

  // A box named by its label and its unit: the label's and the unit's ids
  // for the box to be labelled by.
  function namedByLabelAndUnit(box, label, unit) {
    Object.assign(label, { id: `${box.id}-label` });
    Object.assign(unit, { id: `${box.id}-unit` });
    box.setAttribute('aria-labelledby', unit.textContent ? `${label.id} ${unit.id}` : label.id);
  }

  // A parameter's row: its name and meaning, its box (data-KEY names it,
  // its label and unit name it for assistive technology), its unit; the box
  // holds the default text until told otherwise.
  function parameterRow(key, parameter) {
    const id = `${key}-${parameter.name}`;
    const input = element('input', { id, type: 'text', [`data-${key}`]: parameter.name, autocomplete: 'off', spellcheck: 'false' });
    input.value = parameter.text;
    const label = element('label', { for: id }, [element('span', { class: 'name', text: parameter.name }), ' ',
      element('span', { lang: 'en', class: 'en', text: parameter.meaning })]);
    const unit = element('span', { class: 'unit', text: parameter.unit });
    namedByLabelAndUnit(input, label, unit);
    return { row: element('div', { class: 'row' }, [label, input, unit]), input };
  }

  // A box that scrolls its content sideways on a narrow screen: a named
  // region that Tab reaches, so the keyboard can scroll it too.
  const scrollArea = (label, content) => element('div', { class: 'scroll', tabindex: '0', role: 'region', 'aria-label': label }, [content]);

  // Calls edit(shown, left) as the box (or picker) is typed into, left
  // true once the change is done (the box is left).
  function watch(box, edit) {
    for (const kind of ['input', 'change']) box.addEventListener(kind, () => edit(box.value, kind === 'change'));
  }

  // Each box of boxes (by name) shows its text of texts.
  function showTexts(boxes, texts) {
    for (const [name, text] of Object.entries(texts)) boxes[name].value = text;
  }

  // Marks the box as one psr-calc refuses, with the reason; '' unmarks it.
  function markRefused(box, reason) {
    box.classList.toggle('refused', reason !== '');
    if (reason !== '') {
      box.setAttribute('aria-invalid', 'true');
      box.title = reason;
    } else {
      box.removeAttribute('aria-invalid');
      box.removeAttribute('title');
    }
  }

  // Hands the text to the browser as a download of that file name.
  function download(text, fileName) {
    const link = element('a', { href: URL.createObjectURL(new Blob([text], { type: 'application/json' })), download: fileName });
    document.body.append(link);
    link.click();
    link.remove();
    URL.revokeObjectURL(link.href);
  }

  workbench.dom = {
    element,
    download,
    svg: (tag, attributes, children) => fill(document.createElementNS(kSvgNs, tag), attributes, children),
    byId: (id) => document.getElementById(id),
    bilingual,
    actionButton,
    scrollArea,
    parameterRow,
    namedByLabelAndUnit,
    watch,
    showTexts,
    markRefused,
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
