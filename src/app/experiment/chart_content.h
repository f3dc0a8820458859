#pragma once

#include <optional>
#include <string>
#include <vector>

// One line of a chart: its points and, where there is one, the confidence interval around each.
struct TChartSeries {
  std::string Name;
  std::vector<double> X;
  std::vector<double> Y;
  // Empty, or one entry per point.
  std::vector<double> Low;
  std::vector<double> High;
};

// What a plot shows, independent of how it is drawn.
struct TChartContent {
  enum class TStyle {
    Bands,      // lines over ticks, each with a shaded confidence band
    ErrorBars,  // points joined by lines, each with an error bar
  };
  TStyle Style = TStyle::Bands;
  std::string Title;
  std::string XTitle;
  std::string YTitle;
  // Labels of the x positions 0, 1, ... for settings that are not plain numbers; empty for a
  // numeric x axis.
  std::vector<std::string> XLabels;
  std::vector<TChartSeries> Series;
  // A dashed vertical line at this x across the plot, with its name in the legend.
  std::optional<double> MarkerX;
  std::string MarkerName;
};

// A chart and the file name (without extension) it is saved under.
struct TNamedChart {
  std::string FileStem;
  TChartContent Chart;
};
