'use strict';
// What the status line says once an answer is in, in both languages: the
// calculator's stops, what snap replaced in the chosen design (with an
// undo), a failed check, or done; and, for a word that checks the chosen
// design while it belongs to an earlier specification, that it does.
(function (workbench) {
  const { element, bilingual, byId } = workbench.dom;

  // say(message, kind): the status line; numbers: how numbers show;
  // history: the page's (history.js); fills: the chosen design's boxes
  // (what snap fills).
  workbench.createStatusLine = function ({ say, numbers, history, fills }) {
    return {
      // word: the word answered; stops: the answer's; before, after: the
      // fields around it; mark: the history's step before it; failed: a
      // shown check fails; earlier: it checked a chosen design of an earlier specification.
      answered({ word, stops, before, after, mark, failed, earlier }) {
        if (stops.length > 0) {
          say([`${word}: `, element('span', { lang: 'zh-Hans', text: `已停止 ${stops.length} 处` }), ' ',
            element('span', { lang: 'en', class: 'en' }, numbers.inText(stops.map((s) => s.message).join('\n')))], 'error');
        } else if (word === 'snap') {
          history.sayReplaced(say, before, after, fills.filter((name) => name in after), mark);
        } else if (failed) {
          say([`${word}: `, ...bilingual('完成，有未通过的检查', 'done, and checks fail (see the verdict)')], 'error');
        } else {
          say([`${word}: `, ...bilingual('完成', 'done')], 'ok');
        }
        if (!earlier) return;
        const status = byId('status');
        status.append('\n', ...bilingual('所选设计属于之前的规格：先计算，再取整', 'The chosen design belongs to an earlier specification: Design, then Snap, gives one for this specification.'));
        status.className = 'status error';
      },
      // Adds what the snap before a word replaced (its status nodes) after the word's own.
      snappedFirst(nodes) {
        byId('status').append('\n', ...bilingual('已先为此规格取整：', 'The chosen design was from an earlier design, so it was snapped first:'), ' ', ...nodes);
      },
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
