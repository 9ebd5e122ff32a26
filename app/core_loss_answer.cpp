#include "core_loss_answer.hpp"

#include <span>

#include "build.hpp"
#include "elementary.hpp"
#include "measured_loss.hpp"

namespace psr::app {
namespace {

constexpr double kHz_per_kHz = 1000;
constexpr double kT_per_mT = 1e-3;

CoreLossAnswer Refused(std::string reason) {
  CoreLossAnswer refused;
  refused.reason = std::move(reason);
  return refused;
}

}  // namespace

CoreLossAnswer AskCoreLoss(const magnetics::BuildParameters& b, const magnetics::PartsLibrary& library) {
  const magnetics::Material* m = magnetics::FindMaterial(library, b.loss_material);
  if (!m) return Refused("loss_material '" + b.loss_material + "' is not in the parts library");
  const bool sine = b.loss_duty_rise == -1 && b.loss_duty_fall == -1;
  if (!sine && (b.loss_duty_rise == -1 || b.loss_duty_fall == -1)) {
    return Refused("loss_duty_rise and loss_duty_fall are both -1 for a sine, or both shares of the period");
  }
  if (!sine && !(b.loss_duty_rise > 0 && b.loss_duty_fall > 0 && b.loss_duty_rise + b.loss_duty_fall <= 1)) {
    return Refused("loss_duty_rise and loss_duty_fall must be above 0 and add up to at most 1");
  }
  CoreLossAnswer a;
  a.material = m->name;
  const double f_hz = b.loss_f_khz * kHz_per_kHz;
  const double b_t = b.loss_bpk_mt * kT_per_mT;
  magnetics::CoreLoss loss{};
  if (m->measured && sine) {
    loss =
        magnetics::MeasuredSineLoss(*m->measured->model, *m->measured->grade, f_hz, b_t, b.loss_hdc_a_m, b.loss_temp_c);
  } else if (m->measured) {
    const magnetics::FlybackFlux w = magnetics::FlybackSegments(b.loss_duty_rise, b.loss_duty_fall);
    loss = magnetics::MeasuredCoreLoss(*m->measured->model, *m->measured->grade, std::span(w.segments.data(), w.count),
                                       f_hz, b_t, b.loss_hdc_a_m, b.loss_temp_c);
  } else {
    // Steinmetz knows a sine's peak at 100 degC alone.
    const magnetics::Steinmetz& s = m->steinmetz;
    const double pv = (s.k * magnetics::Pow(b.loss_f_khz, s.alpha)) * magnetics::Pow(b.loss_bpk_mt, s.beta);
    unsigned outside = b.loss_f_khz < s.f_min_khz || b.loss_f_khz > s.f_max_khz ? magnetics::kOutsideFrequency : 0u;
    if (b.loss_hdc_a_m != 0) outside = outside | magnetics::kOutsideBias;
    if (!sine) outside = outside | magnetics::kOutsideDuty;
    loss = {pv, "steinmetz", outside == 0, outside};
  }
  if ((loss.outside & magnetics::kInvalidPoint) != 0) return Refused("the model takes no such point");
  a.pv_kw_per_m3 = loss.pv_kw_per_m3;
  a.model = loss.model;
  a.in_range = loss.in_range;
  a.outside = loss.outside;
  return a;
}

}  // namespace psr::app
