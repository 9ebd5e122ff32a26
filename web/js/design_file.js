'use strict';
// Design files: the 46 field texts and the sign-off parameters as one JSON
// object with a format name and version, the same file psr-calc reads with
// --design and writes with --save-design. The page's address carries the
// same object in its fragment, so a link reproduces the design. Files and
// links are read by psr-calc's own reader in the calculator module, so that
// one file gives one design, or one message, in both.
(function (workbench) {
  const kFormat = 'psr-designer-design';
  const kVersion = 1;
  const kFragmentKey = 'design=';
  // A design takes some 2 KB in an address; far longer ones are refused
  // before they are decoded, so that a hostile link is answered at once.
  const kMaxLinkCharacters = 256 * 1024;

  const kSeparatorEntry = 'decimal_separator';

  // The texts are written with the page's current decimal separator.
  workbench.designObject = (fields, params) =>
    ({ format: kFormat, version: kVersion, [kSeparatorEntry]: workbench.decimalSeparator(), fields, params });

  // The design in a file's bytes (a Uint8Array) or a text, its number texts
  // with the current separator: {fields, params} with the entries the file
  // holds, or an Error whose message names the entry that is wrong.
  workbench.readDesignText = function (bytes) {
    const answer = JSON.parse(workbench.readDesignBytes(bytes));
    if (typeof answer.error === 'string') throw new Error(answer.error);
    const design = { fields: {}, params: {} };
    for (const word of answer.words) {
      const equals = word.indexOf('=');
      const name = word.slice(0, equals);
      const into = workbench.fieldNames.includes(name) ? design.fields : design.params;
      into[name] = word.slice(equals + 1);
    }
    return design;
  };

  workbench.maxFileBytes = () => workbench.moduleMaxFileBytes();

  workbench.designFragment = (fields, params) =>
    '#' + kFragmentKey + encodeURIComponent(JSON.stringify(workbench.designObject(fields, params)));

  // The design in an address fragment, null when the fragment holds none.
  workbench.readDesignFragment = function (hash) {
    const fragment = hash.startsWith('#') ? hash.slice(1) : hash;
    if (fragment === '') return null;
    if (fragment.length > kMaxLinkCharacters) {
      throw new Error(`the address holds ${fragment.length} characters, more than ${kMaxLinkCharacters}: not read`);
    }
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
