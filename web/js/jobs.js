'use strict';
// The sign-off and build words run off the page's thread: in a Web Worker
// that runs the same module, made from the module's own factory (a page
// opened from disk can load no worker script, but it can start one from a
// text). The words wait in order; while one runs, the progress line says
// which, how many wait and for how long, and Cancel stops the worker (a new
// one starts for the next word, with the parts library it had).
(function (workbench) {
  const { element, bilingual, byId } = workbench.dom;
  // How often the progress line counts the seconds.
  const kProgressTickMs = 250;

  // The worker's own script: the module's answers to the page's messages,
  // {id, words, separator} or {id, library, file}, each answered with {id,
  // answer}; those that come before the module is in wait for it.
  function workerMain() {
    let answers = null;
    const waiting = [];
    const answer = ({ id, words, separator, library, file }) => self.postMessage({
      id, answer: library ? answers.readLibrary(library, file) : answers.answer(words, separator) });
    self.onmessage = (event) => {
      const message = event.data;
      if (!message.start) {
        if (answers) answer(message);
        else waiting.push(message);
        return;
      }
      const { wasm } = message;
      const instantiateWasm = (imports, receive) => {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
        return {};
      };
      createWorkbench(wasm ? { instantiateWasm } : {}).then((module) => {
        answers = new module.Workbench();
        waiting.splice(0).forEach(answer);
      });
    };
  }

  // factory: the module's createWorkbench; wasm: its compiled WebAssembly
  // module when the page fetched one, else null (the factory holds it).
  workbench.createJobs = function ({ factory, wasm }) {
    const line = byId('progress');
    const text = element('span', { class: 'progress-text' });
    const bar = element('progress', { 'aria-label': 'Working' });
    const cancel = element('button', { type: 'button', id: 'cancel-work' }, bilingual('取消', 'Cancel'));
    line.replaceChildren(bar, ' ', text, ' ', cancel);
    const source = `var _scriptDir; var createWorkbench = (${factory.toString()});\n(${workerMain.toString()})();`;
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));

    let worker = null;
    let nextId = 0;
    let library = null;  // {bytes, file}: the user's library, read again by a new worker
    const pending = new Map();  // id -> {word, resolve}
    let since = 0;
    let ticker = null;

    function showProgress() {
      const running = [...pending.values()].find((job) => job.word);
      if (!running) {
        line.hidden = true;
        clearInterval(ticker);
        ticker = null;
        document.body.dataset.busy = 'false';
        return;
      }
      const seconds = ((performance.now() - since) / 1000).toFixed(1);
      const more = [...pending.values()].filter((job) => job.word).length - 1;
      const then = more > 0 ? `, ${more} more waiting` : '';
      text.replaceChildren(...bilingual(`正在计算 ${running.word}`, `Working on ${running.word}${then}: ${seconds} s`));
      line.hidden = false;
    }

    function started() {
      if (worker) return worker;
      worker = new Worker(url);
      worker.onerror = (event) => {
        event.preventDefault();
        fail(`the calculator's worker stopped: ${event.message}`);
      };
      worker.postMessage({ start: true, wasm });
      worker.onmessage = (event) => {
        const job = pending.get(event.data.id);
        pending.delete(event.data.id);
        since = performance.now();
        showProgress();
        if (job) job.resolve(event.data.answer);
      };
      if (library) post({ library: library.bytes, file: library.file }, null);
      return worker;
    }

    function post(message, word) {
      const id = nextId++;
      return new Promise((resolve) => {
        pending.set(id, { word, resolve });
        started().postMessage({ id, ...message });
        if (word && ticker === null) {
          since = performance.now();
          ticker = setInterval(showProgress, kProgressTickMs);
          document.body.dataset.busy = 'true';
        }
        showProgress();
      });
    }

    // Ends the worker and answers the words running and waiting with the
    // answer (null: cancelled).
    function end(answer) {
      if (worker) worker.terminate();
      worker = null;
      const jobs = [...pending.values()];
      pending.clear();
      showProgress();
      for (const job of jobs) job.resolve(answer);
    }
    const fail = (message) => end(JSON.stringify({ error: message }));
    const stop = () => end(null);
    cancel.addEventListener('click', stop);

    return {
      // The answer's JSON text to the words of the word, or null when it was cancelled.
      answer: (word, words, separator) => post({ words: JSON.stringify(words), separator }, word),
      // The user's parts library for the words to come, as the page's own engine read it.
      readLibrary(bytes, file) {
        library = { bytes, file };
        if (worker) post({ library: bytes, file }, null);
      },
      cancel: stop,
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
