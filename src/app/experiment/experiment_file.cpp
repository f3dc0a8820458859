/*
 * Turns the TOML text of an experiment into a TExperiment, refusing what it can as it reads.
 * ReadExperimentFile loads the bytes and ParseExperimentText hands them to TFileReader::Read,
 * which walks the top-level keys and passes the sections to their own methods. A setting's key is
 * looked up by Option, its value becomes text in OptionValue, and Check tries that text on
 * quorlane-sim's own option parser. Fixed settings end up as command arguments, varied ones as
 * value lists in Varied plus tuples of indexes into them in Groups. The seeds and the limit on
 * runs come last, since the count needs all groups. The first problem found ends the reading with
 * a TExperimentError.
 */
#include "app/experiment/experiment_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include <toml++/toml.h>

#include "app/experiment/experiment_error.h"
#include "app/sim/sim_options.h"
#include "decisions/fuzzy_decisions.h"
#include "design/error.h"
#include "design/quoted_text.h"
#include "design/reader.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/decision_settings.h"

namespace fs = std::filesystem;

namespace {

// How a quorlane-sim option's value is written in the file.
enum class TValueKind {
  WholeNumber,  // an integer; a sweep may also give first, step and last
  Word,         // a string such as "auto" (self-organization also takes true or false)
  Letters,      // a string of operation letters
  NumberList,   // an array of integers or a string of them separated by commas
  Decimal,      // a number, written in its shortest exact form
  WordList,     // an array of strings or one string of them separated by commas
  DesignPath,   // a network design file
};

// Name is the option without its leading "--", which is also the key in the file. Kind chooses the
// branch of OptionValue that reads the value.
struct TOptionKind {
  std::string Name;
  TValueKind Kind;
  // Whether a value can be refused only together with the network a run starts from (a
  // selection names a fragment of it); the others are checked value by value as they are read.
  bool NeedsTheNetwork = false;
};

// A setting has to be listed here or built by MakeModelOptionKinds to be accepted; otherwise
// Option reports it as unknown. The order has no effect, as FindKind compares names one by one.
// Entries without a third field leave NeedsTheNetwork false.
const TOptionKind OptionKinds[] = {
    {"demands", TValueKind::Word},
    {"fragments", TValueKind::Word},
    {"clusters", TValueKind::Word},
    {"self-organization", TValueKind::Word},
    {"operations", TValueKind::Letters},
    {"frequencies", TValueKind::NumberList},
    {"thresholds", TValueKind::NumberList},
    {"replication-level", TValueKind::WholeNumber},
    {"update-ratio", TValueKind::WholeNumber},
    {"replica-sync", TValueKind::WholeNumber},
    {"select", TValueKind::NumberList, true},
    {"network", TValueKind::DesignPath, true},
    // A generated network instead of the default one: a recipe only a run's set-up checks whole.
    {"generate", TValueKind::Word, true},
    {"generate-nodes", TValueKind::WholeNumber, true},
    {"generate-link-probability", TValueKind::WholeNumber, true},
    {"generate-wan-share", TValueKind::WholeNumber, true},
    {"generate-lan-delay", TValueKind::Word, true},
    {"generate-wan-delay", TValueKind::Word, true},
    {"generate-link-capacity", TValueKind::Word, true},
    {"generate-processors", TValueKind::Word, true},
    {"generate-processor-capacity", TValueKind::Word, true},
    {"generate-storage-capacity", TValueKind::Word, true},
    {"generate-fragments", TValueKind::NumberList, true},
    {"generate-seed", TValueKind::WholeNumber, true},
    {"stop-when", TValueKind::Word},
};

// quorlane-sim options that an experiment sets in its own way.
const std::pair<const char*, const char*> RefusedOptions[] = {
    {"ticks", "set 'ticks' at the top of the file, for every run"},
    {"seed", "the seeds come from 'replications' or 'seeds' at the top of the file"},
    {"trace", "the experiment writes every run's trace itself"},
    {"state", "the experiment writes its own outputs"},
    {"save", "the experiment writes its own outputs"},
    {"help", "is no setting"},
};

// The decision-model settings, named as quorlane-sim's --migration-... and --replication-...
// options: the centres, the exponent A4, the rule tables and the operators of the three stages,
// and the fragments they change (which only the network a run starts from can refuse).
std::vector<TOptionKind> MakeModelOptionKinds() {
  std::vector<TOptionKind> kinds;
  for (const auto& [model, centres] : {std::pair{"migration-", &MigrationCentreNames()},
                                       std::pair{"replication-", &ReplicationCentreNames()}}) {
    // The centre names come from the decision settings themselves, so a centre added there becomes
    // a setting here without a change to this loop.
    for (const char* centre : *centres) {
      kinds.push_back({std::string(model) + centre + "-centre", TValueKind::WholeNumber});
    }
    kinds.push_back({std::string(model) + "a4", TValueKind::Decimal});
    // Gives six names per model, from "migration-rules-1" to "migration-operators-3" and the same
    // for "replication-".
    for (const char* table : {"rules-", "operators-"}) {
      for (int stage = 1; stage <= 3; ++stage) {
        kinds.push_back({std::string(model) + table + std::to_string(stage), TValueKind::WordList});
      }
    }
  }
  kinds.push_back({"models-of", TValueKind::WordList, true});
  return kinds;
}

// Returns null for an unknown name. The result points into one of two tables that live until the
// program ends, so callers may keep it.
const TOptionKind* FindKind(const std::string& name) {
  for (const TOptionKind& kind : OptionKinds) {
    if (name == kind.Name) return &kind;
  }
  // Static, so the list is built once, on the first name that the fixed table lacks, and the
  // pointers returned from it stay valid after the call.
  static const std::vector<TOptionKind> modelKinds = MakeModelOptionKinds();
  for (const TOptionKind& kind : modelKinds) {
    if (name == kind.Name) return &kind;
  }
  return nullptr;
}

// A number as its shortest text that reads back as the same number.
std::string ShortestText(double value) {
  // The shortest exact form of a double takes at most 24 characters, so 32 are enough and the
  // result needs no error check. to_chars writes no terminating zero, hence the end taken from
  // result.ptr. It ignores the locale: 0.50 always becomes "0.5", never "0,5".
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

// Text of the file as a message quotes it: escaped and cut short.
std::string Quoted(const std::string& text) {
  return "'" + QuotedText::Escaped(text) + "'";
}

// Keeps only the path and its folder; what is read goes into the TExperiment that Read creates and
// passes on. One reader can therefore read several texts without carrying anything over.
class TFileReader {
 public:
  TFileReader(std::string path) : Path(std::move(path)) {
    // Uses the member Path, because the parameter has already been moved from.
    Folder = fs::path(Path).parent_path();
    // A bare name such as "sweep.toml" has an empty parent path; "." then means the current
    // folder.
    if (Folder.empty()) Folder = ".";
  }

  TExperiment Read(const std::string& text);

 private:
  std::string Path;
  fs::path Folder;

  // Builds "file:line:column: place: problem" and throws. It never returns, which is why callers
  // use a value right after the test that guards it. An empty place is left out together with its
  // colon.
  [[noreturn]] void Fail(const toml::source_region& where, const std::string& place,
                         const std::string& problem) const {
    std::string message = QuotedText::Path(Path);
    if (where.begin.line > 0) {
      message += ":" + std::to_string(where.begin.line) + ":" + std::to_string(where.begin.column);
    }
    message += ": ";
    if (!place.empty()) message += place + ": ";
    throw TExperimentError(message + problem);
  }

  // Both bounds are inclusive. Callers cast the result to int without a further test, so the hi
  // they pass must fit the type they cast to.
  long long WholeNumber(const toml::node& node, const std::string& place, long long lo,
                        long long hi) const {
    // value_exact does not convert, so 3.0 and "3" are refused rather than taken as 3.
    const auto value = node.value_exact<std::int64_t>();
    if (!node.is_integer() || !value) {
      Fail(node.source(), place,
           "must be a whole number " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    if (*value < lo || *value > hi) {
      Fail(node.source(), place,
           std::to_string(*value) + " is out of range (" + std::to_string(lo) + ".." +
               std::to_string(hi) + ")");
    }
    return *value;
  }

  // An empty string passes. Callers that need something in it, such as those for the output folder
  // and a design, test that themselves.
  std::string Text(const toml::node& node, const std::string& place) const {
    const auto value = node.value_exact<std::string>();
    if (!value) Fail(node.source(), place, "must be a string");
    return *value;
  }

  // Resolves a name from the file against the folder the file is in; an absolute name replaces
  // that folder and stays as given.
  fs::path FromFileFolder(const std::string& text) const {
    // Absolute, so that the runs' commands do not depend on where the program was started.
    const fs::path given(text);
    // With the error code, a failure of fs::absolute does not throw; the path joined to Folder is
    // used instead. lexically_normal works on the text alone, so the target need not exist yet:
    // "../nets/a" from /lab/exp gives /lab/nets/a.
    std::error_code error;
    const fs::path absolute = fs::absolute(Folder / given, error);
    return (error ? Folder / given : absolute).lexically_normal();
  }

  TSettingValue OptionValue(const std::string& name, TValueKind kind, const toml::node& node,
                            const std::string& place) const;
  void Check(const std::string& name, const TSettingValue& value, const toml::node& node,
             const std::string& place) const;
  void ReadBase(const toml::table& table, TExperiment& experiment) const;
  void ReadVaried(const toml::table& table, TExperiment& experiment) const;
  void ReadZip(const toml::node& node, const std::string& place, TExperiment& experiment) const;
  void ReadRuns(const toml::node& node, TExperiment& experiment) const;
  std::size_t AddVaried(TExperiment& experiment, TVariedSetting setting, const TOptionKind& kind,
                        const toml::key& key, const std::string& place) const;
  TVariedSetting Sweep(const std::string& name, TValueKind kind, const toml::node& node,
                       const std::string& place) const;
  void ReadSlurm(const toml::table& table, TSlurmSettings& slurm) const;
  void ReadPlots(const toml::table& table, TPlotOptions& plots) const;
  void ReadMetrics(const toml::table& table, TExperiment& experiment) const;
  const TOptionKind& Option(const toml::key& key, const std::string& place) const;
};

// The option a key of [base] or [vary] names.
const TOptionKind& TFileReader::Option(const toml::key& key, const std::string& place) const {
  const std::string name(key.str());
  // Looked up before the known settings so that the message says where the thing is set instead;
  // without this loop these names would be reported as unknown.
  for (const auto& [refused, why] : RefusedOptions) {
    if (name == refused) Fail(key.source(), place, Quoted(name) + " cannot be set here: " + why);
  }
  const TOptionKind* kind = FindKind(name);
  if (kind == nullptr) {
    Fail(key.source(), place, "unknown setting " + Quoted(name) + " (see quorlane-sim --help)");
  }
  return *kind;
}

// Fills both forms of a value: Text, as messages quote it, and Argument, as the command line gets
// it. They differ only for a design file, whose Argument is its absolute path. Every value that
// leaves here has been through Check.
TSettingValue TFileReader::OptionValue(const std::string& name, TValueKind kind,
                                       const toml::node& node, const std::string& place) const {
  TSettingValue value;
  switch (kind) {
    case TValueKind::WholeNumber: {
      const auto number = node.value_exact<std::int64_t>();
      if (!number) Fail(node.source(), place, "must be a whole number");
      value.Text = std::to_string(*number);
      break;
    }
    case TValueKind::Word:
      // A bare true or false is a TOML boolean, not a string, so it needs its own branch. It
      // becomes "on" or "off", which makes true and "on" the same value when Sweep looks for
      // repeats.
      if (name == "self-organization" && node.is_boolean()) {
        value.Text = *node.value_exact<bool>() ? "on" : "off";
      } else {
        value.Text = Text(node, place);
      }
      break;
    case TValueKind::Letters:
      value.Text = Text(node, place);
      break;
    case TValueKind::NumberList:
      // An array is joined without spaces, so [10, 20, 30] becomes "10,20,30"; a string is passed
      // on as written. What the numbers may be is left to Check.
      if (const toml::array* list = node.as_array()) {
        for (std::size_t k = 0; k < list->size(); ++k) {
          const toml::node& item = *list->get(k);
          const auto number = item.value_exact<std::int64_t>();
          if (!number) {
            Fail(item.source(), place + "[" + std::to_string(k) + "]", "must be a whole number");
          }
          value.Text += (k > 0 ? "," : "") + std::to_string(*number);
        }
      } else if (node.is_string()) {
        value.Text = *node.value_exact<std::string>();
      } else {
        Fail(node.source(), place, "must be a list of whole numbers");
      }
      break;
    case TValueKind::Decimal:
      // Only a TOML float takes this branch; an integer falls to the next one. Both 1.0 and 1 end
      // as "1", so a sweep that lists the two is refused as repeating a value.
      if (const auto number = node.value_exact<double>(); number && node.is_floating_point()) {
        value.Text = ShortestText(*number);
      } else if (const auto whole = node.value_exact<std::int64_t>()) {
        value.Text = std::to_string(*whole);
      } else {
        Fail(node.source(), place, "must be a number");
      }
      break;
    case TValueKind::WordList:
      if (const toml::array* list = node.as_array()) {
        // Refused here because joining no items would give an empty text, and the message could
        // then not say that the list is what is empty.
        if (list->empty()) Fail(node.source(), place, "is an empty list");
        for (std::size_t k = 0; k < list->size(); ++k) {
          value.Text +=
              (k > 0 ? "," : "") + Text(*list->get(k), place + "[" + std::to_string(k) + "]");
        }
      } else if (node.is_string()) {
        value.Text = *node.value_exact<std::string>();
      } else {
        Fail(node.source(), place, "must be a string or a list of strings");
      }
      break;
    case TValueKind::DesignPath:
      value.Text = Text(node, place);
      if (value.Text.empty()) Fail(node.source(), place, "the file name is empty");
      value.Argument = FromFileFolder(value.Text).string();
      break;
  }
  // Only the design branch has set an Argument by now; for the other kinds the text itself is the
  // argument.
  if (value.Argument.empty()) value.Argument = value.Text;
  Check(name, value, node, place);
  return value;
}

// The value as quorlane-sim would read it; a design is opened once to see that it can be.
void TFileReader::Check(const std::string& name, const TSettingValue& value, const toml::node& node,
                        const std::string& place) const {
  // The option is parsed alone, with nothing else on the command line, so a rule that ties two
  // options together cannot be tested at this point.
  const std::string option = "--" + name;
  try {
    ParseSimOptions({option, value.Argument});
  } catch (const TSimUsageError& error) {
    std::string problem = error.what();
    // The parser's message may start with the option's name, which the place already gives. The 2
    // added to the size covers the colon and the space.
    if (problem.rfind(option + ": ", 0) == 0) problem.erase(0, option.size() + 2);
    Fail(node.source(), place, problem);
  }
  if (name == "network") {
    try {
      // The settings and the generator exist only to give Load somewhere to write; both are
      // dropped, and only whether it throws matters. The path opened is the absolute Argument, the
      // one the runs get.
      TSimulationSettings settings;
      TRandom random;
      TDesignReader::Load(value.Argument, settings, random, FuzzyDecisionModels());
    } catch (const TDesignError& error) {
      Fail(node.source(), place, error.what());
    }
  }
}

// A table forgets the order of its keys; the file's order is where each key stands.
std::vector<std::pair<const toml::key*, const toml::node*>> InFileOrder(const toml::table& table) {
  // The pointers lead into the table, so it must outlive the list and stay unchanged while the
  // list is used.
  std::vector<std::pair<const toml::key*, const toml::node*>> entries;
  for (const auto& [key, node] : table) entries.emplace_back(&key, &node);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    const auto& pa = a.first->source().begin;
    const auto& pb = b.first->source().begin;
    // The column decides between keys on one line, as in {b = 1, a = 2}, where b comes first.
    return pa.line != pb.line ? pa.line < pb.line : pa.column < pb.column;
  });
  return entries;
}

// Adds two arguments per setting, the option and then its value, for example "--update-ratio" and
// "10". The pairs keep the order of the file.
void TFileReader::ReadBase(const toml::table& table, TExperiment& experiment) const {
  for (const auto& [key, node] : InFileOrder(table)) {
    const std::string place = "base." + std::string(key->str());
    const TOptionKind& kind = Option(*key, place);
    const TSettingValue value = OptionValue(kind.Name, kind.Kind, *node, place);
    experiment.BaseArguments.push_back(std::string("--") + kind.Name);
    experiment.BaseArguments.push_back(value.Argument);
  }
}

// Reads the values one setting takes, from a list or from a range. The result has at least one
// value and none twice. NeedsTheNetwork is not filled in here; AddVaried copies it from the kind.
TVariedSetting TFileReader::Sweep(const std::string& name, TValueKind kind, const toml::node& node,
                                  const std::string& place) const {
  TVariedSetting setting;
  setting.Name = name;
  if (const toml::array* list = node.as_array()) {
    // A list of values; for a list-valued option each value is a list or a string itself.
    if (list->empty()) Fail(node.source(), place, "is an empty sweep");
    // For an option that is itself a list, [[10, 20], [30, 40]] gives two values, "10,20" and
    // "30,40". A flat [10, 20] is refused, since its item 10 is neither a list nor a string.
    for (std::size_t k = 0; k < list->size(); ++k) {
      setting.Values.push_back(
          OptionValue(name, kind, *list->get(k), place + "[" + std::to_string(k) + "]"));
    }
  } else if (const toml::table* range = node.as_table()) {
    if (kind != TValueKind::WholeNumber) {
      Fail(node.source(), place, "first, step and last need a whole-number setting");
    }
    for (const auto& [key, item] : *range) {
      (void)item;
      if (key != "first" && key != "step" && key != "last") {
        Fail(key.source(), place,
             "unknown key " + Quoted(std::string(key.str())) +
                 " (a range has first, step and last)");
      }
    }
    // All three parts have to be there before the reads below, which dereference what get returns
    // without a test for null.
    for (const char* part : {"first", "step", "last"}) {
      if (!range->contains(part)) Fail(node.source(), place, std::string("has no ") + part);
    }
    const long long first = WholeNumber(*range->get("first"), place + ".first", 0, INT_MAX);
    // A step of at least 1 rules out a division by zero in the remainder below and a loop that
    // never ends.
    const long long step = WholeNumber(*range->get("step"), place + ".step", 1, INT_MAX);
    const long long last = WholeNumber(*range->get("last"), place + ".last", 0, INT_MAX);
    if (first > last) Fail(node.source(), place, "is an empty sweep (first is above last)");
    // The last value must be hit exactly, so that a range never stops short unnoticed. With first
    // 10, step 20 and last 100, 90 % 20 leaves 10, and the message says that the values would end
    // at 90.
    if ((last - first) % step != 0) {
      Fail(node.source(), place,
           "the step " + std::to_string(step) + " from " + std::to_string(first) +
               " misses last (" + std::to_string(last) + "): the values would end at " +
               std::to_string(last - (last - first) % step));
    }
    // The quotient is one less than the number of values: 0 to 9 by 1 gives 9 but has ten. Hence
    // >= and not >. Testing before the loop keeps a huge range from filling memory first.
    if ((last - first) / step >= TExperiment::LargestMaximumRuns) {
      Fail(node.source(), place, "has more values than any experiment may run");
    }
    // Counts in long long because v goes one step beyond last before the loop ends, which near
    // INT_MAX would overflow an int.
    for (long long v = first; v <= last; v += step) {
      TSettingValue value{std::to_string(v), std::to_string(v)};
      // These values do not come from OptionValue, so they are checked here. Errors point at the
      // range as a whole, as a value inside it has no place of its own in the file.
      Check(name, value, node, place);
      setting.Values.push_back(value);
    }
  } else {
    Fail(node.source(), place, "must be a list of values or a range {first, step, last}");
  }
  std::set<std::string> seen;
  for (std::size_t k = 0; k < setting.Values.size(); ++k) {
    // Compares arguments, not the text as written: two spellings of one design path, such as "a"
    // and "./a", count as a repeat because both resolve to the same file.
    if (!seen.insert(setting.Values[k].Argument).second) {
      const toml::node* item = node.is_array() ? node.as_array()->get(k) : &node;
      Fail(item->source(), place, "repeats the value " + Quoted(setting.Values[k].Text));
    }
  }
  return setting;
}

// A setting of [vary], [vary.zip] or [[runs]], once in all of them.
std::size_t TFileReader::AddVaried(TExperiment& experiment, TVariedSetting setting,
                                   const TOptionKind& kind, const toml::key& key,
                                   const std::string& place) const {
  // Varied holds the settings of [vary], [vary.zip] and [[runs]] together, so this one loop also
  // finds a name used in two of those places, whichever was read first.
  for (const TVariedSetting& other : experiment.Varied) {
    if (other.Name == setting.Name) {
      Fail(key.source(), place, Quoted(setting.Name) + " is varied twice");
    }
  }
  setting.NeedsTheNetwork = kind.NeedsTheNetwork;
  experiment.Varied.push_back(std::move(setting));
  // Gives an index rather than a reference, because a later push_back may move the elements.
  return experiment.Varied.size() - 1;
}

// Each key becomes a group of its own, and groups are combined with one another; only zip puts
// several settings into one group.
void TFileReader::ReadVaried(const toml::table& table, TExperiment& experiment) const {
  for (const auto& [key, node] : InFileOrder(table)) {
    const std::string place = "vary." + std::string(key->str());
    // Has to come before Option, which would report "zip" as an unknown setting.
    if (key->str() == "zip") {
      ReadZip(*node, place, experiment);
      continue;
    }
    const TOptionKind& kind = Option(*key, place);
    TSettingGroup group;
    group.Members.push_back(
        AddVaried(experiment, Sweep(kind.Name, kind.Kind, *node, place), kind, *key, place));
    // The new setting is the last in Varied at this point. With three values its group gets the
    // tuples {0}, {1} and {2}.
    for (std::size_t k = 0; k < experiment.Varied.back().Values.size(); ++k) {
      group.Tuples.push_back({static_cast<int>(k)});
    }
    experiment.Groups.push_back(std::move(group));
  }
}

// [vary.zip]: settings that take their first values together, then their second, ...
void TFileReader::ReadZip(const toml::node& node, const std::string& place,
                          TExperiment& experiment) const {
  const toml::table* table = node.as_table();
  if (table == nullptr || table->empty()) {
    Fail(node.source(), place, "must be a table of settings varied together, each with a list");
  }
  TSettingGroup group;
  std::size_t count = 0;
  std::string first;
  for (const auto& [key, item] : InFileOrder(*table)) {
    const std::string itemPlace = place + "." + std::string(key->str());
    const TOptionKind& kind = Option(*key, itemPlace);
    const std::size_t index =
        AddVaried(experiment, Sweep(kind.Name, kind.Kind, *item, itemPlace), kind, *key, itemPlace);
    const std::size_t values = experiment.Varied[index].Values.size();
    // The first setting in the file fixes how many values the others need. A range counts by the
    // values it expands to.
    if (group.Members.empty()) {
      count = values;
      first = itemPlace;
    } else if (values != count) {
      Fail(item->source(), itemPlace,
           "has " + std::to_string(values) + " values but " + first + " has " +
               std::to_string(count) + " (settings varied together need as many values each)");
    }
    group.Members.push_back(index);
  }
  for (std::size_t k = 0; k < count; ++k) {
    // All members take the same index k. Two settings with three values each give {0,0}, {1,1} and
    // {2,2}: three combinations, not nine.
    group.Tuples.emplace_back(group.Members.size(), static_cast<int>(k));
  }
  experiment.Groups.push_back(std::move(group));
}

// [[runs]]: combinations listed one by one; a setting an entry leaves out is not set in it.
void TFileReader::ReadRuns(const toml::node& node, TExperiment& experiment) const {
  const toml::array* list = node.as_array();
  if (list == nullptr || list->empty() || !list->is_array_of_tables()) {
    Fail(node.source(), "runs", "must be a list of tables [[runs]], one per combination");
  }
  TSettingGroup group;
  std::map<std::string, std::size_t> memberOf;  // setting name: position in group.Members
  // For each entry, the position of a setting in group.Members mapped to the index of its value.
  // Settings the entry leaves out have no key.
  std::vector<std::map<std::size_t, int>> entries;
  for (std::size_t r = 0; r < list->size(); ++r) {
    const toml::table& entry = *list->get(r)->as_table();
    const std::string entryPlace = "runs[" + std::to_string(r) + "]";
    std::map<std::size_t, int> chosen;
    for (const auto& [key, item] : InFileOrder(entry)) {
      const std::string place = entryPlace + "." + std::string(key->str());
      const TOptionKind& kind = Option(*key, place);
      const TSettingValue value = OptionValue(kind.Name, kind.Kind, *item, place);
      // The size is taken before the push below, so it is the position the new member will get.
      // For a name already known nothing is added and member points at its earlier position.
      auto [member, added] = memberOf.emplace(kind.Name, group.Members.size());
      if (added) {
        TVariedSetting setting;
        setting.Name = kind.Name;
        group.Members.push_back(AddVaried(experiment, setting, kind, *key, place));
      }
      // Taken only after AddVaried, whose push_back could leave an older reference into Varied
      // dangling.
      std::vector<TSettingValue>& values = experiment.Varied[group.Members[member->second]].Values;
      std::size_t at = 0;
      while (at < values.size() && values[at].Argument != value.Argument) ++at;
      // A value used by an earlier entry is shared, so Values holds it once and the entries refer
      // to the same index.
      if (at == values.size()) values.push_back(value);
      chosen[member->second] = static_cast<int>(at);
    }
    for (std::size_t e = 0; e < entries.size(); ++e) {
      // Maps compare by content, so the order of the keys in an entry does not matter. An entry
      // that leaves a setting out differs from one that sets it, whatever value it sets.
      if (entries[e] == chosen) {
        Fail(list->get(r)->source(), entryPlace,
             "repeats runs[" + std::to_string(e) + "] (the same settings)");
      }
    }
    entries.push_back(std::move(chosen));
  }
  for (const auto& chosen : entries) {
    // Built after the loop because only then is the number of members known. With entries {A=1},
    // {A=2, B=5} and {B=5} the tuples are {0,-1}, {1,0} and {-1,0}, where -1 means not set.
    std::vector<int> tuple(group.Members.size(), -1);
    for (const auto& [member, value] : chosen) tuple[member] = value;
    group.Tuples.push_back(std::move(tuple));
  }
  // Listed runs come first: each is combined with every combination of [vary].
  experiment.Groups.insert(experiment.Groups.begin(), std::move(group));
}

// Slurm values end up in a batch script: only plain words, no line breaks.
bool IsPlain(const std::string& text, const char* extra) {
  // The cast is needed because isalnum is undefined for negative values, which a plain char may
  // hold.
  return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr(extra, c) != nullptr;
  });
}

