#pragma once

// How the plots are written: their size in pixels (an SVG and a PDF at 96 pixels per inch) and
// their formats.
struct TPlotOptions {
  static constexpr int DefaultWidth = 1200;
  static constexpr int DefaultHeight = 680;
  int Width = DefaultWidth;
  int Height = DefaultHeight;
  bool HeightGiven = false;  // otherwise a chart of several panel rows is made taller
  bool Svg = true;
  bool Png = true;
  bool Pdf = false;
};
