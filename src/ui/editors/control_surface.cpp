/*
 * Samples a fuzzy stage over a grid of whole-percent inputs and draws the samples as a colour map
 * with a scale. ComputeControlSurface fills the grid and takes over the output's range; both
 * painters turn values into colours through SurfaceColour with that same range, so map and scale
 * agree. RuleFiringDegrees works apart from the grid, for one input pair.
 */
#include "ui/editors/control_surface.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "decisions/decision_stage.h"
#include "fuzzy/fuzzy_controller.h"
#include "fuzzy/no_value.h"

TControlSurface ComputeControlSurface(TFuzzyController& controller,
                                      const TFuzzyOperators& choices) {
  TControlSurface surface;
  // Without an output variable the range keeps its defaults of 0 to 100.
  surface.Values.assign(TControlSurface::Steps * TControlSurface::Steps, NoValue);
  if (controller.Output != nullptr) {
    surface.Minimum = controller.Output->Minimum;
    surface.Maximum = controller.Output->Maximum;
  }
  std::unique_ptr<TFuzzySet> composed;
  // This runs the stage 101 x 101 = 10201 times, with one composed set handed to each of the
  // calls.
  for (int second = 0; second < TControlSurface::Steps; ++second) {
    for (int first = 0; first < TControlSurface::Steps; ++first) {
      surface.Values[second * TControlSurface::Steps + first] =
          EvaluateStage(controller, first, second, choices, composed);
    }
  }
  return surface;
}

std::vector<double> RuleFiringDegrees(TFuzzyController& controller, double first, double second,
                                      int aggregation) {
  std::vector<double> degrees;
  for (TFuzzyRule* rule : controller.Rules) {
    // The first null ends the list, so entry k of the result belongs to rule k. A missing premise
    // is skipped and its input left unset.
    if (rule == nullptr) break;
    if (auto& premise = rule->Predicate->Premises[0]) premise->SetInput(first);
    if (auto& premise = rule->Predicate->Premises[1]) premise->SetInput(second);
    degrees.push_back(rule->Predicate->Evaluate(aggregation));
  }
  return degrees;
}

namespace {

// Red sits in the lowest byte: Rgb(220, 0, 0) is 0x0000DC.
TColour Rgb(int r, int g, int b) {
  return static_cast<TColour>(b) * 65536u + static_cast<TColour>(g) * 256u +
         static_cast<TColour>(r);
}

}  // namespace

TColour SurfaceColour(double value, double minimum, double maximum) {
  // The range test also keeps the division below from dividing by zero.
  if (value == NoValue || !std::isfinite(value) || maximum <= minimum) return Rgb(160, 160, 160);
  // Dark blue, blue, cyan, green, yellow, red at equal steps.
  static constexpr int Stops[6][3] = {{0, 0, 128},   {0, 64, 255},  {0, 224, 255},
                                      {64, 200, 64}, {255, 230, 0}, {220, 0, 0}};
  const double t = std::clamp((value - minimum) / (maximum - minimum), 0.0, 1.0) * 5.0;
  // The top value gives t = 5, so k is held at 4 and f becomes 1, which lands on the last stop
  // without reading past the table. For 50 in 0 to 100, t = 2.5, k = 2 and f = 0.5, giving (32,
  // 212, 160).
  const int k = std::min(4, static_cast<int>(t));
  const double f = t - k;
  auto mix = [&](int channel) {
    return static_cast<int>(
        std::lround(Stops[k][channel] + (Stops[k + 1][channel] - Stops[k][channel]) * f));
  };
  return Rgb(mix(0), mix(1), mix(2));
}

void PaintControlSurface(Canvas& canvas, const TControlSurface& surface, int left, int top,
                         int cell, double first, double second) {
  const int steps = TControlSurface::Steps;
  const int size = steps * cell;
  for (int s = 0; s < steps; ++s) {
    // Pixel rows grow downwards but the second input grows upwards, so s = 100 lands at top and s
    // = 0 at top + 100 * cell.
    const int y = top + (steps - 1 - s) * cell;
    for (int f = 0; f < steps; ++f) {
      canvas.SetBrush(SurfaceColour(surface.At(f, s), surface.Minimum, surface.Maximum));
      const int x = left + f * cell;
      canvas.FillRect(x, y, x + cell, y + cell);
    }
  }
  canvas.SetPen(0x000000);
  canvas.SetBrush(0xFFFFFF, TBrushStyle::Clear);
  canvas.Rectangle(left - 1, top - 1, left + size + 1, top + size + 1);
  // The operating point: the centre of its input cell.
  const int px = left + static_cast<int>(std::clamp(first, 0.0, 100.0)) * cell + cell / 2;
  const int py =
      top + (steps - 1 - static_cast<int>(std::clamp(second, 0.0, 100.0))) * cell + cell / 2;
  // The wide white pass comes first, so the thin black one keeps a white edge on any map colour.
  // The brush is still clear from the frame, which leaves the ring open.
  for (const auto& [colour, width] : {std::pair<TColour, int>{0xFFFFFF, 3}, {0x000000, 1}}) {
    canvas.SetPen(colour, width);
    canvas.MoveTo(px - 9, py);
    canvas.LineTo(px - 3, py);
    canvas.MoveTo(px + 4, py);
    canvas.LineTo(px + 10, py);
    canvas.MoveTo(px, py - 9);
    canvas.LineTo(px, py - 3);
    canvas.MoveTo(px, py + 4);
    canvas.LineTo(px, py + 10);
    canvas.Ellipse(px - 4, py - 4, px + 5, py + 5);
  }
  canvas.SetPen(0x000000);
}

void PaintSurfaceScale(Canvas& canvas, const TControlSurface& surface, int left, int top, int width,
                       int height) {
  canvas.SetPen(0x000000);
  for (int y = 0; y < height; ++y) {
    // Row 0 gets the maximum and row height - 1 the minimum; the divisor is held at 1 or more for
    // a scale one pixel high.
    const double value =
        surface.Maximum - (surface.Maximum - surface.Minimum) * y / std::max(1, height - 1);
    canvas.SetBrush(SurfaceColour(value, surface.Minimum, surface.Maximum));
    canvas.FillRect(left, top + y, left + width, top + y + 1);
  }
  canvas.SetBrush(0xFFFFFF, TBrushStyle::Clear);
  canvas.Rectangle(left - 1, top - 1, left + width + 1, top + height + 1);
  const int textHeight = canvas.TextHeight("0");
  auto label = [&](double value, int y) {
    canvas.TextOut(left + width + 4, y, std::to_string(static_cast<int>(std::lround(value))));
  };
  label(surface.Maximum, top);
  label((surface.Maximum + surface.Minimum) / 2, top + height / 2 - textHeight / 2);
  label(surface.Minimum, top + height - textHeight);
}
