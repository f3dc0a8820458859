#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/experiment/chart_render.h"
#include "app/experiment/collected_run.h"
#include "app/experiment/experiment_charts.h"
#include "app/experiment/experiment_file.h"
#include "app/experiment/experiment_plan.h"
#include "app/experiment/experiment_test_support.h"
#include "app/experiment/run_record.h"
#include "app/experiment/shell_quoting.h"

namespace fs = std::filesystem;

namespace {

// Runs of a plan with made-up traces: each run's response falls from 10 + its combination to
// its combination, with a spread that reaches below 0.
std::vector<TCollectedRun> MadeUpRuns(const TExperimentPlan& plan, int ticks) {
  std::vector<TCollectedRun> runs;
  for (const TPlannedRun& run : plan.Runs) {
    TCollectedRun collected;
    collected.Run = &run;
    for (int t = 0; t < ticks; ++t) {
      TTickTraceRow row;
      row.Tick = t;
      row.Response = run.Combination + (t < ticks / 2 ? 10 : 0) + static_cast<int>(run.Seed % 3);
      row.Resource = static_cast<int>(run.Seed % 2) * 5;
      collected.Rows.push_back(row);
    }
    collected.Figures = ComputeRunFigures(collected.Rows, static_cast<long long>(run.Seed), {}, 0);
    runs.push_back(std::move(collected));
  }
  return runs;
}

const TNamedChart& Chart(const std::vector<TNamedChart>& charts, const std::string& stem) {
  const auto found = std::find_if(charts.begin(), charts.end(),
                                  [&](const TNamedChart& chart) { return chart.FileStem == stem; });
  EXPECT_NE(found, charts.end()) << stem;
  return *found;
}

std::size_t SeriesCount(const TChartContent& chart) {
  std::size_t count = 0;
  for (const TChartPanel& panel : chart.Panels) count += panel.Series.size();
  return count;
}

}  // namespace

TEST(ExperimentPlotsTest, ManyLinesBecomeSmallMultiplesOnePanelPerValue) {
  // 3 x 3 x 2 combinations: 18 lines over the ticks, 6 against each setting.
  const TExperiment experiment = ParseExperimentText(R"(ticks = 20
replications = 3
[vary]
replication-level = [20, 50, 80]
update-ratio = [0, 50, 100]
thresholds = ["75,50,50,50,5", "60,35,35,50,10"]
)",
                                                     "study.toml");
  const TExperimentPlan plan = PlanExperiment(experiment);
  const auto runs = MadeUpRuns(plan, 20);
  const auto charts = ExperimentCharts(experiment, plan, runs);

  const TChartContent& response = Chart(charts, "response").Chart;
  ASSERT_EQ(response.Panels.size(), 3u) << "one panel per replication level";
  EXPECT_EQ(response.Panels[0].Title, "replication-level = 20");
  EXPECT_EQ(response.Panels[2].Title, "replication-level = 80");
  EXPECT_EQ(response.Panels[0].Series.size(), 6u);
  EXPECT_EQ(response.Panels[0].Series[0].Name, "update-ratio=0, thresholds=75,50,50,50,5");
  EXPECT_EQ(response.XTitle, "Tick");
  EXPECT_EQ(response.YTitle, "Response time (time units)");

  // Six lines against one setting fit in one panel, each named by the other two settings.
  const TChartContent& byLevel = Chart(charts, "response_mean-by-replication-level").Chart;
  ASSERT_EQ(byLevel.Panels.size(), 1u);
  EXPECT_EQ(SeriesCount(byLevel), 6u);
  EXPECT_EQ(byLevel.XTitle, "Replication level (%)");
  EXPECT_EQ(byLevel.YTitle, "Mean response time (time units)");
  EXPECT_TRUE(byLevel.XLabels.empty()) << "a numeric setting on a value axis";

  // Thresholds are categories: labelled positions, not a numeric axis.
  const TChartContent& byThresholds = Chart(charts, "operation_count-by-thresholds").Chart;
  EXPECT_EQ(byThresholds.XLabels, (std::vector<std::string>{"75,50,50,50,5", "60,35,35,50,10"}));
  ASSERT_EQ(byThresholds.Panels.size(), 3u) << "9 lines: one panel per replication level";
  EXPECT_EQ(byThresholds.Panels[0].Series[0].X, (std::vector<double>{0, 1}));

  // A figure that cannot be negative keeps its axis at 0 and above; drawing checks it.
  EXPECT_TRUE(byLevel.NeverNegative);
  TOffscreenCharts qt;
  for (const TNamedChart& chart : charts) {
    const std::string png = RenderChartPng(chart.Chart, experiment.Plots);
    EXPECT_EQ(png.substr(1, 3), "PNG") << chart.FileStem;
  }
}