// Goes through the keys in the table's own order, as they do not depend on each other. A key left
// out keeps the value already in slurm.
void TFileReader::ReadSlurm(const toml::table& table, TSlurmSettings& slurm) const {
  for (const auto& [key, node] : table) {
    const std::string name(key.str());
    const std::string place = "slurm." + name;
    if (name == "tasks") {
      slurm.Tasks = static_cast<int>(WholeNumber(node, place, 1, TExperiment::LargestMaximumRuns));
    } else if (name == "cpus-per-task") {
      slurm.CpusPerTask = static_cast<int>(WholeNumber(node, place, 1, 4096));
    } else if (name == "job-name" || name == "partition") {
      std::string& target = name == "job-name" ? slurm.JobName : slurm.Partition;
      target = Text(node, place);
      if (!IsPlain(target, "._-")) {
        Fail(node.source(), place, "may hold only letters, digits, '.', '_' and '-'");
      }
    } else if (name == "time") {
      slurm.Time = Text(node, place);
      if (!IsPlain(slurm.Time, ":-")) {
        Fail(node.source(), place, "is not a Slurm time limit such as \"2:00:00\" or \"1-12\"");
      }
    } else if (name == "options") {
      const toml::array* list = node.as_array();
      if (list == nullptr) Fail(node.source(), place, "must be a list of sbatch options");
      for (std::size_t k = 0; k < list->size(); ++k) {
        const std::string itemPlace = place + "[" + std::to_string(k) + "]";
        const std::string option = Text(*list->get(k), itemPlace);
        const bool printable = std::all_of(option.begin(), option.end(), [](char c) {
          // As unsigned char, bytes from 0x80 up pass, so UTF-8 text is accepted; the control
          // characters, line breaks among them, are not.
          return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
        });
        // The leading dash is required so that a bare word is not taken for an option. The options
        // keep the order of the list.
        if (option.rfind("-", 0) != 0 || !printable) {
          Fail(list->get(k)->source(), itemPlace,
               "must be one sbatch option on one line, such as \"--account=lab\"");
        }
        slurm.Options.push_back(option);
      }
    } else {
      Fail(key.source(), place, "unknown key " + Quoted(name));
    }
  }
}

