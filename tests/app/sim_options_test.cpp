/*
 * Checks how command line arguments become a TSimOptions, by calling ParseSimOptions directly
 * without running a simulation. Accepted arguments are compared field by field with the result,
 * while refused ones must throw a TSimUsageError whose whole text is listed in a table. The help
 * text and the option table behind it are compared with the default constants of the simulation
 * and the decision models, so a default changed in one place alone makes a test fail. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <map>
#include <string>

#include "app/sim/sim_options.h"
#include "decisions/model_centres.h"
#include "simulation/frequencies.h"

// With no arguments the parser must not throw. Fields such as Frequencies and TracePath are tested
// for being set at all, so filling in a default value while parsing would fail here, even if the
// value were the right one.
TEST(SimOptionsTest, NoArgumentsLeaveEverythingAtItsDefault) {
  const TSimOptions options = ParseSimOptions({});
  EXPECT_EQ(options.Ticks, 100);
  EXPECT_FALSE(options.AutoDemands || options.SingleFragment || options.SameClusterDemands ||
               options.SelfOrganization || options.Operations || options.Frequencies ||
               options.Thresholds || options.ReplicationLevel || options.UpdateRatio ||
               options.ReplicaSynchronization || options.Select || options.TracePath ||
               options.StatePath || options.Seed);
  EXPECT_FALSE(options.Help);
}

// Gives each value as the argument after its option. Several values sit on the edge of what is
// accepted: 0 ticks, an update ratio of 100 and a replica synchronization of 0.
TEST(SimOptionsTest, EveryOptionIsRead) {
  const TSimOptions options = ParseSimOptions({"--ticks",
                                               "0",
                                               "--demands",
                                               "auto",
                                               "--fragments",
                                               "multi",
                                               "--clusters",
                                               "different",
                                               "--self-organization",
                                               "on",
                                               "--operations",
                                               "pmcrd",
                                               "--frequencies",
                                               "20,5,30,5,3,0",
                                               "--thresholds",
                                               "75,50,50,30,5",
                                               "--replication-level",
                                               "80",
                                               "--update-ratio",
                                               "100",
                                               "--replica-sync",
                                               "0",
                                               "--select",
                                               "3,31",
                                               "--trace",
                                               "-",
                                               "--state",
                                               "out.json",
                                               "--seed",
                                               "18446744073709551615"});
  EXPECT_EQ(options.Ticks, 0);
  EXPECT_EQ(options.AutoDemands, true);
  // The field is named after the other word of the pair: "multi" gives false and "single" would
  // give true. The same holds for SameClusterDemands below, where "different" gives false.
  EXPECT_EQ(options.SingleFragment, false);
  EXPECT_EQ(options.SameClusterDemands, false);
  EXPECT_EQ(options.SelfOrganization, true);
  EXPECT_EQ(options.Operations, "pmcrd");
  // The six numbers keep the order in which they are written, which the help gives as S,P,M,C,R,D.
  // The thresholds below have five, without the S.
  EXPECT_EQ(options.Frequencies, (TFrequencies{{20, 5, 30, 5, 3, 0}}));
  EXPECT_EQ(options.Thresholds, (std::array<int, 5>{75, 50, 50, 30, 5}));
  EXPECT_EQ(options.ReplicationLevel, 80);
  EXPECT_EQ(options.UpdateRatio, 100);
  EXPECT_EQ(options.ReplicaSynchronization, 0);
  // The node id comes first and the fragment id second, so swapping the two would select something
  // else without an error from the parser.
  EXPECT_EQ(options.Select, (std::array<int, 2>{3, 31}));
  // The parser keeps "-" as it is; giving it the meaning of standard output is left to the code
  // that opens the file.
  EXPECT_EQ(options.TracePath, "-");
  EXPECT_EQ(options.StatePath, "out.json");
  // This is the largest 64-bit unsigned number. The next one, 18446744073709551616, is in the
  // table of refused values below, so the seed must not pass through a signed or smaller type.
  EXPECT_EQ(options.Seed, UINT64_MAX);
}

// Both ways of writing a value are mixed for one option: --ticks=5 is read first, then --ticks 7
// replaces it. The position on the command line decides, not the form.
TEST(SimOptionsTest, ValuesMayFollowAnEqualsSignAndTheLastOccurrenceCounts) {
  const TSimOptions options =
      ParseSimOptions({"--ticks=5", "--demands=manual", "--ticks", "7", "--operations="});
  EXPECT_EQ(options.Ticks, 7);
  EXPECT_EQ(options.AutoDemands, false);
  // Nothing after the equals sign is an empty value, not a missing one. For the operations it
  // means an empty set of letters and is accepted, while --ticks with an empty value is refused.
  EXPECT_EQ(options.Operations, "");
}

// An unknown option ahead of --help must not throw, so the parser cannot simply stop at the first
// bad argument. The second line fixes the order between the two: --help wins even when --version
// comes first.
TEST(SimOptionsTest, HelpWinsOverEverythingElse) {
  EXPECT_TRUE(ParseSimOptions({"--bogus", "--help"}).Help);
  EXPECT_TRUE(ParseSimOptions({"--version", "--help"}).Help);
}

// "x" would be refused as a number of ticks if --version were not there. Help has to stay false,
// since it ranks above Version for whoever reads both.
TEST(SimOptionsTest, VersionWinsOverEverythingButHelp) {
  const TSimOptions options = ParseSimOptions({"--ticks", "x", "--version"});
  EXPECT_TRUE(options.Version);
  EXPECT_FALSE(options.Help);
}

// Looks for each text anywhere in the help, so it proves presence but neither order nor layout.
// The value word is part of the search: "--metrics FILE" cannot be satisfied by "--metrics-every
// N". The entry node.local_demand: is no option but a name that the help has to explain as well.
TEST(SimOptionsTest, HelpExplainsEveryOption) {
  const std::string text = SimUsageText();
  for (const char* option : {"--ticks N",
                             "--demands manual|auto",
                             "--fragments single|multi",
                             "--clusters same|different",
                             "--self-organization off|on",
                             "--operations LETTERS",
                             "--frequencies S,P,M,C,R,D",
                             "--thresholds P,M,C,R,D",
                             "--replication-level N",
                             "--update-ratio N",
                             "--replica-sync N",
                             "--select NODE,FRAGMENT",
                             "--seed N",
                             "--trace FILE",
                             "--state FILE",
                             "--metrics FILE",
                             "--metrics-every N",
                             "--metrics-select LIST",
                             "--stop-when CONDITION",
                             "--generate TOPOLOGY",
                             "--generate-nodes N",
                             "--generate-seed N",
                             "node.local_demand:",
                             "--help",
                             "--version"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
}

// The defaults the help states are the ones a new window and its new models start with.
TEST(SimOptionsTest, HelpStatesTheDefaultsOfNewWindowsAndModels) {
  std::map<std::string, std::string> described;
  // The description is stored under the option's name alone, without its value word, so the
  // lookups below use the bare name.
  for (const TOptionInfo& option : SimOptionList()) described[option.Name] = option.Description;
  // The closing parenthesis is part of the search, so a stated default of 100 cannot pass for 10.
  // Looking up a name that is not in the table inserts an empty description, and the check then
  // fails instead of crashing.
  const auto states = [&](const std::string& option, const std::string& value) {
    EXPECT_NE(described[option].find("(default " + value + ")"), std::string::npos)
        << option << ": " << described[option];
  };
  // to_chars without a precision writes the shortest text that reads back as the same number, so
  // 0.5 becomes "0.5", where std::to_string would give "0.500000" and not match the help.
  const auto shortest = [](double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    // to_chars writes no terminating null character, so the string is built from the start and end
    // pointers.
    return std::string(text, end);
  };
  std::string frequencies;
  // The loop keeps the temporary TFrequencies alive while it runs over its member. The comma goes
  // in front of each value but the first, which gives the same form as the option's own value.
  for (int value : TFrequencies{}.Values)
    frequencies += (frequencies.empty() ? "" : ",") + std::to_string(value);
  states("--frequencies", frequencies);
  states("--migration-a4", shortest(DefaultMigrationA4));
  states("--replication-a4", shortest(DefaultReplicationA4));
  // The option names and the default values are matched by index, so both arrays must list the
  // centres in the same order. A name part "remote-demand" gives --migration-remote-demand-centre.
  // Adding a centre means extending the names and both sets of defaults together.
  for (int k = 0; k < ModelCentreCount; ++k) {
    states(std::string("--migration-") + MigrationCentreOptions[k] + "-centre",
           std::to_string(DefaultMigrationCentres.Values[k]));
    states(std::string("--replication-") + ReplicationCentreOptions[k] + "-centre",
           std::to_string(DefaultReplicationCentres.Values[k]));
  }
}

// One refused command line and the complete text of the exception. The message starts with the
// option, without the program name, which is put in front only when the program prints it.
struct TBadArguments {
  std::vector<std::string> Arguments;
  std::string Message;
};

class SimOptionsBadInputTest : public ::testing::TestWithParam<TBadArguments> {};

// The exception is caught by hand because its text has to be compared, not just its type. An
// exception of another type is not caught here, and GoogleTest reports it as a failure.
TEST_P(SimOptionsBadInputTest, NamesTheOptionAndWhatIsWrong) {
  try {
    ParseSimOptions(GetParam().Arguments);
    // Reached only when the parser accepts the arguments; without it such a case would pass
    // unnoticed.
    FAIL() << "accepted";
  } catch (const TSimUsageError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().Message);
  }
}

// Form is checked before range: 12x is "not a whole number", while 99999999999 is well formed but
// above 2147483646. A range error in a list names just the bad entry, such as 101, while a wrong
// number of entries quotes the whole list. An argument after an option is its value even with a
// leading dash, so "-1" is refused as a number, not as an option. A value's own check comes before
// the check for --generate: --generate-nodes 10 reports the range, although --generate is absent.
// Changing any wording means changing its row here.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimOptionsBadInputTest,
    ::testing::Values(
        TBadArguments{{"--speed", "3"}, "unknown option '--speed' (see --help)"},
        // Values are shown escaped and cut short: no forged line, no terminal escape, no
        // message as long as the value.
        TBadArguments{{"--demands", "x\nquorlane-sim: forged\x1b[31m"},
                      "--demands: 'x\\nquorlane-sim: forged\\x1b[31m' is neither manual nor auto"},
        TBadArguments{{"--replica-sync", std::string(100000, '9')},
                      "--replica-sync: " + std::string(60, '9') + "... is out of range (0..100)"},
        TBadArguments{{"--thresholds", "1,2,3,4,\x1b]0;title\x07"},
                      "--thresholds: '\\x1b]0;title\\x07' is not an integer 0..100"},
        TBadArguments{{"--\x1b[2J"}, "unknown option '--\\x1b[2J' (see --help)"},
        TBadArguments{{"ticks"}, "unexpected argument 'ticks' (options start with --)"},
        TBadArguments{{"--ticks"}, "--ticks: missing value N"},
        TBadArguments{{"--ticks", "-1"}, "--ticks: '-1' is not a whole number of ticks"},
        TBadArguments{{"--ticks", "12x"}, "--ticks: '12x' is not a whole number of ticks"},
        TBadArguments{{"--ticks", ""}, "--ticks: '' is not a whole number of ticks"},
        TBadArguments{{"--ticks", "99999999999"},
                      "--ticks: 99999999999 is out of range (0..2147483646)"},
        TBadArguments{{"--demands", "Auto"}, "--demands: 'Auto' is neither manual nor auto"},
        TBadArguments{{"--fragments", "many"}, "--fragments: 'many' is neither single nor multi"},
        TBadArguments{{"--clusters", ""}, "--clusters: '' is neither same nor different"},
        TBadArguments{{"--self-organization", "yes"},
                      "--self-organization: 'yes' is neither off nor on"},
        TBadArguments{{"--operations", "pmx"},
                      "--operations: 'x' is not an operation letter (p, m, c, r, d)"},
        TBadArguments{{"--frequencies", "10,5,10,5,3"},
                      "--frequencies: '10,5,10,5,3' is not six integers 0..100 separated by "
                      "commas"},
        TBadArguments{{"--frequencies", "10,5,10,5,3,10,1"},
                      "--frequencies: '10,5,10,5,3,10,1' is not six integers 0..100 separated "
                      "by commas"},
        TBadArguments{{"--frequencies", "10,5,,5,3,10"},
                      "--frequencies: '10,5,,5,3,10' is not six integers 0..100 separated by "
                      "commas"},
        TBadArguments{{"--frequencies", "10,5,101,5,3,10"},
                      "--frequencies: 101 is out of range (0..100)"},
        TBadArguments{{"--thresholds", "75, 50,50,50,5"},
                      "--thresholds: ' 50' is not an integer 0..100"},
        TBadArguments{{"--replication-level", "100.0"},
                      "--replication-level: '100.0' is not an integer 0..100"},
        TBadArguments{{"--update-ratio", "200"}, "--update-ratio: 200 is out of range (0..100)"},
        TBadArguments{{"--replica-sync"}, "--replica-sync: missing value N"},
        TBadArguments{{"--select", "1"},
                      "--select: '1' is not a node id and a fragment id separated by a comma"},
        TBadArguments{{"--select", "1,a"}, "--select: 'a' is not an id"},
        TBadArguments{{"--seed", "-1"}, "--seed: '-1' is not an unsigned whole number"},
        TBadArguments{{"--seed", "0x10"}, "--seed: '0x10' is not an unsigned whole number"},
        TBadArguments{{"--seed", ""}, "--seed: '' is not an unsigned whole number"},
        TBadArguments{{"--seed", "18446744073709551616"},
                      "--seed: 18446744073709551616 is out of range (0..18446744073709551615)"},
        TBadArguments{{"--trace", ""}, "--trace: the file name is empty"},
        TBadArguments{{"--state"}, "--state: missing value FILE"},
        TBadArguments{{"--help=yes", "--ticks", "1"}, "--help takes no value"},
        TBadArguments{{"--metrics", ""}, "--metrics: the file name is empty"},
        TBadArguments{{"--metrics-every", "0"},
                      "--metrics-every: 0 is out of range (1..2147483647)"},
        TBadArguments{{"--metrics-select", "node,router"},
                      "--metrics-select: 'router' is not a metric (see --help)"},
        TBadArguments{{"--stop-when", "steady"},
                      "--stop-when: 'steady' is neither steady:TICKS nor METRIC:BOUND:TICKS"},
        TBadArguments{{"--stop-when", "response:-1:5"},
                      "--stop-when: 'response:-1:5': the bound '-1' is not a number 0 or more"},
        TBadArguments{{"--generate", "hexagon"},
                      "--generate: 'hexagon' is not a topology (line, ring, star, tree, mesh, "
                      "random)"},
        TBadArguments{{"--generate", "ring", "--generate-lan-delay", "9..3"},
                      "--generate-lan-delay: '9..3' is an empty range"},
        TBadArguments{{"--generate", "ring", "--generate-link-capacity", "10..50"},
                      "--generate-link-capacity: 10 is out of range (20..100)"},
        TBadArguments{{"--generate", "ring", "--generate-processors", "2..12"},
                      "--generate-processors: 2..12 are not both powers of two"},
        TBadArguments{{"--generate", "ring", "--generate-fragments", "5,,5"},
                      "--generate-fragments: '' is not a whole number of fragments"},
        TBadArguments{{"--generate-nodes", "10"}, "--generate-nodes: 10 is out of range (2..9)"},
        TBadArguments{{"--migration-remote-demand-centre", "95"},
                      "--migration-remote-demand-centre: 95 is out of range (10..90)"},
        TBadArguments{{"--replication-a4", "0"}, "--replication-a4: 0 is out of range (0.01..100)"},
        TBadArguments{{"--migration-a4", "1e999"},
                      "--migration-a4: '1e999' is not a decimal number"},
        TBadArguments{{"--migration-rules-2", "low"},
                      "--migration-rules-2: 'low' is not nine output terms separated by commas"},
        TBadArguments{{"--replication-operators-3", "max,truncate,strong,zadeh,centroid"},
                      "--replication-operators-3: 'max' is not an aggregation (zadeh, mean, "
                      "mean-square, mean-root, product, bounded-sum)"},
        TBadArguments{{"--models-of", "1"}, "--models-of: '1' is not NODE:FRAGMENT"},
        // Values quoted by the readers of the settings, and by the options' own checks, are
        // escaped as well.
        TBadArguments{{"--migration-rules-1", "low\x1b[2J"},
                      "--migration-rules-1: 'low\\x1b[2J' is not nine output terms separated by "
                      "commas"},
        TBadArguments{{"--migration-operators-1", "zadeh,x\x1b[2J,a,b,c"},
                      "--migration-operators-1: 'x\\x1b[2J' is not a correlation (truncate, "
                      "scale)"},
        TBadArguments{{"--generate", "ring\n"},
                      "--generate: 'ring\\n' is not a topology (line, ring, star, tree, mesh, "
                      "random)"},
        TBadArguments{{"--metrics-select", "node.x\x1b[2J"},
                      "--metrics-select: 'node.x\\x1b[2J' is not a metric (see --help)"},
        TBadArguments{{"--stop-when", "steady:x\r"},
                      "--stop-when: 'steady:x\\r': the window 'x\\r' is not a whole number of "
                      "ticks (1..2147483647)"},
        TBadArguments{{"--migration-a4", "1e999\x1b[2J"},
                      "--migration-a4: '1e999\\x1b[2J' is not a decimal number"},
        TBadArguments{{"--models-of", "1:2,3\x1b[2J"},
                      "--models-of: '3\\x1b[2J' is not NODE:FRAGMENT"},
        TBadArguments{{"--generate-lan-delay", "9..3\x1b"},
                      "--generate-lan-delay: '3\\x1b' is not a whole number or a range LOW..HIGH"},
        TBadArguments{{"--generate-lan-delay", "x\x1b..3"},
                      "--generate-lan-delay: 'x\\x1b' is not a whole number or a range LOW..HIGH"},
        TBadArguments{{"--generate-fragments", "1,1,1,1,1,1,1,1,1,1"},
                      "--generate-fragments: '1,1,1,1,1,1,1,1,1,1' has more than 9 entries"}));

// Reads the options for metrics, stop conditions and generated networks in one call. Many of the
// values lie on a limit, so narrowing a range in the parser makes this test fail.
TEST(SimOptionsTest, StudyOptionsAreRead) {
  const TSimOptions options = ParseSimOptions({"--metrics",
                                               "m.csv",
                                               "--metrics-every",
                                               "10",
                                               "--metrics-select",
                                               "link.load,response",
                                               "--stop-when",
                                               "steady:50",
                                               "--stop-when",
                                               "node.utilization:0.5:20",
                                               "--generate",
                                               "random",
                                               "--generate-nodes",
                                               "9",
                                               "--generate-link-probability",
                                               "30",
                                               "--generate-wan-share",
                                               "20",
                                               "--generate-lan-delay",
                                               "2..4",
                                               "--generate-wan-delay",
                                               "30",
                                               "--generate-link-capacity",
                                               "20..100",
                                               "--generate-processors",
                                               "1..8",
                                               "--generate-processor-capacity",
                                               "50..60",
                                               "--generate-storage-capacity",
                                               "0",
                                               "--generate-fragments",
                                               "5,3",
                                               "--generate-seed",
                                               "77"});
  EXPECT_EQ(options.MetricsPath, "m.csv");
  EXPECT_EQ(options.MetricsEvery, 10);
  // The selection was given as link.load,response but comes back the other way round: the text
  // follows a fixed order of the metrics, not the order on the command line.
  EXPECT_EQ(options.Metrics.Text(), "response,link.load");
  // Repeating --stop-when adds a condition, unlike --ticks, where the last value replaces the
  // earlier one. The conditions keep the order in which they were given.
  ASSERT_EQ(options.StopWhen.size(), 2u);
  EXPECT_EQ(options.StopWhen[0].Text(), "steady:50");
  EXPECT_EQ(options.StopWhen[1].Text(), "node.utilization:0.5:20");
  // The flag tells that a network was asked for; the recipe holds what it should look like. Both
  // have to be read, since the flag alone carries no topology.
  EXPECT_TRUE(options.Generate);
  const TNetworkRecipe& recipe = options.Recipe;
  EXPECT_EQ(recipe.Topology, TTopology::Random);
  // The largest number of nodes accepted; 10 is refused in the table above.
  EXPECT_EQ(recipe.Nodes, 9);
  EXPECT_EQ(recipe.LinkProbability, 30);
  EXPECT_EQ(recipe.WanShare, 20);
  EXPECT_EQ(recipe.LanDelay, (TIntRange{2, 4}));
  // A single number stands for a range whose two ends are equal, so 30 becomes 30..30, while 2..4
  // above keeps its two ends.
  EXPECT_EQ(recipe.WanDelay, (TIntRange{30, 30}));
  // These are exactly the limits of a link's capacity, and both ends are allowed; a range starting
  // at 10 is refused above.
  EXPECT_EQ(recipe.LinkCapacity, (TIntRange{20, 100}));
  // Both ends have to be powers of two, and 1 counts as one. That is why 1..8 is read and 2..12 is
  // not.
  EXPECT_EQ(recipe.Processors, (TIntRange{1, 8}));
  EXPECT_EQ(recipe.ProcessorCapacity, (TIntRange{50, 60}));
  // Zero is a valid storage capacity, so the parser must not take it for a missing value.
  EXPECT_EQ(recipe.StorageCapacity, (TIntRange{0, 0}));
  // Two entries are accepted for nine nodes: the parser does not ask for one entry per node, but
  // refuses a list of more than nine.
  EXPECT_EQ(recipe.Fragments, (std::vector<int>{5, 3}));
  // This seed belongs to the recipe and is separate from the one that --seed sets in the options
  // themselves.
  EXPECT_EQ(recipe.Seed, 77u);

  // The same fields without any arguments, to show that the values above come from the options and
  // not from the defaults.
  const TSimOptions plain = ParseSimOptions({});
  EXPECT_FALSE(plain.Generate);
  EXPECT_TRUE(plain.StopWhen.empty());
  // Compared through its text with a newly made selection, so the test stays valid when the
  // default set of metrics changes.
  EXPECT_EQ(plain.Metrics.Text(), TMetricSelection().Text());
  // One is also the smallest interval accepted, since 0 is refused above.
  EXPECT_EQ(plain.MetricsEvery, 1);
}
