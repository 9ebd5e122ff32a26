#include "session.hpp"

#include "build_session.hpp"
#include "operations.hpp"
#include "parts_library.hpp"
#include "repeated_words.hpp"
#include "text_to_number.hpp"
#include "work_bounds.hpp"

namespace psr::app {
namespace {

bool IsSignoffWord(const Action& action) {
  const Command* command = std::get_if<Command>(&action);
  return command && (*command == Command::Check || *command == Command::Snap || *command == Command::Tolerance ||
                     *command == Command::Build);
}

// Whether the setting's text stands for its value at the end: a sign-off
// whole number is written as its integer, not as it was typed.
bool KeepsItsText(const SetSetting& set) {
  const NamedSetting& named = SettingOf(set.key);
  return named.IsBuild() || KindOf(named.setting->rule) != RuleKind::Whole;
}

// The setting's word no longer stands for its value.
void ForgetWord(std::vector<SetSetting>& words, const SettingKey& key) {
  std::erase_if(words, [&key](const SetSetting& word) { return word.key == key; });
}

// Describes a stop when it happens: a later word may change the texts it quotes.
void Note(std::vector<StoppedChain>& stopped, std::string_view operation, const std::optional<ChainStop>& stop,
          const FieldSet& fields) {
  if (stop) stopped.push_back({operation, *stop, DescribeStop(operation, *stop, fields)});
}

}  // namespace

Done CheckParameters(const std::vector<Action>& actions, const ParameterSet& base, NumberFormat format) {
  signoff::Parameters p = base.signoff;
  for (const Action& action : actions) {
    const SetSetting* set = std::get_if<SetSetting>(&action);
    if (const signoff::Param* param = set ? std::get_if<signoff::Param>(&set->key) : nullptr) p.Set(*param, set->value);
    if (!IsSignoffWord(action)) continue;
    const Done consistent = p.Consistency(format);
    if (const Error* error = ErrorOf(consistent)) return Error{"sign-off parameters: " + error->message};
  }
  return Done();
}

Result<Reports> RunWords(FieldSet& fields, const std::vector<Action>& actions, const ParameterSet& base,
                         Repeats repeated) {
  if (actions.size() > kMaxWordsPerLine) return TooManyWords();
  Reports reports;
  signoff::Parameters& p = reports.parameters;
  p = base.signoff;
  magnetics::BuildParameters& b = reports.build_parameters;
  b = base.build;
  reports.build_used = base.build_given;
  for (const SetSetting& given : base.given) {
    if (!KeepsItsText(given)) continue;
    // A profile writes its numbers with '.'; they stand in the fields' format.
    SetSetting word = given;
    const Rule rule = SettingOf(given.key).setting->rule;
    const RuleKind kind = KindOf(rule);
    if (kind == RuleKind::Number || kind == RuleKind::Whole || rule == Rule::Range) {
      word.text = WithSeparator(given.text, NumberFormat{}, fields.Format());
    }
    reports.setting_words.push_back(std::move(word));
  }
  // The built-in library is read at the first word that needs it, not by every run.
  const auto library = [&base]() -> const magnetics::PartsLibrary& {
    return base.library ? *base.library : BuiltInPartsLibrary();
  };
  // Every word runs on the view, which notes what each writes.
  RepeatedWords repeats(fields);
  FieldSet& view = repeats.Fields();
  WorkBudget budget;
  // A sign-off or build word: answered from its last run when nothing it
  // may read has changed since, else worked out within the line's bounds.
  auto signoff_word = [&](Command word, auto cost, auto run) -> Done {
    if (repeated == Repeats::FromTheirRun && repeats.Unchanged(word, p, b)) return Done();
    Done within = cost();
    if (ErrorOf(within)) return within;
    repeats.Work(word, p, b, run);
    return Done();
  };
  for (const Action& action : actions) {
    if (const SetText* set = std::get_if<SetText>(&action)) {
      view.WriteText(set->field, set->text);
      continue;
    }
    if (const SetSetting* set = std::get_if<SetSetting>(&action)) {
      ForgetWord(reports.setting_words, set->key);
      SetValue(set->key, set->value, p, b);
      reports.build_used = reports.build_used || SettingOf(set->key).IsBuild();
      if (KeepsItsText(*set)) reports.setting_words.push_back(*set);
      continue;
    }
    const Command command = std::get<Command>(action);
    const auto one_word = [&] { return budget.SignoffWord(); };
    Done done;
    switch (command) {
      case Command::Design: Note(reports.stopped, "design", RunDesign(view), view); break;
      case Command::Verify: Note(reports.stopped, "verify", RunVerification(view), view); break;
      case Command::Clear: Clear(view); break;
      case Command::CoreLoss:
        // Asked of the loss_ settings alone, at once: no field is read.
        reports.core_loss = AskCoreLoss(b, library());
        reports.build_used = true;
        break;
      case Command::Build:
        done = signoff_word(
            command, [&] { return budget.Build(library()); },
            [&] {
              BuildRun run = RunBuild(view, p, b, library());
              reports.build = std::move(run.report);
              // core=auto snapped the core it chose: that snap's design is in the panel.
              if (run.snap) ForgetWord(reports.setting_words, signoff::Param::rup_kohm);
              if (run.snap && reports.snap) reports.snap = std::move(*run.snap);
            });
        reports.build_used = true;
        break;
      default: {
        // The sign-off words work on the core in use, its Ae and grade.
        p.SetAutos(AutosFor(b, library()));
        const CoreArea area(view, CoreInUse(b, library(), reports.build));
        if (command == Command::Check) {
          done = signoff_word(command, one_word, [&] { reports.check = signoff::RunCheck(view, p); });
        } else if (command == Command::Snap) {
          done = signoff_word(command, one_word, [&] { reports.snap = signoff::RunSnap(view, p); });
          if (reports.snap && !reports.snap->kept.empty()) ForgetWord(reports.setting_words, signoff::Param::rup_kohm);
        } else {
          done = signoff_word(
              command, [&] { return budget.Tolerance(p[signoff::Param::mc_samples]); },
              [&] { reports.tolerance = signoff::RunTolerance(view, p); });
        }
        break;
      }
    }
    if (Error* refused = ErrorOf(done)) return std::move(*refused);
  }
  return reports;
}

// A parameter that no word stands for shows its value at the end: the
// snapped Rup is the only value that changes without a word.
std::vector<SettingText> ParameterTexts(const Reports& reports, NumberFormat format) {
  std::vector<SettingText> texts;
  for (const NamedSetting& named : kSettings) {
    if (named.IsBuild() && !reports.build_used) continue;
    texts.emplace_back(named.setting->name, TextOf(named.key, reports.parameters, reports.build_parameters, format));
  }
  // The texts are in the list's order, the sign-off's first.
  for (const SetSetting& word : reports.setting_words) {
    if (SettingOf(word.key).IsBuild() && !reports.build_used) continue;  // a profile's, with no build
    texts[static_cast<std::size_t>(&SettingOf(word.key) - kSettings.data())].second = word.text;
  }
  return texts;
}

}  // namespace psr::app
