'use strict';
// The page's files: the design saved and opened as psr-calc's design file,
// and a user's parts library read over the built-in one.
(function (workbench) {
  const { element, bilingual } = workbench.dom;

  // engine: the calculator (engine.js); separator(): the page's; saved():
  // {params psr-calc reads, refused: their reasons}; designFile(params): the
  // file's text; load(design): the design into the page; opened(): after
  // a design was opened; libraryRead(): after a library was read; say(message, kind).
  workbench.createFiles = function ({ engine, separator, saved, designFile, load, opened, libraryRead, say }) {
    function save() {
      const { params, refused } = saved();
      const blob = new Blob([designFile(params)], { type: 'application/json' });
      const link = element('a', { href: URL.createObjectURL(blob), download: 'design.psr.json' });
      document.body.append(link);
      link.click();
      link.remove();
      URL.revokeObjectURL(link.href);
      if (refused.length > 0) say(bilingual('已保存，缺参数', `Saved without what psr-calc would refuse: ${refused.join('; ')}`), 'error');
      else say(bilingual('已保存', 'Saved design.psr.json'), 'ok');
    }

    async function open(file) {
      try {
        if (file.size > engine.maxFileBytes) throw new Error(`larger than ${engine.maxFileBytes} bytes: not read`);
        load(engine.readDesign(new Uint8Array(await file.arrayBuffer()), separator()));
        opened();
        say(bilingual('打开', `Opened ${file.name}`), 'ok');
      } catch (error) {
        say(bilingual('文件无效', `The design file ${file.name} was not opened: ${error.message}`), 'error');
      }
    }

    // A user's parts library over the built-in one, for the builds to come.
    async function openLibrary(file) {
      const name = `parts library '${file.name}'`;
      try {
        if (file.size > engine.maxFileBytes) throw new Error(`${name}: larger than ${engine.maxFileBytes} bytes: not read`);
        engine.readLibrary(new Uint8Array(await file.arrayBuffer()), name);
        libraryRead();
        say(bilingual('打开部件库', `Opened the ${name}`), 'ok');
      } catch (error) {
        say(bilingual('部件库无效', `The parts library was not opened: ${error.message}`), 'error');
      }
    }

    return { save, open, openLibrary };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