void TFileReader::ReadPlots(const toml::table& table, TPlotOptions& plots) const {
  for (const auto& [key, node] : table) {
    const std::string name(key.str());
    const std::string place = "plots." + name;
    if (name == "width") {
      plots.Width = static_cast<int>(WholeNumber(node, place, 200, 10000));
    } else if (name == "height") {
      plots.Height = static_cast<int>(WholeNumber(node, place, 150, 10000));
      // Lets later code tell a height from the file from the default, even when the two numbers
      // are equal.
      plots.HeightGiven = true;
    } else if (name == "formats") {
      const toml::array* list = node.as_array();
      if (list == nullptr || list->empty()) {
        Fail(node.source(), place, "must be a list of formats such as [\"svg\", \"pdf\"]");
      }
      // A given list replaces the defaults instead of adding to them: ["pdf"] turns the other two
      // off. Clearing first also lets the flags serve as the test for repeats below.
      plots.Svg = plots.Png = plots.Pdf = false;
      for (std::size_t k = 0; k < list->size(); ++k) {
        const std::string itemPlace = place + "[" + std::to_string(k) + "]";
        const std::string format = Text(*list->get(k), itemPlace);
        // An unknown format also ends up bound to Pdf here, so the test of the name must stay
        // ahead of any use of wanted.
        bool& wanted = format == "svg" ? plots.Svg : format == "png" ? plots.Png : plots.Pdf;
        if (format != "svg" && format != "png" && format != "pdf") {
          Fail(list->get(k)->source(), itemPlace,
               "unknown format " + Quoted(format) + " (svg, png or pdf)");
        }
        if (wanted) Fail(list->get(k)->source(), itemPlace, "repeats the format " + Quoted(format));
        wanted = true;
      }
    } else {
      Fail(key.source(), place, "unknown key " + Quoted(name) + " (width, height or formats)");
    }
  }
}

