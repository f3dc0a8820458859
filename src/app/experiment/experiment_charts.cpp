#include "app/experiment/experiment_charts.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "app/experiment/experiment.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/experiment_tables.h"
#include "app/experiment/statistics.h"

namespace {

// Past this many lines a plot is split into panels, one per value of a setting.
constexpr std::size_t MostLinesInOnePanel = 8;

// A setting's axis title: what it is, in words, with its unit.
std::string SettingTitle(const std::string& name) {
  static const std::pair<const char*, const char*> titles[] = {
      {"replication-level", "Replication level (%)"},
      {"update-ratio", "Update ratio level (%)"},
      {"replica-sync", "Replica synchronization level (%)"},
      {"thresholds", "Thresholds P,M,C,R,D (%)"},
      {"frequencies", "Frequencies S,P,M,C,R,D"},
      {"select", "Selected fragment (node id, fragment id)"},
      {"network", "Network design"},
      {"operations", "Operations switched on"},
      {"demands", "Demand mode"},
      {"fragments", "Fragment mode"},
      {"clusters", "Cluster demand mode"},
      {"self-organization", "Self-organization"},
  };
  for (const auto& [setting, title] : titles) {
    if (name == setting) return title;
  }
  return name;
}

// Whether two varied settings change together (one [vary.zip] or [[runs]]).
bool InOneGroup(const TExperiment& experiment, std::size_t a, std::size_t b) {
  for (const TSettingGroup& group : experiment.Groups) {
    const auto has = [&](std::size_t k) {
      return std::find(group.Members.begin(), group.Members.end(), k) != group.Members.end();
    };
    if (has(a) && has(b)) return true;
  }
  return false;
}

// "replication-level=20, thresholds=75,50,50,50,5" for the settings of a combination other than
// the x setting (with the settings that change together with it) and the panels' settings.
std::string Label(const TExperiment& experiment, const std::vector<std::string>& values,
                  std::size_t x, const std::vector<std::size_t>& panels) {
  std::string label;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k == x || std::find(panels.begin(), panels.end(), k) != panels.end()) continue;
    if (x != SIZE_MAX && InOneGroup(experiment, k, x)) continue;
    if (!label.empty()) label += ", ";
    label += experiment.Varied[k].Name + "=" + (values[k].empty() ? "(not set)" : values[k]);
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

// How the lines of a plot are split into panels, once there would be too many lines for one
// panel: by the first varied setting with more than one value, other than the plot's own x
// setting; then, while a panel would still hold too many lines, by the next such setting as
// well (one panel per pair of values), and so on.
std::vector<std::size_t> PanelSettings(const TExperiment& experiment, std::size_t lines,
                                       std::size_t xSetting) {
  std::vector<std::size_t> panels;
  for (std::size_t k = 0; k < experiment.Varied.size() && lines > MostLinesInOnePanel; ++k) {
    if (k == xSetting || experiment.Varied[k].Values.size() <= 1) continue;
    if (xSetting != SIZE_MAX && InOneGroup(experiment, k, xSetting)) continue;
    const bool withAnother = std::any_of(panels.begin(), panels.end(), [&](std::size_t other) {
      return InOneGroup(experiment, k, other);
    });
    if (withAnother) continue;
    panels.push_back(k);
    const std::size_t values = experiment.Varied[k].Values.size();
    lines = (lines + values - 1) / values;
  }
  return panels;
}

// Collects the lines of a chart into their panels, each panel and each line in the order it
// first appears.
class TPanelBuilder {
 public:
  TPanelBuilder(const TExperiment& experiment, TChartContent& chart,
                std::vector<std::size_t> panelSettings, std::size_t xSetting)
      : Experiment(experiment), Chart(chart), Panels(std::move(panelSettings)), X(xSetting) {}

  TChartSeries& Line(const std::vector<std::string>& values) {
    std::string panelName;
    for (const std::size_t k : Panels) {
      if (!panelName.empty()) panelName += ", ";
      panelName +=
          Experiment.Varied[k].Name + " = " + (values[k].empty() ? "(not set)" : values[k]);
    }
    auto [panel, addedPanel] = PanelOf.emplace(panelName, Chart.Panels.size());
    if (addedPanel) {
      Chart.Panels.emplace_back();
      Chart.Panels.back().Title = panelName;
      LineOf.emplace_back();
    }
    const std::string name = Label(Experiment, values, X, Panels);
    auto& lines = LineOf[panel->second];
    auto& series = Chart.Panels[panel->second].Series;
    auto [line, addedLine] = lines.emplace(name, series.size());
    if (addedLine) {
      series.emplace_back();
      series.back().Name = name;
    }
    return series[line->second];
  }

 private:
  const TExperiment& Experiment;
  TChartContent& Chart;
  std::vector<std::size_t> Panels;
  std::size_t X;
  std::map<std::string, std::size_t> PanelOf;
  std::vector<std::map<std::string, std::size_t>> LineOf;
};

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
  chart.XTitle = "Tick";
  chart.YTitle = response ? "Response time (time units)" : "Resource usage (%)";
  const bool bands = experiment.Seeds.size() > 1;
  TPanelBuilder panels(experiment, chart, PanelSettings(experiment, groups.size(), SIZE_MAX),
                       SIZE_MAX);
  std::size_t longest = 0;
  const TCollectedRun* longestRun = nullptr;
  for (std::size_t c = 0; c < groups.size(); ++c) {
    if (groups[c].empty()) continue;
    TChartSeries& series = panels.Line(CombinationValues(experiment, plan, c));
    // Runs that stopped early count up to their last tick; the line goes on with the others.
    const TCollectedRun* run = *std::max_element(
        groups[c].begin(), groups[c].end(), [](const TCollectedRun* a, const TCollectedRun* b) {
          return a->Rows.size() < b->Rows.size();
        });
    if (run->Rows.size() > longest) {
      longest = run->Rows.size();
      longestRun = run;
    }
    for (std::size_t t = 0; t < run->Rows.size(); ++t) {
      std::vector<double> values;
      for (const TCollectedRun* other : groups[c]) {
        if (t >= other->Rows.size()) continue;
        const auto& sample = response ? other->Rows[t].Response : other->Rows[t].Resource;
        if (sample) values.push_back(*sample);
      }
      AddPoint(series, run->Rows[t].Tick, Spread(values), bands);
    }
  }
  // Where the per-run figures start counting.
  if (experiment.WarmUp > 0 && longestRun != nullptr &&
      static_cast<std::size_t>(experiment.WarmUp) < longest) {
    chart.MarkerX = longestRun->Rows[static_cast<std::size_t>(experiment.WarmUp)].Tick;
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
  chart.XTitle = SettingTitle(varied.Name);
  chart.YTitle = FigureInfo(figure).Axis;
  chart.NeverNegative = FigureInfo(figure).NeverNegative;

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

  // One line per combination of the other settings.
  const std::size_t lines = groups.size() / std::max<std::size_t>(varied.Values.size(), 1);
  TPanelBuilder panels(experiment, chart, PanelSettings(experiment, lines, setting), setting);
  for (std::size_t c = 0; c < groups.size(); ++c) {
    // A listed run that leaves the setting unset has no place on its axis.
    const int index = plan.Combinations[c][setting];
    if (index < 0) continue;
    TChartSeries& series = panels.Line(CombinationValues(experiment, plan, c));
    std::vector<double> figures;
    for (const TCollectedRun* run : groups[c]) {
      if (run->Figures[figure]) figures.push_back(*run->Figures[figure]);
    }
    AddPoint(series, positions[static_cast<std::size_t>(index)], Spread(figures), true);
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
