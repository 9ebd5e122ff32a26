'use strict';
// The page's address carries the design file's object in its fragment, so
// a link reproduces the design: the file's text is psr-calc's, written and
// read by the calculator module; here it only goes into an address and
// comes out of one. After it, "&name=" the design's name, "&reports="
// the sign-off words whose reports were shown, which a link makes again,
// and "&languages=" the languages shown when not both.
//
// The address is written at most every kWriteEveryMs, well within what the
// browser takes (it ignores a page that rewrites it some 200 times in 10 s),
// the last design always; never above kMaxLinkCharacters, which a link may
// not pass: there it keeps the last design that fits. The page's storage
// keeps the last design whatever its length, with the addresses it may be
// reloaded under, so that a reload brings it back.
(function (workbench) {
  const kFragmentKey = 'design=';
  // A design takes some 2 KB in an address; far longer ones are refused
  // before they are decoded, so that a hostile link is answered at once.
  const kMaxLinkCharacters = 256 * 1024;
  const kWriteEveryMs = 100;
  const kStorageKey = 'psr-workbench-last-design';

  // The design file's text in an address fragment, null when the fragment
  // holds none; an Error when the fragment is not one. A fragment from the
  // page's own storage may be longer than a link.
  function designInFragment(hash, { fromStorage = false } = {}) {
    const fragment = hash.startsWith('#') ? hash.slice(1) : hash;
    if (fragment === '') return null;
    if (fragment.length > kMaxLinkCharacters && !fromStorage) {
      throw new Error(`the address holds ${fragment.length} characters, more than ${kMaxLinkCharacters}: not read`);
    }
    if (!fragment.startsWith(kFragmentKey)) throw new Error(`the address fragment does not start with '${kFragmentKey}'`);
    try {
      return decodeURIComponent(fragment.slice(kFragmentKey.length).split('&')[0]);
    } catch (error) {
      throw new Error('the address fragment is not a valid percent-encoded text');
    }
  }

  // What follows the design in a fragment that designInFragment read:
  // {name (a text), reports (a list of words), languages ('zh', 'en' or
  // 'both')}, empty or both where it says nothing.
  function extrasInFragment(hash) {
    const extras = new URLSearchParams(hash.split('&').slice(1).join('&'));
    const reports = extras.get('reports');
    return { name: extras.get('name') || '', reports: reports ? reports.split(',') : [], languages: extras.get('languages') || 'both' };
  }

  // The fragment for a design file's text (its object on one line) and the extras.
  function designFragment(fileText, { name, reports, languages }) {
    const extras = new URLSearchParams();
    if (name !== '') extras.set('name', name);
    if (reports.length > 0) extras.set('reports', reports.join(','));
    if (languages !== 'both') extras.set('languages', languages);
    const tail = extras.toString();
    return '#' + kFragmentKey + encodeURIComponent(JSON.stringify(JSON.parse(fileText))) + (tail ? `&${tail}` : '');
  }

  // Keeps the page's design in its address and its storage.
  function createAddressKeeper() {
    let wanted = location.hash;  // the last fragment that fits a link
    let latest = location.hash;  // the last fragment, whatever its length
    let timer = null;
    let written = -Infinity;  // when the address was last written
    let stored = true;  // whether the storage holds the latest fragment

    // The latest fragment, with the addresses a reload may find it under:
    // the one shown now and the one about to be written.
    function store() {
      try {
        sessionStorage.setItem(kStorageKey, JSON.stringify({ under: [location.hash, wanted], fragment: latest }));
        stored = true;
      } catch (error) {
        stored = false;  // beyond the storage's room, or no storage
      }
    }

    // Writes the wanted fragment into the address; when the browser held
    // the write back, tries again later. The body's data-address-pending
    // says that a write waits.
    function flush() {
      clearTimeout(timer);
      timer = null;
      if (location.hash !== wanted) history.replaceState(null, '', wanted);
      written = performance.now();
      if (location.hash !== wanted) timer = setTimeout(flush, kWriteEveryMs);
      document.body.dataset.addressPending = String(timer !== null);
    }
    addEventListener('pagehide', () => { if (timer !== null) flush(); });

    return {
      // Keeps the design's fragment: {fits, characters, stored}; the
      // address takes it only when it fits a link.
      keep(fragment) {
        const fits = fragment.length - 1 <= kMaxLinkCharacters;
        latest = fragment;
        if (fits) wanted = fragment;
        store();
        const wait = written + kWriteEveryMs - performance.now();
        if (timer === null && wait <= 0) flush();
        else if (timer === null) {
          timer = setTimeout(flush, wait);
          document.body.dataset.addressPending = 'true';
        }
        return { fits, characters: fragment.length - 1, stored };
      },
      // The link to the fragment, or null when it does not fit one.
      linkFor: (fragment) => (fragment.length - 1 <= kMaxLinkCharacters ? location.href.split('#')[0] + fragment : null),
      // The fragment the address will hold once the last write is in.
      wanted: () => wanted,
      // The design kept for the address the page was opened with (a
      // reload), or null when the storage holds none for it.
      restored() {
        let last = null;
        try {
          last = JSON.parse(sessionStorage.getItem(kStorageKey) || 'null');
        } catch (error) {
          return null;  // no storage
        }
        return last && last.under.includes(location.hash) && last.fragment !== location.hash ? last.fragment : null;
      },
    };
  }

  workbench.address = {
    designFragment,
    designInFragment,
    extrasInFragment,
    createAddressKeeper,
    maxLinkCharacters: kMaxLinkCharacters,
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
