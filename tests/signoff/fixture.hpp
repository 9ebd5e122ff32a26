// Field sets and parameters for the sign-off tests: the calculator's
// defaults with some fields and parameters set by name, as on the command line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fields.hpp"
#include "parameters.hpp"

namespace psr::signoff {

using Settings = std::vector<std::pair<std::string, std::string>>;

// Sets each NAME=TEXT on the fields when NAME is a field, else on the parameters.
inline void Apply(const Settings& settings, FieldSet& fields, Parameters& p) {
  for (const auto& [name, text] : settings) {
    if (const std::optional<Field> f = FindField(name)) {
      fields.WriteText(*f, text);
    } else if (const std::optional<Param> q = FindParam(name)) {
      const Done set = p.Set(*q, text, NumberFormat{});
      if (const Error* error = ErrorOf(set)) ADD_FAILURE() << name << "=" << text << ": " << error->message;
    } else {
      ADD_FAILURE() << "no field or parameter " << name;
    }
  }
}

// The parameters with the flux limit and the ratings as numbers, the values
// they held before auto (3400 G, a 650 V switch, diodes not checked): the
// sign-off's own rules, without the figures the application gives auto.
// tests/signoff/model.py's NUMBERED_PARAMS.
inline Parameters Numbered() {
  Parameters p;
  for (const auto& [param, value] : {std::pair{Param::b_max_g, 3400.0}, std::pair{Param::vds_rating_v, 650.0},
                                     std::pair{Param::vod_rating_v, 0.0}, std::pair{Param::vccd_rating_v, 0.0}}) {
    p.Set(param, Value{value});
  }
  return p;
}

}  // namespace psr::signoff