// 54 combinations: one setting's panels would still hold 18 lines each, so the panels take the
// values of two settings, and the picture grows to keep its rows of panels and the legend.
TEST(ExperimentPlotsTest, PanelsTakeTwoSettingsWhenOneLeavesTooManyLines) {
  const TExperiment experiment = ParseExperimentText(R"(ticks = 10
replications = 2
[vary]
generate = ["ring", "star", "random"]
generate-nodes = [5, 7, 9]
migration-remote-demand-centre = [30, 50, 70]
migration-rules-3 = ["very-low,low,medium,low,medium,medium,medium,high,very-high",
                     "low,medium,high,medium,high,high,high,very-high,very-high"]
)",
                                                     "study.toml");
  const TExperimentPlan plan = PlanExperiment(experiment);
  const auto charts = ExperimentCharts(experiment, plan, MadeUpRuns(plan, 10));
  const TChartContent& response = Chart(charts, "response").Chart;
  ASSERT_EQ(response.Panels.size(), 9u);
  EXPECT_EQ(response.Panels[0].Title, "generate = ring, generate-nodes = 5");
  EXPECT_EQ(response.Panels[8].Title, "generate = random, generate-nodes = 9");
  ASSERT_EQ(response.Panels[0].Series.size(), 6u);
  EXPECT_EQ(response.Panels[0].Series[0].Name,
            "migration-remote-demand-centre=30, migration-rules-3=very-low,low,medium,low,medium,"
            "medium,medium,high,very-high");
  // Against one setting: 18 lines, split by the first other setting only.
  const TChartContent& byCentre =
      Chart(charts, "response_mean-by-migration-remote-demand-centre").Chart;
  ASSERT_EQ(byCentre.Panels.size(), 3u);
  EXPECT_EQ(byCentre.Panels[0].Series.size(), 6u);

  TOffscreenCharts qt;
  // Three rows of panels and six legend entries of this width below them.
  const TPictureSize size = PictureSize(response, experiment.Plots);
  EXPECT_EQ(size.Width, 1200);
  EXPECT_GT(size.Height, 40 + 3 * 400 + 6 * 20 / 2);
  EXPECT_EQ(PictureSize(response, TPlotOptions{800, 500, true}).Height, 500) << "as asked";
  // One row of panels that leaves room for the legend keeps the default size.
  EXPECT_EQ(PictureSize(byCentre, experiment.Plots).Height, 680);

  // A rule table's label is broken after its commas to fit its category, not left out.
  const std::string svg =
      RenderChartSvg(Chart(charts, "response_mean-by-migration-rules-3").Chart, experiment.Plots);
  EXPECT_NE(svg.find(">very-low,low,</text>"), std::string::npos);
  EXPECT_NE(svg.find(">low,medium,high,</text>"), std::string::npos);
}

TEST(ExperimentPlotsTest, FewLinesStayInOnePanel) {
  const TExperiment experiment = ParseExperimentText(R"(ticks = 10
replications = 2
[vary]
replication-level = [20, 50, 80]
update-ratio = [0, 100]
)",
                                                     "study.toml");
  const TExperimentPlan plan = PlanExperiment(experiment);
  const auto charts = ExperimentCharts(experiment, plan, MadeUpRuns(plan, 10));
  const TChartContent& response = Chart(charts, "response").Chart;
  ASSERT_EQ(response.Panels.size(), 1u);
  EXPECT_EQ(response.Panels[0].Title, "");
  EXPECT_EQ(response.Panels[0].Series.size(), 6u);
}

TEST(ExperimentPlotsTest, ThinnedLinesKeepTheirShapeAndEnds) {
  std::vector<double> x;
  std::vector<double> y;
  for (int k = 0; k < 20000; ++k) {
    x.push_back(k);
    y.push_back((k * 7919) % 101);
  }
  y[12345] = 1000;
  y[777] = -50;
  const auto kept = ThinnedPoints(x, y, 100);
  EXPECT_LE(kept.size(), 2u * 100 + 2);
  EXPECT_EQ(kept.front(), 0u);
  EXPECT_EQ(kept.back(), 19999u);
  EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
  EXPECT_NE(std::find(kept.begin(), kept.end(), 12345u), kept.end()) << "the highest point stays";
  EXPECT_NE(std::find(kept.begin(), kept.end(), 777u), kept.end()) << "the lowest point stays";
  // Each upper edge keeps only highs, each lower edge only lows.
  const auto highs = ThinnedPoints(x, y, 100, TThinning::Highest);
  EXPECT_LE(highs.size(), 102u);
  EXPECT_NE(std::find(highs.begin(), highs.end(), 12345u), highs.end());
  EXPECT_EQ(std::find(highs.begin(), highs.end(), 777u), highs.end());
  // A short line is drawn as it is.
  EXPECT_EQ(ThinnedPoints({0, 1, 2}, {5, 6, 7}, 100), (std::vector<std::size_t>{0, 1, 2}));
}

