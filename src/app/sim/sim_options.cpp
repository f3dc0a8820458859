/*
 * Turns the quorlane-sim command line into a TSimOptions, and the same option table into the help
 * text. ReadCommandLine works from OptionTable, where an entry's function checks the value and
 * stores it; the entries for the decision models share ApplyModelOption, which reads its target
 * out of the option's name. A bad value ends the reading with an exception. Rules that involve two
 * options cannot be judged while reading, since either may come first, so they wait in
 * CheckSimOptionsTogether, which the caller runs after ParseSimOptions.
 */
#include "app/sim/sim_options.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "app/cli/help_layout.h"
#include "app/cli/option_values.h"
#include "design/quoted_text.h"

namespace {

using OptionValue::WholeNumber;

// Both ends count as valid, so 0 and 100 pass. The option's name is handed on so that the error
// can say which option had the bad value.
int ParsePercent(const std::string& option, const std::string& text) {
  return WholeNumber(option, text, 0, 100, "an integer 0..100");
}

// Reads "LOW..HIGH" or a single whole number (LOW = HIGH), each in lo..hi.
TIntRange ParseRange(const std::string& option, const std::string& text, int lo, int hi) {
  // The text is split at the first pair of dots: for "10..49" dots is 2, so the low part is "10"
  // and the high part starts at position 4 with "49". A third dot would stay in the high part and
  // fail there as a number.
  const std::size_t dots = text.find("..");
  const std::string what = "a whole number or a range LOW..HIGH";
  if (dots == std::string::npos) {
    // One number stands for a range of one value: "7" gives Low 7 and High 7.
    const int value = WholeNumber(option, text, lo, hi, what);
    return {value, value};
  }
  const TIntRange range{WholeNumber(option, text.substr(0, dots), lo, hi, what),
                        WholeNumber(option, text.substr(dots + 2), lo, hi, what)};
  // Equal ends are a valid range, so "5..5" passes and "9..1" is refused. Later code can rely on
  // Low being no greater than High.
  if (range.Low > range.High) {
    throw TSimUsageError(option + ": '" + QuotedText::Escaped(text) + "' is an empty range");
  }
  return range;
}

// Marks the generator's recipe as set by the option.
TNetworkRecipe& Recipe(TSimOptions& options, const std::string& name) {
  // Only the first such option is remembered. CheckSimOptionsTogether names it when --generate is
  // missing, so of --generate-nodes and --generate-seed given in that order the message mentions
  // --generate-nodes.
  if (!options.RecipeOption) options.RecipeOption = name;
  return options.Recipe;
}

// Reads a decimal number in lo..hi, as the editors show A4.
double ParseDecimal(const std::string& option, const std::string& text, double lo, double hi) {
  double value = 0.0;
  // from_chars ignores the locale, so the decimal sign is a point everywhere, and it accepts
  // neither leading spaces nor a plus sign.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character that does not fit, so "0.33x" would read as
  // 0.33 without the comparison of end. It also accepts the words inf and nan, which isfinite
  // turns away.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    OptionValue::ThrowNotA(option, text, "a decimal number");
  }
  // Both limits are themselves allowed. The range in the message is fixed text and does not follow
  // lo and hi, so it has to be kept in step with TModelChanges::MinA4 and MaxA4.
  if (value < lo || value > hi) {
    throw TSimUsageError(option + ": " + QuotedText::Escaped(text) +
                         " is out of range (0.01..100)");
  }
  return value;
}

