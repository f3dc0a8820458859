/*
 * Draws a response-time or resource-usage history as a bar chart. Both entry points take the same
 * three steps in a fixed order: axes, bars, figures. The bars step ends by filling the top strip,
 * so figures printed before it would be wiped out. The lowest and highest values come ready-made
 * from the network, while the average is worked out here from the samples on show.
 */
#include "ui/views/graphs_drawing.h"

#include <algorithm>
#include <string>

#include "model/network.h"
#include "ui/views/view_text.h"

namespace {

constexpr int LeftMargin = 20;
constexpr int BottomMargin = 20;
constexpr int BarStep = 2;

struct TFigures {
  int Lowest;
  int LowestX;
  int AverageX;
  int Highest;
  int HighestX;
  TColour Colour;
};

void DrawAxes(int height, Canvas& canvas, const TViewPalette& palette) {
  const int originY = height - BottomMargin;
  canvas.SetPen(clGray);
  canvas.SetBrush(palette.Light3D);
  canvas.SetFont(ViewFont("Arial", 7, clGray));
  canvas.MoveTo(LeftMargin, originY);
  canvas.LineTo(LeftMargin + 200, originY);
  // Labels run from -100 to 0, counting samples back from the newest; the tick for 0 falls at x =
  // 220, under the last bar.
  for (int b = 0; b <= 10; ++b) {
    const int x = LeftMargin + 20 * b;
    canvas.TextOut(x - 4, originY + 4, std::to_string(-10 * (10 - b)));
    canvas.MoveTo(x, originY);
    canvas.LineTo(x, originY + 4);
  }
  canvas.MoveTo(LeftMargin, originY);
  canvas.LineTo(LeftMargin, originY - 50);
  for (int d = 0; d <= 5; ++d) {
    const int y = originY - 10 * d;
    canvas.TextOut(2, y - 4, std::to_string(20 * d));
    canvas.MoveTo(LeftMargin - 4, y);
    canvas.LineTo(LeftMargin, y);
  }
}

// Bars of the shown samples, activity numbers first at each cycle start when asked for, then
// the figures band that covers whatever ran into it.
void DrawBars(const std::vector<int>& history, TColour barColour, int selfOrganizationFrequency,
              std::span<const int> activityHistory, bool withActivity, int height, Canvas& canvas,
              const TViewPalette& palette) {
  const int n = static_cast<int>(history.size());
  const int originY = height - BottomMargin;
  // Samples per self-organization cycle: a frequency of 5 gives 20. The floor of 1 keeps a
  // frequency above 100 from giving a zero divisor.
  const int period =
      selfOrganizationFrequency > 0 ? std::max(1, 100 / selfOrganizationFrequency) : 0;
  for (int f = std::max(0, n - GraphWindow); f < n; ++f) {
    // Slots are counted from the right edge, so a short history leaves the left part blank: 30
    // samples take slots 70 to 99, drawn from x = 162 to x = 220.
    const int g = f - (n - GraphWindow);
    const int x = LeftMargin + 2 + BarStep * g;
    // The frequency is tested before f % period, because period is 0 when the frequency is not
    // positive.
    if (withActivity && selfOrganizationFrequency > 0 && f % period == 0 &&
        !activityHistory.empty()) {
      // With a period of 20 and a ring of 10 entries, sample 240 starts cycle 12 and reads entry
      // 2.
      const std::size_t cycle = static_cast<std::size_t>(f / period) % activityHistory.size();
      canvas.SetFont(ViewFont("Arial", 7, clRed));
      canvas.SetBrush(palette.Light3D);
      canvas.TextOut(x, height - 85, std::to_string(activityHistory[cycle]));
    }
    canvas.SetPen(barColour);
    canvas.MoveTo(x, originY);
    // Half a pixel per unit, matching the axis marks of 10 pixels per 20 units: a sample of 80
    // rises 40 pixels.
    canvas.LineTo(x, originY - history[f] / 2);
  }
  // Every bar is followed by the figures band in the original order of drawing, so one band
  // after the last bar leaves the same picture.
  if (n > 0) FillBand(canvas, palette.InfoBk, 0, 0, 800, 20);
}

void DrawFigures(const std::vector<int>& history, const TFigures& figures, Canvas& canvas) {
  if (history.empty()) return;
  canvas.SetFont(ViewFont("Arial", 10, figures.Colour));
  TextOutNumber(canvas, figures.LowestX, 0, figures.Lowest);
  TextOutNumber(canvas, figures.AverageX, 0, ShownAverage(history));
  TextOutNumber(canvas, figures.HighestX, 0, figures.Highest);
  canvas.SetFont(ViewFont("Arial", 10, clBlack));
  TextOutNumber(canvas, 193, 0, history.back());
}

}  // namespace

// The sum is a long long so that a window of large samples does not overflow an int. The division
// truncates: 10, 20 and 25 average to 18.
int ShownAverage(const std::vector<int>& history) {
  const int n = static_cast<int>(history.size());
  if (n == 0) return 0;
  const int first = std::max(0, n - GraphWindow);
  long long sum = 0;
  for (int f = first; f < n; ++f) sum += history[f];
  return static_cast<int>(sum / (n - first));
}

void DrawResponseGraph(const TNetwork& network, int height, Canvas& canvas,
                       const TViewPalette& palette) {
  DrawAxes(height, canvas, palette);
  DrawBars(network.ResponseHistory, clBlue, 0, {}, false, height, canvas, palette);
  DrawFigures(network.ResponseHistory,
              {network.FastestResponse, 30, 78, network.SlowestResponse, 133, clBlue}, canvas);
}

void DrawResourceGraph(const TNetwork& network, int selfOrganizationFrequency,
                       std::span<const int> activityHistory, int height, Canvas& canvas,
                       const TViewPalette& palette) {
  DrawAxes(height, canvas, palette);
  DrawBars(network.ResourceHistory, clGreen, selfOrganizationFrequency, activityHistory, true,
           height, canvas, palette);
  DrawFigures(network.ResourceHistory,
              {network.MinimumUsage, 30, 80, network.MaximumUsage, 132, clGreen}, canvas);
}
