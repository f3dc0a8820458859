#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/experiment/experiment.h"
#include "app/experiment/experiment_error.h"
#include "app/experiment/experiment_test_support.h"
#include "app/experiment/shell_quoting.h"
#include "app/experiment/slurm_job.h"

namespace fs = std::filesystem;

// The apostrophe in the folder shows the two quoting styles: the shell command closes and reopens
// its single quotes around it, while the #SBATCH line keeps it as it is inside double quotes.
TEST(SlurmJobTest, ScriptRunsEveryArrayTaskWithQuotedPaths) {
  TExperiment experiment;
  experiment.FilePath = "/data/it's mine/sweep.toml";
  experiment.OutputFolder = "/data/it's mine/results";
  experiment.Seeds = {1, 2, 3, 4, 5};
  experiment.Slurm.CpusPerTask = 4;
  experiment.Slurm.Partition = "short";
  experiment.Slurm.Options = {"--account=lab"};
  const TSlurmJob job = MakeSlurmJob(experiment, "/opt/quorlane/quorlane-experiment", false);
  EXPECT_EQ(job.Tasks, 5) << "one task per run up to the default maximum";
  EXPECT_EQ(job.JobName, "quorlane-sweep");

  const std::string script = SlurmBatchScript(job);
  EXPECT_EQ(script.rfind("#!/bin/bash\n", 0), 0u);
  // Each expected text begins and ends with a line break, so it matches a whole line and not a
  // part of a longer one.
  for (const char* line :
       {"\n#SBATCH --job-name=quorlane-sweep\n", "\n#SBATCH --array=1-5\n",
        "\n#SBATCH --cpus-per-task=4\n", "\n#SBATCH --partition=short\n",
        "\n#SBATCH --account=lab\n",
        "\n#SBATCH --output=\"/data/it's mine/results/slurm/task-%a.log\"\n",
        "\nexec /opt/quorlane/quorlane-experiment '/data/it'\\''s mine/sweep.toml' --output "
        "'/data/it'\\''s mine/results' --task \"${SLURM_ARRAY_TASK_ID}/5\" --jobs "
        "\"${SLURM_CPUS_PER_TASK:-4}\"\n"}) {
    EXPECT_NE(script.find(line), std::string::npos) << line << "\n" << script;
  }
  EXPECT_EQ(SlurmScriptPath(job.OutputFolder), "/data/it's mine/results/slurm/experiment.sbatch");
}

TEST(SlurmJobTest, TasksNeverOutnumberTheRuns) {
  TExperiment experiment;
  experiment.FilePath = "x.toml";
  experiment.OutputFolder = "out";
  experiment.Seeds = {1, 2};
  experiment.Slurm.Tasks = 10;
  // Ten tasks are asked for, but two seeds make only two runs, and an array task without a run
  // would have nothing to do.
  EXPECT_EQ(MakeSlurmJob(experiment, "p", false).Tasks, 2);
  for (int seed = 3; seed <= 40; ++seed) experiment.Seeds.push_back(seed);
  // Zero asks for the default. With 40 runs the limit comes from the default maximum, not from the
  // number of runs.
  experiment.Slurm.Tasks = 0;
  EXPECT_EQ(MakeSlurmJob(experiment, "p", false).Tasks, TSlurmSettings::DefaultMaximumTasks);
}

namespace {

// The lines of a script.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    // Skips the line break, so a text that ends in one gives no empty last line, while an empty
    // line in the middle is kept: "a\n\nb\n" gives "a", "" and "b".
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Folder names that a shell or sbatch would take apart if they stood in the script raw.
class SlurmHostileNameTest : public ::testing::TestWithParam<const char*> {};

// bash runs the script's command with exactly the job's paths as its words and nothing else;
// sbatch reads the log line as one quoted value with the folder's '%' doubled.
TEST_P(SlurmHostileNameTest, EveryLineNamesThePathsQuotedForItsReader) {
  TTestFolder folder;
  const fs::path place = folder.Path() / GetParam();
  fs::create_directories(place);
  const std::string program = (place / "quorlane-experiment").string();
  const std::string words = (folder.Path() / "words").string();
  WriteText(program, "#!/bin/bash\nprintf '%s\\n' \"$@\" >" + ShellWords({words}) + "\n");
  // The script starts the program with exec, which needs the execute permission.
  fs::permissions(program, fs::perms::owner_all);

  TExperiment experiment;
  experiment.FilePath = (place / "sweep.toml").string();
  experiment.OutputFolder = (place / "results").string();
  experiment.Seeds = {1, 2, 3};
  const TSlurmJob job = MakeSlurmJob(experiment, program, true);
  ASSERT_NO_THROW(CheckSlurmJob(job));
  const std::string script = SlurmBatchScript(job);
  const std::string file = folder / "job.sbatch";
  WriteText(file, script);

  std::string logs;
  // sbatch expands patterns that begin with '%' in log names, so "50% #1 done" must become "50%%
  // #1 done". The pattern for the task number is appended after the loop and so stays single.
  for (const char c : experiment.OutputFolder) logs += c == '%' ? "%%" : std::string(1, c);
  logs += "/slurm/task-%a.log";
  std::string quotedLogs = "\"";
  // Inside the double quotes of the #SBATCH value a double quote needs a backslash. The folder
  // names used here hold no backslash of their own.
  for (const char c : logs) quotedLogs += (c == '"' ? "\\\"" : std::string(1, c));
  quotedLogs += "\"";
  const auto lines = Lines(script);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "#SBATCH --output=" + quotedLogs), lines.end())
      << script;
  // Only comments and #SBATCH lines come before the command: sbatch stops reading options at
  // the first other line.
  for (std::size_t k = 0; k < lines.size() && lines[k] != "set -eu"; ++k) {
    EXPECT_EQ(lines[k].rfind("#", 0), 0u) << lines[k];
  }

  // Sets the two variables Slurm would set, so task 2 of 3 with 3 processors must appear as "2/3"
  // and "--jobs 3". Starting in the test folder makes a stray "touch PWNED" leave its file where
  // the listing below finds it.
  const std::string command = "cd " + ShellWords({folder.Path().string()}) +
                              " && SLURM_ARRAY_TASK_ID=2 SLURM_CPUS_PER_TASK=3 bash " +
                              ShellWords({file});
  ASSERT_EQ(std::system(command.c_str()), 0) << script;
  EXPECT_EQ(ReadText(words), experiment.FilePath + "\n--output\n" + experiment.OutputFolder +
                                 "\n--task\n2/3\n--jobs\n3\n");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    left.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified and the parameter's place in the alphabet changes from case to
  // case, so both lists are sorted before they are compared.
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = {GetParam(), "job.sbatch", "words"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected) << "the script ran nothing else";
}