// [metrics]: what each run samples into metrics.csv, and how often; as quorlane-sim's
// --metrics-select and --metrics-every, which the runs' commands then carry.
void TFileReader::ReadMetrics(const toml::table& table, TExperiment& experiment) const {
  // The defaults for keys left out: an empty [metrics] table still turns sampling on, with
  // "network" sampled at every 1.
  std::string select = "network";
  std::string every = "1";
  for (const auto& [key, node] : InFileOrder(table)) {
    const std::string name(key->str());
    const std::string place = "metrics." + name;
    if (name == "sample-every") {
      every = std::to_string(WholeNumber(*node, place, 1, INT_MAX));
    } else if (name == "select") {
      if (const toml::array* list = node->as_array()) {
        select.clear();
        for (std::size_t k = 0; k < list->size(); ++k) {
          select += (k > 0 ? "," : "") + Text(*list->get(k), place + "[" + std::to_string(k) + "]");
        }
      } else {
        select = Text(*node, place);
      }
      // The selection is tried on the simulator's parser here because it does not pass through
      // OptionValue and Check.
      try {
        ParseSimOptions({"--metrics-select", select});
      } catch (const TSimUsageError& error) {
        std::string problem = error.what();
        // 18 is the length of "--metrics-select: ", colon and space included.
        if (problem.rfind("--metrics-select: ", 0) == 0) problem.erase(0, 18);
        Fail(node->source(), place, problem);
      }
    } else {
      Fail(key->source(), place, "unknown key " + Quoted(name) + " (sample-every or select)");
    }
  }
  // Added once, after the loop, so that both options are always passed, whichever keys the table
  // has. Without a [metrics] table this method is not called and neither is added.
  experiment.BaseArguments.insert(experiment.BaseArguments.end(),
                                  {"--metrics-every", every, "--metrics-select", select});
  experiment.SampledMetrics = true;
}

