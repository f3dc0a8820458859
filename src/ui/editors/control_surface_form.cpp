/*
 * Shows the control surface of one of an editor's three stages beside the firing degrees of its
 * rules, and exports both as one figure. Refresh copies names, inputs, surface, degrees and rule
 * texts from the editor, and the paint methods draw from those copies, so it must run again
 * whenever the editor's inputs, rules or operators change. Moving the mouse over the map sets a
 * second, temporary point, marked by Pointing, which takes the place of the operating point in the
 * rule list until the pointer leaves. An empty ShownSurface.Values means that there is no surface
 * to show.
 */
#include "ui/editors/control_surface_form.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "fuzzy/no_value.h"
#include "ui/editors/rule_panel.h"
#include "ui/editors/stage_panel.h"
#include "ui/export/export_image_dialog.h"
#include "ui/toolkit/hint_text.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/painter_canvas.h"

namespace {

const TFontSpec LabelFont{"MS Sans Serif", 8, clBlack, false, false};
const TFontSpec BoldFont{"MS Sans Serif", 8, clBlack, true, false};

std::string Text(const QString& text) {
  return text.toStdString();
}

// A value that could not be inferred shows as "-", others with two decimals.
QString Number(double value) {
  if (value == NoValue || !std::isfinite(value)) return QStringLiteral("-");
  return QString::number(value, 'f', 2);
}

}  // namespace

