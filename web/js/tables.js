'use strict';
// What the page shows: the window's panels with their captions (Chinese as in
// the window, English beside them), units and which boxes take input, and
// the build sheet. The sign-off parameters come from the module.
(function (workbench) {
  const row = (field, zh, en, unit, input) => ({ field, zh, en, unit: unit || '', input: Boolean(input) });
  const IN = true;

  workbench.panels = [
    {
      id: 'inputs', zh: '白框输入参数', en: 'Specification', columns: [[
        row('ACVmin', '最小输入电压', 'lowest AC input', 'Vac', IN),
        row('ACVmax', '最大输入电压', 'highest AC input', 'Vac', IN),
        row('Vo', '输出恒压点', 'output voltage (CV)', 'V', IN),
        row('Io', '输出恒流点', 'output current (CC)', 'A', IN),
        row('efficiency', '转换效率', 'efficiency η', '%', IN),
        row('f', '工作频率', 'switching frequency', 'KHz', IN),
        row('Vf', '输出二极管压降', 'output diode drop', 'V', IN),
        row('Vor', '反射电压', 'reflected voltage (60–100 V)', 'V', IN),
        row('Bm', '最大磁通密度', 'peak flux density (< 3400)', 'Ts', IN),
        row('Ae', '磁芯中柱面积', 'core area Ae', 'mm²', IN),
        row('Vcc', '供电电压', 'supply voltage', 'V', IN),
        row('Vthoc', '限流阈值电压', 'current-limit threshold', 'V', IN),
        row('Kt', '退磁倍数', 'demagnetisation ratio 1/K', '', IN),
        row('Vref', '基准电压', 'reference voltage', 'V', IN),
      ]],
    },
    {
      id: 'results', zh: '绿框计算结果', en: 'Design results', action: 'design', columns: [[
        row('n', '初次级匝比', 'turns ratio'),
        row('Ipeak', '初级峰值电流', 'primary peak current', 'A'),
        row('Rs', '限流电阻', 'current-sense resistor', 'Ω'),
        row('Lp', '初级电感量', 'primary inductance', 'mH'),
        row('Np', '初级圈数', 'primary turns', 'T'),
        row('Ns', '次级圈数', 'secondary turns', 'T'),
        row('Nf', '反馈圈数', 'auxiliary turns', 'T'),
        row('Vmosds', '开关管反向电压', 'switch voltage', 'V'),
        row('Vccd', '供电二极管反向电压', 'supply diode reverse voltage', 'V'),
        row('Vod', '输出二极管反向电压', 'output diode reverse voltage', 'V'),
        row('Rocc', '线损补偿电阻', 'cable compensation resistor', 'KΩ'),
        row('Rup', '反馈上分压电阻', 'upper feedback resistor', 'KΩ'),
        row('Rdown', '反馈下分压电阻', 'lower feedback resistor', 'KΩ', IN),
        row('Vocc', '线损补偿电压', 'cable compensation voltage', 'V', IN),
      ]],
    },
    {
      id: 'verification', zh: '设计结果验证', en: 'Verification of the chosen design', action: 'verify', columns: [[
        row('zNp', '选定的初级圈数', 'chosen primary turns', 'T', IN),
        row('zNs', '选定的次级圈数', 'chosen secondary turns', 'T', IN),
        row('zNf', '选定的反馈圈数', 'chosen auxiliary turns', 'T', IN),
        row('zLp', '选定的初级电感', 'chosen primary inductance', 'mH', IN),
        row('zRs', '选定的限流电阻', 'chosen sense resistor', 'Ω', IN),
        row('zRdown', '反馈下分压电阻 (20K~100K)', 'chosen lower feedback resistor', 'KΩ', IN),
        row('zRup', '反馈上分压电阻', 'upper feedback resistor', 'KΩ'),
        row('zRocc', '线损补偿电阻', 'cable compensation resistor', 'KΩ'),
        row('lg', '磁芯气隙长度', 'air gap', 'mm'),
      ], [
        row('zn', '初次级匝比', 'turns ratio'),
        row('zVor', '实际反射电压', 'actual reflected voltage', 'V'),
        row('zIpeak', '实际初级峰值电流', 'actual primary peak current', 'A'),
        row('zIo', '实际恒流点', 'actual CC point', 'A'),
        row('zf', '实际工作频率', 'actual switching frequency', 'KHz'),
        row('zBm', '实际使用B值', 'actual flux density', 'Ts'),
        row('zVds', '开关管反向电压', 'switch voltage', 'V'),
        row('zVccd', 'Vcc二极管反向耐压', 'supply diode reverse voltage', 'V'),
        row('zVod', '输出二极管反向耐压', 'output diode reverse voltage', 'V'),
      ]],
    },
  ];

  // The buttons of the window, by the word each one sends.
  workbench.operationCaptions = {
    clear: { zh: '清零', en: 'Clear' },
    design: { zh: '计算', en: 'Design' },
    verify: { zh: '计算', en: 'Verify' },
  };

  // The build sheet: what goes to the transformer maker and onto the board,
  // taken from the chosen design.
  workbench.buildSheet = [
    { zh: '变压器', en: 'Transformer', rows: [
      row('zNp', '初级圈数', 'primary turns', 'T'), row('zNs', '次级圈数', 'secondary turns', 'T'),
      row('zNf', '反馈圈数', 'auxiliary turns', 'T'), row('zLp', '初级电感', 'primary inductance', 'mH'),
      row('lg', '气隙', 'air gap', 'mm'), row('Ae', '磁芯中柱面积', 'core area', 'mm²'),
    ] },
    { zh: '电阻', en: 'Resistors', rows: [
      row('zRs', '限流电阻', 'current-sense resistor', 'Ω'), row('zRdown', '反馈下分压电阻', 'lower feedback resistor', 'KΩ'),
      row('zRup', '反馈上分压电阻', 'upper feedback resistor', 'KΩ'), row('zRocc', '线损补偿电阻', 'cable compensation resistor', 'KΩ'),
    ] },
  ];

})(window.PsrWorkbench = window.PsrWorkbench || {});