class ExperimentPlotOutputTest : public ::testing::Test {
 protected:
  TTestFolder Folder;
  std::string File = Folder / "sweep.toml";
  std::string Out = Folder / "out";
};

TEST_F(ExperimentPlotOutputTest, SizeAndFormatsAsAskedAndLongRunsMakeSmallSvgs) {
  WriteText(File, R"(ticks = 3000
replications = 2
[base]
demands = "auto"
fragments = "multi"
[vary]
replication-level = [20, 80]
[plots]
width = 800
height = 500
formats = ["pdf", "png", "svg"]
)");
  const TExperimentRun run = RunExperiment({File, "--output", Out});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto outputs = Outputs(Out);
  const std::string& png = outputs.at("plots/response.png");
  const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(png.data()),
                                        static_cast<int>(png.size()), "PNG");
  EXPECT_EQ(image.size(), QSize(800, 500));
  TOffscreenCharts qt;
  const std::string& svg = outputs.at("plots/response.svg");
  QSvgRenderer picture(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  EXPECT_EQ(picture.viewBox(), QRect(0, 0, 800, 500));
  // Two lines of 3000 ticks with their bands, thinned to the picture's columns.
  EXPECT_LT(svg.size(), 200u * 1000u) << svg.size();

  const std::string& pdf = outputs.at("plots/response.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
  EXPECT_EQ(pdf.find("/CreationDate"), std::string::npos) << "the same bytes on every run";
  // 800 x 500 pixels at 96 per inch are 600 x 375 points.
  EXPECT_NE(pdf.find("/MediaBox [0 0 600.000000 375.000000]"), std::string::npos);

  // Only the formats asked for.
  WriteText(File,
            ReadText(File).substr(0, ReadText(File).find("formats")) + "formats = [\"svg\"]\n");
  fs::remove_all(fs::path(Out) / "plots");
  ASSERT_EQ(RunExperiment({File, "--output", Out, "--plot"}).Status, 0);
  for (const auto& [path, text] : Outputs(Out)) {
    if (path.rfind("plots/", 0) == 0) {
      EXPECT_EQ(fs::path(path).extension(), ".svg") << path;
    }
  }
}

// Each session of the program draws a PDF in the same bytes (Qt would write its fonts in an
// order that changes from one process to the next): the local and the Slurm runs agree.
TEST_F(ExperimentPlotOutputTest, EverySessionDrawsThePdfInTheSameBytes) {
  WriteText(File, R"(ticks = 20
replications = 2
[vary]
replication-level = [20, 80]
[plots]
formats = ["pdf"]
)");
  ASSERT_EQ(RunExperiment({File, "--output", Out}).Status, 0);
  const std::string pdf = ReadText(fs::path(Out) / "plots/response.pdf");
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  // A font order left to chance would match in one of two sessions.
  for (int session = 0; session < 6; ++session) {
    const std::string command =
        ShellWords({QUORLANE_EXPERIMENT_PATH, File, "--output", Out, "--plot"});
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadText(fs::path(Out) / "plots/response.pdf"), pdf) << "session " << session;
  }
}

TEST_F(ExperimentPlotOutputTest, PlotRedrawsFromTheRecordsAndRunsNothing) {
  WriteText(File, SmallSweep);
  ASSERT_EQ(RunExperiment({File, "--output", Out}).Status, 0);
  const auto before = Outputs(Out);
  const TExperiment experiment = ReadExperimentFile(File);
  const TExperimentPlan plan = PlanExperiment(experiment);
  const std::string first = RunRecordPath(Out, RunIdentity(experiment, plan, plan.Runs[0]).Digest);
  const std::string fourth = RunRecordPath(Out, RunIdentity(experiment, plan, plan.Runs[3]).Digest);
  const auto recordTime = fs::last_write_time(first);
  fs::remove_all(fs::path(Out) / "plots");
  fs::remove(fs::path(Out) / "runs.csv");

  TExperimentRun run = RunExperiment({File, "--output", Out, "--plot"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  auto after = Outputs(Out);
  EXPECT_EQ(after.count("runs.csv"), 0u) << "the tables are left as they are";
  after["runs.csv"] = before.at("runs.csv");
  EXPECT_EQ(after, before) << "the same plots, byte for byte";
  EXPECT_EQ(fs::last_write_time(first), recordTime);

  // Without every record there is nothing to draw, and nothing is run to get it.
  fs::remove(fourth);
  run = RunExperiment({File, "--output", Out, "--plot"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("1 of 12 runs have no complete result"), std::string::npos) << run.Err;
  EXPECT_FALSE(fs::exists(fourth));
}
