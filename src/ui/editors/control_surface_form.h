#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <vector>

#include "ui/editors/control_surface.h"
#include "ui/editors/surface_source.h"

class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class TPaintBox;

// The control surface of one stage of a model editor, in a window of its own beside the
// editor: a 101 x 101 colour map of the stage's output over its two inputs at the editor's
// operators and the model's current rules, with the editor's current inputs marked, and a
// panel with each rule's firing degree at those inputs. It follows the editor: every refresh
// of the editor (an input, operator, centre, rule or exponent change) redraws it. "Export..."
// writes map and panel as an SVG or PNG picture.
class TControlSurfaceForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int Cell = 3;      // pixels per input step
  static constexpr int MapLeft = 44;  // room for the second input's axis
  static constexpr int MapTop = 24;   // room for its caption
  static constexpr int ScaleWidth = 14;
  static constexpr int MapWidth = 420;  // map, scale and labels
  static constexpr int MapHeight = 370;
  static constexpr int RulesWidth = 300;
  static constexpr int RuleRow = 22;

  explicit TControlSurfaceForm(TSurfaceSource source);

  // Shows the surface of stage 1..3.
  void ShowStage(int stage);
  int Stage() const { return ShownStage; }
  // Recomputes the surface and the firing degrees from the editor and repaints.
  void Refresh();

  const TControlSurface& Surface() const { return ShownSurface; }
  const std::vector<double>& FiringDegrees() const { return Degrees; }
  double FirstInput() const { return First; }
  double SecondInput() const { return Second; }

  QComboBox* StageComboBox = nullptr;
  QLabel* PointLabel = nullptr;
  QLabel* PointerLabel = nullptr;  // what lies under the pointer, empty off the map
  TPaintBox* MapPaintBox = nullptr;
  TPaintBox* RulesPaintBox = nullptr;
  QPushButton* ExportButton = nullptr;

  // The picture "Export..." writes: the map and the rule panel side by side, and below them
  // the operators and the operating point they show.
  static constexpr int FooterHeight = 20;
  QSize FigureSize() const;
  void DrawFigure(QPainter& painter);
  void ExportClick();
  QString FigureFooter() const;

  // The pointer over the map: the inputs under it (a cell of the map, 0..100 each), or none.
  // The point label and the rule panel then show the output and the firing degrees there.
  void PointAt(int x, int y);
  void PointerLeft();
  bool IsPointing() const { return Pointing; }
  // A click on the map sets the editor's inputs of this stage to the inputs under it (the
  // first two stages; the third stage's inputs are the first two stages' results).
  void ClickAt(int x, int y);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PaintMap(Canvas& canvas);
  void PaintRules(Canvas& canvas);
  bool CellAt(int x, int y, int& first, int& second) const;
  void ShowPointText();

  TSurfaceSource Editor;
  int ShownStage = 1;
  TControlSurface ShownSurface;
  std::vector<double> Degrees;
  std::vector<QString> RuleTexts;
  double First = 0.0;
  double Second = 0.0;
  QString FirstName;
  QString SecondName;
  QString OutputName;
  bool Pointing = false;
  int PointFirst = 0;
  int PointSecond = 0;
  std::vector<double> PointDegrees;
};
