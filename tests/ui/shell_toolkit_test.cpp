// The toolkit layer: colours, hints, fonts, the two canvases, the paint box and the
// speed buttons.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <utility>

#include "ui/toolkit/colour_conversion.h"
#include "ui/toolkit/font_fallback.h"
#include "ui/toolkit/hint_text.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/painter_canvas.h"
#include "ui/toolkit/recording_canvas.h"
#include "ui/toolkit/speed_button.h"
#include "ui/toolkit/system_colours.h"
#include "ui/toolkit/up_down.h"

// Pins the toolkit to exact values: converted colours, split hints, chosen font faces, single
// pixels and the order of mouse events. Drawing is checked in two ways, by reading back the calls
// a recording canvas has stored and by painting into an image and sampling pixels on both sides of
// each edge. The paint box test also counts runs of the paint handler, to tell a replayed picture
// from a fresh one. Each slot builds its own objects, so the tests do not depend on their order.
class ShellToolkitTest : public QObject {
  Q_OBJECT

 private slots:
  void ColoursConvertBothWays() {
    const QColor colour = ToQColor(RGB(10, 20, 30));
    QCOMPARE(colour, QColor(10, 20, 30));
    // Equal red and blue bytes cannot show their order; the clBlue checks below do. Blue is the
    // high byte and red the low one, so RGB(10, 20, 30) is 0x1E140A.
    QCOMPARE(ToColour(QColor(254, 0, 254)), static_cast<TColour>(0xFE00FE));
    QCOMPARE(ToColour(QColor(0, 0, 255)), clBlue);
    QCOMPARE(clBlue, static_cast<TColour>(0xFF0000));
    QCOMPARE(ToQColor(clMaroon), QColor(128, 0, 0));
    // System colours are functions, not constants, and are compared with the palette in force at
    // the time of the call.
    QCOMPARE(ToQColor(clInfoBk()), QGuiApplication::palette().color(QPalette::ToolTipBase));
    QCOMPARE(ToQColor(clBtnFace()), QGuiApplication::palette().color(QPalette::Button));
  }

  void HintsSplitAtTheBar() {
    QCOMPARE(ShortHint("Run|"), QString("Run"));
    // A bar with nothing after it means an empty long hint, whereas a text without any bar serves
    // as both hints.
    QCOMPARE(LongHint("Run|"), QString());
    QCOMPARE(ShortHint("Same Cluster Demands|Same demands on Clusters within each Fragment"),
             QString("Same Cluster Demands"));
    QCOMPARE(LongHint("Same Cluster Demands|Same demands on Clusters within each Fragment"),
             QString("Same demands on Clusters within each Fragment"));
    QCOMPARE(ShortHint("Create a new network"), QString("Create a new network"));
    QCOMPARE(LongHint("Create a new network"), QString("Create a new network"));
  }

  void MissingFacesFallBackAtTheSamePixelSize() {
    // The values fit 96 dots per inch with rounding: 8 * 96 / 72 is 10.67, so 11, and 7 * 96 / 72
    // is 9.33, so 9.
    QCOMPARE(PointsToPixels(8), 11);
    QCOMPARE(PointsToPixels(7), 9);
    QStringList installed;
    // Qt may add the foundry in brackets to a family name; cutting at " [" leaves the plain name
    // to compare with.
    for (const QString& family : QFontDatabase::families()) installed << family.section(" [", 0, 0);
    for (const char* face : {"MS Sans Serif", "NewCareer", "New Times Romans", "Small Fonts"}) {
      const QFont font = ToQFont(TFontSpec{face, 8, 0, true, false});
      QVERIFY2(installed.contains(font.family(), Qt::CaseInsensitive), face);
      // Resolves to the face itself, not to some other face the font system substitutes.
      QVERIFY(QFontInfo(font).family().startsWith(font.family(), Qt::CaseInsensitive));
      QCOMPARE(font.pixelSize(), 11);
      QVERIFY(font.bold());
      // Chosen once: the same name always gives the same face.
      QCOMPARE(InstalledFaceFor(face), font.family());
    }
    // Columns of text set in this face rely on equal character widths, so its substitute must be
    // fixed pitch.
    QVERIFY(QFontDatabase::isFixedPitch(InstalledFaceFor("NewCareer")));
  }