// The decision-model options, --migration-... and --replication-...: the option's name says
// which model and which setting.
void ApplyModelOption(TSimOptions& o, const std::string& n, const std::string& v) {
  // Any name without the migration prefix is taken as a replication option. That holds because the
  // table gives this function to options of these two families alone.
  const bool migration = n.rfind("--migration-", 0) == 0;
  TModelChanges& changes = migration ? o.Models.Migration : o.Models.Replication;
  // 12 and 14 are the lengths of "--migration-" and "--replication-", so "--migration-rules-3"
  // leaves "rules-3" and "--replication-a4" leaves "a4".
  const std::string setting = n.substr(migration ? 12 : 14);
  // Gives the stage number from the last character of the setting, or 0 when the prefix does not
  // match: "rules-3" with the prefix "rules-" gives 3, and "a4" gives 0. Since 0 is false, the
  // result serves directly as the condition of the branches below. The single character limits
  // stage numbers to one digit.
  const auto stageOf = [&](const char* prefix) {
    return setting.rfind(prefix, 0) == 0 ? setting.back() - '0' : 0;
  };
  try {
    if (setting == "a4") {
      changes.A4 = ParseDecimal(n, v, TModelChanges::MinA4, TModelChanges::MaxA4);
    } else if (const int stage = stageOf("rules-")) {
      // Stages count from 1 and the array from 0, so rules-3 lands at index 2. The stage also goes
      // to the parser because the terms differ: the last stage has five output terms, the first
      // two have three.
      changes.OutputTerms[static_cast<std::size_t>(stage - 1)] = ParseOutputTerms(stage, v);
    } else if (const int stage = stageOf("operators-")) {
      // Operators are stored by the same shift from stage to index, but their parser needs no
      // stage, because the choices are the same for every stage.
      changes.Operators[static_cast<std::size_t>(stage - 1)] = ParseFuzzyOperators(v);
    } else {
      // A centre is found by its name, and its position in the name list is its index in Centres,
      // so the two must keep the same order. The loop raises nothing when no name matches; an
      // option added to the table must therefore be spelled as the centre's name followed by
      // "-centre".
      const auto& names = migration ? MigrationCentreNames() : ReplicationCentreNames();
      for (std::size_t k = 0; k < names.size(); ++k) {
        if (setting == std::string(names[k]) + "-centre") {
          changes.Centres[k] = WholeNumber(n, v, TModelChanges::MinCentre, TModelChanges::MaxCentre,
                                           "a whole number 10..90");
        }
      }
    }
  } catch (const std::invalid_argument& error) {
    // The term and operator parsers know nothing of the command line. Their message is passed on
    // together with the option's name, so the user sees which option was refused.
    OptionValue::ThrowRefused(n, error.what());
  }
}

