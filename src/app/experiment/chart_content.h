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

// One panel of a chart. A chart with many lines is drawn as small multiples: one panel per value
// of one setting, every panel on the same axes.
struct TChartPanel {
  std::string Title;  // empty for a chart of one panel
  std::vector<TChartSeries> Series;
};

// What a plot shows, independent of how it is drawn.
struct TChartContent {
  enum class TStyle {
    Bands,      // lines over ticks, each with a shaded confidence band
    ErrorBars,  // points with error bars, joined by lines when the x axis is numeric
  };
  TStyle Style = TStyle::Bands;
  std::string Title;
  std::string XTitle;  // in words, with the unit
  std::string YTitle;
  // Labels of the x positions 0, 1, ... for settings that are not plain numbers (drawn as points
  // that no line joins); empty for a numeric x axis.
  std::vector<std::string> XLabels;
  // The value axis never goes below 0, however far a symmetric interval reaches.
  bool NeverNegative = true;
  std::vector<TChartPanel> Panels;
  // A dashed vertical line at this x across every panel, with its name in the legend.
  std::optional<double> MarkerX;
  std::string MarkerName;
};

// A chart and the file name (without extension) it is saved under.
struct TNamedChart {
  std::string FileStem;
  TChartContent Chart;
};
