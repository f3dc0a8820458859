/*
 * Draws a fuzzy stage's plot and the axes, power curve and A4 caption that go with the editors.
 * StagePlotOf collects the curves, crisp value and range into a TStagePlot, and PaintStagePlot
 * turns that into lines on the canvas. The plot only borrows pointers, so the controller's
 * variables and the result set must outlive it. Computed marker and curve positions pass through
 * TruncToInt, which keeps extreme values within int.
 */
#include "ui/editors/stage_plot.h"

#include <cmath>
#include <limits>

#include "fuzzy/fuzzy_controller.h"
#include "fuzzy/fuzzy_set.h"
#include "fuzzy/fuzzy_variable.h"
#include "fuzzy/line_sink.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/system_colours.h"

namespace {

// Hands a set's membership curve to the canvas.
class TCanvasLineSink : public TLineSink {
 public:
  explicit TCanvasLineSink(Canvas& canvas) : Target(canvas) {}
  void MoveTo(int x, int y) override { Target.MoveTo(x, y); }
  void LineTo(int x, int y) override { Target.LineTo(x, y); }

 private:
  Canvas& Target;
};

void PaintTerms(Canvas& canvas, const TVariable* variable, TColour colour, int width, int height,
                TPenStyle style = TPenStyle::Solid) {
  if (variable == nullptr) return;
  canvas.SetPen(colour, 1, style);
  TCanvasLineSink sink(canvas);
  for (const auto& set : variable->Sets) {
    // The first empty slot ends the list, so a set placed after a gap would not be drawn.
    if (!set) break;
    set->Paint(sink, width, height);
  }
}

}  // namespace

TStagePlot StagePlotOf(const TFuzzyController& controller, const TFuzzySet* result, double value) {
  TStagePlot plot;
  plot.FirstInput = controller.Inputs[0];
  // The second input counts only when there is a first.
  plot.SecondInput = plot.FirstInput != nullptr ? controller.Inputs[1] : nullptr;
  plot.Output = controller.Output;
  plot.Result = result;
  plot.Value = value;
  // The result's own variable sets the marker's scale, with the controller's output as fallback.
  // If both are missing, the plot keeps its default range.
  const TVariable* range = result != nullptr ? result->Variable : nullptr;
  if (range == nullptr) range = controller.Output;
  if (range != nullptr) {
    plot.Minimum = range->Minimum;
    plot.Maximum = range->Maximum;
  }
  return plot;
}

// Cuts toward zero: 3.9 gives 3 and -3.9 gives -3. NaN and values outside int are handled first,
// because converting them directly is undefined behaviour; NaN becomes 0 and the others the
// nearest limit.
int TruncToInt(long double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<long double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  if (value >= static_cast<long double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(value);
}

int MarkerX(double value, double minimum, double maximum, int width) {
  // An integer division, giving whole pixels per percent: a width of 201 yields 2, so the value 50
  // in a range of 0 to 100 lands at x = 100.
  const long double pixelsPerPercent = width / 100;
  const long double range = static_cast<long double>(maximum) - minimum;
  if (range == 0) return 0;
  return TruncToInt(pixelsPerPercent * 100 * (static_cast<long double>(value) - minimum) / range);
}

void PaintStagePlot(Canvas& canvas, const TStagePlot& plot, int width, int height, bool forFigure) {
  PaintTerms(canvas, plot.FirstInput, clGreen, width, height);
  PaintTerms(canvas, plot.SecondInput, clTeal, width, height);
  PaintTerms(canvas, plot.Output, forFigure ? clGray : clInfoBk(), width, height,
             forFigure ? TPenStyle::Dash : TPenStyle::Solid);
  // Without a result set there is no marker either, as the value belongs to that set.
  if (plot.Result == nullptr) return;
  canvas.SetPen(clBlue);
  TCanvasLineSink sink(canvas);
  plot.Result->Paint(sink, width, height);
  canvas.SetPen(clRed);
  const int x = MarkerX(plot.Value, plot.Minimum, plot.Maximum, width);
  canvas.MoveTo(x, 0);
  canvas.LineTo(x, 100);
}

void PaintPlotAxes(Canvas& canvas, int left, int top, bool percentScale, int width, int height) {
  const int bottom = top + height;
  canvas.SetPen(clGray);
  canvas.SetBrush(clWhite, TBrushStyle::Clear);
  canvas.SetFont(TFontSpec{"Arial", 7, clGray, false, false});
  canvas.MoveTo(left, bottom + 3);
  canvas.LineTo(left + width, bottom + 3);
  for (int percent = 0; percent <= 100; percent += 20) {
    // Uses the same whole pixels per percent as MarkerX, so at equal width the ticks line up with
    // a marker on a 0 to 100 range.
    const int x = left + (width / 100) * percent;
    canvas.MoveTo(x, bottom + 3);
    canvas.LineTo(x, bottom + 7);
    const std::string label = std::to_string(percent);
    canvas.TextOut(x - canvas.TextWidth(label) / 2, bottom + 7, label);
  }
  canvas.MoveTo(left - 6, top);
  canvas.LineTo(left - 6, bottom);
  const char* labels[3] = {"0", percentScale ? "50" : "0.5", percentScale ? "100" : "1"};
  for (int step = 0; step <= 2; ++step) {
    // Multiplying before halving puts the last tick exactly at the top for odd heights too: 105
    // gives offsets 0, 52 and 105.
    const int y = bottom - (height * step) / 2;
    canvas.MoveTo(left - 10, y);
    canvas.LineTo(left - 6, y);
    const std::string label = labels[step];
    canvas.TextOut(left - 12 - canvas.TextWidth(label), y - canvas.TextHeight(label) / 2, label);
  }
}

void PaintPowerLaw(Canvas& canvas, double a4, int width, int height) {
  canvas.SetPen(clBlack);
  // With a4 = 2, width 200 and height 100, i = 50 gives the point (100, 75). A negative a4 makes
  // the power at i = 0 infinite, which TruncToInt turns into the lowest int.
  auto pointAt = [&](int i) {
    // i / 100 exactly, so the last point lies on the right edge at full height.
    const long double input = static_cast<long double>(i) / 100;
    return TPoint{TruncToInt(input * width),
                  TruncToInt(height - 100 * std::pow(input, static_cast<long double>(a4)))};
  };
  for (int i = 0; i < 100; ++i) {
    const TPoint from = pointAt(i);
    const TPoint to = pointAt(i + 1);
    canvas.MoveTo(from.X, from.Y);
    canvas.LineTo(to.X, to.Y);
  }
}

std::string A4Caption(double a4) {
  // Hundredths as a whole number, so the caption never shows a binary rounding tail.
  const int hundredths = TruncToInt((static_cast<long double>(a4) + 0.005L) * 100);
  const bool negative = hundredths < 0;
  // Widened before the sign is changed, since negating the lowest int would overflow.
  const long long magnitude = negative ? -static_cast<long long>(hundredths) : hundredths;
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100);
  const long long fraction = magnitude % 100;
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text;
}