// Every option the runner knows, in the order --help lists them.
const TOption<TSimOptions> OptionTable[] = {
    {"--ticks", "N",
     "Work N ticks (0 or more) after pressing Run; the automatic stop every 100 ticks is followed "
     "at once by a new start, so all N ticks do their work (default 100).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // TickCount + 1 must stay representable during the last tick.
       o.Ticks = WholeNumber(n, v, 0, INT_MAX - 1, "a whole number of ticks");
     }},
    {"--demands", "manual|auto",
     "Demand mode: manual demands are set only once, by the seeding of the first tick in "
     "multi-fragment mode; auto demands also step up and down by chance in every tick "
     "(default manual).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       o.AutoDemands = OptionValue::Choice(n, v, "manual", "auto");
     }},
    {"--fragments", "single|multi",
     "Fragment mode: single generates demands only for the selected fragment (see --select), "
     "multi for every fragment with its copies (default single).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // The result is negated because the field stands for the first word, single, whereas
       // AutoDemands above stands for the second word, auto. Swapping the two words would turn the
       // meaning round.
       o.SingleFragment = !OptionValue::Choice(n, v, "single", "multi");
     }},
    {"--clusters", "same|different",
     "Cluster demand mode: same uses one set of draws per node for all clusters of a fragment, "
     "different draws for every cluster (default same).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // Negated for the same reason as the fragment mode: the field is true for same, the first
       // word.
       o.SameClusterDemands = !OptionValue::Choice(n, v, "same", "different");
     }},
    {"--self-organization", "off|on",
     "Switch self-organization on (every fragment takes part) before the first tick, or leave it "
     "off (default off).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       o.SelfOrganization = OptionValue::Choice(n, v, "off", "on");
     }},
    {"--operations", "LETTERS",
     "Turn on the named operation switches: p partitioning, m migration, c combining, "
     "r replication, d replica destruction (default none).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       for (std::size_t k = 0; k < v.size(); ++k) {
         // Each letter is looked up on its own, so order and repetition do not matter: "mp" and
         // "pp" both pass. The first letter that is not found ends the reading.
         if (std::string("pmcrd").find(v[k]) == std::string::npos) {
           // The whole character, with the bytes that continue it.
           std::size_t end = k + 1;
           while (end < v.size() && (static_cast<unsigned char>(v[end]) & 0xC0) == 0x80) ++end;
           // In UTF-8 the bytes after the first of a character have the form 10xxxxxx, which the
           // mask 0xC0 reduces to 0x80. For a letter stored as C3 A9 at k = 1, end moves from 2 to
           // 3 and both bytes are quoted, not half a character.
           throw TSimUsageError(n + ": '" + QuotedText::Escaped(v.substr(k, end - k)) +
                                "' is not an operation letter (p, m, c, r, d)");
         }
       }
       // Kept as text, and reached only when every letter has passed, so code that reads
       // Operations can count on finding no other letters.
       o.Operations = v;
     }},
    {"--frequencies", "S,P,M,C,R,D",
     "Set the self-organization, partitioning, migration, combining, replication and replica "
     "destruction frequencies in percent, as the frequencies dialog stores them: an operation "
     "frequency above S is lowered to S (default 10,5,10,5,3,10).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // The position decides the meaning: S comes first, then the operations in the order P, M,
       // C, R, D. This function checks each item against 0..100 but does not compare an
       // operation's frequency with S.
       o.Frequencies = TFrequencies{OptionValue::List<FrequencyCount>(
           n, v, "six integers 0..100 separated by commas",
           [&](const std::string& item) { return ParsePercent(n, item); })};
     }},
    {"--thresholds", "P,M,C,R,D",
     "Set the partitioning, migration, combining, replication and replica destruction thresholds "
     "in percent, as the thresholds dialog stores them; the replication level becomes 100 - R "
     "(default 75,50,50,50,5).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // The five items follow the same order as the operations in --frequencies, but without a
       // leading value for self-organization.
       o.Thresholds =
           OptionValue::List<5>(n, v, "five integers 0..100 separated by commas",
                                [&](const std::string& item) { return ParsePercent(n, item); });
     }},
    {"--replication-level", "N",
     "Set the replication level to N percent, after --thresholds; the replication threshold "
     "becomes 100 - N (default 50).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // Stored apart from Thresholds instead of changing the fourth of them here. The level can
       // then be applied after the thresholds, whichever of the two options came first on the
       // command line.
       o.ReplicationLevel = ParsePercent(n, v);
     }},
    {"--update-ratio", "N",
     "Set the update ratio level to N percent, the base of generated update levels (default 50).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       o.UpdateRatio = ParsePercent(n, v);
     }},
    {"--replica-sync", "N",
     "Set the replica synchronization level to N percent, the weight of keeping copies in step "
     "in response times (default 50).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       o.ReplicaSynchronization = ParsePercent(n, v);
     }},
    {"--select", "NODE,FRAGMENT",
     "Select the fragment with id FRAGMENT on the node with id NODE, as a click on it in the "
     "fragments view does (default no selection).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // The node id comes first, then the fragment id. Only their form is checked, as there is no
       // network yet at this point in which to look them up.
       o.Select = OptionValue::List<2>(
           n, v, "a node id and a fragment id separated by a comma",
           [&](const std::string& item) { return WholeNumber(n, item, 0, INT_MAX, "an id"); });
     }},
    {"--migration-remote-demand-centre", "N",
     "Centre of the migration model's \"Remote Demand\" terms, 10..90, as its editor shifts it "
     "(default 50).",
     ApplyModelOption},
    {"--migration-remote-attraction-centre", "N",
     "Centre of the migration model's \"Remote Attraction\" terms, 10..90, as its editor shifts it "
     "(default 50).",
     ApplyModelOption},
    {"--migration-local-demand-centre", "N",
     "Centre of the migration model's \"Local Demand\" terms, 10..90, as its editor shifts it "
     "(default 50).",
     ApplyModelOption},
    {"--migration-migration-force-centre", "N",
     "Centre of the migration model's \"Migration Force\" terms, 10..90, as its editor shifts it "
     "(default 75).",
     ApplyModelOption},
    {"--migration-local-load-centre", "N",
     "Centre of the migration model's \"Local Load\" terms, 10..90, as its editor shifts it "
     "(default 75).",
     ApplyModelOption},
    {"--migration-local-repulsion-centre", "N",
     "Centre of the migration model's \"Local Repulsion\" terms, 10..90, as its editor shifts it "
     "(default 50).",
     ApplyModelOption},
    {"--migration-remote-load-centre", "N",
     "Centre of the migration model's \"Remote Load\" terms, 10..90, as its editor shifts it "
     "(default 75).",
     ApplyModelOption},
    {"--migration-a4", "X",
     "Exponent A4 of the migration model's last stage, 0.01..100 (default 0.33).",
     ApplyModelOption},
    {"--migration-rules-1", "T,T,T,T,T,T,T,T,T",
     "Output terms of the migration model's stage 1 (\"Remote Attraction\") rules in the editor's "
     "order L&L, L&M, L&H, M&L, ... H&H: low, medium, high, or their numbers from 0.",
     ApplyModelOption},
    {"--migration-rules-2", "T,T,T,T,T,T,T,T,T",
     "Output terms of the migration model's stage 2 (\"Local Repulsion\") rules in the editor's "
     "order L&L, L&M, L&H, M&L, ... H&H: low, medium, high, or their numbers from 0.",
     ApplyModelOption},
    {"--migration-rules-3", "T,T,T,T,T,T,T,T,T",
     "Output terms of the migration model's stage 3 (\"Migration Force\") rules in the editor's "
     "order L&L, L&M, L&H, M&L, ... H&H: very-low, low, medium, high, very-high, or their numbers "
     "from 0.",
     ApplyModelOption},
    {"--migration-operators-1", "A,C,CUT,COMP,D",
     "Operators the migration model's decisions evaluate stage 1 with: aggregation, "
     "correlation, alpha cut, composition and defuzzification (default "
     "zadeh,truncate,strong,bounded-sum,near-edge).",
     ApplyModelOption},
    {"--migration-operators-2", "A,C,CUT,COMP,D",
     "Operators the migration model's decisions evaluate stage 2 with: aggregation, "
     "correlation, alpha cut, composition and defuzzification (default "
     "zadeh,truncate,strong,bounded-sum,near-edge).",
     ApplyModelOption},
    {"--migration-operators-3", "A,C,CUT,COMP,D",
     "Operators the migration model's decisions evaluate stage 3 with: aggregation, "
     "correlation, alpha cut, composition and defuzzification (default "
     "product,truncate,strong,bounded-sum,near-edge).",
     ApplyModelOption},
    {"--replication-remote-demand-centre", "N",
     "Centre of the replication model's \"Remote Demand\" terms, 10..90, as its editor shifts it "
     "(default 50).",
     ApplyModelOption},
    {"--replication-attraction-centre", "N",
     "Centre of the replication model's \"Attraction Force\" terms, 10..90, as its editor shifts "
     "it "
     "(default 50).",
     ApplyModelOption},
    {"--replication-local-demand-centre", "N",
     "Centre of the replication model's \"Local Demand\" terms, 10..90, as its editor shifts it "
     "(default 50).",
     ApplyModelOption},
    {"--replication-replication-force-centre", "N",
     "Centre of the replication model's \"Replication Force\" terms, 10..90, as its editor shifts "
     "it "
     "(default 55).",
     ApplyModelOption},
    {"--replication-update-level-centre", "N",
     "Centre of the replication model's \"Update Level\" terms, 10..90, as its editor shifts it "
     "(default 25).",
     ApplyModelOption},
    {"--replication-dampening-centre", "N",
     "Centre of the replication model's \"Dampening Force\" terms, 10..90, as its editor shifts it "
     "(default 50).",
     ApplyModelOption},
    {"--replication-availability-centre", "N",
     "Centre of the replication model's \"Availability\" terms, 10..90, as its editor shifts it "
     "(default 40).",
     ApplyModelOption},
    {"--replication-a4", "X",
     "Exponent A4 of the replication model's last stage, 0.01..100 (default 0.15).",
     ApplyModelOption},
    {"--replication-rules-1", "T,T,T,T,T,T,T,T,T",
     "Output terms of the replication model's stage 1 (\"Attraction Force\") rules in the editor's "
     "order L&L, L&M, L&H, M&L, ... H&H: low, medium, high, or their numbers from 0.",
     ApplyModelOption},
    {"--replication-rules-2", "T,T,T,T,T,T,T,T,T",
     "Output terms of the replication model's stage 2 (\"Dampening Force\") rules in the editor's "
     "order L&L, L&M, L&H, M&L, ... H&H: low, medium, high, or their numbers from 0.",
     ApplyModelOption},
    {"--replication-rules-3", "T,T,T,T,T,T,T,T,T",
     "Output terms of the replication model's stage 3 (\"Replication Force\") rules in the "
     "editor's "
     "order L&L, L&M, L&H, M&L, ... H&H: very-low, low, medium, high, very-high, or their numbers "
     "from 0.",
     ApplyModelOption},
    {"--replication-operators-1", "A,C,CUT,COMP,D",
     "Operators the replication model's decisions evaluate stage 1 with: aggregation, "
     "correlation, alpha cut, composition and defuzzification (default "
     "product,truncate,strong,bounded-sum,near-edge).",
     ApplyModelOption},
    {"--replication-operators-2", "A,C,CUT,COMP,D",
     "Operators the replication model's decisions evaluate stage 2 with: aggregation, "
     "correlation, alpha cut, composition and defuzzification (default "
     "product,truncate,strong,bounded-sum,near-edge).",
     ApplyModelOption},
    {"--replication-operators-3", "A,C,CUT,COMP,D",
     "Operators the replication model's decisions evaluate stage 3 with: aggregation, "
     "correlation, alpha cut, composition and defuzzification (default "
     "product,truncate,strong,bounded-sum,near-edge).",
     ApplyModelOption},
    {"--models-of", "NODE:FRAGMENT[,...]",
     "Make the --migration-... and --replication-... changes only to the fragments named by "
     "node id and fragment id, which keep them wherever they migrate; fragments made later, by "
     "partitioning or a new node, start with the default models. Without it the changes are "
     "made to every primary fragment, also to those made later.",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // A repeated --models-of replaces the earlier list instead of adding to it.
       o.Models.Fragments.clear();
       for (const std::string& item : OptionValue::Items(v)) {
         // "2:7" splits at position 1 into node 2 and fragment 7. With a second colon, as in
         // "2:7:1", the rest "7:1" fails as a whole number.
         const std::size_t colon = item.find(':');
         if (colon == std::string::npos) OptionValue::ThrowNotA(n, item, "NODE:FRAGMENT");
         o.Models.Fragments.push_back(
             {WholeNumber(n, item.substr(0, colon), 0, INT_MAX, "an id"),
              WholeNumber(n, item.substr(colon + 1), 0, INT_MAX, "an id")});
       }
     }},
    {"--network", "FILE",
     "Start from the network design FILE (saved by the desktop program or by --save) instead of "
     "the default network: its network, simulation state, settings and random generator; the "
     "options above then change what they name.",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       o.NetworkPath = OptionValue::Name(n, v, "file");
     }},
    {"--generate", "TOPOLOGY",
     "Start from a generated network instead of the default network: line, ring, star, tree "
     "(each node joined to a random earlier one), mesh (every pair joined) or random (a random "
     "tree, so every node is reachable, and every other pair joined with "
     "--generate-link-probability). The --generate-... options below shape it; the same ones "
     "always give the same network, whatever --seed is. With --ticks 0 --save FILE it only "
     "writes the design.",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       try {
         // Written straight into the recipe and not through Recipe(), which records options that
         // depend on --generate; this is the option they depend on.
         o.Recipe.Topology = ParseTopology(v);
       } catch (const std::invalid_argument& error) {
         OptionValue::ThrowRefused(n, error.what());
       }
       // A flag of its own is needed because the recipe always holds some topology, so its value
       // cannot tell whether generation was asked for.
       o.Generate = true;
     }},
    {"--generate-nodes", "N", "Nodes of the generated network, 2..9 (default 6).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       Recipe(o, n).Nodes = WholeNumber(n, v, TNetworkRecipe::MinNodes, TNetworkRecipe::MaxNodes,
                                        "a whole number of nodes");
     }},
    {"--generate-link-probability", "P",
     "For random: the chance in percent that a pair of nodes beyond the tree is joined "
     "(default 50).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // The value is taken whatever the topology is, since --generate may still follow on the
       // command line.
       Recipe(o, n).LinkProbability = ParsePercent(n, v);
     }},
    {"--generate-wan-share", "P",
     "The chance in percent that a generated link is a WAN link, else a LAN link (default 50).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       Recipe(o, n).WanShare = ParsePercent(n, v);
     }},
    {"--generate-lan-delay", "LOW..HIGH",
     "Delays of generated LAN links, drawn evenly from LOW..HIGH or one number, 1..50 "
     "(default 1..9).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // The limits 1..50 are the same as for WAN links below. Nothing here keeps LAN delays under
       // WAN delays, so the two ranges may overlap.
       Recipe(o, n).LanDelay = ParseRange(n, v, 1, 50);
     }},
    {"--generate-wan-delay", "LOW..HIGH", "Delays of generated WAN links, 1..50 (default 10..49).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       Recipe(o, n).WanDelay = ParseRange(n, v, 1, 50);
     }},
    {"--generate-link-capacity", "LOW..HIGH",
     "Capacities of generated links, 20..100 (default 100).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       Recipe(o, n).LinkCapacity = ParseRange(n, v, 20, 100);
     }},
    {"--generate-processors", "LOW..HIGH",
     "Processors of generated nodes: a power of two drawn between LOW and HIGH, both powers of "
     "two 1..65536 (default 1).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       const TIntRange range = ParseRange(n, v, 1, 65536);
       // ParseRange sees only the limits, so 3..4 gets through it although 3 is not a power of
       // two. That rule belongs to Problem(), which is asked about a fresh recipe holding just
       // this range; the settings given so far in o.Recipe play no part in the answer.
       TNetworkRecipe probe;
       probe.Processors = range;
       // The text from Problem() is joined directly to "--generate-", so it has to begin with the
       // rest of an option's name. CheckSimOptionsTogether relies on the same form.
       if (!probe.Problem().empty()) throw TSimUsageError("--generate-" + probe.Problem());
       Recipe(o, n).Processors = range;
     }},
    {"--generate-processor-capacity", "LOW..HIGH",
     "Processor capacities of generated nodes, 0..100 (default 100).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       Recipe(o, n).ProcessorCapacity = ParseRange(n, v, 0, 100);
     }},
    {"--generate-storage-capacity", "LOW..HIGH",
     "Storage capacities of generated nodes, 0..100 (default 100).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       Recipe(o, n).StorageCapacity = ParseRange(n, v, 0, 100);
     }},
    {"--generate-fragments", "N[,N...]",
     "Fragments on each generated node, 0..10: one number for every node, or one per node in "
     "node order, the last repeated for the nodes after it (default 5, as every new node).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // The counts are collected in a local list that then replaces the recipe's, so a second
       // --generate-fragments does not extend the first.
       std::vector<int> counts;
       for (const std::string& item : OptionValue::Items(v)) {
         counts.push_back(WholeNumber(n, item, 0, TNetworkRecipe::MaxFragmentsPerNode,
                                      "a whole number of fragments"));
       }
       // The list is held against the largest possible network, not against --generate-nodes,
       // which may come later on the command line. A shorter list is fine: "5,3" on four nodes
       // means 5, 3, 3 and 3 fragments.
       if (counts.size() > static_cast<std::size_t>(TNetworkRecipe::MaxNodes)) {
         throw TSimUsageError(n + ": '" + QuotedText::Escaped(v) + "' has more than 9 entries");
       }
       Recipe(o, n).Fragments = counts;
     }},
    {"--generate-seed", "N",
     "Start the network generator's own random sequence from N (default 1); --seed does not "
     "change the network.",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // Kept in the recipe, apart from the simulation's own Seed, so that one generated network
       // can be run with many values of --seed.
       Recipe(o, n).Seed = OptionValue::Unsigned64(n, v);
     }},
    {"--seed", "N",
     "Start the random generator from a state derived from N (any unsigned 64-bit integer) "
     "instead of its fixed initial state; with --network it replaces the saved state. Without "
     "--seed every run is the same as before.",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // Read as a 64-bit value because seeds may exceed the range of int that WholeNumber handles
       // for the other numbers.
       o.Seed = OptionValue::Unsigned64(n, v);
     }},
    {"--save", "FILE",
     "Save the final state as a network design to FILE, which the desktop program opens and "
     "--network reads; an existing FILE is replaced only once the new design is complete.",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // A '-' is not refused at this point. CheckSimFileNames does that, since it compares all
       // file names of a run together.
       o.SavePath = OptionValue::Name(n, v, "file");
     }},
    {"--trace", "FILE",
     "Write one CSV row per tick (tick, response, resource, activity, fragments, replicas and "
     "the four extremes) to FILE; - is standard output.",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // A '-' is stored like any name. It may be given for several outputs as far as this table
       // is concerned; CheckSimFileNames allows it for one.
       o.TracePath = OptionValue::Name(n, v, "file");
     }},
    {"--state", "FILE",
     "Write the final state of the network (nodes, fragments, clusters, links, routing tables "
     "and histories) as JSON to FILE; - is standard output.",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       o.StatePath = OptionValue::Name(n, v, "file");
     }},
    {"--decisions", "FILE",
     "Write every migration and replication decision to FILE as CSV, one row per decision and "
     "demand entry of another node: tick, decision, node, fragment, candidate, status, each "
     "stage's inputs and output, score, threshold, chosen, done, target and the rules' firing "
     "degrees (the columns are described in the README); - is standard output. Recording the "
     "decisions changes no result.",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       o.DecisionsPath = OptionValue::Name(n, v, "file");
     }},
    {"--metrics", "FILE",
     "Write the metrics --metrics-select names, sampled after every tick whose number is a "
     "multiple of --metrics-every and after the last tick, to FILE as a long CSV: tick, "
     "entity_kind, entity_id, metric, value; - is standard output. Sampling only reads the "
     "model: every other output stays the same.",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       o.MetricsPath = OptionValue::Name(n, v, "file");
     }},
    {"--metrics-every", "N", "Sample the metrics every N ticks (1 or more, default 1).",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       // The least value is 1, because samples are taken at multiples of N and 0 has no multiples
       // to sample at.
       o.MetricsEvery = WholeNumber(n, v, 1, INT_MAX, "a whole number of ticks");
     }},
    {"--metrics-select", "LIST",
     "The metrics to sample, separated by commas: a kind (network, node, link, fragment: all of "
     "its metrics), one metric (node.utilization; the network's by bare name, response), or "
     "all (default network). The metrics are listed below.",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       try {
         o.Metrics = TMetricSelection::Parse(v);
       } catch (const std::invalid_argument& error) {
         // As with --generate, the parser's own reason is kept and the option's name is added to
         // it.
         OptionValue::ThrowRefused(n, error.what());
       }
     }},
    {"--stop-when", "CONDITION",
     "End the run early, after the first tick at which the condition holds; --ticks stays the "
     "limit. steady:N: the last N ticks had activity 0 and the same response and resource. "
     "METRIC:BOUND:N: over the last N ticks the metric changed by at most BOUND (largest minus "
     "smallest value), for every entity of a per-entity metric (node.utilization:0.5:50). "
     "Given more than once, the run ends when any holds.",
     [](TSimOptions& o, const std::string& n, const std::string& v) {
       try {
         // Conditions add up: each further --stop-when is appended, while most options here simply
         // overwrite their earlier value.
         o.StopWhen.push_back(TStopCondition::Parse(v));
       } catch (const std::invalid_argument& error) {
         OptionValue::ThrowRefused(n, error.what());
       }
     }},
    {"--help", nullptr, "Print this help and exit.",
     [](TSimOptions& o, const std::string&, const std::string&) { o.Help = true; }},
    {"--version", nullptr, "Print the version and the commit the program was built from, and exit.",
     [](TSimOptions& o, const std::string&, const std::string&) { o.Version = true; }},
};

}  // namespace

