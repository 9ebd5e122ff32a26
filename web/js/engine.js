'use strict';
// The calculator itself: the WebAssembly module, asked with a list of words
// and answering with the same JSON as psr-calc --jsonl, and its tables. Every
// call that reads or writes a number text takes the page's decimal separator.
(function (workbench) {
  // A lone surrogate, which no UTF-8 text can hold, goes to a design file as U+FFFD.
  const kLoneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;
  const wellFormed = (key, value) => (typeof value === 'string' ? value.replace(kLoneSurrogate, '\uFFFD') : value);

  // The most texts whose answers are kept; past it a memo starts again.
  const kTextsKept = 20000;

  // An answer as the page takes it: {fields, reports} or {error}.
  function parsed(answer) {
    if (typeof answer.error === 'string') return { error: answer.error };
    const { fields, ...reports } = answer;
    return { fields, reports };
  }

  // A function of a text under a separator that the module answers alike
  // every time, asked once for each text: the page asks for the same
  // texts' values and words on every action.
  function remembered(ask) {
    const memo = new Map();
    return (text, separator) => {
      const at = `${separator}\u0000${text}`;
      if (!memo.has(at)) {
        if (memo.size > kTextsKept) memo.clear();
        memo.set(at, ask(text, separator));
      }
      return memo.get(at);
    };
  }

  // The readable forms of number texts under each separator, as the module
  // gives them ([digits, prefixed digits, prefix], or null for no number):
  // those of a sign-off answer's texts all at once, any other when it is
  // first shown.
  function createReadableMemo(module) {
    const memo = new Map();
    const key = (text, separator) => `${separator}\u0000${text}`;
    // forms: the module's {TEXT: [digits, prefixed digits, prefix]} of the texts under the separator.
    function keep(forms, separator) {
      if (memo.size > kTextsKept) memo.clear();
      for (const [text, form] of Object.entries(forms)) memo.set(key(text, separator), form);
    }
    return {
      keep,
      // {digits, prefix} (prefix '' without one), or {} for a text that is no number.
      readable(text, separator, withPrefix) {
        const at = key(text, separator);
        if (!memo.has(at)) {
          const forms = JSON.parse(module.readableTexts(JSON.stringify([text]), separator));
          keep(forms, separator);
          if (!(text in forms)) memo.set(at, null);
        }
        const form = memo.get(at);
        if (form === null) return {};
        return withPrefix ? { digits: form[1], prefix: form[2] } : { digits: form[0], prefix: '' };
      },
    };
  }

  // Resolves to the engine once the module is compiled and ready.
  workbench.loadEngine = async function () {
    const module = await createWorkbench();
    // The module's answers, with the built-in parts library or a user's over it.
    const answers = new module.Workbench();
    // The same module in a worker, for the words that may take long: its
    // factory is the one the module's script defined.
    const jobs = workbench.createJobs({ factory: window.createWorkbench, wasm: await workbench.compiledWasm });
    // The one list of settings: {name, text (the default, with '.'), unit, meaning, group}.
    const settings = JSON.parse(module.settings());
    // Each unit as the answers write it, and as the page shows it.
    const units = JSON.parse(module.units());
    const readable = createReadableMemo(module);
    return {
      // The fields in table order, in the page's units: {name, role ("input" or "result"), unit, caption, english}.
      fields: JSON.parse(module.fields()),
      // The sign-off and build parameters, in the page's units and words: {name, text, unit, meaning}.
      parameters: settings.filter((s) => s.group === 'signoff'),
      buildParameters: settings.filter((s) => s.group === 'build'),
      // A unit of an answer (a check's, a candidate part's) as the page writes it.
      pageUnit: (unit) => units[unit] ?? unit,
      // The library's cores and grades: {cores, materials}.
      partNames: () => JSON.parse(answers.partNames()),
      // A user's parts library file (a Uint8Array) over the built-in
      // library, as psr-calc --library reads it; file names it in the
      // messages. An Error when it is refused, and the library stays.
      readLibrary(bytes, file) {
        const message = answers.readLibrary(bytes, file);
        if (message !== '') throw new Error(message);
        jobs.readLibrary(bytes, file);
      },

      // The answer to the words: {fields (46 texts), reports (check, snap,
      // tolerance, build, stopped: those given; with the check, periods:
      // {low_line, high_line}, each {vb_v, peak_a, t_on_s, t_dm_s, period_s,
      // clamp_v} or {reason})} or {error}.
      ask: (words, separator) => parsed(JSON.parse(answers.answer(JSON.stringify(words), separator))),
      // The same answer worked out off the page's thread, for the word
      // (which the progress line names); null when it was cancelled. The
      // readable forms of its numbers, which its reports show by the
      // hundred, come in one more call.
      async askOffThread(word, words, separator) {
        const text = await jobs.answer(word, words, separator);
        if (text === null) return null;
        readable.keep(JSON.parse(module.readableTexts(text, separator)), separator);
        return parsed(JSON.parse(text));
      },
      // The MAS document of the words' build, as psr-calc's --save-mas writes
      // it; an Error saying why when none can be written.
      mas(words, separator) {
        const answer = JSON.parse(answers.mas(JSON.stringify(words), separator));
        if (typeof answer.error === 'string') throw new Error(answer.error);
        return answer.mas;
      },
      // Stops the words worked out off the page's thread.
      cancelWork: () => jobs.cancel(),
      // The value of a number text, NaN when the text is not a number.
      readNumber: remembered((text, separator) => module.readNumber(text, separator)),
      // A text written with the separator from, as the separator to writes
      // it when it is a number; any other text as it is.
      withSeparator: (text, from, to) => module.withSeparator(text, from, to),
      // Whether that move would change what the text means (no number with
      // from, one with to): such a text must not move.
      changesMeaning: (text, from, to) => module.changesMeaning(text, from, to),
      // A number text as a person reads it, four significant digits with an
      // SI prefix when withPrefix: {digits, prefix}, or {} for no number.
      readableNumber: (text, separator, withPrefix) => readable.readable(text, separator, withPrefix),
      // Why psr-calc would refuse the word NAME=TEXT, or '' when it takes it.
      wordError: remembered((word, separator) => module.wordError(word, separator)),

      // psr-calc's reader of design files on a file's bytes (a Uint8Array,
      // passed as they are) or a text: {fields, params} with the entries the
      // file holds, their number texts under the separator; an Error naming
      // the entry at fault when the file is refused.
      readDesign(bytes, separator) {
        const answer = JSON.parse(module.readDesign(bytes, separator));
        if (typeof answer.error === 'string') throw new Error(answer.error);
        return answer;
      },
      // psr-calc's writer of design files: the file's text for {fields, params}.
      writeDesign: (design, separator) => module.writeDesign(JSON.stringify(design, wellFormed), separator),
      // The largest design file psr-calc reads by default, in bytes.
      maxFileBytes: module.maxFileBytes(),

      // The results {fields, reports} that read the field, directly or through another result.
      dependents: (name) => JSON.parse(module.dependents(name)),
      // A snap candidate's parts and what each fills: [{name, unit, column, fills}, ...].
      candidateParts: JSON.parse(module.candidateParts()),
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
