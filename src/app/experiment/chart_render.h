#pragma once

#include <memory>
#include <string>

#include "app/experiment/chart_content.h"

// Draws a chart with Qt Charts on an offscreen scene. A Qt application object must exist (see
// TOffscreenCharts). The same chart always gives the same bytes.
std::string RenderChartSvg(const TChartContent& chart);
std::string RenderChartPng(const TChartContent& chart);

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
