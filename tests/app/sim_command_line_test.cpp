#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/sim_options.h"
#include "app/sim_run.h"
#include "version/version.h"

namespace {

// What quorlane-sim prints for a bad command line: its name, the message, exit status 2 and
// nothing on standard output. Each message of the option parser itself is in sim_options_test;
// these are the program's own answers, before any design is read or any file written.
struct TSimCommandLine {
  std::vector<std::string> Arguments;
  std::string Err;
};

class SimCommandLineTest : public ::testing::TestWithParam<TSimCommandLine> {};

TEST_P(SimCommandLineTest, OneLineAfterTheProgramNameAndExitTwo) {
  const TSimRun run = RunSim(GetParam().Arguments);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "quorlane-sim: " + GetParam().Err + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimCommandLineTest,
    ::testing::Values(
        TSimCommandLine{{"--speed", "3"}, "unknown option '--speed' (see --help)"},
        TSimCommandLine{{"--"}, "unknown option '--' (see --help)"},
        TSimCommandLine{{"--ticks=3", "--\x1b[2J=3"}, "unknown option '--\\x1b[2J' (see --help)"},
        TSimCommandLine{{"-x"}, "unexpected argument '-x' (options start with --)"},
        TSimCommandLine{{"design.net"}, "unexpected argument 'design.net' (options start with --)"},
        TSimCommandLine{{"--ticks", "5", "--network"}, "--network: missing value FILE"},
        TSimCommandLine{{"--stop-when"}, "--stop-when: missing value CONDITION"},
        TSimCommandLine{{"--ticks="}, "--ticks: '' is not a whole number of ticks"},
        TSimCommandLine{{"--help=1"}, "--help takes no value"},
        TSimCommandLine{{"--version="}, "--version takes no value"},
        TSimCommandLine{{"--network", ""}, "--network: the file name is empty"},
        TSimCommandLine{{"--save="}, "--save: the file name is empty"},
        TSimCommandLine{{"--generate-nodes", "3"}, "--generate-nodes needs --generate"},
        TSimCommandLine{{"--generate-seed", "3", "--generate-nodes", "3"},
                        "--generate-seed needs --generate"},
        TSimCommandLine{{"--generate", "ring", "--network", "x.net"},
                        "--generate and --network both name the network to start from"},
        TSimCommandLine{{"--generate", "line", "--generate-processors", "2..3"},
                        "--generate-processors: 2..3 are not both powers of two"},
        TSimCommandLine{{"--trace", "-", "--state", "-"},
                        "--trace and --state both name standard output '-'"}));

TEST(SimCommandLineTest, HelpAndVersionWinOverBadArgumentsAndSucceed) {
  TSimRun run = RunSim({"--speed", "--ticks", "x", "--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, SimUsageText());
  EXPECT_EQ(run.Err, "");

  run = RunSim({"--speed", "--version"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, QuorlaneVersionText("quorlane-sim"));
  EXPECT_EQ(run.Err, "");
}

// The layout of --help, which help2man and the bash completion read: the usage line, each option
// with its value word on a line of its own and the description indented below, wrapped at 79.
TEST(SimCommandLineTest, HelpLaysOutEachOptionForHelp2manAndTheCompletion) {
  const std::string text = SimUsageText();
  EXPECT_EQ(
      text.rfind("Usage: quorlane-sim [OPTION]...\n"
                 "Runs one simulation of the default network without a screen, exactly as a\n",
                 0),
      0u);
  EXPECT_NE(
      text.find("\nOptions (all optional; a value follows its option as the next argument or\n"
                "after =):\n"
                "  --ticks N\n"
                "      Work N ticks (0 or more) after pressing Run; the automatic stop every "
                "100\n"
                "      ticks is followed at once by a new start, so all N ticks do their "
                "work\n"
                "      (default 100).\n"
                "  --demands manual|auto\n"),
      std::string::npos);
  EXPECT_NE(text.find("\n  --help\n      Print this help and exit.\n  --version\n"),
            std::string::npos);
  const std::string end =
      "\nAll levels, frequencies and thresholds are integers 0..100.\n"
      "Exit status: 0 on success, 1 when an output file cannot be written, 2 on bad\n"
      "input.\n";
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  for (const std::string& line : [&] {
         std::vector<std::string> lines;
         for (std::size_t start = 0, stop; start < text.size(); start = stop + 1) {
           stop = text.find('\n', start);
           lines.push_back(text.substr(start, stop - start));
         }
         return lines;
       }()) {
    EXPECT_LE(line.size(), 79u) << line;
  }
}

// The option table is what the Python module, help2man (through --help) and the completion (also
// through --help) list: --help shows each of its options, in its order, and no other.
TEST(SimCommandLineTest, HelpListsTheOptionTableAndNothingElse) {
  std::vector<std::string> table;
  for (const TOptionInfo& option : SimOptionList()) {
    table.push_back(option.Name + (option.ValueName.empty() ? "" : " " + option.ValueName));
  }
  std::vector<std::string> listed;
  const std::string text = SimUsageText();
  for (std::size_t start = 0, stop; start < text.size(); start = stop + 1) {
    stop = text.find('\n', start);
    const std::string line = text.substr(start, stop - start);
    if (line.rfind("  --", 0) == 0) listed.push_back(line.substr(2));
  }
  EXPECT_EQ(listed, table);
  EXPECT_EQ(table.front(), "--ticks N");
  EXPECT_EQ(table.back(), "--version");
}

}  // namespace
