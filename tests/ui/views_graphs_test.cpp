// The response-time and resource-usage charts.
#include <QtTest>

#include <array>

#include "ui/toolkit/named_colours.h"
#include "ui/views/graphs_drawing.h"
#include "views_test_support.h"

using TKind = TCanvasCall::TKind;

namespace {

// Heights of the two drawing areas. The x axis lies 20 pixels above the bottom edge, at y = 73 for
// the response chart and y = 99 for the resource chart.
constexpr int ResponseHeight = 93;
constexpr int ResourceHeight = 119;

// The bars: vertical lines of the given colour standing on the x axis.
std::vector<TCanvasCall> Bars(const TRecordingCanvas& canvas, TColour colour, int height) {
  std::vector<TCanvasCall> bars;
  for (const TCanvasCall& call : canvas.CallsOf(TKind::LineTo)) {
    // A bar keeps its x and starts at the axis. Its length is not tested, so a sample of 0, drawn
    // as a line of no length, is counted too.
    if (call.PenColour == colour && call.X1 == call.X2 && call.Y1 == height - 20) {
      bars.push_back(call);
    }
  }
  return bars;
}

// Red sets the activity numbers apart from the other texts: the tests find the axis labels grey
// and the figures at the top blue, green or black.
std::vector<TCanvasCall> RedTexts(const TRecordingCanvas& canvas) {
  std::vector<TCanvasCall> texts;
  for (const TCanvasCall& call : canvas.CallsOf(TKind::TextOut)) {
    if (call.Font.Colour == clRed) texts.push_back(call);
  }
  return texts;
}

}  // namespace

// The charts are drawn from the network's histories straight onto a recording canvas, with no
// window or controller. The tests then read positions, colours and texts back from the recorded
// calls.
class ViewsGraphsTest : public QObject {
  Q_OBJECT

 private slots:
  void AxesWithTicksAndLabels() {
    TModelFixture model;
    TRecordingCanvas canvas;
    DrawResponseGraph(*model.Network, ResponseHeight, canvas, TViewPalette{});
    const int origin = ResponseHeight - 20;
    // The x labels count samples back from the newest one. Fifty samples take 100 pixels, so each
    // sample is 2 pixels wide.
    QCOMPARE(TextAt(canvas, 16, origin + 4)->Text, std::string("-100"));
    QCOMPARE(TextAt(canvas, 116, origin + 4)->Text, std::string("-50"));
    QCOMPARE(TextAt(canvas, 216, origin + 4)->Text, std::string("0"));
    QCOMPARE(TextAt(canvas, 2, origin - 4)->Text, std::string("0"));
    // The label 100 stands 50 pixels above the label 0, so a unit is half a pixel high. Each label
    // sits 4 pixels above its tick.
    QCOMPARE(TextAt(canvas, 2, origin - 54)->Text, std::string("100"));
    QCOMPARE(TextAt(canvas, 2, origin - 54)->Font.Name, std::string("Arial"));
    QCOMPARE(TextAt(canvas, 2, origin - 54)->Font.Size, 7);
    QCOMPARE(TextAt(canvas, 2, origin - 54)->Font.Colour, clGray);
    const std::vector<TCanvasCall> lines = canvas.CallsOf(TKind::LineTo);
    QCOMPARE(lines.size(), std::size_t{2 + 11 + 6});  // two axes, 11 x ticks, 6 y ticks
    QCOMPARE(lines[0].X1, 20);
    QCOMPARE(lines[0].X2, 220);
    QCOMPARE(lines[0].Y2, origin);
    // Without samples: no bars, no figures and no figures band.
    QCOMPARE(canvas.CallsOf(TKind::Rectangle).size(), std::size_t{0});
    QVERIFY(TextAt(canvas, 30, 0) == nullptr);
  }

  void ThirtySamplesEndAtTheRight() {
    TModelFixture model;
    for (int i = 0; i < 30; ++i) model.Network->ResponseHistory.push_back(2 * i);
    // Both values differ from the samples' own extremes, 0 and 58, so the figures 3 and 77 can
    // only come from these fields.
    model.Network->FastestResponse = 3;
    model.Network->SlowestResponse = 77;
    TRecordingCanvas canvas;
    DrawResponseGraph(*model.Network, ResponseHeight, canvas, TViewPalette{});
    const std::vector<TCanvasCall> bars = Bars(canvas, clBlue, ResponseHeight);
    QCOMPARE(bars.size(), std::size_t{30});
    // The newest sample stands at x = 220 and each older one 2 pixels further left: 220 - 2 * 29 =
    // 162.
    QCOMPARE(bars.front().X1, 162);
    QCOMPARE(bars.back().X1, 220);
    QCOMPARE(bars[10].X1, 182);
    QCOMPARE(bars[10].Y2, ResponseHeight - 20 - 10);  // sample 20 is 10 pixels high
    QCOMPARE(TextAt(canvas, 30, 0)->Text, std::string("3"));
    QCOMPARE(TextAt(canvas, 78, 0)->Text, std::string("29"));  // (0 + 2 + ... + 58) / 30
    QCOMPARE(TextAt(canvas, 133, 0)->Text, std::string("77"));
    QCOMPARE(TextAt(canvas, 133, 0)->Font.Colour, clBlue);
    QCOMPARE(TextAt(canvas, 133, 0)->Font.Size, 10);
    // The last figure is the newest sample, 2 * 29 = 58.
    QCOMPARE(TextAt(canvas, 193, 0)->Text, std::string("58"));
    QCOMPARE(TextAt(canvas, 193, 0)->Font.Colour, clBlack);
    // The figures band covers whatever ran into it.
    const std::vector<TCanvasCall> bands = canvas.CallsOf(TKind::Rectangle);
    QCOMPARE(bands.size(), std::size_t{1});
    QCOMPARE(bands[0].Y2, 20);
    QCOMPARE(bands[0].BrushColour, TViewPalette{}.InfoBk);
    QVERIFY(LastIndexOf(canvas, TKind::LineTo) < LastIndexOf(canvas, TKind::Rectangle));
  }

