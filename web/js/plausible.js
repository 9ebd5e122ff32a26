'use strict';
// Warnings of input values that make no physical sense, beside their boxes:
// the calculator's own rules decide what it computes, so these never refuse.
(function (workbench) {
  // The input fields whose value may be 0: the cable compensation voltage
  // (0: none). Every other input is a voltage, current, ratio, count or
  // part value that only makes sense above 0.
  const kMayBeZero = new Set(['Vocc']);
  // The highest efficiency there is, in %.
  const kEfficiencyMaxPct = 100;

  // The warnings {name, zh, en} of the inputs' values; value(name) reads an
  // input (NaN when it is no number), fMaxKhz the controller's highest
  // switching frequency (the sign-off parameter f_max_khz: {value, text}).
  workbench.plausibility = function ({ inputs, value, fMaxKhz }) {
    const warnings = [];
    for (const name of inputs) {
      const v = value(name);
      if (!kMayBeZero.has(name) && v <= 0) warnings.push({ name, zh: '此值应大于 0', en: 'only a value above 0 makes sense here; still computed' });
    }
    const [low, high] = [value('ACVmin'), value('ACVmax')];
    if (low >= high) {
      for (const name of ['ACVmin', 'ACVmax']) {
        warnings.push({ name, zh: '最小输入电压不低于最大输入电压', en: 'ACVmin is not below ACVmax; still computed' });
      }
    }
    if (value('efficiency') > kEfficiencyMaxPct) {
      warnings.push({ name: 'efficiency', zh: '效率超过 100 %', en: 'an efficiency above 100 % makes no sense; still computed' });
    }
    if (value('f') > fMaxKhz.value) {
      warnings.push({ name: 'f', zh: `高于控制器的最高开关频率 f_max_khz = ${fMaxKhz.text} kHz`,
        en: `above the controller's highest switching frequency f_max_khz = ${fMaxKhz.text} kHz; still computed` });
    }
    return warnings;
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
