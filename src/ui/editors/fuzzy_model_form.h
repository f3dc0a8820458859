#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "ui/editors/editor_history.h"
#include "ui/editors/operator_menus.h"
#include "ui/editors/stage_panel.h"
#include "ui/editors/stage_plot.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QPainter;
class QTimer;
class TControlSurfaceForm;
class TFuzzyController;
class TFuzzySet;
class TRulePanel;
class TWindowUndo;

// Which group of terms a centre click shifts: the two first-stage inputs, the two
// second-stage inputs, and the three stage outputs (each shared with the input that
// receives it).
enum class TCentreLabel { Input11, Input12, Input21, Input22, Output1, Output2, Output3 };

// The texts and measures that tell the two model editors apart.
struct TModelFormLayout {
  QString Caption;
  QSize ClientSize;
  std::array<TStageCaptions, 4> Stages;
  QString A4Equation;
  QRect A4EquationGeometry;
  QRect A4ValueGeometry;
};

// The window shared by the migration and the replication model editor: the operator
// strip and menus, the four stage panels with their plots, the three pop-up rule tables,
// and the handlers that change the bound model (term centres, rule tables, the exponent)
// or only the display (operators, inputs). The subclasses connect it to their model.
class TFuzzyModelForm : public QDialog {
  Q_OBJECT

 public:
  ~TFuzzyModelForm() override;

  // Re-reads the bound model: loads the rule lists, evaluates the chain in slot 0 with the
  // window's operators and track-bar inputs, carries each stage's result into the next
  // stage's displays and repaints the four plots.
  void RefreshFromModel();

  // Lets go of the bound model (the migration editor then has none, the replication editor
  // its own) and closes the window when it is shown.
  void LetGoOfModel();

  // The display's operators; they never change the model.
  const TFuzzyOperators& Choices() const { return OperatorChoices; }

  // Where the window's changes of the bound model go, set by whoever shows it (the network
  // window's undo history): a change is made by `edit` inside ModelEditRecorder. Without a
  // recorder changes are simply made. Operator choices change only the display and stay on
  // the editor's own history.
  using TModelEditRecorder =
      std::function<void(const QString& text, const std::function<void()>& edit)>;
  TModelEditRecorder ModelEditRecorder;
  // Sets an operator as its menu item does, without handing the change to a recorder.
  void SetOperator(int menu, int code);

  // The window's undo history while the editor shows one of its fragments: the editor's Edit
  // menu (Ctrl+Z, Shift+Ctrl+Z) undoes and redoes the changes made in this showing, and only
  // those (the others would change the network under the editor): its operator choices and
  // the model changes it made on the window's history. Null: operator choices only.
  void BeginUndoSession(TWindowUndo* undo);
  void EndUndoSession() { BeginUndoSession(nullptr); }
  void EditUndoClick();
  void EditRedoClick();
  QAction* EditUndoItem = nullptr;
  QAction* EditRedoItem = nullptr;

  // The controls, named as in the window.
  TStagePanel* StagePanel(int stage) const { return Stages[stage - 1]; }
  TRulePanel* RulePanel(int stage) const { return RulePanels[stage - 1]; }
  QLabel* OperatorLabel(int menu) const { return StripLabels[menu]; }
  QMenu* OperatorMenu(int menu) const { return Menus[menu]; }
  QLabel* A4EquationLabel = nullptr;
  QLabel* A4ValueLabel = nullptr;

  // What each plot shows now (the terms of the model and the display's last evaluation).
  TStagePlot StagePlotData(int stage) const;
  // Draws one plot; stage 4 is the power-law curve.
  void PaintPlot(int stage, Canvas& canvas) const;

  // --- Control surface and figures (View menu, and each plot's context menu) -------------
  // The stage the View menu acts on: the one whose plot was clicked last (1 at first).
  int SelectedStage() const { return CurrentStage; }
  // Opens (or raises) the control surface window on stage 1..3; it follows every refresh.
  void ShowControlSurface(int stage);
  TControlSurfaceForm* ControlSurface() const { return Surface; }
  // Exports one plot (its panel as shown), or the four stage panels of the chain together.
  void ExportPlot(int stage);
  void ExportStages();
  // The figures those exports write, laid out at their size on screen (a plot with its axes).
  QSize PlotFigureSize() const;
  void DrawPlotFigure(int stage, QPainter& painter);
  QSize StagesFigureSize() const;
  void DrawStagesFigure(QPainter& painter);
  QAction* ControlSurfaceItem = nullptr;
  QAction* ExportPlotItem = nullptr;
  QAction* ExportStagesItem = nullptr;

