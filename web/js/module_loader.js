'use strict';
// Chooses which build of the calculator's module to load, once the page's
// first frame (its panels are in its markup) is drawn, so that on a slow line
// nothing of the module's competes with what that frame needs. Served over
// http(s) the page loads psr-workbench-http.js and fetches
// psr-workbench-http.wasm beside it, which the browser compiles as it
// arrives, off the page's thread; opened from disk, where a page can fetch
// nothing, it loads psr-workbench.js with the WebAssembly inside. Until the
// chosen script has run, createWorkbench waits for it; the script then
// replaces it with the module's own factory, which is handed the compiled
// WebAssembly.
(function () {
  const served = location.protocol === 'http:' || location.protocol === 'https:';
  const script = document.createElement('script');
  script.src = served ? 'psr-workbench-http.js' : 'psr-workbench.js';
  const loaded = new Promise((resolve, reject) => {
    script.addEventListener('load', resolve);
    script.addEventListener('error', () => reject(new Error(`${script.src} did not load`)));
  });
  // The first paint, once the browser reports it shown; a page not shown
  // waits for none, and none waits longer than kMaxWaitForPaintMs.
  const kMaxWaitForPaintMs = 1000;
  const drawn = new Promise((resolve) => {
    if (document.visibilityState !== 'visible') return resolve();
    new PerformanceObserver((list, observer) => {
      observer.disconnect();
      resolve();
    }).observe({ type: 'paint', buffered: true });
    setTimeout(resolve, kMaxWaitForPaintMs);
  });
  const compiled = served
    ? drawn.then(() => WebAssembly.compileStreaming(fetch('psr-workbench-http.wasm', { credentials: 'same-origin' }))) : null;
  // The compiled module, for the page's worker too (null: the script holds it).
  (window.PsrWorkbench = window.PsrWorkbench || {}).compiledWasm = compiled;
  const waitForModule = async function (options) {
    const [, wasm] = await Promise.all([loaded, compiled]);
    if (window.createWorkbench === waitForModule) throw new Error(`${script.src} defined no createWorkbench`);
    if (!wasm) return window.createWorkbench(options);
    return new Promise((resolve, reject) => {
      const instantiateWasm = (imports, receive) => {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm), reject);
        return {};
      };
      window.createWorkbench({ ...options, instantiateWasm }).then(resolve, reject);
    });
  };
  window.createWorkbench = waitForModule;
  drawn.then(() => document.head.appendChild(script));
})();