// Starts from the defaults of TSimOptions and lets the table change what the arguments name. The
// result has passed the checks of single values only; combinations and file names still need
// CheckSimOptionsTogether and CheckSimFileNames, which are not called from here.
TSimOptions ParseSimOptions(const std::vector<std::string>& arguments) {
  TSimOptions options;
  // quorlane-sim takes no arguments other than options, so the function for anything else throws
  // at once. A file name typed without --network ends up there.
  ReadCommandLine<TSimOptions>(
      OptionTable,
      [](TSimOptions&, const std::string& argument) {
        throw TSimUsageError("unexpected argument '" + QuotedText::Escaped(argument) +
                             "' (options start with --)");
      },
      TMissingValue::NamesTheValue, arguments, options);
  return options;
}

// Built from the table that also drives the parsing, so an option added there shows up in the help
// and in the Python module's options() without further work.
std::vector<TOptionInfo> SimOptionList() {
  return OptionInfos<TSimOptions>(OptionTable);
}

// Must run after the whole command line has been read: --generate-nodes 4 --generate ring is valid
// although the dependent option comes first.
void CheckSimOptionsTogether(const TSimOptions& options) {
  // RecipeOption holds the name of the first recipe option given, so --generate-nodes 4 alone
  // yields "--generate-nodes needs --generate".
  if (options.RecipeOption && !options.Generate) {
    throw TSimUsageError(*options.RecipeOption + " needs --generate");
  }
  // Each of the two supplies the starting network, and there is no rule for which would win, so
  // the pair is refused.
  if (options.Generate && options.NetworkPath) {
    throw TSimUsageError("--generate and --network both name the network to start from");
  }
  if (options.Generate) {
    // The recipe is judged as a whole here, once all its settings are known. Without --generate it
    // is not looked at, because no network is made from it. An empty text means that nothing is
    // wrong.
    const std::string problem = options.Recipe.Problem();
    if (!problem.empty()) throw TSimUsageError("--generate-" + problem);
  }
}