// The base class is initialised before the members, so source.Editor is read before the move
// empties source. The editor's stage panels must already exist, as their output names are read
// below.
TControlSurfaceForm::TControlSurfaceForm(TSurfaceSource source)
    : QDialog(source.Editor), Editor(std::move(source)) {
  setObjectName(QStringLiteral("ControlSurfaceForm"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Not modal, so the editor stays usable while this window is open.
  setModal(false);

  StageComboBox = new QComboBox(this);
  StageComboBox->setObjectName(QStringLiteral("StageComboBox"));
  // Stages are numbered from 1 here and in StageController, while the Stages and Rules arrays
  // start at 0.
  for (int s = 1; s <= 3; ++s) {
    StageComboBox->addItem(
        QStringLiteral("Stage %1: %2").arg(s).arg(Editor.Stages[s - 1]->OutputName()));
  }
  auto* stageLabel = new QLabel(QStringLiteral("&Stage:"), this);
  stageLabel->setBuddy(StageComboBox);
  PointLabel = new QLabel(this);
  PointLabel->setObjectName(QStringLiteral("PointLabel"));
  // Its own line under the pictures, so the window keeps its size as the pointer moves.
  PointerLabel = new QLabel(this);
  PointerLabel->setObjectName(QStringLiteral("PointerLabel"));
  PointerLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  MapPaintBox = new TPaintBox(this);
  MapPaintBox->setObjectName(QStringLiteral("SurfacePaintBox"));
  MapPaintBox->setFixedSize(MapWidth, MapHeight);
  MapPaintBox->SetColour(clWhite);
  MapPaintBox->SetFontSpec(LabelFont);
  MapPaintBox->OnPaint = [this](Canvas& canvas) { PaintMap(canvas); };
  RulesPaintBox = new TPaintBox(this);
  RulesPaintBox->setObjectName(QStringLiteral("RulesPaintBox"));
  RulesPaintBox->setFixedSize(RulesWidth, MapHeight);
  RulesPaintBox->SetColour(clWhite);
  RulesPaintBox->SetFontSpec(LabelFont);
  RulesPaintBox->OnPaint = [this](Canvas& canvas) { PaintRules(canvas); };

  ExportButton = new QPushButton(QStringLiteral("&Export..."), this);
  auto* closeButton = new QPushButton(QStringLiteral("&Close"), this);

  auto* top = new QHBoxLayout;
  top->addWidget(stageLabel);
  top->addWidget(StageComboBox);
  top->addSpacing(12);
  top->addWidget(PointLabel, 1);
  auto* pictures = new QHBoxLayout;
  pictures->addWidget(MapPaintBox);
  pictures->addWidget(RulesPaintBox);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ExportButton);
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(pictures);
  layout->addWidget(PointerLabel);
  layout->addLayout(buttons);
  // The window follows the layout's size hint, so a label that asked for the width of its text
  // would resize it. That is why PointerLabel ignores its own width.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  MapPaintBox->OnMouseMove = [this](TShiftState, int x, int y) { PointAt(x, y); };
  MapPaintBox->OnMouseDown = [this](TMouseButton button, TShiftState, int x, int y) {
    if (button == TMouseButton::Left) ClickAt(x, y);
  };
  MapPaintBox->installEventFilter(this);
  SetHint(MapPaintBox, QStringLiteral("click to set the editor's inputs here"));

  // The activated signal comes from a choice by the user, not from setCurrentIndex, so ShowStage
  // can set the box without being called again.
  connect(StageComboBox, &QComboBox::activated, this, [this](int index) { ShowStage(index + 1); });
  connect(ExportButton, &QPushButton::clicked, this, [this] { ExportClick(); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Out-of-range stages are pulled to the nearest valid one: 0 becomes 1 and 7 becomes 3. ShownStage
// must be set before Refresh, which reads it.
void TControlSurfaceForm::ShowStage(int stage) {
  ShownStage = std::clamp(stage, 1, 3);
  StageComboBox->setCurrentIndex(ShownStage - 1);
  Refresh();
}

// Rebuilds all that the window shows from the editor's present state. It evaluates the whole
// surface each time, so it costs far more than following the pointer.
void TControlSurfaceForm::Refresh() {
  const int stage = ShownStage;
  const TStagePanel& panel = *Editor.Stages[stage - 1];
  FirstName = panel.InputName(0);
  SecondName = panel.InputName(1);
  OutputName = panel.OutputName();
  setWindowTitle(QStringLiteral("Control Surface: %1").arg(OutputName));
  First = panel.Input(0);
  Second = panel.Input(1);
  // Cleared first, so that a stage without a controller leaves the surface, degrees and texts
  // empty instead of showing the previous stage's.
  ShownSurface = TControlSurface{};
  Degrees.clear();
  RuleTexts.clear();
  if (TFuzzyController* controller = Editor.StageController(stage)) {
    const TFuzzyOperators& choices = *Editor.Operators;
    ShownSurface = ComputeControlSurface(*controller, choices);
    Degrees = RuleFiringDegrees(*controller, First, Second, choices.Aggregation);
    // One text for each degree: PaintRules uses the same index for both lists.
    for (int k = 0; k < static_cast<int>(Degrees.size()); ++k) {
      RuleTexts.push_back(Editor.Rules[stage - 1]->RuleText(k));
    }
  }
  const QString output =
      ShownSurface.Values.empty()
          ? QStringLiteral("-")
          : Number(ShownSurface.At(static_cast<int>(First), static_cast<int>(Second)));
  // The degrees under a resting pointer belong to the old rules or stage, so they are worked out
  // again. The cell is turned back into pixels that CellAt maps to the same cell: a second input
  // of 30 gives row 70, and 100 - 70 is 30. Without a surface, PointAt ends the pointing instead.
  if (Pointing) PointAt(MapLeft + PointFirst * Cell, MapTop + (100 - PointSecond) * Cell);
  ShowPointText();
  MapPaintBox->Repaint();
  RulesPaintBox->Repaint();
}

// Writes the operating point to PointLabel and the point under the pointer to PointerLabel, which
// is emptied when there is none. The outputs are looked up in the surface, not evaluated again.
void TControlSurfaceForm::ShowPointText() {
  const auto value = [this](int first, int second) {
    return ShownSurface.Values.empty() ? QStringLiteral("-")
                                       : Number(ShownSurface.At(first, second));
  };
  // The surface holds whole percents, so an input of 37.6 is shown as it is but looks up the
  // output at 37. Passing all texts to one arg call keeps a "%1" inside a name from being replaced
  // in turn.
  QString text = QStringLiteral("%1 = %2,  %3 = %4:  %5 = %6")
                     .arg(FirstName, QString::number(First), SecondName, QString::number(Second),
                          OutputName, value(static_cast<int>(First), static_cast<int>(Second)));
  PointLabel->setText(text);
  PointerLabel->setText(Pointing ? QStringLiteral("Under the pointer: %1 = %2,  %3 = %4:  %5 = %6")
                                       .arg(FirstName, QString::number(PointFirst), SecondName,
                                            QString::number(PointSecond), OutputName,
                                            value(PointFirst, PointSecond))
                                 : QString());
}

// Turns a pixel of the map's paint box into the input pair of its cell, the reverse of the layout
// in PaintControlSurface. The top pixel row gives a second input of 100 and the bottom one 0. On
// false, first and second are left untouched.
bool TControlSurfaceForm::CellAt(int x, int y, int& first, int& second) const {
  const int size = TControlSurface::Steps * Cell;
  // Testing before dividing matters: integer division rounds towards zero, so pixels just left of
  // the map would otherwise count as column 0.
  if (x < MapLeft || x >= MapLeft + size || y < MapTop || y >= MapTop + size) return false;
  first = (x - MapLeft) / Cell;
  second = 100 - (y - MapTop) / Cell;
  return true;
}

// Takes up the cell under the pointer, or drops the pointer's point when the pixel lies outside
// the map or there is no surface.
void TControlSurfaceForm::PointAt(int x, int y) {
  int first = 0;
  int second = 0;
  if (!CellAt(x, y, first, second) || ShownSurface.Values.empty()) {
    PointerLeft();
    return;
  }
  Pointing = true;
  PointFirst = first;
  PointSecond = second;
  // The degrees at the point under the pointer use the controller's scratch state only, as
  // the map itself does; the editor's display and the model's results stay as they are.
  PointDegrees.clear();
  if (TFuzzyController* controller = Editor.StageController(ShownStage)) {
    PointDegrees = RuleFiringDegrees(*controller, first, second, Editor.Operators->Aggregation);
  }
  ShowPointText();
  // The map marks the operating point and not the pointer, so the rule list is the one picture to
  // repaint.
  RulesPaintBox->Repaint();
}

void TControlSurfaceForm::PointerLeft() {
  // Moves over the margins also end up here, so this return saves a repaint for each of them.
  if (!Pointing) return;
  Pointing = false;
  PointDegrees.clear();
  ShowPointText();
  RulesPaintBox->Repaint();
}

void TControlSurfaceForm::ClickAt(int x, int y) {
  int first = 0;
  int second = 0;
  // Clicks set inputs for stages 1 and 2; on stage 3 they do nothing.
  if (!CellAt(x, y, first, second) || ShownStage > 2) return;
  // This changes the editor's panel, not First and Second, which take the new inputs when Refresh
  // reads them back.
  Editor.Stages[ShownStage - 1]->SetInputs(first, second);
}

bool TControlSurfaceForm::eventFilter(QObject* watched, QEvent* event) {
  // The paint box reports no moves once the pointer is outside it, so its Leave event has to end
  // the pointing. The event is still passed on to the base class.
  if (watched == MapPaintBox && event->type() == QEvent::Leave) PointerLeft();
  return QDialog::eventFilter(watched, event);
}

void TControlSurfaceForm::PaintMap(Canvas& canvas) {
  canvas.SetBrush(clWhite);
  canvas.FillRect(0, 0, MapWidth, MapHeight);
  // With no surface the box stays plain white, without axes or scale.
  if (ShownSurface.Values.empty()) return;
  const int size = TControlSurface::Steps * Cell;
  PaintControlSurface(canvas, ShownSurface, MapLeft, MapTop, Cell, First, Second);
  canvas.SetFont(LabelFont);
  // PaintControlSurface leaves the brush clear, so it is set again before the axis texts.
  canvas.SetBrush(clWhite);
  // The axes: a tick every 10, labelled at 0, 50 and 100, the first input along the bottom,
  // the second upwards.
  canvas.SetPen(clGray);
  for (int value = 10; value < 100; value += 10) {
    // The next loop draws 0, 50 and 100 with longer black ticks and numbers.
    if (value == 50) continue;
    const int x = MapLeft + value * Cell + Cell / 2;
    canvas.MoveTo(x, MapTop + size + 1);
    canvas.LineTo(x, MapTop + size + 4);
    const int y = MapTop + (100 - value) * Cell + Cell / 2;
    canvas.MoveTo(MapLeft - 4, y);
    canvas.LineTo(MapLeft - 1, y);
  }
  for (int value : {0, 50, 100}) {
    const int x = MapLeft + value * Cell + Cell / 2;
    canvas.SetPen(clBlack);
    canvas.MoveTo(x, MapTop + size + 1);
    canvas.LineTo(x, MapTop + size + 5);
    const std::string number = std::to_string(value);
    canvas.TextOut(x - canvas.TextWidth(number) / 2, MapTop + size + 6, number);
    const int y = MapTop + (100 - value) * Cell + Cell / 2;
    canvas.MoveTo(MapLeft - 5, y);
    canvas.LineTo(MapLeft - 1, y);
    canvas.TextOut(MapLeft - 8 - canvas.TextWidth(number), y - canvas.TextHeight(number) / 2,
                   number);
  }
  const std::string first = Text(FirstName) + " (%)";
  canvas.TextOut(MapLeft + size / 2 - canvas.TextWidth(first) / 2, MapTop + size + 22, first);
  canvas.TextOut(4, 4, Text(SecondName) + " (%)");
  const int scaleLeft = MapLeft + size + 14;
  canvas.SetFont(BoldFont);
  const std::string output = Text(OutputName) + " (%)";
  // Aligned to the right edge of the scale, so a long name grows left above the map and not out of
  // the box.
  canvas.TextOut(scaleLeft + ScaleWidth - canvas.TextWidth(output), 4, output);
  canvas.SetFont(LabelFont);
  PaintSurfaceScale(canvas, ShownSurface, scaleLeft, MapTop, ScaleWidth, size);
}

// Lists each rule with a bar and a number for its degree, at the pointer's cell while Pointing is
// set and at the operating point otherwise.
void TControlSurfaceForm::PaintRules(Canvas& canvas) {
  canvas.SetBrush(clWhite);
  canvas.FillRect(0, 0, RulesWidth, MapHeight);
  canvas.SetFont(BoldFont);
  canvas.TextOut(6, 4, Pointing ? "Rule firing degrees under the pointer" : "Rule firing degrees");
  canvas.SetFont(LabelFont);
  const int first = Pointing ? PointFirst : static_cast<int>(First);
  const int second = Pointing ? PointSecond : static_cast<int>(Second);
  const std::string inputs = Text(FirstName) + " = " + std::to_string(first) + ",  " +
                             Text(SecondName) + " = " + std::to_string(second);
  canvas.TextOut(6, 20, inputs);
  // Either list is indexed together with RuleTexts, which dates from the last Refresh, so the
  // stage must not gain rules between a Refresh and the next pointer move.
  const std::vector<double>& shown = Pointing ? PointDegrees : Degrees;
  constexpr int BarLeft = 190;
  constexpr int BarWidth = 70;
  for (int k = 0; k < static_cast<int>(shown.size()); ++k) {
    const int y = 44 + k * RuleRow;
    const double degree = shown[k];
    // A rule without a degree gets an empty bar and "-", one with degree 0 an empty bar and
    // "0.00".
    const bool fires = degree != NoValue && degree > 0.0;
    canvas.SetBrush(clWhite);
    canvas.SetFont(fires ? BoldFont : LabelFont);
    canvas.TextOut(6, y, Text(RuleTexts[k]));
    canvas.SetPen(clGray);
    canvas.SetBrush(clWhite, TBrushStyle::Clear);
    canvas.Rectangle(BarLeft, y, BarLeft + BarWidth, y + 13);
    if (fires) {
      // The degree is scaled to 0 to 100 to use the map's colours, and capped at 1 so the bar
      // stays in its frame. A degree of 0.5 fills 34 of the 68 inner pixels.
      canvas.SetBrush(SurfaceColour(std::min(degree, 1.0) * 100.0, 0.0, 100.0));
      canvas.FillRect(
          BarLeft + 1, y + 1,
          BarLeft + 1 + static_cast<int>(std::lround((BarWidth - 2) * std::min(degree, 1.0))),
          y + 12);
    }
    canvas.SetBrush(clWhite);
    canvas.TextOut(BarLeft + BarWidth + 6, y, Text(Number(degree)));
  }
}

// Map and rule list side by side with the footer below both; DrawFigure places its parts by the
// same constants.
QSize TControlSurfaceForm::FigureSize() const {
  return QSize(MapWidth + RulesWidth, MapHeight + FooterHeight);
}

// The operator names are read from the editor's labels at the time of the call, while the inputs
// and the output come from the last Refresh.
QString TControlSurfaceForm::FigureFooter() const {
  QStringList operators;
  for (int m = 0; m < 5; ++m) operators << Editor.OperatorLabels[m]->text();
  const QString output =
      ShownSurface.Values.empty()
          ? QStringLiteral("-")
          : Number(ShownSurface.At(static_cast<int>(First), static_cast<int>(Second)));
  return QStringLiteral("Operators: %1.   Operating point: %2 = %3, %4 = %5; %6 = %7.")
      .arg(operators.join(QStringLiteral(", ")), FirstName, QString::number(First), SecondName,
           QString::number(Second), OutputName, output);
}

void TControlSurfaceForm::DrawFigure(QPainter& painter) {
  {
    // The figure shows the operating point, whatever the pointer was over when it was made.
    const bool pointing = Pointing;
    Pointing = false;
    TPainterCanvas canvas(painter);
    canvas.SetBrush(clWhite);
    canvas.FillRect(0, MapHeight, MapWidth + RulesWidth, MapHeight + FooterHeight);
    canvas.SetFont(LabelFont);
    canvas.TextOut(6, MapHeight + 3, Text(FigureFooter()));
    Pointing = pointing;
  }
  // Clearing the flag makes PaintRules use Degrees and its plain heading; it is put back at the
  // end, so the window goes on showing the pointer's point.
  const bool pointing = Pointing;
  Pointing = false;
  {
    TPainterCanvas canvas(painter);
    canvas.SetFont(LabelFont);
    PaintMap(canvas);
  }
  // PaintRules draws from x = 0 as in its own paint box, so the painter is shifted past the map.
  // Each canvas has its own block and is gone before the painter is moved or restored.
  painter.save();
  painter.translate(MapWidth, 0);
  {
    TPainterCanvas canvas(painter);
    canvas.SetFont(LabelFont);
    PaintRules(canvas);
  }
  painter.restore();
  Pointing = pointing;
}

void TControlSurfaceForm::ExportClick() {
  // The figure is drawn through a callback onto whatever painter the export supplies, within the
  // size given here.
  ExportFigure(this, QStringLiteral("Export Control Surface"), FigureSize(),
               [this](QPainter& painter) { DrawFigure(painter); });
}