 public:
  // What the window's controls do, callable as they call it. A menu's item chooses an operator
  // (menu and code as in OperatorMenus()); a track bar's move shows the stage's input; a click on
  // a centre's caption or value shifts the centre (left: down, right: up); on the exponent it
  // adjusts A4; a rule list's change stores the stage's rules; a click on a plot shows or hides
  // its rule list.
  void ChooseOperator(int menu, int code);
  void TrackBarChange(int stage, int input);
  void ShiftCentre(TCentreLabel which, Qt::MouseButton button);
  void AdjustA4(Qt::MouseButton button);
  void StoreRuleTable(int stage);
  void ToggleRulePanel(int stage);

  // Escape (27) closes the window.
  void FormKeyPress(char key);

 protected:
  TFuzzyModelForm(const TModelFormLayout& layout, QWidget* parent);

  // The bound model, as the subclass sees it. All of these are called only while
  // HasModel() is true.
  virtual bool HasModel() const = 0;
  virtual bool HasStage(int stage) const = 0;
  virtual bool HasRule(int stage, int entry) const = 0;
  virtual int OutputTerm(int stage, int entry) const = 0;
  virtual void SetOutputTerm(int stage, int entry, int term) = 0;
  virtual int Centre(TCentreLabel which) const = 0;
  virtual void SetCentre(TCentreLabel which, int value) = 0;
  virtual double A4() const = 0;
  virtual void SetA4(double value) = 0;
  // Evaluates the four stages in slot 0, each result truncated before it is passed on.
  virtual void EvaluateChain(int input11, int input12, int input21, int input22,
                             const TFuzzyOperators& choices) = 0;
  // The model's terms and its stored result for stage 1..3 (slot 0).
  virtual TStagePlot ModelStagePlot(int stage) const = 0;
  // The controller of stage 1..3 for the control surface to evaluate, or null.
  virtual TFuzzyController* StageControllerOf(int stage) = 0;
  // The second input of the last stage: the mobility or the link delay.
  virtual int FourthStageInput() const = 0;
  virtual double Recommendation() const = 0;
  // False when the model the window was given no longer exists (its fragment was merged or
  // destroyed by the running simulation); the window then lets go of it and closes.
  virtual bool ModelStillExists() const { return true; }
  virtual void ForgetModel() = 0;

  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

  // Checks that the bound model still exists; lets go of it and closes the window when not.
  bool ConfirmModel();

 private:
  void DrawFigure(const std::function<void()>& draw);
  void BuildMenus();
  void BuildViewMenu(QMenuBar* bar);
  void BuildEditMenu(QMenuBar* bar);
  void UpdateUndoItems();
  void PlotContextMenu(int stage, QPoint at);
  void PlaceA4Value(const TModelFormLayout& layout);
  void BuildStrip(int width);
  void RecordModelEdit(const QString& text, const std::function<void()>& edit);
  void TakeResults();
  void CarryStageValues();
  // The controller of stage 1..3 for the control surface (null without a bound model).
  TFuzzyController* SurfaceController(int stage);

  TFuzzyOperators OperatorChoices = InitialOperatorChoices();
  std::array<TStagePanel*, 4> Stages{};
  std::array<TRulePanel*, 3> RulePanels{};
  std::array<QLabel*, 5> StripLabels{};
  std::array<QMenu*, 5> Menus{};
  std::array<QActionGroup*, 5> MenuGroups{};
  QTimer* ModelWatch = nullptr;
  std::array<bool, 3> SwallowNextClick{};
  int CurrentStage = 1;
  TEditorHistory History;
  // True while a figure for a file is drawn (DrawFigure).
  bool DrawingFigure = false;
  TControlSurfaceForm* Surface = nullptr;

  // The display's last evaluation, copied from slot 0 right after it, so that a simulation
  // decision that reuses slot 0 while the window is open does not change the picture.
  struct TStageResult {
    std::unique_ptr<TFuzzySet> Set;
    double Value = 0.0;
    double Minimum = 0.0;
    double Maximum = 100.0;
  };
  std::array<TStageResult, 3> Results;
  double LastRecommendation = 0.0;
};
