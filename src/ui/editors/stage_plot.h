#pragma once

#include <string>

#include "ui/toolkit/canvas.h"

class TFuzzyController;
class TFuzzySet;
class TVariable;

// What the plot of one fuzzy stage shows: the terms of its two inputs and of its output,
// and, after an evaluation, the composed result set with its crisp value.
struct TStagePlot {
  const TVariable* FirstInput = nullptr;
  const TVariable* SecondInput = nullptr;
  const TVariable* Output = nullptr;
  const TFuzzySet* Result = nullptr;  // none before the first evaluation
  double Value = 0.0;                 // the crisp result, in the output's units
  double Minimum = 0.0;               // range of the result's variable
  double Maximum = 100.0;
};

// The plot of a stage controller: its two inputs' and its output's terms, and a stored result
// with the range of the result's variable.
TStagePlot StagePlotOf(const TFuzzyController& controller, const TFuzzySet* result, double value);

// Plots are 201 x 104 pixels: 2 pixels per percent, membership 1 at the top.
inline constexpr int PlotWidth = 201;
inline constexpr int PlotHeight = 104;

// Truncates toward zero, clamped into the range of int (a missing value gives the lowest int).
int TruncToInt(long double value);

// Horizontal position of the crisp-result marker: width div 100 pixels per percent.
int MarkerX(double value, double minimum, double maximum, int width = PlotWidth);

// The stage plot: first input's terms in green, second input's in teal, the output's terms in
// the tooltip background colour, then the composed result in blue with a red marker at the
// crisp result. The background is left to the plot panel. A figure for a file draws the
// output's terms in grey dashes instead, which show on white paper too.
void PaintStagePlot(Canvas& canvas, const TStagePlot& plot, int width = PlotWidth,
                    int height = PlotHeight, bool forFigure = false);

// Axes around a plot drawn at (left, top) in a figure: the input's percentage below it (0, 20,
// ... 100) and the membership (0, 0.5, 1; for the last stage the factor's percentage) on its
// left, in grey.
void PaintPlotAxes(Canvas& canvas, int left, int top, bool percentScale, int width = PlotWidth,
                   int height = PlotHeight);

// The fourth stage's factor, (input / 100) ^ a4 as a percentage over the input 0 .. 100,
// as 100 segments in black.
void PaintPowerLaw(Canvas& canvas, double a4, int width = PlotWidth, int height = PlotHeight);

// The exponent rounded to hundredths, in its shortest decimal form: "0.33", "1", "1.2".
std::string A4Caption(double a4);
