#include "session.hpp"

#include "build_session.hpp"
#include "operations.hpp"
#include "parts_library.hpp"

namespace psr::app {
namespace {

bool IsSignoffWord(const Action& action) {
  const Command* command = std::get_if<Command>(&action);
  return command && (*command == Command::Check || *command == Command::Snap || *command == Command::Tolerance ||
                     *command == Command::Build);
}

void SetParameter(signoff::Parameters& p, const SetParam& set, NumberFormat format) {
  // The text was read in the same format when the word was parsed.
  [[maybe_unused]] const std::optional<std::string> error = p.Set(set.param, set.text, format.decimal_separator);
}

// The parameter's word no longer stands for its value.
void ForgetWord(std::vector<SetParam>& words, signoff::Param param) {
  std::erase_if(words, [param](const SetParam& word) { return word.param == param; });
}

// Describes a stop when it happens: a later word may change the texts it quotes.
void Note(std::vector<StoppedChain>& stopped, std::string_view operation, const std::optional<ChainStop>& stop,
          const FieldSet& fields) {
  if (stop) stopped.push_back({operation, *stop, DescribeStop(operation, *stop, fields)});
}

}  // namespace

std::optional<Error> CheckParameters(const std::vector<Action>& actions, const ParameterSet& base,
                                     NumberFormat format) {
  signoff::Parameters p = base.signoff;
  for (const Action& action : actions) {
    if (const SetParam* set = std::get_if<SetParam>(&action)) SetParameter(p, *set, format);
    if (!IsSignoffWord(action)) continue;
    if (std::optional<std::string> reason = p.Inconsistency(format)) return Error{"sign-off parameters: " + *reason};
  }
  return std::nullopt;
}

Reports RunWords(FieldSet& fields, const std::vector<Action>& actions, const ParameterSet& base) {
  const NumberFormat format = fields.Format();
  Reports reports;
  signoff::Parameters& p = reports.parameters;
  p = base.signoff;
  magnetics::BuildParameters& b = reports.build_parameters;
  b = base.build;
  reports.build_used = base.build_given;
  for (const Action& action : actions) {
    if (const SetText* set = std::get_if<SetText>(&action)) {
      fields.WriteText(set->field, set->text);
      continue;
    }
    if (const SetParam* set = std::get_if<SetParam>(&action)) {
      SetParameter(p, *set, format);
      ForgetWord(reports.parameter_words, set->param);
      if (!signoff::IsWholeRule(signoff::Info(set->param).rule)) reports.parameter_words.push_back(*set);
      continue;
    }
    if (const SetBuildParam* set = std::get_if<SetBuildParam>(&action)) {
      // The text was read in the same format when the word was parsed.
      [[maybe_unused]] const std::optional<std::string> error = b.Set(set->param, set->text, format.decimal_separator);
      std::erase_if(reports.build_parameter_words,
                    [set](const SetBuildParam& word) { return word.param == set->param; });
      reports.build_parameter_words.push_back(*set);
      reports.build_used = true;
      continue;
    }
    switch (std::get<Command>(action)) {
      case Command::Design: Note(reports.stopped, "design", RunDesign(fields), fields); break;
      case Command::Verify: Note(reports.stopped, "verify", RunVerification(fields), fields); break;
      case Command::Clear: Clear(fields); break;
      case Command::Check: reports.check = signoff::RunCheck(fields, p); break;
      case Command::Snap:
        reports.snap = signoff::RunSnap(fields, p);
        if (!reports.snap->kept.empty()) ForgetWord(reports.parameter_words, signoff::Param::rup_kohm);
        break;
      case Command::Tolerance: reports.tolerance = signoff::RunTolerance(fields, p); break;
      case Command::Build:
        // The built-in library is read at the first build, not by every run.
        reports.build = RunBuild(fields, p, b, base.library ? *base.library : BuiltInPartsLibrary());
        reports.build_used = true;
        break;
    }
  }
  return reports;
}

// A parameter that no word stands for shows its value at the end: the
// snapped Rup is the only value that changes without a word.
std::vector<ParamText> ParameterTexts(const Reports& reports, NumberFormat format) {
  std::vector<ParamText> texts;
  const std::size_t build_count = reports.build_used ? magnetics::kBuildParamTable.size() : 0;
  texts.reserve(signoff::kParamTable.size() + build_count);
  for (const signoff::ParamInfo& info : signoff::kParamTable) {
    texts.emplace_back(info.name, reports.parameters.Text(info.param, format));
  }
  for (const SetParam& word : reports.parameter_words) texts[static_cast<int>(word.param)].second = word.text;
  if (!reports.build_used) return texts;
  for (const magnetics::BuildParamInfo& info : magnetics::kBuildParamTable) {
    texts.emplace_back(info.name, reports.build_parameters.Text(info.param, format));
  }
  for (const SetBuildParam& word : reports.build_parameter_words) {
    texts[signoff::kParamTable.size() + static_cast<std::size_t>(word.param)].second = word.text;
  }
  return texts;
}

}  // namespace psr::app
