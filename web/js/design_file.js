'use strict';
// Design files: the 46 field texts and the sign-off parameters as one JSON
// object with a format name and version, the same file psr-calc reads with
// --design and writes with --save-design. The page's address carries the
// same object in its fragment, so a link reproduces the design.
(function (workbench) {
  const kFormat = 'psr-designer-design';
  const kVersion = 1;
  const kFragmentKey = 'design=';

  const kSeparatorEntry = 'decimal_separator';
  const kEntries = ['format', 'version', kSeparatorEntry, 'fields', 'params'];

  // The texts are written with the page's current decimal separator.
  workbench.designObject = (fields, params) =>
    ({ format: kFormat, version: kVersion, [kSeparatorEntry]: workbench.decimalSeparator(), fields, params });

  const isPlainObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

  // Each number text moved from the file's separator to the current one.
  function readTexts(object, entry, known, separator) {
    if (object === undefined) return {};
    if (!isPlainObject(object)) throw new Error(`'${entry}' is not an object of names to texts`);
    const texts = {};
    for (const [name, text] of Object.entries(object)) {
      if (!known.includes(name)) throw new Error(`'${entry}.${name}' names nothing known; valid names: ${known.join(' ')}`);
      if (typeof text !== 'string') throw new Error(`'${entry}.${name}' is not a text (a JSON string)`);
      texts[name] = workbench.withCurrentSeparator(text, separator);
    }
    return texts;
  }

  // The design in a parsed file, its number texts with the current
  // separator, or an Error whose message names the entry that is wrong.
  // Fields and parameters not in the file are not returned.
  workbench.readDesign = function (object) {
    if (!isPlainObject(object)) throw new Error('not a JSON object');
    if (object.format !== kFormat) throw new Error(`'format' is not "${kFormat}"`);
    if (object.version !== kVersion) throw new Error(`'version' is not ${kVersion}`);
    for (const key of Object.keys(object)) {
      if (!kEntries.includes(key)) throw new Error(`unknown entry '${key}'; valid entries: ${kEntries.join(', ')}`);
    }
    // Absent: the texts were written with the current separator, as before the entry existed.
    const separator = kSeparatorEntry in object ? object[kSeparatorEntry] : workbench.decimalSeparator();
    if (typeof separator !== 'string' || !workbench.usableSeparator(separator)) {
      throw new Error(`'${kSeparatorEntry}' is not one ASCII character that is not a digit, a sign, an exponent ` +
        'letter, white space or a control character, as in "," or "."');
    }
    return {
      fields: readTexts(object.fields, 'fields', workbench.fieldNames, separator),
      params: readTexts(object.params, 'params', workbench.parameterNames, separator),
    };
  };

  workbench.readDesignText = function (text) {
    let object;
    try {
      object = JSON.parse(text);
    } catch (error) {
      throw new Error(`not valid JSON (${error.message})`);
    }
    return workbench.readDesign(object);
  };

  workbench.designFragment = (fields, params) =>
    '#' + kFragmentKey + encodeURIComponent(JSON.stringify(workbench.designObject(fields, params)));

  // The design in an address fragment, null when the fragment holds none.
  workbench.readDesignFragment = function (hash) {
    const fragment = hash.startsWith('#') ? hash.slice(1) : hash;
    if (fragment === '') return null;
    if (!fragment.startsWith(kFragmentKey)) throw new Error(`the address fragment does not start with '${kFragmentKey}'`);
    let text;
    try {
      text = decodeURIComponent(fragment.slice(kFragmentKey.length));
    } catch (error) {
      throw new Error('the address fragment is not a valid percent-encoded text');
    }
    return workbench.readDesignText(text);
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
