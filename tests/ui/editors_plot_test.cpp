// Drawing of the model editors' plots: the stage plot's curves, colours and marker, the
// power-law curve of the last stage and the exponent's caption.
#include <QApplication>
#include <QtTest>
#include <memory>

#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/fuzzy_set.h"
#include "fuzzy/fuzzy_variable.h"
#include "ui/editors/stage_plot.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/recording_canvas.h"
#include "ui/toolkit/system_colours.h"

namespace {

using TKind = TCanvasCall::TKind;

// A variable with the three terms the decision models build for centre 50.
std::unique_ptr<TVariable> ThreeTermVariable(const std::string& name) {
  // The variable exists before its sets because each set receives the raw variable pointer.
  // Returning the unique_ptr moves only the handle, so those pointers stay valid.
  auto variable = std::make_unique<TVariable>(name, "", 0.0, 100.0);
  variable->AddSet(std::make_unique<TFuzzySet>(variable.get(), "Low", ShapeKind::SCurve,
                                               ShapeDirection::Falling, 0, 0, 25, 0, 50, 0, 1));
  // Sets are added in the order Low, Medium, High, so Sets[1] is Medium, which the stage plot test
  // copies as its result.
  variable->AddSet(std::make_unique<TFuzzySet>(variable.get(), "Medium", ShapeKind::PiCurve, 0, 0,
                                               25, 50, 75, 100, 0, 1));
  variable->AddSet(std::make_unique<TFuzzySet>(variable.get(), "High", ShapeKind::SCurve,
                                               ShapeDirection::Rising, 50, 0, 75, 0, 100, 0, 1));
  return variable;
}

// Filters by pen colour and keeps drawing order, so index i in the returned list is the i-th
// segment drawn in that colour.
std::vector<TCanvasCall> LinesIn(const TRecordingCanvas& canvas, TColour colour) {
  std::vector<TCanvasCall> lines;
  for (const TCanvasCall& call : canvas.CallsOf(TKind::LineTo)) {
    if (call.PenColour == colour) lines.push_back(call);
  }
  return lines;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs first and fills the table,
// then its partner runs once per row and reads the columns through QFETCH by name.
class EditorsPlotTest : public QObject {
  Q_OBJECT

 private slots:
  void StagePlotDrawsTermsThenResultThenMarker() {
    auto first = ThreeTermVariable("RemoteDemand");
    auto second = ThreeTermVariable("LocalDemand");
    auto output = ThreeTermVariable("RemoteAttraction");
    // The result is built as a separate set from Medium and then cut at 0.5, so its curve has a
    // flat top at half membership.
    TFuzzySet result(*output->Sets[1]);
    result.Clip(0.5);

    TStagePlot plot;
    // The plot holds plain pointers to these local objects, which therefore have to live until
    // PaintStagePlot has returned.
    plot.FirstInput = first.get();
    plot.SecondInput = second.get();
    plot.Output = output.get();
    plot.Result = &result;
    plot.Value = 50.0;
    TRecordingCanvas canvas;
    PaintStagePlot(canvas, plot);

    const auto lines = canvas.CallsOf(TKind::LineTo);
    // Three sets of 100 segments for each variable, the result's 100, and the marker.
    QCOMPARE(lines.size(), std::size_t{3 * 300 + 100 + 1});
    // The index ranges fix the drawing order as well as the colours: first input 0 to 299, second
    // input 300 to 599, output 600 to 899, result 900 to 999, marker 1000. Later lines cover
    // earlier ones, so the marker ends up on top.
    for (std::size_t i = 0; i < 300; ++i) QCOMPARE(lines[i].PenColour, clGreen);
    for (std::size_t i = 300; i < 600; ++i) QCOMPARE(lines[i].PenColour, clTeal);
    for (std::size_t i = 600; i < 900; ++i) QCOMPARE(lines[i].PenColour, clInfoBk());
    for (std::size_t i = 900; i < 1000; ++i) QCOMPARE(lines[i].PenColour, clBlue);
    const TCanvasCall& marker = lines.back();
    QCOMPARE(marker.PenColour, clRed);
    // Value 50 at 2 pixels per percent gives x 100. The marker runs from y 0 to y 100 and so stops
    // 4 pixels above the curves' zero line at 104.
    QCOMPARE(TPoint(marker.X1, marker.Y1), TPoint(100, 0));
    QCOMPARE(TPoint(marker.X2, marker.Y2), TPoint(100, 100));

    // The curves use 2 pixels per percent and put membership 1 at the top: "Low" starts at
    // the top left, the clipped result peaks at half height at the centre.
    QCOMPARE(TPoint(lines[0].X1, lines[0].Y1), TPoint(0, 0));
    // Segment 99 is the last one of "Low", so it ends at 100 percent, x 200, where the membership
    // is 0 and y is 104.
    QCOMPARE(TPoint(lines[99].X2, lines[99].Y2), TPoint(200, 104));
    // Segment 49 of the result ends at 50 percent, x 100. With 104 pixels for full membership, the
    // clipped peak of 0.5 lies at 104 - 52 = 52.
    QCOMPARE(lines[900 + 49].X2, 100);
    QCOMPARE(lines[900 + 49].Y2, 52);
  }

  void MarkerFollowsTheCrispResult_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("x");
    QTest::newRow("zero on the left edge") << 0.0 << 0.0 << 100.0 << 0;
    QTest::newRow("50 in the middle") << 50.0 << 0.0 << 100.0 << 100;
    // 33.9 percent is 67.8 pixels. The expected 67 shows that the position is cut off, not
    // rounded.
    QTest::newRow("fraction truncated") << 33.9 << 0.0 << 100.0 << 67;
    QTest::newRow("full range") << 100.0 << 0.0 << 100.0 << 200;
    // The position is relative to the range: (15 - 10) / (20 - 10) is one half of the 200 pixels,
    // so x is 100.
    QTest::newRow("other range") << 15.0 << 10.0 << 20.0 << 100;
    // Converting a double of this size straight to int is undefined in C++, so the lowest int is
    // required here as a definite result.
    QTest::newRow("missing value stays finite")
        << -1.7976931348623157e308 << 0.0 << 100.0 << std::numeric_limits<int>::min();
  }
  void MarkerFollowsTheCrispResult() {
    QFETCH(double, value);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, x);
    QCOMPARE(MarkerX(value, minimum, maximum), x);
  }