// Joins fixed text with two generated parts, the options from OptionTable and the metrics from
// MetricCatalogue(), so that those lists cannot drift away from what the program accepts. The
// Python module offers the same text as sim_usage.
std::string SimUsageText() {
  std::string text =
      "Usage: quorlane-sim [OPTION]...\n"
      "Runs one simulation of the default network without a screen, exactly as a\n"
      "network window of the desktop program runs it after the same actions, and\n"
      "writes what it measured. The same options always give the same output, byte\n"
      "for byte.\n"
      "\n"
      "Options (all optional; a value follows its option as the next argument or\n"
      "after =):\n";
  text += OptionBlocks(SimOptionList());
  text += "\nMetrics (kind.name: unit, meaning):\n";
  for (const TMetricInfo& info : MetricCatalogue()) {
    // The name is made by TMetricKey from the kind and the metric, which keeps the help to the
    // spelling that --metrics-select describes, such as node.utilization.
    const std::string name = TMetricKey{info.Entity, info.Name}.Text();
    // Name, unit and meaning are joined into one sentence before wrapping, so the catalogue's
    // texts need no line breaks or closing full stop of their own.
    text += WrapText(name + ": " + info.Unit + ", " + info.Meaning + ".", 79, "  ");
  }
  text +=
      "\n"
      "All levels, frequencies and thresholds are integers 0..100.\n"
      "Exit status: 0 on success, 1 when an output file cannot be written, 2 on bad\n"
      "input.\n";
  return text;
}
