// The design chain, the verification chain and clearing. Each step lists its
// operands in the order they are read; the formulas keep their grouping and
// the left-to-right order of their operands, since every operation rounds.
#include <array>

#include "calculation_step.hpp"
#include "operations.hpp"

namespace psr {
namespace {

using F = Field;
using E = Evaluator;

// Inexact constants enter as the doubles nearest to their decimals, widened
// without change; the others are exact.
const Extended k1 = ExtFromDouble(1);
const Extended k2 = ExtFromDouble(2);
const Extended k200 = ExtFromDouble(200);
const Extended k2315 = ExtFromDouble(2315);
const Extended k28000 = ExtFromDouble(28000);
const Extended k1e7 = ExtFromDouble(1e7);
const Extended k0_01 = ExtFromDouble(0.01);
const Extended k0_001 = ExtFromDouble(0.001);
const Extended k1_414 = ExtFromDouble(1.414);
const Extended kMu0 = ExtFromDouble(1.25663704e-6);  // permeability of free space, H/m

const std::array<CalculationStep, 12> kDesignChain = {{
    // n: turns ratio that reflects Vo + Vf to the primary as Vor.
    {F::n, {F::Vor, F::Vo, F::Vf}, [](const E& x) { return E::Div(x[F::Vor], E::Add(x[F::Vo], x[F::Vf])); }},
    // Ipeak from Io = n * Ipeak / (2 * Kt).
    {F::Ipeak, {F::Io, F::n, F::Kt},
     [](const E& x) { return E::Div(E::Mul(E::Mul(k2, x[F::Io]), x[F::Kt]), x[F::n]); }},
    // Rs: the current limit trips at Ipeak.
    {F::Rs, {F::Vthoc, F::Ipeak}, [](const E& x) { return E::Div(x[F::Vthoc], x[F::Ipeak]); }},
    // Lp from Vo * Io = Lp * Ipeak^2 * f * efficiency / 2 (kHz, percent: mH).
    {F::Lp, {F::Vo, F::Io, F::efficiency, F::f, F::Ipeak},
     [](const E& x) {
       return E::Div(E::Mul(E::Mul(k2, x[F::Vo]), x[F::Io]),
                     E::Mul(E::Mul(E::Mul(E::Mul(k0_01, x[F::f]), x[F::Ipeak]), x[F::Ipeak]), x[F::efficiency]));
     }},
    // Np = L * I / (B * A) with Lp in mH, Ae in mm^2, Bm in gauss.
    {F::Np, {F::Ipeak, F::Lp, F::Ae, F::Bm},
     [](const E& x) { return E::Div(E::Mul(E::Mul(k1e7, x[F::Ipeak]), x[F::Lp]), E::Mul(x[F::Ae], x[F::Bm])); }},
    {F::Ns, {F::Np, F::n}, [](const E& x) { return E::Div(x[F::Np], x[F::n]); }},
    // Nf: the auxiliary winding reflects Vo + Vf as Vcc.
    {F::Nf, {F::Vcc, F::Ns, F::Vf, F::Vo},
     [](const E& x) { return E::Div(E::Mul(x[F::Vcc], x[F::Ns]), E::Add(x[F::Vo], x[F::Vf])); }},
    {F::Vmosds, {F::Vor, F::ACVmax}, [](const E& x) { return E::Add(E::Mul(k1_414, x[F::ACVmax]), x[F::Vor]); }},
    {F::Vccd, {F::ACVmax, F::Np, F::Nf, F::Vcc},
     [](const E& x) {
       return E::Add(E::Div(E::Mul(k1_414, x[F::ACVmax]), E::Div(x[F::Np], x[F::Nf])), x[F::Vcc]);
     }},
    {F::Vod, {F::Vo, F::ACVmax, F::Vf, F::n},
     [](const E& x) { return E::Add(E::Add(x[F::Vo], x[F::Vf]), E::Div(E::Mul(k1_414, x[F::ACVmax]), x[F::n])); }},
    // Rocc: 2315 * Vo / Vocc - 28000 ohms, in kilo-ohms.
    {F::Rocc, {F::Vocc, F::Vo},
     [](const E& x) { return E::Mul(E::Sub(E::Div(E::Mul(k2315, x[F::Vo]), x[F::Vocc]), k28000), k0_001); }},
    // Rup divides (Vo + Vf) * Nf / Ns down to Vref over Rdown.
    {F::Rup, {F::Vf, F::Ns, F::Nf, F::Vref, F::Vo, F::Rdown},
     [](const E& x) {
       return E::Mul(
           E::Sub(E::Div(E::Div(E::Mul(E::Add(x[F::Vo], x[F::Vf]), x[F::Nf]), x[F::Vref]), x[F::Ns]), k1),
           x[F::Rdown]);
     }},
}};

const std::array<CalculationStep, 12> kVerificationChain = {{
    {F::zRup, {F::zNs, F::zNf, F::zRdown, F::Vf, F::Vref, F::Vo},
     [](const E& x) {
       return E::Mul(
           E::Sub(E::Div(E::Div(E::Mul(E::Add(x[F::Vo], x[F::Vf]), x[F::zNf]), x[F::Vref]), x[F::zNs]), k1),
           x[F::zRdown]);
     }},
    {F::zRocc, {F::Vocc, F::Vo},
     [](const E& x) { return E::Mul(E::Sub(E::Div(E::Mul(k2315, x[F::Vo]), x[F::Vocc]), k28000), k0_001); }},
    // Air gap lg = mu0 * N^2 * Ae / L; with Ae in mm^2 and zLp in mH, in mm.
    {F::lg, {F::Ae, F::zNp, F::zLp},
     [](const E& x) { return E::Div(E::Mul(E::Mul(E::Mul(kMu0, x[F::Ae]), x[F::zNp]), x[F::zNp]), x[F::zLp]); }},
    {F::zn, {F::zNp, F::zNs}, [](const E& x) { return E::Div(x[F::zNp], x[F::zNs]); }},
    {F::zVor, {F::Vo, F::Vf, F::zn}, [](const E& x) { return E::Mul(E::Add(x[F::Vo], x[F::Vf]), x[F::zn]); }},
    {F::zIpeak, {F::Vthoc, F::zRs}, [](const E& x) { return E::Div(x[F::Vthoc], x[F::zRs]); }},
    {F::zIo, {F::zIpeak, F::zn, F::Kt},
     [](const E& x) { return E::Div(E::Mul(x[F::zIpeak], x[F::zn]), E::Mul(k2, x[F::Kt])); }},
    // Switching frequency from the same energy balance as Lp, solved for f.
    {F::zf, {F::Vo, F::zIo, F::zLp, F::zIpeak, F::efficiency},
     [](const E& x) {
       return E::Div(
           E::Div(E::Div(E::Div(E::Mul(E::Mul(k200, x[F::Vo]), x[F::zIo]), x[F::zLp]), x[F::zIpeak]), x[F::zIpeak]),
           x[F::efficiency]);
     }},
    {F::zBm, {F::Ae, F::zNp, F::zLp, F::zIpeak},
     [](const E& x) { return E::Div(E::Mul(E::Mul(k1e7, x[F::zIpeak]), x[F::zLp]), E::Mul(x[F::zNp], x[F::Ae])); }},
    {F::zVds, {F::zVor, F::ACVmax}, [](const E& x) { return E::Add(E::Mul(x[F::ACVmax], k1_414), x[F::zVor]); }},
    {F::zVccd, {F::ACVmax, F::zNp, F::zNf, F::Vcc},
     [](const E& x) {
       return E::Add(E::Div(E::Mul(k1_414, x[F::ACVmax]), E::Div(x[F::zNp], x[F::zNf])), x[F::Vcc]);
     }},
    {F::zVod, {F::Vo, F::ACVmax, F::Vf, F::zn},
     [](const E& x) { return E::Add(E::Add(x[F::Vo], x[F::Vf]), E::Div(E::Mul(k1_414, x[F::ACVmax]), x[F::zn])); }},
}};

// The input panel and the results panel, in the order they are cleared.
constexpr std::array<Field, 28> kClearedFields = {
    F::ACVmin, F::ACVmax, F::Vo,    F::Io,    F::efficiency, F::f,  F::Vf,   F::Vor,    F::Bm,    F::Ae,
    F::Vcc,    F::Vthoc,  F::Kt,    F::Vref,  F::n,          F::Ipeak, F::Rs, F::Lp,    F::Np,    F::Ns,
    F::Nf,     F::Rocc,   F::Rup,   F::Rdown, F::Vccd,       F::Vod, F::Vmosds, F::Vocc,
};

}  // namespace

std::optional<ChainStop> RunDesign(FieldSet& fields) { return RunChain(fields, kDesignChain); }

std::optional<ChainStop> RunVerification(FieldSet& fields) { return RunChain(fields, kVerificationChain); }

void Clear(FieldSet& fields) {
  for (Field f : kClearedFields) fields.WriteText(f, "0");
}

}  // namespace psr
