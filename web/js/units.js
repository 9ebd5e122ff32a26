'use strict';
// Numbers typed with a unit or an SI prefix ("5 V", "45k", "1.4m",
// "250 µH"), read in the unit of the box they are typed into and written
// as the plain number text the calculator reads ("45k" in a kHz box is 45).
// The digits move by whole powers of ten, as text, so nothing is rounded.
(function (workbench) {
  // The SI prefixes a typed number may carry, as powers of ten; K is the
  // window's spelling of kilo ("20K"), u the keyboard's of micro.
  const kPrefixes = { p: -12, n: -9, u: -6, 'µ': -6, 'μ': -6, m: -3, '': 0, k: 3, K: 3, M: 6 };
  // The units that take a prefix, each with the spellings a person types.
  const kPrefixable = { V: ['V', 'Vac', 'VAC'], A: ['A'], Hz: ['Hz'], s: ['s'], F: ['F'], 'Ω': ['Ω', 'ohm', 'Ohm', 'R'], H: ['H'] };
  // The units that take none (G is gauss), with the other spellings of each.
  const kPlain = { '%': ['%'], G: ['G', 'Gs'], mm: ['mm'], 'mm²': ['mm²', 'mm2'], 'A/mm²': ['A/mm²', 'A/mm2'], '°C': ['°C', 'degC'], turns: ['turns', 'T'] };

  // A box's unit as {prefix power, base, spellings}, or null for a unit
  // without one (a ratio) or one the reader does not know.
  function boxUnit(unit) {
    if (unit in kPlain) return { power: 0, base: unit, spellings: kPlain[unit], prefixable: false };
    for (const [base, spellings] of Object.entries(kPrefixable)) {
      for (const spelling of spellings) {
        const prefix = unit.slice(0, unit.length - spelling.length);
        if (unit.endsWith(spelling) && prefix in kPrefixes) return { power: kPrefixes[prefix], base: spellings[0], spellings, prefixable: true };
      }
    }
    return null;
  }

  // The suffix typed after the number as {power, base}: a prefix and a
  // spelling of the box's unit, a prefix alone (of the box's base unit), or
  // null when it names another unit.
  function suffixIn(suffix, unit) {
    if (suffix === '') return { power: unit.power };
    for (const spelling of unit.spellings) {
      if (!suffix.endsWith(spelling)) continue;
      const prefix = suffix.slice(0, suffix.length - spelling.length);
      if (prefix === '') return { power: unit.prefixable ? 0 : unit.power };
      if (unit.prefixable && prefix in kPrefixes) return { power: kPrefixes[prefix] };
    }
    if (unit.prefixable && suffix in kPrefixes) return { power: kPrefixes[suffix] };
    return null;
  }

  // The decimal text (sign, integer digits, fraction digits, exponent)
  // times ten to the shift, written with the separator.
  function shifted(sign, whole, fraction, exponent, shift, separator) {
    if (exponent !== undefined) {
      const mantissa = fraction === '' ? whole : `${whole}${separator}${fraction}`;
      const power = Number(exponent) + shift;
      return `${sign}${mantissa}${power === 0 ? '' : `E${power}`}`;
    }
    const digits = whole + fraction;
    const point = whole.length + shift;
    const padded = point <= 0 ? '0'.repeat(1 - point) + digits : point > digits.length ? digits + '0'.repeat(point - digits.length) : digits;
    const at = Math.max(point, 1);
    const integer = padded.slice(0, at).replace(/^0+(?=\d)/, '');
    const decimals = padded.slice(at).replace(/0+$/, '');
    return `${sign}${integer}${decimals === '' ? '' : `${separator}${decimals}`}`;
  }

  // readNumber(text): the value of a number text under the page's
  // separator, NaN when it is none; separator(): the page's.
  workbench.createUnitReader = function ({ readNumber, separator }) {
    // What a text that is no number says in a box of that unit: {text} the
    // number it is, {unit: the unit it names} when that is not the box's,
    // or null when it is no number with a unit either.
    function understand(text, pageUnit) {
      if (typeof text !== 'string' || !Number.isNaN(readNumber(text))) return null;
      const sep = separator();
      // The number, then what follows it: no digit or separator (a number
      // with the other separator is no number with a unit).
      const number = new RegExp(`^\\s*([-+]?)(\\d*)(?:[${sep}](\\d*))?(?:[eE]([-+]?\\d+))?\\s*([^\\d.,\\s]\\S*)?\\s*$`, 'u').exec(text);
      if (!number || number[2] + (number[3] || '') === '') return null;
      const [, sign, whole, fraction = '', exponent, suffix = ''] = number;
      const unit = boxUnit(pageUnit);
      if (!unit) return suffix === '' ? null : { unit: suffix };
      const typed = suffixIn(suffix, unit);
      if (!typed) return { unit: suffix };
      const written = shifted(sign, whole, fraction, exponent, typed.power - unit.power, sep);
      return Number.isNaN(readNumber(written)) ? null : { text: written };
    }
    return {
      understand,
      // Each of the names' texts (in texts) typed with a unit of unitOf
      // (name: the page's unit) rewritten as its number text; whether one was.
      readTexts(texts, names, unitOf) {
        let changed = false;
        for (const name of names) {
          const read = understand(texts[name], unitOf[name] || '');
          if (!read || !('text' in read)) continue;
          texts[name] = read.text;
          changed = true;
        }
        return changed;
      },
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
