/*
 * Turns the stored records of a planned experiment into its result files. The records are read
 * back first, and one missing record ends the whole collection. Tables, manifest and rendered
 * plots are then gathered in memory as pairs of path and content, and written to disk last, so a
 * failure while reading or drawing leaves the earlier results as they were.
 */
#include "app/experiment/experiment_collect.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/experiment/chart_render.h"
#include "app/experiment/collected_run.h"
#include "app/experiment/experiment.h"
#include "app/experiment/experiment_charts.h"
#include "app/experiment/experiment_error.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/experiment_tables.h"
#include "app/experiment/manifest.h"
#include "design/error.h"
#include "design/file.h"
#include "design/quoted_text.h"

namespace fs = std::filesystem;

namespace {

// Looks up each run's record by the digest of its identity, keeping the plan's order. The loop
// goes on past a missing record so that the error can give the full number and the first id.
std::vector<TCollectedRun> ReadRecords(const TExperiment& experiment, const TExperimentPlan& plan) {
  std::vector<TCollectedRun> runs;
  runs.reserve(plan.Runs.size());
  int missing = 0;
  int firstMissing = 0;
  for (const TPlannedRun& run : plan.Runs) {
    auto record = LoadRunRecord(experiment.OutputFolder, RunIdentity(experiment, plan, run).Digest,
                                experiment.Ticks);
    if (!record) {
      if (missing++ == 0) firstMissing = run.Id;
      continue;
    }
    TCollectedRun collected;
    // Points into plan.Runs, so the plan must outlive the collected runs.
    collected.Run = &run;
    collected.Record = std::move(*record);
    collected.Rows = ReadTraceRows(collected.Record.Trace);
    collected.Figures = ComputeRunFigures(collected.Rows, collected.Record.Operations,
                                          collected.Record.OperationsByTick, experiment.WarmUp,
                                          collected.Record.StopTick);
    runs.push_back(std::move(collected));
  }
  if (missing > 0) {
    throw TExperimentError(QuotedText::Path(experiment.FilePath) + ": " + std::to_string(missing) +
                           " of " + std::to_string(plan.Runs.size()) +
                           " runs have no complete result in " +
                           QuotedText::Path((fs::path(experiment.OutputFolder) / "runs").string()) +
                           " (the first is run " + std::to_string(firstMissing) +
                           "); run the experiment or its missing tasks again");
  }
  return runs;
}

}  // namespace

void CollectExperiment(const TExperiment& experiment, const TExperimentPlan& plan, TCollected what,
                       const std::vector<std::string>& command) {
  const std::vector<TCollectedRun> runs = ReadRecords(experiment, plan);
  const fs::path folder(experiment.OutputFolder);

  // Everything is made before the first file is replaced.
  std::vector<std::pair<fs::path, std::string>> files;
  // Otherwise only the plots are renewed, though every record is still needed for them.
  if (what == TCollected::Everything) {
    files.emplace_back(folder / "runs.csv", RunsTable(experiment, plan, runs));
    files.emplace_back(folder / "ticks.csv", TicksTable(experiment, plan, runs));
    files.emplace_back(folder / "summary.csv", SummaryTable(experiment, plan, runs));
    if (experiment.SampledMetrics) {
      files.emplace_back(folder / "metrics.csv", MetricsTable(experiment, plan, runs));
    }
    files.emplace_back(folder / "manifest.json", ManifestJson(experiment, plan, command));
  }
  {
    // Must live until the last Render call below; the block ends it before any file is written.
    TOffscreenCharts qt;
    const TPlotOptions& plots = experiment.Plots;
    for (const TNamedChart& chart : ExperimentCharts(experiment, plan, runs)) {
      const fs::path stem = folder / "plots" / chart.FileStem;
      // The ending is appended to the stem, so a dot within the stem stays part of the name.
      if (plots.Svg) files.emplace_back(stem.string() + ".svg", RenderChartSvg(chart.Chart, plots));
      if (plots.Png) files.emplace_back(stem.string() + ".png", RenderChartPng(chart.Chart, plots));
      if (plots.Pdf) files.emplace_back(stem.string() + ".pdf", RenderChartPdf(chart.Chart, plots));
    }
  }

  std::error_code error;
  // Also makes the output folder itself where needed, which the tables rely on; folders that
  // already exist are no error.
  fs::create_directories(folder / "plots", error);
  if (error) {
    throw TExperimentError((folder / "plots").string() + ": cannot be made (" + error.message() +
                           ")");
  }
  try {
    // Each file is replaced on its own, in the order gathered: a failure stops here with the files
    // before it already new.
    for (const auto& [path, text] : files) TDesignFile::WriteAtomically(path.string(), text);
  } catch (const TDesignError& failure) {
    throw TExperimentError(failure.what());
  }
}