// The names cover spaces, both kinds of quotes, command substitution in both spellings, a command
// separator, '%' with '#', a variable, and letters beyond ASCII.
INSTANTIATE_TEST_SUITE_P(Names, SlurmHostileNameTest,
                         ::testing::Values("out dir", "it's here", "Ergebnisse f\u00fcr \"Lauf\"",
                                           "$(touch PWNED)", "`touch PWNED`", "a;touch PWNED;b",
                                           "50% #1 done", "x'\"$HOME\"'y", "\u00e9t\u00e9 \u65e5"));

// One refused case: the three paths a job names and the whole message expected for the one that is
// at fault.
struct TRefusedJob {
  std::string Program;
  std::string File;
  std::string Output;
  std::string Message;
};

class SlurmRefusedJobTest : public ::testing::TestWithParam<TRefusedJob> {};

TEST_P(SlurmRefusedJobTest, PathsAScriptCannotNameSafelyAreRefusedWithTheReason) {
  TExperiment experiment;
  experiment.FilePath = GetParam().File;
  experiment.OutputFolder = GetParam().Output;
  experiment.Seeds = {1};
  try {
    CheckSlurmJob(MakeSlurmJob(experiment, GetParam().Program, false));
    // Reached only when nothing was thrown; without it an accepted path would pass the test
    // unnoticed.
    ADD_FAILURE() << "accepted";
  } catch (const TExperimentError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().Message);
  }
}

// Control characters are refused in the program, the file and the output folder alike. The
// backslash case concerns the output folder, because the task logs' names are built from it. The
// messages show control characters escaped, so each message stays on one line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlurmRefusedJobTest,
    ::testing::Values(
        TRefusedJob{"/p", "/d/x\ntouch PWNED\n#.toml", "/d/out",
                    "$'/d/x\\ntouch PWNED\\n#.toml': cannot be named in a Slurm batch script (the "
                    "name holds a control character, such as a line break)"},
        TRefusedJob{"/p", "/d/x.toml", "/d/out\rdir",
                    "$'/d/out\\rdir': cannot be named in a Slurm batch script (the name holds a "
                    "control character, such as a line break)"},
        TRefusedJob{"/p", "/d/\x1b[31mred.toml", "/d/out",
                    "$'/d/\\x1B[31mred.toml': cannot be named in a Slurm batch script (the name "
                    "holds a control character, such as a line break)"},
        TRefusedJob{"/bin\t/q", "/d/x.toml", "/d/out",
                    "$'/bin\\t/q': cannot be named in a Slurm batch script (the name holds a "
                    "control character, such as a line break)"},
        TRefusedJob{"/p", "/d/x.toml", "/d/out\\dir",
                    "'/d/out\\dir': cannot be named in a Slurm batch script (Slurm's task log "
                    "names cannot hold a backslash)"}));

TEST(ShellWordsTest, EveryWordComesBackFromBashOnOneLine) {
  const std::vector<std::string> words = {"plain",  "",       "a b",    "it's",     "$(x)",
                                          "l1\nl2", "\x1b[m", "q'\n\\", "caf\u00e9"};
  // Three forms are expected: plain words stay bare, words with blanks, quotes or other special
  // characters get single quotes, and words with control characters get the $'...' form, which
  // keeps line breaks off the line.
  const std::string line = ShellWords(words);
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  EXPECT_EQ(line,
            "plain '' 'a b' 'it'\\''s' '$(x)' $'l1\\nl2' $'\\x1B[m' $'q\\'\\n\\\\' "
            "'caf\u00e9'");
  TTestFolder folder;
  const std::string out = folder / "words";
  // A null ends each word in the output, because the words themselves hold line breaks. printf
  // repeats its format for every word.
  const std::string command = "printf '%s\\0' " + line + " >" + ShellWords({out});
  // std::system uses sh, which may not know the $'...' form, so the whole command is quoted once
  // more and handed to bash.
  const std::string bash = "bash -c " + ShellWords({command});
  ASSERT_EQ(std::system(bash.c_str()), 0);
  std::string expected;
  // An empty word still adds its null, so a word lost on the way would show.
  for (const std::string& word : words) expected += word + '\0';
  EXPECT_EQ(ReadText(out), expected);
}