  void StagePlotWithoutResultDrawsOnlyTerms() {
    auto first = ThreeTermVariable("UpdateLevel");
    TStagePlot plot;
    // Only the first input is set. The expected 300 segments are its three sets of 100, so the
    // second input, output and result must add nothing.
    plot.FirstInput = first.get();
    TRecordingCanvas canvas;
    PaintStagePlot(canvas, plot);
    QCOMPARE(canvas.CallsOf(TKind::LineTo).size(), std::size_t{300});
    QVERIFY(LinesIn(canvas, clRed).empty());
    QVERIFY(LinesIn(canvas, clBlue).empty());
  }

  void PowerLawWithExponentOneIsAStraightLine() {
    TRecordingCanvas canvas;
    PaintPowerLaw(canvas, 1.0);
    const auto lines = canvas.CallsOf(TKind::LineTo);
    QCOMPARE(lines.size(), std::size_t{100});
    QCOMPARE(TPoint(lines.front().X1, lines.front().Y1), TPoint(0, 104));
    // This curve is 100 pixels high, from y 104 up to y 4, unlike the 104 of the stage curves. Its
    // last x is 201, one more than 2 pixels per percent would give.
    QCOMPARE(TPoint(lines.back().X2, lines.back().Y2), TPoint(201, 4));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      QCOMPARE(lines[i].PenColour, clBlack);
      // Each segment starts where the previous one ended.
      if (i > 0)
        QCOMPARE(TPoint(lines[i].X1, lines[i].Y1), TPoint(lines[i - 1].X2, lines[i - 1].Y2));
    }
    // Segment 49 ends at 0.5, and 0.5 to the power 1 is 0.5, so y is 104 - 50 = 54.
    QCOMPARE(TPoint(lines[49].X2, lines[49].Y2), TPoint(100, 54));
  }

  void PowerLawWithSmallExponentRisesSteeplyThenFlattens() {
    TRecordingCanvas canvas;
    PaintPowerLaw(canvas, 0.33);
    const auto lines = canvas.CallsOf(TKind::LineTo);
    QCOMPARE(TPoint(lines.front().X1, lines.front().Y1), TPoint(0, 104));
    // (0.01)^0.33 is about 0.219: the first segment climbs 21 pixels.
    QCOMPARE(TPoint(lines.front().X2, lines.front().Y2), TPoint(2, 82));
    QCOMPARE(TPoint(lines.back().X2, lines.back().Y2), TPoint(201, 4));
    const int firstRise = lines[0].Y1 - lines[0].Y2;
    const int lastRise = lines[99].Y1 - lines[99].Y2;
    // Near the right end the curve can be flat to the pixel, giving a last rise of 0. Taking at
    // least 1 keeps the check meaningful, as the first segment must then still climb more than 10
    // pixels.
    QVERIFY(firstRise > 10 * std::max(lastRise, 1));
  }

  void ExponentCaptionIsShortestDecimal_data() {
    QTest::addColumn<double>("a4");
    QTest::addColumn<QString>("caption");
    QTest::newRow("0.33") << 0.33 << "0.33";
    QTest::newRow("1.0") << 1.0 << "1";
    QTest::newRow("1.2") << 1.2 << "1.2";
    QTest::newRow("0.15") << 0.15 << "0.15";
    QTest::newRow("0.35 without a rounding tail") << 0.35 << "0.35";
    QTest::newRow("0.01") << 0.01 << "0.01";
    // In binary doubles this subtraction gives about 0.9500000000000001, so the caption has to
    // round before it drops surplus digits.
    QTest::newRow("0.95 after 1.05 - 0.1") << 1.05 - 0.1 << "0.95";
    QTest::newRow("0.32 after 0.33 - 0.01") << 0.33 - 0.01 << "0.32";
    // 0.996 becomes 1.00 at two decimals, and the trailing zeros go together with the decimal
    // point.
    QTest::newRow("rounded to hundredths") << 0.996 << "1";
    QTest::newRow("2.5") << 2.5 << "2.5";
  }
  void ExponentCaptionIsShortestDecimal() {
    QFETCH(double, a4);
    QFETCH(QString, caption);
    QCOMPARE(QString::fromStdString(A4Caption(a4)), caption);
  }
};

// The macro supplies main. The .moc include after it is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(EditorsPlotTest)
#include "editors_plot_test.moc"