  // With the program's fonts installed every face the windows ask for is stood in for by a
  // face of the same metrics; DejaVu, wider and taller, is never chosen.
  void FacesFallBackToFacesOfTheSameMetrics() {
    // Each face lists every acceptable substitute. One match is enough, so the test passes with
    // either family of fonts installed.
    const std::pair<const char*, QStringList> expected[] = {
        {"MS Sans Serif", {"Arial", "Liberation Sans"}},
        {"Arial", {"Arial", "Liberation Sans"}},
        {"NewCareer", {"Courier New", "Liberation Mono"}},
        {"New Times Romans", {"Times New Roman", "Liberation Serif"}},
        {"Small Fonts", {"Arial Narrow", "Liberation Sans Narrow"}},
    };
    for (const auto& [face, faces] : expected) {
      QVERIFY2(faces.contains(InstalledFaceFor(face), Qt::CaseInsensitive),
               qPrintable(QString("%1 -> %2").arg(face, InstalledFaceFor(face))));
    }
  }

  void RecordingCanvasKeepsCallsWithTheirState() {
    TRecordingCanvas canvas;
    canvas.SetPen(clRed, 2, TPenStyle::Dot);
    canvas.SetBrush(clYellowish(), TBrushStyle::Clear);
    canvas.Rectangle(1, 2, 3, 4);
    canvas.MoveTo(5, 6);
    canvas.LineTo(7, 8);
    canvas.SetFont(TFontSpec{"Arial", 12, clNavy, true, false});
    canvas.TextOut(10, 11, "abc");
    canvas.Polygon({{0, 0}, {4, 0}, {0, 4}});
    // Four calls from eight statements: the rectangle, the line, the text and the polygon. Setting
    // pen, brush or font and moving the pen only change the state that later calls carry.
    QCOMPARE(canvas.Calls().size(), std::size_t{4});
    const TCanvasCall& rectangle = canvas.Calls()[0];
    QCOMPARE(rectangle.Kind, TCanvasCall::TKind::Rectangle);
    QCOMPARE(rectangle.PenColour, clRed);
    QCOMPARE(rectangle.PenWidth, 2);
    QCOMPARE(rectangle.BrushStyle, TBrushStyle::Clear);
    const TCanvasCall& line = canvas.Calls()[1];
    // The line starts where MoveTo(5, 6) left the pen and ends at 7,8, which then becomes the new
    // pen position.
    QCOMPARE(line.X1, 5);
    QCOMPARE(line.Y2, 8);
    QCOMPARE(canvas.PenPos(), (TPoint{7, 8}));
    const TCanvasCall* text = canvas.FindText("abc");
    QVERIFY(text != nullptr);
    QCOMPARE(text->Font.Colour, clNavy);
    // The recording canvas counts 6 units per character at this font size, so "abc" from 10 ends
    // at 28 and "abcd" measures 24. No installed font affects the result.
    QCOMPARE(text->X2, 10 + 3 * 6);
    QCOMPARE(canvas.TextWidth("abcd"), 24);
    QCOMPARE(canvas.CallsOf(TCanvasCall::TKind::Polygon).front().Points.size(), std::size_t{3});
    QCOMPARE(canvas.Texts(), std::vector<std::string>{"abc"});
  }