// Parses the text, reads the sections, then the plain numbers and the seeds, and finally tests the
// number of runs. That order matters: later steps use what earlier ones stored.
TExperiment TFileReader::Read(const std::string& text) {
  toml::table root;
  try {
    root = toml::parse(text, Path);
  } catch (const toml::parse_error& error) {
    // Syntax errors of the TOML library are turned into the same exception and form as all others,
    // with the position the library reports.
    Fail(error.source(), "", std::string(error.description()));
  }

  TExperiment experiment;
  experiment.FilePath = Path;
  experiment.FileText = text;
  // These are null when the key is absent. They are fetched up front and read after the loop,
  // since warm-up has a bound that depends on ticks and the seeds may come from either of two
  // keys.
  const toml::node* ticks = root.get("ticks");
  const toml::node* warmUp = root.get("warm-up");
  const toml::node* replications = root.get("replications");
  const toml::node* seeds = root.get("seeds");
  const toml::node* maximumRuns = root.get("max-runs");
  const toml::node* vary = root.get("vary");

  // The loop follows the table's own order, not the file's. Whether runs or vary comes first does
  // not affect the combinations: the group of [[runs]] is put in front in either case, and
  // AddVaried finds a clash from both sides.
  for (const auto& [key, node] : root) {
    const std::string name(key.str());
    if (name == "output") {
      const std::string folder = Text(node, name);
      if (folder.empty()) Fail(node.source(), name, "the folder name is empty");
      experiment.OutputFolder = FromFileFolder(folder).string();
    } else if (name == "base" || name == "vary" || name == "slurm" || name == "plots" ||
               name == "metrics") {
      const toml::table* table = node.as_table();
      if (table == nullptr) Fail(node.source(), name, "must be a table [" + name + "]");
      if (name == "base") ReadBase(*table, experiment);
      if (name == "vary") ReadVaried(*table, experiment);
      if (name == "slurm") ReadSlurm(*table, experiment.Slurm);
      if (name == "plots") ReadPlots(*table, experiment.Plots);
      if (name == "metrics") ReadMetrics(*table, experiment);
    } else if (name == "runs") {
      ReadRuns(node, experiment);
    } else if (name != "ticks" && name != "warm-up" && name != "replications" && name != "seeds" &&
               name != "max-runs") {
      Fail(key.source(), "", "unknown key " + Quoted(name));
    }
  }

  if (ticks) experiment.Ticks = static_cast<int>(WholeNumber(*ticks, "ticks", 1, INT_MAX - 1));
  if (warmUp) {
    // Must follow the line for ticks: the bound leaves at least one tick after the warm-up. With
    // 100 ticks, 99 is the largest accepted.
    experiment.WarmUp = static_cast<int>(WholeNumber(*warmUp, "warm-up", 0, experiment.Ticks - 1));
  }
  if (maximumRuns) {
    experiment.MaximumRuns =
        static_cast<int>(WholeNumber(*maximumRuns, "max-runs", 1, TExperiment::LargestMaximumRuns));
  }
  if (replications && seeds) {
    Fail(seeds->source(), "seeds", "give either replications or seeds, not both");
  }
  if (seeds) {
    const toml::array* list = seeds->as_array();
    if (list == nullptr) Fail(seeds->source(), "seeds", "must be a list of whole numbers");
    if (list->empty()) Fail(seeds->source(), "seeds", "is an empty list");
    std::set<std::uint64_t> seen;
    for (std::size_t k = 0; k < list->size(); ++k) {
      const std::string place = "seeds[" + std::to_string(k) + "]";
      // The lower bound 0 makes the cast keep the value. TOML integers are signed 64-bit, so seeds
      // above LLONG_MAX cannot be given.
      const auto seed = static_cast<std::uint64_t>(WholeNumber(*list->get(k), place, 0, LLONG_MAX));
      if (!seen.insert(seed).second) {
        Fail(list->get(k)->source(), place, "repeats the seed " + std::to_string(seed));
      }
      experiment.Seeds.push_back(seed);
    }
  } else {
    const long long count = replications ? WholeNumber(*replications, "replications", 1,
                                                       TExperiment::LargestMaximumRuns)
                                         : 1;
    // Replications are numbered from 1: 3 gives the seeds 1, 2 and 3, the same at every reading.
    // Without replications and seeds there is one run per combination, with seed 1.
    for (long long seed = 1; seed <= count; ++seed) {
      experiment.Seeds.push_back(static_cast<std::uint64_t>(seed));
    }
  }

  // Comes after the groups, the seeds and the limit have all been read, as it needs the three of
  // them.
  if (experiment.RunCount() > experiment.MaximumRuns) {
    // Points at the key most likely to need a change: max-runs if given, else vary, else
    // replications. With none of these, as when only [[runs]] is used, the message carries no
    // position.
    const toml::node* where = maximumRuns ? maximumRuns : vary ? vary : replications;
    Fail(where ? where->source() : toml::source_region{}, maximumRuns ? "max-runs" : "",
         experiment.RunCountText() + " runs (" + experiment.CombinationCountText() +
             " combinations x " + std::to_string(experiment.Seeds.size()) +
             " seeds) are more than max-runs allows (" + std::to_string(experiment.MaximumRuns) +
             ")");
  }

  if (experiment.OutputFolder.empty()) {
    // For "lab/sweep.toml" this is the folder "sweep-results" next to the file, not in the folder
    // the program was started from.
    experiment.OutputFolder = FromFileFolder(fs::path(Path).stem().string() + "-results").string();
  }
  return experiment;
}

}  // namespace

// The path is not opened here; it serves the messages and is the base for relative names. Designs
// named in the text are still opened.
TExperiment ParseExperimentText(const std::string& text, const std::string& path) {
  return TFileReader(path).Read(text);
}

TExperiment ReadExperimentFile(const std::string& path) {
  std::error_code error;
  // Tested first because some platforms open a folder as a stream and fail only on reading. If the
  // test itself fails, as for a missing file, it gives false and the open below reports the
  // problem.
  if (fs::is_directory(path, error)) {
    throw TExperimentError(QuotedText::Path(path) + ": cannot be read (it is a folder)");
  }
  // Cleared so that a code left by an earlier call is not reported as the reason. If it is still 0
  // after a failed open, the message falls back to a general text.
  errno = 0;
  // Binary, so that line ends reach the parser and FileText as they are in the file on every
  // platform.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw TExperimentError(QuotedText::Path(path) + ": cannot be read (" +
                           (errno != 0 ? std::strerror(errno) : "cannot be opened") + ")");
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseExperimentText(text.str(), path);
}