  void TwoHundredFiftySamplesShowTheLastHundred() {
    TModelFixture model;
    // The values repeat after every hundred, so sample 150 is 50, sample 199 is 99 and sample 200
    // is 0 again.
    for (int i = 0; i < 250; ++i) model.Network->ResourceHistory.push_back(i % 100);
    model.Network->MinimumUsage = 0;
    model.Network->MaximumUsage = 99;
    std::array<int, 1000> activity{};
    TRecordingCanvas canvas;
    DrawResourceGraph(*model.Network, 0, activity, ResourceHeight, canvas, TViewPalette{});
    const std::vector<TCanvasCall> bars = Bars(canvas, clGreen, ResourceHeight);
    // Samples 150..249: values 50..99 then 0..49; a sample of 0 draws nothing visible.
    QCOMPARE(bars.size(), std::size_t{100});
    // A hundred bars fill the axis: 220 - 2 * 99 = 22. The first one is sample 150 with value 50,
    // hence 25 pixels high.
    QCOMPARE(bars.front().X1, 22);
    QCOMPARE(bars.front().Y2, ResourceHeight - 20 - 25);
    // Bar 50 is sample 200 with value 0: it ends on the axis where it began.
    QCOMPARE(bars[50].Y2, ResourceHeight - 20);
    QCOMPARE(bars.back().X1, 220);
    QCOMPARE(TextAt(canvas, 30, 0)->Text, std::string("0"));
    QCOMPARE(TextAt(canvas, 80, 0)->Text, std::string("49"));  // 4950 / 100
    QCOMPARE(TextAt(canvas, 132, 0)->Text, std::string("99"));
    QCOMPARE(TextAt(canvas, 132, 0)->Font.Colour, clGreen);
    QCOMPARE(TextAt(canvas, 193, 0)->Text, std::string("49"));
    QCOMPARE(RedTexts(canvas).size(), std::size_t{0});  // frequency 0: no activity numbers
    // The average covers the shown hundred only, and 49.5 is cut to 49. Over all 250 samples it
    // would be 11125 / 250, cut to 44.
    QCOMPARE(ShownAverage(model.Network->ResourceHistory), 49);
  }

  void ActivityNumbersAtEveryCycleStart() {
    TModelFixture model;
    for (int i = 0; i < 250; ++i) model.Network->ResourceHistory.push_back(10);
    std::array<int, 1000> activity{};
    // Each entry holds its own index, so a printed number tells which entry it was read from.
    for (int k = 0; k < 1000; ++k) activity[k] = k;
    TRecordingCanvas canvas;
    DrawResourceGraph(*model.Network, 10, activity, ResourceHeight, canvas, TViewPalette{});
    const std::vector<TCanvasCall> numbers = RedTexts(canvas);
    QCOMPARE(numbers.size(), std::size_t{10});  // samples 150, 160, ..., 240
    // Frequency 10 gives a cycle of 100 div 10 = 10 samples, so sample 150 starts cycle 15. The
    // next number stands ten bars, or 20 pixels, further right at x = 42.
    QCOMPARE(numbers[0].Text, std::string("15"));
    QCOMPARE(numbers[0].X1, 22);
    QCOMPARE(numbers[0].Y1, ResourceHeight - 85);
    QCOMPARE(numbers[0].BrushColour, TViewPalette{}.Light3D);
    QCOMPARE(numbers[0].Font.Name, std::string("Arial"));
    QCOMPARE(numbers[1].X1, 42);
    QCOMPARE(numbers[9].Text, std::string("24"));

    // 100 div 30 = 3: a number above every third bar.
    TRecordingCanvas third;
    DrawResourceGraph(*model.Network, 30, activity, ResourceHeight, third, TViewPalette{});
    const std::vector<TCanvasCall> thirds = RedTexts(third);
    // From 150 to 249 in steps of 3 there are 99 / 3 + 1 = 34 cycle starts. Sample 150 begins
    // cycle 50, and the second number stands 3 bars, or 6 pixels, after the first.
    QCOMPARE(thirds.size(), std::size_t{34});  // 150, 153, ..., 249
    QCOMPARE(thirds[0].Text, std::string("50"));
    QCOMPARE(thirds[1].X1, 28);
  }

  void ActivityPastTheThousandthCycleWrapsAround() {
    TModelFixture model;
    // With 10050 samples the shown hundred are 9950 to 10049. Their cycles run from 995 to 1004,
    // past the end of the 1000 entries.
    model.Network->ResourceHistory.assign(10050, 5);
    std::array<int, 1000> activity{};
    activity[3] = 77;  // the ring entry of cycle 1003
    activity[4] = 88;
    TRecordingCanvas canvas;
    DrawResourceGraph(*model.Network, 10, activity, ResourceHeight, canvas, TViewPalette{});
    const std::vector<TCanvasCall> numbers = RedTexts(canvas);
    QCOMPARE(numbers.size(), std::size_t{10});  // samples 9950 .. 10040
    QCOMPARE(numbers[0].Text, std::to_string(activity[995]));
    // Number 8 belongs to sample 9950 + 80 = 10030, that is cycle 1003, which is read from entry
    // 1003 - 1000 = 3. The one after it is cycle 1004 and entry 4.
    QCOMPARE(numbers[8].Text, std::string("77"));
    QCOMPARE(numbers[9].Text, std::string("88"));
  }
};

QTEST_MAIN(ViewsGraphsTest)
#include "views_graphs_test.moc"
