#include <gtest/gtest.h>

#include <string>

#include "app/experiment/experiment.h"
#include "app/experiment/slurm_job.h"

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
  for (const char* line :
       {"\n#SBATCH --job-name=quorlane-sweep\n", "\n#SBATCH --array=1-5\n",
        "\n#SBATCH --cpus-per-task=4\n", "\n#SBATCH --partition=short\n",
        "\n#SBATCH --account=lab\n",
        "\n#SBATCH --output=/data/it's mine/results/slurm/task-%a.log\n",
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
  EXPECT_EQ(MakeSlurmJob(experiment, "p", false).Tasks, 2);
  for (int seed = 3; seed <= 40; ++seed) experiment.Seeds.push_back(seed);
  experiment.Slurm.Tasks = 0;
  EXPECT_EQ(MakeSlurmJob(experiment, "p", false).Tasks, TSlurmSettings::DefaultMaximumTasks);
}
