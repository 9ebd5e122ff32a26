'use strict';
// How the page lays the fields out: the window's panels, each a list of
// columns of field names, the buttons and the build sheet. Each field's
// caption, unit (in the page's units) and role come from the module's field
// table.
(function (workbench) {
  workbench.layout = {
    panels: [
      { id: 'inputs', zh: '白框输入参数', en: 'Specification', columns: [
        ['ACVmin', 'ACVmax', 'Vo', 'Io', 'efficiency', 'f', 'Vf', 'Vor', 'Bm', 'Ae', 'Vcc', 'Vthoc', 'Kt', 'Vref']] },
      { id: 'results', zh: '绿框计算结果', en: 'Design results', action: 'design', columns: [
        ['n', 'Ipeak', 'Rs', 'Lp', 'Np', 'Ns', 'Nf', 'Vmosds', 'Vccd', 'Vod', 'Rocc', 'Rup', 'Rdown', 'Vocc']] },
      { id: 'verification', zh: '设计结果验证', en: 'Verification of the chosen design', action: 'verify', columns: [
        ['zNp', 'zNs', 'zNf', 'zLp', 'zRs', 'zRdown', 'zRup', 'zRocc', 'lg'],
        ['zn', 'zVor', 'zIpeak', 'zIo', 'zf', 'zBm', 'zVds', 'zVccd', 'zVod']] },
    ],

    // The figures with a twin elsewhere: which model and condition each comes from.
    twins: {
      zIo: { zh: '验证公式的理想恒流点', en: 'The verification\'s ideal CC point, n · Ipeak / (2 · Kt): no turn-off delay, no transfer efficiency.' },
      zBm: { zh: '验证公式的磁通', en: 'The verification\'s B = Lp · Ipeak / (Np · Ae) at the nominal Lp and the trip current, no overshoot.' },
      cc_point: { zh: '控制律恒流点的最大误差', en: 'The larger error of the controller law\'s CC point (turn-off delay, transfer efficiency) at VBmin and at VBmax against Io.' },
      flux: { zh: '最坏情况的峰值磁通', en: 'The worst case: the peak current at VBmax with the turn-off overshoot, Lp, Vthoc and Rs at their tolerance ends, on the Ae of the core in use, against the lower of b_max_g and the grade\'s Bsat at 100 °C less 10 %.' },
      nominal_vbmin: { zh: '控制律在 VBmin 的标称值', en: 'The controller law at VBmin with every part at its nominal value: Io with the delay and transfer efficiency, B with the overshoot.' },
      nominal_vbmax: { zh: '控制律在 VBmax 的标称值', en: 'The controller law at VBmax with every part at its nominal value.' },
    },

    // The buttons of the window, by the word each one sends.
    operationCaptions: {
      clear: { zh: '清零', en: 'Clear' },
      design: { zh: '计算', en: 'Design' },
      verify: { zh: '计算', en: 'Verify' },
    },

    // The build sheet: what goes to the transformer maker and onto the board,
    // taken from the chosen design, under the sheet's short names.
    buildSheet: [
      { zh: '变压器', en: 'Transformer', rows: [
        ['zNp', '初级圈数', 'primary turns'], ['zNs', '次级圈数', 'secondary turns'],
        ['zNf', '反馈圈数', 'auxiliary turns'], ['zLp', '初级电感', 'primary inductance'],
        ['lg', '气隙', 'air gap'], ['Ae', '磁芯中柱面积', 'core area'],
      ] },
      { zh: '电阻', en: 'Resistors', rows: [
        ['zRs', '限流电阻', 'current-sense resistor'], ['zRdown', '反馈下分压电阻', 'lower feedback resistor'],
        ['zRup', '反馈上分压电阻', 'upper feedback resistor'], ['zRocc', '线损补偿电阻', 'cable compensation resistor'],
      ] },
    ],
  };
})(window.PsrWorkbench = window.PsrWorkbench || {});