  // Rectangles cover their box without the right and bottom edges; text is opaque in the
  // brush colour unless the brush is clear.
  void PainterCanvasDrawsBoxesWithExclusiveEdges() {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      // The block ends the painting before the pixels are read. The canvas is declared after the
      // painter it draws with and so is destroyed before it.
      QPainter painter(&image);
      TPainterCanvas canvas(painter);
      canvas.SetPen(clBlack);
      canvas.SetBrush(clRed);
      // Covers pixels 2 to 9 both ways: the black border lies on 2 and 9, the red fill inside it,
      // and 10 stays white.
      canvas.Rectangle(2, 2, 10, 10);
      canvas.SetBrush(clBlue);
      // Covers 20 to 24 and draws no border: the corner 24,24 is blue although the pen is still
      // black.
      canvas.FillRect(20, 20, 25, 25);
      canvas.SetBrush(clGreen);
      canvas.TextOut(0, 28, "W");
    }
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::black));
    QCOMPARE(image.pixelColor(9, 9), QColor(Qt::black));
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::white));
    QCOMPARE(image.pixelColor(5, 5), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(24, 24), QColor(0, 0, 255));
    QCOMPARE(image.pixelColor(25, 24), QColor(Qt::white));
    QCOMPARE(image.pixelColor(0, 28), QColor(0, 128, 0));  // opaque text background
  }

  // A line covers its start point and stops one pixel short of its end point, in every
  // direction; a line to the pen position itself draws nothing.
  void PainterCanvasLinesStopOnePixelShortOfTheirEnd() {
    struct TCase {
      // LastDrawn is the pixel one step before To, counted along the longer axis.
      TPoint From, To, LastDrawn;
    };
    // In the slanting case x runs 10 steps while y rises 5. The ninth step is at x = 11, y = 20 +
    // 4.5, which rounds to 25, so the last pixel shares its row with the end point.
    const TCase cases[] = {
        {{5, 5}, {5, 15}, {5, 14}},      // down
        {{10, 5}, {20, 5}, {19, 5}},     // right
        {{25, 30}, {15, 30}, {16, 30}},  // left
        {{30, 25}, {30, 12}, {30, 13}},  // up
        {{2, 20}, {12, 25}, {11, 25}},   // slanting, x is the longer axis
        {{35, 2}, {36, 3}, {35, 2}},     // one step: only the start
    };
    for (const TCase& line : cases) {
      // A fresh image for each case, so no pixel can come from an earlier line.
      QImage image(40, 40, QImage::Format_RGB32);
      image.fill(Qt::white);
      {
        QPainter painter(&image);
        TPainterCanvas canvas(painter);
        canvas.SetPen(clBlack);
        canvas.MoveTo(line.From.X, line.From.Y);
        canvas.LineTo(line.To.X, line.To.Y);
      }
      // Names the failing case in the message, for example "5,5 -> 5,15".
      const QByteArray what = QByteArray::number(line.From.X) + "," +
                              QByteArray::number(line.From.Y) + " -> " +
                              QByteArray::number(line.To.X) + "," + QByteArray::number(line.To.Y);
      QVERIFY2(image.pixelColor(line.From.X, line.From.Y) == QColor(Qt::black), what);
      QVERIFY2(image.pixelColor(line.LastDrawn.X, line.LastDrawn.Y) == QColor(Qt::black), what);
      QVERIFY2(image.pixelColor(line.To.X, line.To.Y) == QColor(Qt::white), what);
    }

    // Start and end coincide here, so the two rules conflict: leaving out the end point wins over
    // covering the start.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      TPainterCanvas canvas(painter);
      canvas.MoveTo(4, 4);
      canvas.LineTo(4, 4);  // a graph's zero sample leaves no dot on the axis
    }
    QCOMPARE(image.pixelColor(4, 4), QColor(Qt::white));
  }

  void PaintBoxTransientDetailsLastUntilTheNextRepaint() {
    TPaintBox box;
    box.resize(50, 50);
    box.SetColour(clWhite);
    int paints = 0;
    box.OnPaint = [&](Canvas& canvas) {
      ++paints;
      // No brush is set, so the fill takes the colour given by SetColour; the recording at the end
      // confirms that it is white.
      canvas.FillRect(0, 0, 50, 50);
    };
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.grab();
    // Taken as a baseline because showing a window may paint it more than once. The later checks
    // count from here.
    const int fullPaints = paints;
    QVERIFY(fullPaints >= 1);
    // Draws over the existing picture without running OnPaint.
    box.DrawTransient([](Canvas& canvas) {
      canvas.SetBrush(clRed);
      canvas.FillRect(0, 0, 10, 10);
    });
    QVERIFY(box.HasTransientDetails());
    QImage shown = box.grab().toImage();
    QCOMPARE(shown.pixelColor(5, 5), QColor(255, 0, 0));
    box.update();  // an uncovering keeps the details
    QCOMPARE(box.grab().toImage().pixelColor(5, 5), QColor(255, 0, 0));
    QCOMPARE(box.grab().toImage().pixelColor(20, 20), QColor(Qt::white));
    // Showing details and uncovering replay the last picture; the paint handler did not run.
    QCOMPARE(paints, fullPaints);
    // Takes the old details away before drawing the new ones: 5,5 is white again while 25,25 turns
    // blue, still without a run of the handler.
    box.ReplaceTransient([](Canvas& canvas) {
      canvas.SetBrush(clBlue);
      canvas.FillRect(20, 20, 30, 30);
    });
    shown = box.grab().toImage();
    QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::white));
    QCOMPARE(shown.pixelColor(25, 25), QColor(0, 0, 255));
    QCOMPARE(paints, fullPaints);
    // Unlike update(), this discards the details and has the handler draw again, exactly once even
    // with the grab that follows.
    box.Repaint();
    QVERIFY(!box.HasTransientDetails());
    QCOMPARE(box.grab().toImage().pixelColor(25, 25), QColor(Qt::white));
    QCOMPARE(paints, fullPaints + 1);
    box.resize(60, 60);  // a new size draws afresh
    box.grab();
    QCOMPARE(paints, fullPaints + 2);

    TRecordingCanvas recording;
    // Runs the same handler on a canvas from outside, so the box's picture can be examined as
    // calls; its single FillRect is the one call expected.
    box.PaintOn(recording);
    QCOMPARE(recording.Calls().size(), std::size_t{1});
    QCOMPARE(recording.Calls()[0].BrushColour, clWhite);
  }

  void PaintBoxReportsTheMouseProtocol() {
    TPaintBox box;
    box.resize(50, 50);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QStringList events;
    box.OnMouseDown = [&](TMouseButton button, TShiftState shift, int x, int y) {
      // Buttons are written as numbers, 0 for left and 1 for right, followed by the Double flag
      // and the position.
      events << QString("down %1 %2 %3,%4").arg(int(button)).arg(shift.Double).arg(x).arg(y);
    };
    box.OnMouseUp = [&](TMouseButton button, TShiftState, int x, int y) {
      events << QString("up %1 %2,%3").arg(int(button)).arg(x).arg(y);
    };
    box.OnClick = [&] { events << "click"; };
    box.OnDblClick = [&] { events << "dblclick"; };
    // The click is reported before the button's up event, and the expected list fixes that order.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 6));
    QTest::mouseDClick(&box, Qt::LeftButton, {}, QPoint(7, 8));
    QTest::mouseClick(&box, Qt::RightButton, {}, QPoint(9, 9));
    // The second press of a double click arrives after the double click, marked Double; a
    // right click gives no click.
    QCOMPARE(events, (QStringList{"down 0 0 5,6", "click", "up 0 5,6", "dblclick", "down 0 1 7,8",
                                  "down 1 0 9,9", "up 1 9,9"}));
  }

  void GroupedSpeedButtonsToggleBeforeTheirHandler() {
    // Declared before its buttons, so they are destroyed first and take themselves off the parent,
    // which then has no children left to delete.
    QWidget bar;
    // The last argument puts this button in a group, which lets it stay down. The plain button
    // gives none.
    TSpeedButton toggle(&bar, 232, 0, 1);
    TSpeedButton plain(&bar, 6, 0);
    // The part before the bar becomes the tool tip and the part after it, empty here, the status
    // tip.
    toggle.SetHint("Single Fragment|");
    QCOMPARE(toggle.toolTip(), QString("Single Fragment"));
    QCOMPARE(toggle.statusTip(), QString());
    QCOMPARE(toggle.geometry(), QRect(232, 0, 25, 25));
    bool downSeen = false;
    // Reads the state inside the handler: it must already be switched by then, since a handler
    // acts on the new state.
    toggle.OnClick = [&] { downSeen = toggle.Down(); };
    int plainClicks = 0;
    plain.OnClick = [&] { ++plainClicks; };
    bar.show();
    QTest::mouseClick(&toggle, Qt::LeftButton);
    QVERIFY(downSeen);
    // A second click releases the button, so a group may have no button down.
    QTest::mouseClick(&toggle, Qt::LeftButton);
    QVERIFY(!toggle.Down());
    QTest::mouseClick(&plain, Qt::LeftButton);
    QCOMPARE(plainClicks, 1);
    QVERIFY(!plain.Down());
    // Without a group even a direct request to stay down has no effect.
    plain.SetDown(true);
    QVERIFY(!plain.Down());
    // A glyph that cannot be loaded leaves the name empty instead of keeping the requested path.
    toggle.LoadGlyph(":/no/such/glyph.bmp");
    QCOMPARE(toggle.GlyphName(), QString());
  }

  void UpDownStaysWithinItsRange() {
    // Range 0 to 16, starting at 0, so the first step down is already stopped by the limit.
    TUpDown upDown(nullptr, 0, 16, 0);
    int clicks = 0;
    upDown.OnClick = [&] { ++clicks; };
    upDown.StepDown();
    QCOMPARE(upDown.Position(), 0);
    for (int i = 0; i < 20; ++i) upDown.StepUp();
    QCOMPARE(upDown.Position(), 16);
    // One step down and 20 up: OnClick runs for each step, also for the five that the limits stop
    // from moving the position.
    QCOMPARE(clicks, 21);
    // A position set from code is limited to the range as well: 40 becomes 16.
    upDown.SetPosition(40);
    QCOMPARE(upDown.Position(), 16);
  }

 private:
  // Kept out of the private slots, since Qt Test runs those as tests.
  static TColour clYellowish() { return RGB(255, 255, 0); }
};

// Creates the application object that the widgets, fonts and palette above need, then runs the
// slots.
QTEST_MAIN(ShellToolkitTest)
#include "shell_toolkit_test.moc"
