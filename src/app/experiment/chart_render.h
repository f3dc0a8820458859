#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/experiment/chart_content.h"
#include "app/experiment/plot_options.h"

// Draws a chart with Qt Charts on an offscreen scene. A Qt application object must exist (see
// TOffscreenCharts). The same chart and options always give the same bytes.
std::string RenderChartSvg(const TChartContent& chart, const TPlotOptions& options);
std::string RenderChartPng(const TChartContent& chart, const TPlotOptions& options);
std::string RenderChartPdf(const TChartContent& chart, const TPlotOptions& options);

// The picture's size in pixels: the options' size, unless no height was given and there are
// several panels: then tall enough for their rows at their usual height and the legend below.
struct TPictureSize {
  int Width = 0;
  int Height = 0;
};
TPictureSize PictureSize(const TChartContent& chart, const TPlotOptions& options);

// The indices of the points a line keeps when it is drawn across the given number of pixel
// columns: in each column the points with the lowest and the highest value (Envelope), so the
// drawn line looks the same while a long run stays a few hundred points; or only the highest
// or the lowest, for the upper and the lower edge of a band.
enum class TThinning { Envelope, Highest, Lowest };
std::vector<std::size_t> ThinnedPoints(const std::vector<double>& x, const std::vector<double>& y,
                                       int columns, TThinning keep = TThinning::Envelope);

// Keeps a Qt application on the offscreen platform while charts are drawn, when the program has
// none of its own; nothing is ever shown.
class TOffscreenCharts {
 public:
  TOffscreenCharts();
  ~TOffscreenCharts();
  TOffscreenCharts(const TOffscreenCharts&) = delete;
  TOffscreenCharts& operator=(const TOffscreenCharts&) = delete;

 private:
  struct TApplication;
  std::unique_ptr<TApplication> Application;
};
