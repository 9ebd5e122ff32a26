'use strict';
// The page's design in its address and out of it: the address that follows
// every change (never past what a link may hold, and then the page says so
// and offers the design file), "Link to this design", and the designs that a
// link or a reload brings: a link's reports each made once, in the page's
// order, whatever the link repeats.
(function (workbench) {
  const { element, bilingual } = workbench.dom;
  const { designFragment, designInFragment, extrasInFragment, maxLinkCharacters } = workbench.address;

  // fragmentNow(): the page's design as a fragment; say(message, kind):
  // the message line; saveDesign(): the design file; open(text, extras):
  // puts a design file's text and the extras of its link into the page, and
  // resolves once the reports it names are made again (false when one was
  // not); settled(): the page has taken a design in; signOffWords: the
  // reports a link may name, in the order they are made.
  workbench.createLinks = function ({ fragmentNow, say, saveDesign, open, settled, signOffWords }) {
    const keeper = workbench.address.createAddressKeeper();
    const status = document.getElementById('status');

    const saveButton = () => {
      const button = element('button', { type: 'button', class: 'save-instead' }, bilingual('保存', 'Save design'));
      button.addEventListener('click', saveDesign);
      return button;
    };
    const tooLong = (characters) => `${characters} characters, more than the ${maxLinkCharacters} a link may hold`;

    // What the address kept last: {fits, characters, stored}.
    let kept = { fits: true };

    // Past a link's length, the message line says that the address keeps
    // the last design that fits, whatever else it says.
    function showNote() {
      status.querySelector('[data-note="address"]')?.remove();
      if (kept.fits) return;
      const storage = kept.stored ? 'the page keeps it for a reload' : 'it is too long for the page\'s storage too';
      status.append(element('span', { 'data-note': 'address' }, [' ', ...bilingual('地址未更新',
        `The address keeps the last design that fits a link: this one's link would take ${tooLong(kept.characters)}; ${storage}. Save the design file to keep it:`),
      ' ', saveButton()]));
    }

    // The address follows the design, as far as a link may.
    function update() {
      kept = keeper.keep(fragmentNow());
      showNote();
    }

    async function copy() {
      update();
      const fragment = fragmentNow();
      const link = keeper.linkFor(fragment);
      if (link === null) {
        say([...bilingual('链接太长', `No link: it would take ${tooLong(fragment.length - 1)}. Save the design file instead:`), ' ', saveButton()], 'error');
        return;
      }
      try {
        await navigator.clipboard.writeText(link);
        say(bilingual('链接已复制', 'The link to this design is on the clipboard'), 'ok');
      } catch (error) {
        say(bilingual('链接在地址栏', 'The link to this design is in the address bar'), 'ok');
      }
    }

    // Puts the design of the fragment into the page; fromStorage: the
    // page's own, kept for a reload.
    async function load(hash, fromStorage = false) {
      try {
        const text = designInFragment(hash, { fromStorage });
        if (text === null) return true;
        const extras = extrasInFragment(hash);
        const reports = signOffWords.filter((word) => extras.reports.includes(word));
        if (!(await open(text, { ...extras, reports }))) return false;
        settled();
        const left = extras.reports.length - reports.length;
        const repeats = left > 0 ? `; ${left} of the ${extras.reports.length} reports it names repeat or name no report: each report is made once` : '';
        say(fromStorage ? bilingual('已恢复', 'Brought back the last design of this page, kept in its storage')
          : bilingual('链接已打开', `Opened the design in the address${repeats}`), 'ok');
        return true;
      } catch (error) {
        say(bilingual('链接无效', `The design in the address was not loaded: ${error.message}`), 'error');
        return false;
      }
    }

    return {
      update,
      showNote,
      copy,
      // The design the page was opened with: the one kept for a reload of
      // this address, else the address's own.
      loadStart() {
        const restored = keeper.restored();
        return restored === null ? load(location.hash) : load(restored, true);
      },
      loadAddress: () => load(location.hash),
      // The fragment for a design file's text and the extras.
      fragment: designFragment,
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
