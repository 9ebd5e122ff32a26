// The output capacitor as a bank of equal capacitors in parallel, each of
// the ESR given (esr_mohm): the ripple is the ESR's share, Is_pk ESR / n,
// plus the capacitance's, Q / C with Q the charge the bank gives while the
// secondary current is below Io (OutputRippleCharge_c). The ESR is allowed
// at most half the ripple (kEsrShareOfRipple), which leaves the capacitance
// a finite figure of the same order as the charge's least; the count n is
// the smallest for which the ESR keeps to its share, and each capacitor
// carries an n-th of the ripple current sqrt(Is_rms^2 - Io^2).
#pragma once

#include <optional>

namespace psr::magnetics {

inline constexpr double kEsrShareOfRipple = 0.5;

struct OutputBankInputs {
  double io_a;
  double is_pk_a;   // secondary peak current
  double is_rms_a;  // secondary RMS current
  double period_s;
  double t_dm_s;
  double ripple_mv;  // allowed, peak to peak
  double esr_mohm;   // of one capacitor
};

struct OutputBank {
  int count;
  double esr_ripple_mv;     // of the bank
  double capacitance_uf;    // of each capacitor
  double ripple_current_a;  // RMS, each capacitor's share: its rating
};

OutputBank SizeOutputBank(const OutputBankInputs& in);

// The check output_cap passes when the bank needs at most max_count
// capacitors. When it needs more: the ESR (to 0.1 mOhm, rounded down) with
// which max_count would do, or nothing where even that is below 0.1 mOhm
// (then only a post-filter, an LC stage after the bank, brings the ripple
// down).
struct OutputCapVerdict {
  bool passes;
  std::optional<double> esr_hint_mohm;
};
OutputCapVerdict CheckOutputBank(const OutputBankInputs& in, int max_count);

}  // namespace psr::magnetics
