/*
 * Checks how the experiment program's command line becomes a TExperimentOptions, or a
 * TExperimentError whose text names the argument at fault. The first tests call
 * ParseExperimentOptions directly, with argument lists that leave out the program's name. A table
 * of bad command lines then pins each message in full, and the last tests compare the help text
 * and run the program through RunExperiment to see its exit status and both output streams. The
 * tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/experiment/experiment_error.h"
#include "app/experiment/experiment_options.h"
#include "app/experiment/experiment_test_support.h"
#include "version/version.h"

namespace {

// A value may follow an equals sign or come as the next argument, and the file name may stand
// between options. The jobs are given both ways, first 3 and then 8, so the 8 shows that a later
// occurrence replaces an earlier one. The task 2/5 splits into Task 2 and TaskCount 5.
TEST(ExperimentOptionsTest, EveryOptionIsReadAndTheLastOccurrenceCounts) {
  const TExperimentOptions options = ParseExperimentOptions(
      {"--jobs=3", "sweep.toml", "--output", "out", "--task=2/5", "--jobs", "8"});
  EXPECT_EQ(options.FilePath, "sweep.toml");
  EXPECT_EQ(options.Jobs, 8);
  EXPECT_EQ(options.OutputFolder, "out");
  EXPECT_EQ(options.Task, 2);
  EXPECT_EQ(options.TaskCount, 5);
  // Flags that were not given must stay false, or a plain run would turn into one of the other
  // modes.
  EXPECT_FALSE(options.Collect || options.Plot || options.List || options.Slurm || options.Submit ||
               options.Help || options.Version);

  // Each mode gets a command line of its own because two of them together are refused, as the
  // table of bad input shows.
  EXPECT_TRUE(ParseExperimentOptions({"a.toml", "--collect"}).Collect);
  EXPECT_TRUE(ParseExperimentOptions({"a.toml", "--plot"}).Plot);
  EXPECT_TRUE(ParseExperimentOptions({"a.toml", "--list"}).List);
  // --slurm and --submit are one mode: the script is written either way.
  const TExperimentOptions slurm = ParseExperimentOptions({"a.toml", "--slurm", "--submit"});
  EXPECT_TRUE(slurm.Slurm && slurm.Submit);
  // One dash is no option: "-" and "-j" are file names.
  EXPECT_EQ(ParseExperimentOptions({"-j"}).FilePath, "-j");
}

TEST(ExperimentOptionsTest, HelpWinsOverEverythingAndVersionOverEverythingElse) {
  // On its own --bogus is an unknown option and would throw; help has to be available on a command
  // line that is wrong elsewhere.
  EXPECT_TRUE(ParseExperimentOptions({"--bogus", "--version", "--help"}).Help);
  // Two faults stand before --version here: a second file name, and --jobs without a value.
  // Version being true shows that --version was taken as an option and not as the value of --jobs.
  const TExperimentOptions version = ParseExperimentOptions({"a", "b", "--jobs", "--version"});
  EXPECT_TRUE(version.Version);
  EXPECT_FALSE(version.Help);
}

// One row of the table: the arguments, without the program's name, and the complete text of the
// error they must give.
struct TBadCommandLine {
  std::vector<std::string> Arguments;
  std::string Message;
};

class ExperimentOptionsBadInputTest : public ::testing::TestWithParam<TBadCommandLine> {};

TEST_P(ExperimentOptionsBadInputTest, NamesTheOptionAndWhatIsWrong) {
  try {
    ParseExperimentOptions(GetParam().Arguments);
    // Reached only if parsing returned normally. An exception of another type is not caught below
    // and fails the test too, so each row also fixes the type of the error.
    FAIL() << "accepted";
  } catch (const TExperimentError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().Message);
  }
}

// Some rows settle an order of checks or an edge. With 1/0 the message is about the 0 and the
// range 1..1000000, so N is checked before K is held against 1..N; with 4/3 it is K that fails. In
// --jobs= followed by 2, the empty text after the equals sign is the value, and the 2 is not taken
// instead. 99999999999 does not fit in 32 bits, yet it is reported as out of range with its digits
// intact. Newlines and escape characters are spelled out in the message instead of reaching the
// terminal raw.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExperimentOptionsBadInputTest,
    ::testing::Values(
        TBadCommandLine{{}, "no experiment file given (see --help)"},
        TBadCommandLine{{"--jobs", "2"}, "no experiment file given (see --help)"},
        TBadCommandLine{{"a.toml", "b.toml"},
                        "unexpected argument 'b.toml' (one experiment file at a time)"},
        TBadCommandLine{{"a.toml", "b\n\x1b[31m"},
                        "unexpected argument 'b\\n\\x1b[31m' (one experiment file at a time)"},
        TBadCommandLine{{"a.toml", "--fast"}, "unknown option '--fast' (see --help)"},
        TBadCommandLine{{"a.toml", "--"}, "unknown option '--' (see --help)"},
        TBadCommandLine{{"a.toml", "--\x1b[2J=3"}, "unknown option '--\\x1b[2J' (see --help)"},
        TBadCommandLine{{"a.toml", "--jobs"}, "--jobs: missing value"},
        TBadCommandLine{{"a.toml", "--output"}, "--output: missing value"},
        TBadCommandLine{{"a.toml", "--task"}, "--task: missing value"},
        TBadCommandLine{{"a.toml", "--jobs", "x"}, "--jobs: 'x' is not a whole number"},
        TBadCommandLine{{"a.toml", "--jobs", "-1"}, "--jobs: '-1' is not a whole number"},
        TBadCommandLine{{"a.toml", "--jobs=", "2"}, "--jobs: '' is not a whole number"},
        TBadCommandLine{{"a.toml", "--jobs", "0"}, "--jobs: 0 is out of range (1..4096)"},
        TBadCommandLine{{"a.toml", "--jobs=4097"}, "--jobs: 4097 is out of range (1..4096)"},
        TBadCommandLine{{"a.toml", "--jobs", "99999999999"},
                        "--jobs: 99999999999 is out of range (1..4096)"},
        TBadCommandLine{{"a.toml", "--output="}, "--output: the folder name is empty"},
        TBadCommandLine{{"a.toml", "--task", "3"}, "--task: '3' is not K/N (task K of N)"},
        TBadCommandLine{{"a.toml", "--task", "0/3"}, "--task: 0 is out of range (1..3)"},
        TBadCommandLine{{"a.toml", "--task", "4/3"}, "--task: 4 is out of range (1..3)"},
        TBadCommandLine{{"a.toml", "--task", "1/0"}, "--task: 0 is out of range (1..1000000)"},
        TBadCommandLine{{"a.toml", "--task", "1/x"}, "--task: 'x' is not a whole number"},
        TBadCommandLine{{"a.toml", "--task", "/3"}, "--task: '' is not a whole number"},
        TBadCommandLine{{"a.toml", "--list=yes"}, "--list takes no value"},
        TBadCommandLine{{"a.toml", "--collect="}, "--collect takes no value"},
        // As quorlane-sim says it, not "unknown option '--help'".
        TBadCommandLine{{"a.toml", "--help=yes"}, "--help takes no value"},
        TBadCommandLine{{"--version="}, "--version takes no value"},
        TBadCommandLine{
            {"a.toml", "--collect", "--plot"},
            "--task, --collect, --plot, --list and --slurm/--submit exclude each other"},
        TBadCommandLine{
            {"a.toml", "--list", "--slurm"},
            "--task, --collect, --plot, --list and --slurm/--submit exclude each other"},
        TBadCommandLine{
            {"a.toml", "--task", "1/2", "--submit"},
            "--task, --collect, --plot, --list and --slurm/--submit exclude each other"}));

// The text is compared whole, so a new option or another column width has to be entered here as
// well.
TEST(ExperimentOptionsTest, HelpTextListsEveryOptionInTwoColumns) {
  EXPECT_EQ(
      ExperimentUsageText(),
      "Usage: quorlane-experiment FILE [OPTION]...\n"
      "Runs every combination of the settings the experiment FILE varies, once per seed, each\n"
      "run in a simulation of its own set up exactly as quorlane-sim sets it up, and writes\n"
      "runs.csv, ticks.csv, summary.csv and plots (SVG, PNG, PDF) to the output folder. Runs\n"
      "already complete there are skipped, so an interrupted experiment resumes.\n"
      "\n"
      "Options:\n"
      "  --jobs N       work N runs at a time (default: every core this process may use)\n"
      "  --output DIR   write to DIR instead of the folder the file names\n"
      "  --slurm        write a Slurm batch script for an array job (DIR/slurm/) and stop\n"
      "  --submit       write it, submit it with sbatch --wait, then merge the results\n"
      "  --task K/N     work only the runs of array task K of N, and merge nothing\n"
      "  --collect      merge the results of all runs into the outputs\n"
      "  --plot         draw the plots again from the runs' records, running nothing\n"
      "  --list         list the planned runs, which are done, and the time the rest take\n"
      "  --help         print this help and exit\n"
      "  --version      print the version and the commit of the build and exit\n"
      "\n"
      "Exit status: 0 done, 1 a run, a file or the submission failed, 2 bad input.\n");
}

// The program prints the parser's message after its name, exits with 2 and writes nothing else;
// --help and --version print to standard output and succeed.
TEST(ExperimentOptionsTest, TheProgramAnswersItsCommandLine) {
  TExperimentRun run = RunExperiment({"a.toml", "--jobs"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "quorlane-experiment: --jobs: missing value\n");

  // Without --help the 0 would be out of range and the status 2.
  run = RunExperiment({"--jobs", "0", "--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, ExperimentUsageText());
  EXPECT_EQ(run.Err, "");

  // The value x is not of the form K/N and would be refused, but the version is answered first.
  run = RunExperiment({"--task", "x", "--version"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, QuorlaneVersionText("quorlane-experiment"));
  EXPECT_EQ(run.Err, "");
}

}  // namespace
