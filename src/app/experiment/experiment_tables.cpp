/*
 * Builds the CSV tables as strings from the collected runs; writing them to disk is left to the
 * caller. RunColumns and RunFields make the header and the fields that name a run, and must change
 * together, since RunsTable and LongTable begin their lines with them. TicksTable and MetricsTable
 * are LongTable applied to different texts of the record, while SummaryTable condenses the groups
 * from RunsByCombination. Settings appear in the order of experiment.Varied throughout, which
 * keeps values under their headers.
 */
#include "app/experiment/experiment_tables.h"

#include <sstream>

#include "app/experiment/csv_text.h"
#include "app/experiment/experiment.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/statistics.h"
#include "simulation/run_metrics.h"
#include "simulation/tick_trace.h"

namespace {

// Each column brings its own leading comma, so the result can be put between other columns and is
// empty when nothing varies: "run,combination" + ",replication_level" + ",seed".
std::string SettingColumns(const TExperiment& experiment) {
  std::string columns;
  for (const TVariedSetting& setting : experiment.Varied) {
    columns += "," + CsvField(ColumnName(setting.Name));
  }
  return columns;
}

std::string ValueColumns(const std::vector<std::string>& values) {
  std::string columns;
  for (const std::string& value : values) columns += "," + CsvField(value);
  return columns;
}

}  // namespace

std::string ColumnName(const std::string& setting) {
  std::string column = setting;
  for (char& c : column) {
    if (c == '-') c = '_';
  }
  return column;
}

std::vector<std::string> CombinationValues(const TExperiment& experiment,
                                           const TExperimentPlan& plan, std::size_t combination) {
  std::vector<std::string> values;
  for (std::size_t k = 0; k < experiment.Varied.size(); ++k) {
    const int index = plan.Combinations[combination][k];
    // A setting the combination does not set gives an empty text instead of being skipped, so that
    // the later values stay in their columns.
    values.push_back(index < 0 ? std::string()
                               : experiment.Varied[k].Values[static_cast<std::size_t>(index)].Text);
  }
  return values;
}

// The result points into runs, which must outlive it and must not be resized meanwhile. Every
// combination gets a group, even an empty one, and a group keeps the order in which its runs were
// passed.
std::vector<std::vector<const TCollectedRun*>> RunsByCombination(
    const TExperimentPlan& plan, const std::vector<TCollectedRun>& runs) {
  std::vector<std::vector<const TCollectedRun*>> groups(plan.Combinations.size());
  for (const TCollectedRun& run : runs) {
    groups[static_cast<std::size_t>(run.Run->Combination)].push_back(&run);
  }
  return groups;
}

std::string RunsTable(const TExperiment& experiment, const TExperimentPlan& plan,
                      const std::vector<TCollectedRun>& runs) {
  std::ostringstream out;
  out << RunColumns(experiment);
  for (std::size_t f = 0; f < FigureCount; ++f) out << ',' << FigureInfo(f).Column;
  out << '\n';
  for (const TCollectedRun& run : runs) {
    out << RunFields(experiment, plan, *run.Run);
    // Figures must hold its entries in the order of FigureInfo, as the header above is made from
    // that.
    for (const auto& figure : run.Figures) out << ',' << CsvNumber(figure);
    out << '\n';
  }
  return out.str();
}

std::string RunColumns(const TExperiment& experiment) {
  return "run,combination" + SettingColumns(experiment) + ",seed";
}

std::string RunFields(const TExperiment& experiment, const TExperimentPlan& plan,
                      const TPlannedRun& run) {
  const auto combination = static_cast<std::size_t>(run.Combination);
  // Combinations are stored from 0 but printed from 1; SummaryTable does the same, so rows of the
  // two tables can be matched by this number.
  return std::to_string(run.Id) + "," + std::to_string(combination + 1) +
         ValueColumns(CombinationValues(experiment, plan, combination)) + "," +
         std::to_string(run.Seed);
}

namespace {

// One long table of the runs' own tables, each row after the columns that name its run.
std::string LongTable(const TExperiment& experiment, const TExperimentPlan& plan,
                      const std::vector<TCollectedRun>& runs, const std::string& header,
                      std::string TRunRecord::*table) {
  std::string out = RunColumns(experiment) + "," + header + "\n";
  for (const TCollectedRun& run : runs) {
    // The member pointer selects which text of the record is copied, so one function serves both
    // traces and metrics.
    const std::string& trace = run.Record.*table;
    // A run without this text adds no rows.
    if (trace.empty()) continue;
    const std::string prefix = RunFields(experiment, plan, *run.Run) + ",";
    // Skips the run's own header line, as the common header is already written.
    std::size_t start = trace.find('\n') + 1;
    while (start < trace.size()) {
      const std::size_t end = trace.find('\n', start);
      out += prefix;
      // The length takes in the newline. For "h\nab\n" the row starts at 2 and ends at 4, so 3
      // characters are copied; start then becomes 5, the size of the text, and the loop ends.
      out.append(trace, start, end - start + 1);
      start = end + 1;
    }
  }
  return out;
}

}  // namespace

std::string TicksTable(const TExperiment& experiment, const TExperimentPlan& plan,
                       const std::vector<TCollectedRun>& runs) {
  return LongTable(experiment, plan, runs, TSimTrace::Header, &TRunRecord::Trace);
}

std::string MetricsTable(const TExperiment& experiment, const TExperimentPlan& plan,
                         const std::vector<TCollectedRun>& runs) {
  return LongTable(experiment, plan, runs, TMetricsCsv::Header, &TRunRecord::Metrics);
}

std::string SummaryTable(const TExperiment& experiment, const TExperimentPlan& plan,
                         const std::vector<TCollectedRun>& runs) {
  std::ostringstream out;
  out << "combination" << SettingColumns(experiment) << ",runs";
  for (std::size_t f = 0; f < FigureCount; ++f) {
    const std::string column = FigureInfo(f).Column;
    out << ',' << column << "_mean," << column << "_sd," << column << "_ci_low," << column
        << "_ci_high";
  }
  out << '\n';
  const auto groups = RunsByCombination(plan, runs);
  for (std::size_t c = 0; c < groups.size(); ++c) {
    // The run count is that of the whole group, whether or not its runs have every figure.
    out << c + 1 << ValueColumns(CombinationValues(experiment, plan, c)) << ',' << groups[c].size();
    for (std::size_t f = 0; f < FigureCount; ++f) {
      std::vector<double> values;
      for (const TCollectedRun* run : groups[c]) {
        // A figure that a run lacks is left out, not taken as 0. If one of 5 runs lacks it, the
        // row says 5 runs but the spread is taken over 4 values.
        if (run->Figures[f]) values.push_back(*run->Figures[f]);
      }
      const TSpread spread = Spread(values);
      out << ',' << CsvNumber(spread.Mean) << ',' << CsvNumber(spread.Deviation) << ','
          << CsvNumber(spread.Low) << ',' << CsvNumber(spread.High);
    }
    out << '\n';
  }
  return out.str();
}
