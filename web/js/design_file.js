'use strict';
// Design files: the 46 field texts and the sign-off parameters as one JSON
// object with a format name and version, the same file psr-calc reads with
// --design and writes with --save-design. The page's address carries the
// same object in its fragment, so a link reproduces the design.
(function (workbench) {
  const kFormat = 'psr-designer-design';
  const kVersion = 1;
  const kFragmentKey = 'design=';

  workbench.designObject = (fields, params) => ({ format: kFormat, version: kVersion, fields, params });

  const isPlainObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

  function readTexts(object, entry, known) {
    if (object === undefined) return {};
    if (!isPlainObject(object)) throw new Error(`'${entry}' is not an object of names to texts`);
    const texts = {};
    for (const [name, text] of Object.entries(object)) {
      if (!known.includes(name)) throw new Error(`'${entry}.${name}' names nothing known; valid names: ${known.join(' ')}`);
      if (typeof text !== 'string') throw new Error(`'${entry}.${name}' is not a text (a JSON string)`);
      texts[name] = text;
    }
    return texts;
  }

  // The design in a parsed file, or an Error whose message names the entry
  // that is wrong. Fields and parameters not in the file are not returned.
  workbench.readDesign = function (object) {
    if (!isPlainObject(object)) throw new Error('not a JSON object');
    if (object.format !== kFormat) throw new Error(`'format' is not "${kFormat}"`);
    if (object.version !== kVersion) throw new Error(`'version' is not ${kVersion}`);
    for (const key of Object.keys(object)) {
      if (!['format', 'version', 'fields', 'params'].includes(key)) throw new Error(`unknown entry '${key}'`);
    }
    return {
      fields: readTexts(object.fields, 'fields', workbench.fieldNames),
      params: readTexts(object.params, 'params', workbench.parameterNames),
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
