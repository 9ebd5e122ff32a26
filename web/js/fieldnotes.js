'use strict';
// Notes beside a box: a refused text, a value outside the range its caption
// states or a value that makes no sense, a failed check that names the box. Each note is in both languages
// under the box's row, tied to the box by aria-describedby; a refusal and a
// fault also mark the box invalid.
(function (workbench) {
  const { element, bilingual } = workbench.dom;
  const kKinds = ['refused', 'range', 'plausible', 'fault'];
  const kInvalidKinds = ['refused', 'fault'];
  const kNumber = '(\\d+(?:\\.\\d+)?)';
  // The ranges captions state: "(60–100 V)", "(20K~100K)", "(< 3400)".
  const kBetween = new RegExp(`\\(${kNumber}K?\\s*[–~-]\\s*${kNumber}K?[^)]*\\)`);
  const kBelow = new RegExp(`\\(<\\s*${kNumber}[^)]*\\)`);

  // The range a field's captions state, in the field's unit: {low, high,
  // text} (low absent for "< high"), or null when they state none.
  function rangeOf(info) {
    for (const caption of [info.caption, info.english]) {
      const between = kBetween.exec(caption);
      if (between) return { low: Number(between[1]), high: Number(between[2]), text: between[0] };
      const below = kBelow.exec(caption);
      if (below) return { high: Number(below[1]), text: below[0] };
    }
    return null;
  }

  // Whether a value lies outside the range ("< high" excludes high).
  const outside = (range, value) => ('low' in range ? value < range.low || value > range.high : value >= range.high);

  // The note of one kind for a box, '' (zh) to take it away.
  function setNote(box, kind, zh, en) {
    const id = `note-${kind}-${box.id}`;
    let note = document.getElementById(id);
    if (zh === '') {
      if (note) note.remove();
    } else {
      if (!note) {
        note = element('p', { id, class: `field-note note-${kind}` });
        (box.closest('.row') || box).after(note);
      }
      note.replaceChildren(...bilingual(zh, en));
    }
    const notes = kKinds.map((k) => document.getElementById(`note-${k}-${box.id}`)).filter(Boolean);
    if (notes.length > 0) box.setAttribute('aria-describedby', notes.map((n) => n.id).join(' '));
    else box.removeAttribute('aria-describedby');
    box.classList.toggle(`note-${kind}`, zh !== '');
    if (kInvalidKinds.some((k) => box.classList.contains(`note-${k}`))) box.setAttribute('aria-invalid', 'true');
    else if (!box.classList.contains('refused')) box.removeAttribute('aria-invalid');
  }

  // Why a text is no number in its box: a unit that is not the box's, or
  // no number at all ({zh, en}).
  function refusal(text, unit, read, separator) {
    if (read && 'unit' in read && unit !== '') {
      return { zh: `“${text}”：${read.unit} 不是此框的单位 ${unit}`, en: `'${text}': ${read.unit} is not this box's unit (${unit})` };
    }
    if (read && 'unit' in read) return { zh: `“${text}”：此框只取数字，无单位`, en: `'${text}': this box takes a number without a unit` };
    return { zh: `“${text}”不是数字（小数点 '${separator}'）`, en: `'${text}' is not a number with the decimal separator '${separator}'` };
  }

  // fields: the module's field table; readNumber(text): a text's value
  // under the page's separator, NaN when it is no number; units: the
  // reader of numbers with units (units.js); fMaxKhz(): the sign-off
  // parameter f_max_khz as {value, text}.
  workbench.createFieldNotes = function ({ fields, readNumber, separator, units, fMaxKhz }) {
    const inputs = fields.filter((f) => f.role === 'input');
    const unitOf = Object.fromEntries(inputs.map((f) => [f.name, f.unit]));
    const ranges = Object.fromEntries(inputs.map((f) => [f.name, rangeOf(f)]).filter(([, range]) => range));
    const fieldBox = (name) => document.querySelector(`[data-field="${name}"]`);
    // A box a check names: a field, a sign-off or a build parameter.
    const anyBox = (name) => document.querySelector(`[data-field="${name}"], [data-param="${name}"], [data-build-param="${name}"]`);

    // The refusal and the range warning of an input field's text.
    function checkText(name, text) {
      const box = fieldBox(name);
      const value = readNumber(text);
      if (Number.isNaN(value)) {
        const why = refusal(text, unitOf[name], units.understand(text, unitOf[name]), separator());
        setNote(box, 'refused', why.zh, why.en);
      } else {
        setNote(box, 'refused', '', '');
      }
      const range = ranges[name];
      if (range && !Number.isNaN(value) && outside(range, value)) {
        setNote(box, 'range', `超出说明的范围 ${range.text}`, `outside the range the caption states ${range.text}; still computed`);
      } else {
        setNote(box, 'range', '', '');
      }
      return !Number.isNaN(value);
    }

    // The warnings of values that make no sense, each box's joined.
    function checkPlausible(texts) {
      const warnings = workbench.plausibility({ inputs: inputs.map((f) => f.name), value: (name) => readNumber(texts[name]), fMaxKhz: fMaxKhz() });
      for (const f of inputs) {
        const own = warnings.filter((w) => w.name === f.name);
        setNote(fieldBox(f.name), 'plausible', own.map((w) => w.zh).join('；'), own.map((w) => w.en).join('; '));
      }
    }

    return {
      inputs: inputs.map((f) => f.name),
      // Notes every input field's text; the names of those that are no numbers.
      checkTexts(texts) {
        checkPlausible(texts);
        return inputs.filter((f) => !checkText(f.name, texts[f.name])).map((f) => f.name);
      },
      // A sign-off or build parameter psr-calc refuses, with its reason; '' unmarks it.
      refusedParameter: (name, reason) => setNote(anyBox(name), 'refused', reason === '' ? '' : '此值不被接受', reason),
      // Marks each box a failed check names (data-fault: the checks), with
      // the check's hint beside it; the others lose their mark.
      faults(checks) {
        for (const box of document.querySelectorAll('[data-fault]')) {
          box.removeAttribute('data-fault');
          setNote(box, 'fault', '', '');
        }
        const failed = (checks || []).filter((c) => c.verdict === 'fail' && c.hint && anyBox(c.hint.change));
        for (const check of failed) {
          const box = anyBox(check.hint.change);
          const names = [box.dataset.fault, check.name].filter(Boolean).join(' ');
          box.dataset.fault = names;
          const hint = `${check.hint.change} ${check.hint.relation} ${check.hint.value}`;
          setNote(box, 'fault', `检查 ${names} 未通过：${hint}`, `check ${names} fails: ${hint}`);
        }
      },
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
