// The core_loss word against the MagNet rows held out of every fit: the word
// reads its loss_ settings in their units and answers what was measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "magnetics/measured_loss_rows.hpp"
#include "number_to_text.hpp"
#include "session.hpp"

namespace psr::app {
namespace {

// The answer to "loss_...=... core_loss" as the words give it.
void AskInto(const std::vector<std::string>& words, CoreLossAnswer& answer) {
  MemoryFieldSet fields;
  std::vector<Action> actions;
  std::vector<std::string> line = words;
  line.push_back("core_loss");
  for (const std::string& word : line) {
    Result<Action> action = ParseWord(word, NumberFormat{});
    ASSERT_TRUE(std::holds_alternative<Action>(action)) << word;
    actions.push_back(std::get<Action>(std::move(action)));
  }
  Result<Reports> reports = RunWords(fields, actions, ParameterSet());
  ASSERT_TRUE(std::holds_alternative<Reports>(reports));
  ASSERT_TRUE(std::get<Reports>(reports).core_loss);
  answer = *std::get<Reports>(reports).core_loss;
}

CoreLossAnswer Ask(const std::vector<std::string>& words) {
  CoreLossAnswer answer;
  answer.reason = "no answer";
  AskInto(words, answer);
  return answer;
}

std::string Text(double x) { return FloatToStr(x, NumberFormat{}); }

TEST(CoreLossWord, TriangularRowsHeldOutAreAnsweredWithinTheModelsAccuracy) {
  // Each triangular row (a rise and a fall, no flat part) asked in kHz, mT
  // and A/m; the median error over them is the model's own (<= 10 %).
  std::vector<double> errors;
  for (const magnetics::HeldOutRow& row : magnetics::ReadHeldOutRows(PSR_MEASURED_LOSS_HELD_OUT)) {
    if (row.segments.size() != 2) continue;
    const double rise = row.segments[0].swing > 0 ? row.segments[0].share : row.segments[1].share;
    const CoreLossAnswer a =
        Ask({"loss_material=" + row.grade, "loss_f_khz=" + Text(row.f_hz / 1000), "loss_duty_rise=" + Text(rise),
             "loss_duty_fall=" + Text(1 - rise), "loss_bpk_mt=" + Text(row.b_t * 1000),
             "loss_hdc_a_m=" + Text(row.h_a_per_m), "loss_temp_c=" + Text(row.t_c)});
    ASSERT_EQ(a.reason, "") << row.grade;
    EXPECT_EQ(a.model, magnetics::kMeasuredLossModelName);
    errors.push_back(std::fabs(a.pv_kw_per_m3 - row.pv_kw_per_m3) / row.pv_kw_per_m3);
  }
  ASSERT_GE(errors.size(), 50u);
  std::nth_element(errors.begin(), errors.begin() + static_cast<long>(errors.size() / 2), errors.end());
  EXPECT_LE(errors[errors.size() / 2], 0.10);
}

TEST(CoreLossWord, PointsItCannotTakeAreRefusedWithTheReason) {
  const struct {
    std::vector<std::string> words;
    std::string reason;
  } cases[] = {
      {{"loss_material=N99"}, "loss_material 'N99' is not in the parts library"},
      {{"loss_duty_rise=-1"}, "loss_duty_rise and loss_duty_fall are both -1 for a sine, or both shares of the period"},
      {{"loss_duty_rise=0.6", "loss_duty_fall=0.6"},
       "loss_duty_rise and loss_duty_fall must be above 0 and add up to at most 1"},
      {{"loss_duty_fall=0"}, "loss_duty_rise and loss_duty_fall must be above 0 and add up to at most 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Ask(c.words).reason, c.reason) << c.words.front();
}

TEST(CoreLossWord, ASineAndASteinmetzGradeSayWhichLawAnswered) {
  const CoreLossAnswer sine = Ask({"loss_duty_rise=-1", "loss_duty_fall=-1"});
  EXPECT_EQ(sine.model, magnetics::kMeasuredSineModelName);
  EXPECT_TRUE(sine.in_range);
  // Steinmetz knows no bias nor waveform: outside its range, saying so.
  const CoreLossAnswer steinmetz = Ask({"loss_material=first"});
  EXPECT_EQ(steinmetz.model, "steinmetz");
  EXPECT_FALSE(steinmetz.in_range);
  EXPECT_EQ(magnetics::LossOutsideText(steinmetz.outside), "DC bias, duty");
}

}  // namespace
}  // namespace psr::app
