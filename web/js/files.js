'use strict';
// The page's files: the design file saved and opened (psr-calc's
// --save-design and --design form), the transformer of the build shown saved
// as a MAS document (psr-calc's --save-mas bytes) and a user's parts library
// opened over the built-in one.
(function (workbench) {
  const { bilingual } = workbench.dom;
  const { of: wordsOf } = workbench.words;

  // state: the page's texts and the reports made; engine: the calculator;
  // views(): the page's views; say(message, kind): the message line;
  // loadDesign(design): puts a design into the page; updateAddress(): the
  // address follows the design; libraryRead(): after a library was read and
  // the build made with the old one went.
  workbench.createFiles = function ({ state, engine, views, say, loadDesign, updateAddress, libraryRead }) {
    // The sign-off and build parameters that psr-calc would read, and the
    // reasons of the others, whose boxes are marked.
    function savedParams() {
      const params = {};
      const refused = [];
      for (const [texts, view] of [[state.params, views().signoff], [state.build, views().build]]) {
        for (const [name, text] of Object.entries(texts)) {
          const reason = engine.wordError(`${name}=${text}`, state.separator);
          view.mark(name, reason);
          views().notes.refusedParameter(name, reason);
          if (reason !== '') refused.push(`${name}: ${reason}`);
          else params[name] = text;
        }
      }
      return { params, refused };
    }

    const designFile = (params) => engine.writeDesign({ fields: state.fields, params }, state.separator);

    function saveDesign() {
      const { params, refused } = savedParams();
      workbench.dom.download(designFile(params), 'design.psr.json');
      if (refused.length > 0) say(bilingual('已保存，缺参数', `Saved without what psr-calc would refuse: ${refused.join('; ')}`), 'error');
      else say(bilingual('已保存', 'Saved design.psr.json'), 'ok');
    }

    // The transformer the build shown made, as psr-calc --save-mas writes it
    // from the page's texts and the word build.
    function saveMas() {
      if (!('build' in state.madeFor)) {
        say(bilingual('请先制作', 'Save as MAS writes the transformer the build made: press Build transformer first'), 'error');
        return;
      }
      const words = [...wordsOf(state.fields), ...wordsOf(state.params), ...wordsOf(state.build), 'build'];
      try {
        workbench.dom.download(engine.mas(words, state.separator), 'design.mas.json');
        say(bilingual('已保存MAS', 'Saved design.mas.json'), 'ok');
      } catch (error) {
        say(bilingual('未保存MAS', `Not saved as MAS: ${error.message}`), 'error');
      }
    }

    async function openDesign(file) {
      try {
        if (file.size > engine.maxFileBytes) throw new Error(`larger than ${engine.maxFileBytes} bytes: not read`);
        loadDesign(engine.readDesign(new Uint8Array(await file.arrayBuffer()), state.separator));
        updateAddress();
        say(bilingual('打开', `Opened ${file.name}`), 'ok');
      } catch (error) {
        say(bilingual('文件无效', `The design file ${file.name} was not opened: ${error.message}`), 'error');
      }
    }

    // A user's parts library over the built-in one, for the builds to come:
    // the picker offers its cores, and a build made with the old library goes.
    async function openLibrary(file) {
      const name = `parts library '${file.name}'`;
      try {
        if (file.size > engine.maxFileBytes) throw new Error(`${name}: larger than ${engine.maxFileBytes} bytes: not read`);
        engine.readLibrary(new Uint8Array(await file.arrayBuffer()), name);
        views().build.setCores(engine.partNames().cores);
        views().reports.clear('build');
        views().summary.set('build', null);
        delete state.madeFor.build;
        libraryRead();
        say(bilingual('打开部件库', `Opened the ${name}`), 'ok');
      } catch (error) {
        say(bilingual('部件库无效', `The parts library was not opened: ${error.message}`), 'error');
      }
    }

    // The design file psr-calc would read, as a link holds it.
    const savedDesign = () => designFile(savedParams().params);

    return { saveDesign, saveMas, openDesign, openLibrary, savedDesign };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
