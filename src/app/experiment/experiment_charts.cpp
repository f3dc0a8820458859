#include "app/experiment/experiment_charts.h"

#include <charconv>
#include <cstdint>
#include <map>

#include "app/experiment/experiment.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/experiment_tables.h"
#include "app/experiment/statistics.h"

namespace {

// "replication-level=20, thresholds=75,50,50,50,5" for the given settings of a combination.
std::string Label(const TExperiment& experiment, const std::vector<std::string>& values,
                  std::size_t leaveOut) {
  std::string label;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k == leaveOut) continue;
    if (!label.empty()) label += ", ";
    label += experiment.Varied[k].Name + "=" + values[k];
  }
  return label.empty() ? "all runs" : label;
}

// Adds a point with its spread; a point without values is left out.
void AddPoint(TChartSeries& series, double x, const TSpread& spread, bool withInterval) {
  if (!spread.Mean) return;
  series.X.push_back(x);
  series.Y.push_back(*spread.Mean);
  if (withInterval) {
    series.Low.push_back(spread.Low.value_or(*spread.Mean));
    series.High.push_back(spread.High.value_or(*spread.Mean));
  }
}

TNamedChart OverTicks(const TExperiment& experiment, const TExperimentPlan& plan,
                      const std::vector<std::vector<const TCollectedRun*>>& groups, bool response) {
  TNamedChart named;
  named.FileStem = response ? "response" : "resource";
  TChartContent& chart = named.Chart;
  chart.Style = TChartContent::TStyle::Bands;
  chart.Title = std::string(response ? "Response time" : "Resource usage") +
                " over the ticks: mean and 95 % confidence band over " +
                std::to_string(experiment.Seeds.size()) + " replication" +
                (experiment.Seeds.size() == 1 ? "" : "s");
  chart.XTitle = "tick";
  chart.YTitle = response ? "response time" : "resource usage";
  const bool bands = experiment.Seeds.size() > 1;
  for (std::size_t c = 0; c < groups.size(); ++c) {
    if (groups[c].empty()) continue;
    TChartSeries series;
    series.Name = Label(experiment, CombinationValues(experiment, plan, c), SIZE_MAX);
    const std::size_t ticks = groups[c].front()->Rows.size();
    for (std::size_t t = 0; t < ticks; ++t) {
      std::vector<double> values;
      for (const TCollectedRun* run : groups[c]) {
        if (t >= run->Rows.size()) continue;
        const auto& sample = response ? run->Rows[t].Response : run->Rows[t].Resource;
        if (sample) values.push_back(*sample);
      }
      AddPoint(series, groups[c].front()->Rows[t].Tick, Spread(values), bands);
    }
    chart.Series.push_back(std::move(series));
  }
  // Where the per-run figures start counting.
  if (experiment.WarmUp > 0 && !groups.empty() && !groups.front().empty() &&
      static_cast<std::size_t>(experiment.WarmUp) < groups.front().front()->Rows.size()) {
    chart.MarkerX = groups.front().front()->Rows[static_cast<std::size_t>(experiment.WarmUp)].Tick;
    chart.MarkerName = "end of the warm-up";
  }
  return named;
}

bool IsNumber(const std::string& text, double& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// One figure against one varied setting.
TNamedChart AgainstSetting(const TExperiment& experiment, const TExperimentPlan& plan,
                           const std::vector<std::vector<const TCollectedRun*>>& groups,
                           std::size_t figure, std::size_t setting) {
  const TVariedSetting& varied = experiment.Varied[setting];
  TNamedChart named;
  named.FileStem = std::string(FigureInfo(figure).Column) + "-by-" + varied.Name;
  TChartContent& chart = named.Chart;
  chart.Style = TChartContent::TStyle::ErrorBars;
  chart.Title = std::string(FigureInfo(figure).Title) + " by " + varied.Name +
                ": mean and 95 % confidence interval";
  chart.XTitle = varied.Name;
  chart.YTitle = FigureInfo(figure).Column;

  // Numeric settings on a value axis, the others at positions 0, 1, ... with their texts.
  std::vector<double> positions;
  bool numeric = true;
  for (std::size_t k = 0; k < varied.Values.size(); ++k) {
    double value = 0;
    numeric = numeric && IsNumber(varied.Values[k].Text, value);
    positions.push_back(value);
  }
  if (!numeric) {
    for (std::size_t k = 0; k < varied.Values.size(); ++k) {
      positions[k] = static_cast<double>(k);
      chart.XLabels.push_back(varied.Values[k].Text);
    }
  }

  // One line per combination of the other settings, in the order they first appear.
  std::map<std::string, std::size_t> lineOf;
  for (std::size_t c = 0; c < groups.size(); ++c) {
    const std::vector<std::string> values = CombinationValues(experiment, plan, c);
    const std::string name = Label(experiment, values, setting);
    auto [where, added] = lineOf.emplace(name, chart.Series.size());
    if (added) {
      chart.Series.emplace_back();
      chart.Series.back().Name = name;
    }
    std::vector<double> figures;
    for (const TCollectedRun* run : groups[c]) {
      if (run->Figures[figure]) figures.push_back(*run->Figures[figure]);
    }
    const auto index = static_cast<std::size_t>(plan.Combinations[c][setting]);
    AddPoint(chart.Series[where->second], positions[index], Spread(figures), true);
  }
  return named;
}

}  // namespace

std::vector<TNamedChart> ExperimentCharts(const TExperiment& experiment,
                                          const TExperimentPlan& plan,
                                          const std::vector<TCollectedRun>& runs) {
  const auto groups = RunsByCombination(plan, runs);
  std::vector<TNamedChart> charts;
  charts.push_back(OverTicks(experiment, plan, groups, true));
  charts.push_back(OverTicks(experiment, plan, groups, false));
  for (std::size_t setting = 0; setting < experiment.Varied.size(); ++setting) {
    for (std::size_t figure = 0; figure < FigureCount; ++figure) {
      charts.push_back(AgainstSetting(experiment, plan, groups, figure, setting));
    }
  }
  return charts;
}
