'use strict';
// The design's steps, Design → Snap → Check → Tolerance → Build, as a cue
// under the verdict: each step done, stale (made for an earlier design) or
// still to do, the next one marked. The chosen design belongs to the
// specification it was snapped, chosen, typed or opened with; after Design
// for another one, its boxes are marked "from an earlier design" until
// they are snapped or typed.
(function (workbench) {
  const { element, bilingual } = workbench.dom;
  const kSteps = [
    { word: 'design', zh: '计算', en: 'Design' },
    { word: 'snap', zh: '取整', en: 'Snap' },
    { word: 'check', zh: '检查', en: 'Check' },
    { word: 'tolerance', zh: '容差', en: 'Tolerance' },
    { word: 'build', zh: '制作', en: 'Build' },
  ];
  const kStateWords = { done: ['已完成', 'done'], stale: ['已过时', 'stale'], todo: ['未做', 'to do'] };

  // fields: the module's field table; chosen: the names of the chosen
  // design's boxes (what snap fills); onSnap(): runs Snap.
  workbench.createFlow = function ({ fields, chosen, onSnap }) {
    const specNames = fields.filter((f) => f.role === 'input' && !chosen.includes(f.name)).map((f) => f.name);
    const list = element('ol', {});
    const node = element('nav', { class: 'flow-steps', 'data-flow': '', 'aria-label': 'Design steps' }, [list]);
    const snapNow = element('button', { type: 'button', class: 'snap-now' }, bilingual('取整', 'Snap for this specification'));
    snapNow.addEventListener('click', () => onSnap());
    const earlierNote = element('p', { class: 'earlier-note', id: 'earlier-note', 'data-earlier-note': '', hidden: '' }, [
      ...bilingual('所选设计来自之前的规格：请取整或输入', 'The chosen design is from an earlier design: snap it for this specification, or type its values.'),
      ' ', snapNow]);

    // The step's state: done, stale or todo.
    function stateOf(word, flow) {
      if (word === 'design') return flow.designedFor === flow.spec ? 'done' : flow.designedFor === null ? 'todo' : 'stale';
      // A chosen design of an earlier specification is stale once Design ran for this one.
      if (word === 'snap') return flow.chosenFor === flow.spec ? 'done' : flow.designedFor === flow.spec ? 'stale' : 'todo';
      return flow.shown.includes(word) ? 'done' : flow.made.includes(word) ? 'stale' : 'todo';
    }

    function markChosen(earlier) {
      const header = document.querySelector('.panel-verification .panel-header');
      if (header && earlierNote.parentNode !== header.parentNode) header.after(earlierNote);
      earlierNote.hidden = !earlier;
      for (const name of chosen) {
        const box = document.querySelector(`[data-field="${name}"]`);
        if (!box) continue;
        box.classList.toggle('earlier', earlier);
        const described = (box.getAttribute('aria-describedby') || '').split(' ').filter((id) => id && id !== earlierNote.id);
        if (earlier) described.push(earlierNote.id);
        if (described.length > 0) box.setAttribute('aria-describedby', described.join(' '));
        else box.removeAttribute('aria-describedby');
      }
    }

    return {
      node,
      // The specification's texts (every input but the chosen design's) as one text.
      specOf: (texts) => JSON.stringify(specNames.map((name) => texts[name])),
      // Whether the chosen design is from an earlier design: Design ran for
      // this specification, the chosen design belongs to another.
      earlier: (flow) => flow.designedFor === flow.spec && flow.chosenFor !== flow.spec,
      // The steps and the marks for {spec, designedFor, chosenFor, shown
      // (the reports shown), made (the reports made since the page opened)}.
      show(flow) {
        const states = kSteps.map((step) => stateOf(step.word, flow));
        const next = states.findIndex((state) => state !== 'done');
        list.replaceChildren(...kSteps.map((step, i) => {
          const item = element('li', { 'data-step': step.word, 'data-state': states[i] }, [
            ...bilingual(step.zh, step.en), ' ', element('span', { class: 'step-state' }, bilingual(...kStateWords[states[i]]))]);
          if (i === next) item.setAttribute('aria-current', 'step');
          return item;
        }));
        markChosen(this.earlier(flow));
      },
    };
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
