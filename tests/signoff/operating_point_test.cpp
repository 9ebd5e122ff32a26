// The operating point's one home gives the very figures the checks judge:
// the same doubles, bit for bit, on designs that move each of its inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "checks.hpp"
#include "operating_point.hpp"
#include "signoff/fixture.hpp"

namespace psr::signoff {
namespace {

double Value(const CheckReport& report, CheckId id) {
  const std::optional<double>& value = report[static_cast<int>(id)].value;
  if (!value) ADD_FAILURE() << CheckName(id) << " not computed: " << report[static_cast<int>(id)].reason;
  return value.value_or(NAN);
}

TEST(OperatingPoint, GivesTheFiguresOfTheChecks) {
  const Settings cases[] = {
      {},
      {{"ACVmin", "180"}, {"ACVmax", "230"}},            // narrow mains
      {{"t_delay_ns", "250"}, {"line_comp_pct", "40"}},  // a larger overshoot
      {{"Kt", "2.6"}, {"zLp", "1.25"}, {"eta_x_pct", "90"}},
      {{"zNs", "9"}, {"zNf", "24"}, {"clamp_ratio", "1.3"}, {"rup_kohm", "100"}},
  };
  for (const Settings& settings : cases) {
    SCOPED_TRACE(::testing::PrintToString(settings));
    MemoryFieldSet fields;
    Parameters p = Numbered();
    Apply(settings, fields, p);
    const CheckReport report = RunCheck(fields, p);
    const Readings in(fields, std::nullopt);
    const double vb_min = ValleyVoltage(BulkAt(in, p));
    const double vb_max = CrestVoltage_V(in(Field::ACVmax));
    EXPECT_EQ(vb_max, HighLinePeak_V(in));

    const SwitchingPeriod low = SwitchingPeriodAt(in, p, vb_min);
    EXPECT_EQ((low.period_s - low.t_on_s) - low.t_dm_s, Value(report, CheckId::dcm));
    EXPECT_EQ(1 / (low.period_s * 1000), Value(report, CheckId::f_max));
    EXPECT_EQ(SwitchingPeriodAt(in, p, vb_max).clamp_v, Value(report, CheckId::vds));

    const double io = in(Field::Io);
    const double cc_error_pct =
        std::max(std::fabs(CcPointAt_A(in, p, vb_min) - io), std::fabs(CcPointAt_A(in, p, vb_max) - io)) / io * 100;
    EXPECT_EQ(cc_error_pct, Value(report, CheckId::cc_point));
    const double vo = in(Field::Vo);
    EXPECT_EQ((RegulatedVo_V(in, p) - vo) / vo * 100, Value(report, CheckId::vo));
  }
}

// Of two missing inputs a figure names the first that its formula reads.
TEST(OperatingPoint, NamesTheFirstMissingInputOfItsFormula) {
  const struct {
    Settings settings;
    CheckId check;
    const char* reason;
  } cases[] = {
      {{{"zLp", "x"}, {"ACVmin", "10"}}, CheckId::dcm, "'zLp' is not a number"},
      {{{"zLp", "x"}, {"ACVmin", "10"}}, CheckId::t_on_min, "'zLp' is not a number"},
      {{{"Kt", "x"}, {"zLp", "x"}}, CheckId::f_max, "'Kt' is not a number"},
      {{{"Kt", "x"}, {"zLp", "x"}}, CheckId::t_dm_min, "'zLp' is not a number"},
      {{{"Vref", "x"}, {"zRdown", "x"}}, CheckId::vo, "'Vref' is not a number"},
      {{{"efficiency", "x"}, {"zLp", "x"}}, CheckId::vds, "'efficiency' is not a number"},
      {{{"efficiency", "x"}, {"zLp", "x"}}, CheckId::cc_point, "'efficiency' is not a number"},
      {{{"ACVmax", "x"}, {"zRs", "x"}}, CheckId::flux, "'zRs' is not a number"},
      {{{"Vthoc", "x"}, {"zRs", "x"}}, CheckId::flux, "'Vthoc' is not a number"},
  };
  for (const auto& c : cases) {
    MemoryFieldSet fields;
    Parameters p = Numbered();
    Apply(c.settings, fields, p);
    const CheckReport report = RunCheck(fields, p);
    const CheckResult& r = report[static_cast<int>(c.check)];
    EXPECT_EQ(r.verdict, Verdict::NotComputed) << CheckName(c.check);
    EXPECT_EQ(r.reason, c.reason) << CheckName(c.check);
  }
}

}  // namespace
}  // namespace psr::signoff
