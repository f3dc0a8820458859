/*
 * Builds the window of a four-stage fuzzy model editor and keeps it in step with a model that the
 * simulation can take away at any time. User actions change an operator, an input or the model,
 * and then end in RefreshFromModel, which loads the rules, evaluates the chain, copies the
 * results, fills the labels and repaints. Derived classes give access to the model through virtual
 * methods. Code that touches the model first passes ConfirmModel, which closes the window when the
 * model has gone, or, where closing is unwanted, asks ModelStillExists.
 */
#include "ui/editors/fuzzy_model_form.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "fuzzy/fuzzy_set.h"
#include "ui/editors/control_surface_form.h"
#include "ui/editors/editor_history.h"
#include "ui/editors/operator_menus.h"
#include "ui/editors/plot_panel.h"
#include "ui/editors/rule_panel.h"
#include "ui/export/export_image_dialog.h"
#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/font_fallback.h"
#include "ui/toolkit/hint_text.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/painter_canvas.h"
#include "ui/toolkit/system_colours.h"
#include "ui/toolkit/track_bar.h"
#include "ui/toolkit/widget_style.h"
#include "ui/undo/window_undo.h"

namespace {

// Strip labels: left edge and width of each, in menu order.
constexpr int StripLeft[5] = {8, 76, 140, 192, 268};
// These are minimum widths; BuildStrip widens a label whose texts need more room.
constexpr int StripWidth[5] = {61, 52, 38, 61, 61};

const QString ShiftHint = QStringLiteral("left/right click to shift shape function");
const QString AdjustHint = QStringLiteral("left/right click to adjust algorithm");

}  // namespace

TFuzzyModelForm::TFuzzyModelForm(const TModelFormLayout& layout, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(layout.Caption);
  setModal(true);
  SetWidgetFont(this, TFontSpec{});
  SetWidgetColour(this, cl3DLight());

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(layout.ClientSize);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(client);
  // The window takes its size from the layout, so it always fits the fixed client area plus the
  // menu bar and cannot be resized by hand.
  box->setSizeConstraint(QLayout::SetFixedSize);

  const QPoint panelOrigin[4] = {{0, 24}, {0, 224}, {253, 124}, {506, 192}};
  for (int s = 0; s < 4; ++s) {
    Stages[s] = new TStagePanel(s + 1, layout.Stages[s], client);
    Stages[s]->move(panelOrigin[s]);
  }
  // BuildStrip and the figure methods find the client area by its object name, so the name has to
  // be set before this call.
  BuildStrip(layout.ClientSize.width());

  // The fourth stage's formula and exponent, over its plot.
  TPlotPanel* lastPlot = Stages[3]->PlotPanel;
  A4EquationLabel = new QLabel(layout.A4Equation, lastPlot);
  A4EquationLabel->setObjectName(QStringLiteral("A4EquationLabel"));
  A4EquationLabel->setGeometry(layout.A4EquationGeometry);
  A4ValueLabel = new QLabel(QStringLiteral("1.0"), lastPlot);
  A4ValueLabel->setObjectName(QStringLiteral("A4ValueLabel"));
  A4ValueLabel->setGeometry(layout.A4ValueGeometry);
  A4ValueLabel->setAlignment(Qt::AlignCenter);
  PlaceA4Value(layout);
  for (QLabel* label : {A4EquationLabel, A4ValueLabel}) {
    // Both labels lie on top of the plot, and mouse events have to pass through them to reach it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->raise();
  }

  const QPoint ruleOrigin[3] = {{120, 24}, {120, 224}, {374, 124}};
  const QStringList threeTerms = {QStringLiteral("Low"), QStringLiteral("Medium"),
                                  QStringLiteral("High")};
  const QStringList fiveTerms = {QStringLiteral("VeryLow"), QStringLiteral("Low"),
                                 QStringLiteral("Medium"), QStringLiteral("High"),
                                 QStringLiteral("VeryHigh")};
  for (int s = 0; s < 3; ++s) {
    // The position of a word in its list is the term number: RefreshFromModel selects by
    // OutputTerm and StoreRuleTable writes currentIndex back. Reordering the words would change
    // what the rules mean.
    RulePanels[s] = new TRulePanel(s + 1, s < 2 ? threeTerms : fiveTerms, client);
    RulePanels[s]->move(ruleOrigin[s]);
    RulePanels[s]->raise();
  }
  for (int s = 0; s < 3; ++s) {
    connect(RulePanels[s], &TRulePanel::Changed, this, [this, s] { StoreRuleTable(s + 1); });
  }

  // Hints: every caption and value of the first three stages, the stage outputs and the
  // values of the last stage shift terms; the exponent's caption and value adjust it.
  for (int s = 0; s < 3; ++s) {
    for (int i = 0; i < 2; ++i) {
      SetHint(Stages[s]->InputLabel[i], ShiftHint);
      SetHint(Stages[s]->InputValueLabel[i], ShiftHint);
    }
    SetHint(Stages[s]->OutputValueLabel, ShiftHint);
    SetHint(Stages[s]->PaintBox, QStringLiteral("double click to edit rules"));
  }
  SetHint(Stages[3]->InputValueLabel[0], ShiftHint);
  SetHint(Stages[3]->InputLabel[1], AdjustHint);
  SetHint(Stages[3]->InputValueLabel[1], AdjustHint);

  // Track bars of the first two stages are the display's inputs, and the fourth stage's second.
  constexpr struct { int Stage, Input; } TrackBars[] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {4, 1}};
  // Stages count from 1 here and inputs from 0. The bars left out, both of stage 3 and the first
  // of stage 4, show results carried along the chain, so setting them in CarryStageValues starts
  // no new evaluation.
  for (const auto [stage, input] : TrackBars) {
    Stages[stage - 1]->InputTrackBar[input]->OnChange = [this, stage, input] {
      TrackBarChange(stage, input);
    };
  }

  // Centre clicks: each stage output and the input that receives it share one centre; a
  // caption and the value beside it act alike.
  const struct {
    TStagePanel* Panel;
    int Input;  // -1: the stage's output value
    TCentreLabel Centre;
  } CentreLabels[] = {
      {Stages[0], 0, TCentreLabel::Input11},  {Stages[0], 1, TCentreLabel::Input12},
      {Stages[1], 0, TCentreLabel::Input21},  {Stages[1], 1, TCentreLabel::Input22},
      {Stages[0], -1, TCentreLabel::Output1}, {Stages[2], 0, TCentreLabel::Output1},
      {Stages[1], -1, TCentreLabel::Output2}, {Stages[2], 1, TCentreLabel::Output2},
      {Stages[2], -1, TCentreLabel::Output3}, {Stages[3], 0, TCentreLabel::Output3},
  };
  for (const auto& entry : CentreLabels) {
    // Copied out of the table because the closure outlives this local array.
    const TCentreLabel centre = entry.Centre;
    const auto shift = [this, centre](Qt::MouseButton button, QPoint) {
      ShiftCentre(centre, button);
    };
    if (entry.Input < 0) {
      connect(entry.Panel->OutputValueLabel, &TClickLabel::MouseDown, this, shift);
    } else {
      connect(entry.Panel->InputLabel[entry.Input], &TClickLabel::MouseDown, this, shift);
      connect(entry.Panel->InputValueLabel[entry.Input], &TClickLabel::MouseDown, this, shift);
    }
  }
  // The number beside the exponent's caption adjusts the exponent like the caption does.
  for (TClickLabel* label : {Stages[3]->InputLabel[1], Stages[3]->InputValueLabel[1]}) {
    connect(label, &TClickLabel::MouseDown, this,
            [this](Qt::MouseButton button, QPoint) { AdjustA4(button); });
  }

  // A double click toggles once: the click that ends it is not counted again.
  for (int s = 0; s < 3; ++s) {
    TPaintBox* box = Stages[s]->PaintBox;
    // A double click arrives as press, click, double click, click. The first click toggles the
    // rule panel, OnDblClick sets the flag, and the second click uses it up. A plain press clears
    // a flag left over when that second click did not come, so the next single click still counts.
    box->OnMouseDown = [this, s](TMouseButton, TShiftState shift, int, int) {
      if (!shift.Double) SwallowNextClick[s] = false;
    };
    box->OnDblClick = [this, s] { SwallowNextClick[s] = true; };
    box->OnClick = [this, s] {
      // Set even for a swallowed click, since the View menu acts on the plot last clicked.
      CurrentStage = s + 1;
      if (SwallowNextClick[s]) {
        SwallowNextClick[s] = false;
        return;
      }
      ToggleRulePanel(s + 1);
    };
  }
  for (int s = 0; s < 4; ++s) {
    TPaintBox* box = Stages[s]->PaintBox;
    box->OnPaint = [this, s](Canvas& canvas) { PaintPlot(s + 1, canvas); };
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this,
            [this, s](QPoint at) { PlotContextMenu(s + 1, at); });
  }

  // Has to follow the creation of the rule panels: BuildMenus installs the Escape filter on the
  // combo boxes that exist at that time.
  BuildMenus();

  // The running simulation may merge or destroy the fragment whose model is shown. Asking costs
  // one comparison while the network's decision models stay as they were (TModelPlace).
  ModelWatch = new QTimer(this);
  // The timer runs from showEvent to hideEvent, so a vanished model is noticed within about 50 ms
  // while the window is open.
  ModelWatch->setInterval(50);
  connect(ModelWatch, &QTimer::timeout, this, [this] { ConfirmModel(); });
}

TFuzzyModelForm::~TFuzzyModelForm() = default;

void TFuzzyModelForm::PlaceA4Value(const TModelFormLayout& layout) {
  // The value covers the "A4" of the formula, so the formula reads with the number in its
  // place. Where another face stands in for the window's own, the formula may need more
  // room and its "A4" sits elsewhere: the value follows it.
  const QFontMetrics metrics = A4EquationLabel->fontMetrics();
  const QString equation = A4EquationLabel->text();
  QRect equationArea = layout.A4EquationGeometry;
  // The layout's width is a lower bound; two pixels are added to the measured text.
  equationArea.setWidth(std::max(equationArea.width(), metrics.horizontalAdvance(equation) + 2));
  A4EquationLabel->setGeometry(equationArea);
  const int at = equation.lastIndexOf(QStringLiteral("A4"));
  if (at < 0) return;
  // With the formula at left 10, 40 pixels of text before "A4" and 14 for "A4" itself, the centre
  // is 10 + 40 + 7 = 57. A value label 20 wide then starts at 47. A formula without "A4" has
  // already returned above and keeps the layout's position.
  const int centre = equationArea.left() + metrics.horizontalAdvance(equation.left(at)) +
                     metrics.horizontalAdvance(QStringLiteral("A4")) / 2;
  QRect valueArea = layout.A4ValueGeometry;
  valueArea.moveLeft(centre - valueArea.width() / 2);
  A4ValueLabel->setGeometry(valueArea);
  SetWidgetColour(A4ValueLabel, cl3DLight());
}

void TFuzzyModelForm::BuildStrip(int width) {
  auto* strip = new QFrame(findChild<QWidget*>(QStringLiteral("ClientArea")));
  strip->setObjectName(QStringLiteral("Panel5"));
  strip->setGeometry(0, 0, width, 25);
  strip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  strip->setLineWidth(2);
  SetWidgetColour(strip, clBtnFace());
  TFontSpec bold;
  bold.Bold = true;
  bold.Colour = clMaroon;
  const char* names[5] = {"AggregationLabel", "CorrelationLabel", "AlphaCutLabel",
                          "CompositionLabel", "DefuzzificationLabel"};
  for (int m = 0; m < OperatorMenuCount; ++m) {
    auto* label =
        new QLabel(QString::fromLatin1(::OperatorLabel(m, OperatorMenus()[m].Initial)), strip);
    label->setObjectName(QString::fromLatin1(names[m]));
    SetWidgetFont(label, bold);
    // As wide as the longest choice of its menu needs in the face that stands in.
    int width = StripWidth[m];
    for (const TOperatorCode& code : OperatorKinds()[m].Codes) {
      // With a minimum of 61 and a longest text of 70 pixels the label becomes 72 wide.
      // SetOperator can therefore swap the text later without touching the geometry.
      width = std::max(width,
                       label->fontMetrics().horizontalAdvance(QString::fromLatin1(code.Label)) + 2);
    }
    label->setGeometry(StripLeft[m], 4, width, 13);
    StripLabels[m] = label;
  }
}

void TFuzzyModelForm::BuildMenus() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("MainMenu1"));
  layout()->setMenuBar(bar);
  // Escape on the bar or on a rule list closes the window (eventFilter).
  bar->installEventFilter(this);
  for (QComboBox* combo : findChildren<QComboBox*>()) combo->installEventFilter(this);
  const auto& tables = OperatorMenus();
  for (int m = 0; m < 5; ++m) {
    const TOperatorMenu& table = tables[m];
    QMenu* menu = bar->addMenu(QString::fromLatin1(table.Caption));
    menu->setObjectName(QString::fromLatin1(table.Name));
    // The menu keeps one item checked itself; a non-exclusive group shows check marks
    // rather than radio buttons.
    auto* group = new QActionGroup(menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (int code = 0; code < static_cast<int>(table.Items.size()); ++code) {
      const TOperatorMenuItem& item = table.Items[code];
      QAction* action = menu->addAction(QString::fromLatin1(item.Caption));
      action->setObjectName(QString::fromLatin1(table.Name) + QString::fromLatin1(item.Name));
      action->setCheckable(true);
      action->setChecked(code == table.Initial);
      // SetOperator compares this number with the chosen code to decide which item carries the
      // check mark.
      action->setData(code);
      group->addAction(action);
      connect(action, &QAction::triggered, this, [this, m, code] { ChooseOperator(m, code); });
    }
    Menus[m] = menu;
    MenuGroups[m] = group;
  }
  BuildEditMenu(bar);
  BuildViewMenu(bar);
}

void TFuzzyModelForm::BuildEditMenu(QMenuBar* bar) {
  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("Edit"));
  EditUndoItem = edit->addAction(QStringLiteral("&Undo"));
  EditUndoItem->setObjectName(QStringLiteral("EditUndo"));
  EditUndoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EditRedoItem = edit->addAction(QStringLiteral("&Redo"));
  EditRedoItem->setObjectName(QStringLiteral("EditRedo"));
  EditRedoItem->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z));
  connect(EditUndoItem, &QAction::triggered, this, [this] { EditUndoClick(); });
  connect(EditRedoItem, &QAction::triggered, this, [this] { EditRedoClick(); });
  UpdateUndoItems();
}

void TFuzzyModelForm::BeginUndoSession(TWindowUndo* undo) {
  // Must come before Begin, which replaces the window pointer. Without it the former window's
  // stack would go on updating this form, and beginning again on the same window would connect it
  // twice.
  if (History.Window() != nullptr) disconnect(&History.Window()->Stack(), nullptr, this, nullptr);
  History.Begin(undo);
  if (undo != nullptr) {
    // Start and stop of a run decide whether the model's changes may be undone here.
    connect(&undo->Stack(), &QUndoStack::indexChanged, this, [this] { UpdateUndoItems(); });
  }
  UpdateUndoItems();
}

void TFuzzyModelForm::UpdateUndoItems() {
  // The menu items do not exist until BuildEditMenu has run.
  if (EditUndoItem == nullptr) return;
  const bool canUndo = History.CanUndo();
  const bool canRedo = History.CanRedo();
  const QString undoText = canUndo ? QStringLiteral("Undo ") + History.UndoText() : QString();
  const QString redoText = canRedo ? QStringLiteral("Redo ") + History.RedoText() : QString();
  EditUndoItem->setEnabled(canUndo);
  EditRedoItem->setEnabled(canRedo);
  // The text becomes, for example, "&Undo Shift Centre", so the access key stays the same with and
  // without a step. When nothing can be undone the plain caption returns and the hint is empty.
  EditUndoItem->setText(canUndo ? QStringLiteral("&") + undoText : QStringLiteral("&Undo"));
  EditRedoItem->setText(canRedo ? QStringLiteral("&") + redoText : QStringLiteral("&Redo"));
  SetHint(EditUndoItem, undoText);
  SetHint(EditRedoItem, redoText);
}

void TFuzzyModelForm::EditUndoClick() {
  // The state is worked out afresh before acting, because the window's history may have moved or a
  // run may have started since the items were last updated.
  UpdateUndoItems();
  if (!EditUndoItem->isEnabled()) return;
  History.Undo();
  // A step on the window's history changes just the model, so the rule lists, values and plots
  // have to be read from it again.
  RefreshFromModel();
  UpdateUndoItems();
}

void TFuzzyModelForm::EditRedoClick() {
  UpdateUndoItems();
  if (!EditRedoItem->isEnabled()) return;
  History.Redo();
  RefreshFromModel();
  UpdateUndoItems();
}

void TFuzzyModelForm::BuildViewMenu(QMenuBar* bar) {
  // Beside the operator menus; it only opens windows and writes files, the window's layout
  // stays as it is.
  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("View"));
  ControlSurfaceItem = view->addAction(QStringLiteral("Control &Surface..."));
  ControlSurfaceItem->setObjectName(QStringLiteral("ViewControlSurface"));
  ExportPlotItem = view->addAction(QStringLiteral("Export &Plot..."));
  ExportPlotItem->setObjectName(QStringLiteral("ViewExportPlot"));
  ExportStagesItem = view->addAction(QStringLiteral("Export &All Plots..."));
  ExportStagesItem->setObjectName(QStringLiteral("ViewExportStages"));
  // Stage 4 has no control surface, so the command falls back to stage 3 when the last plot was
  // clicked there.
  connect(ControlSurfaceItem, &QAction::triggered, this,
          [this] { ShowControlSurface(std::min(CurrentStage, 3)); });
  connect(ExportPlotItem, &QAction::triggered, this, [this] { ExportPlot(CurrentStage); });
  connect(ExportStagesItem, &QAction::triggered, this, [this] { ExportStages(); });
}

void TFuzzyModelForm::PlotContextMenu(int stage, QPoint at) {
  CurrentStage = stage;
  QMenu menu(this);
  QAction* surface = nullptr;
  if (stage <= 3) surface = menu.addAction(QStringLiteral("Control &Surface..."));
  QAction* exportPlot = menu.addAction(QStringLiteral("&Export Plot..."));
  QAction* chosen = menu.exec(Stages[stage - 1]->PaintBox->mapToGlobal(at));
  // This test must stay ahead of the comparisons: for stage 4 surface is null, and a dismissed
  // menu, which also gives null, would otherwise count as choosing it.
  if (chosen == nullptr) return;
  // The menu ran an event loop of its own, during which the model may have gone; both methods
  // called here confirm it again.
  if (chosen == surface) ShowControlSurface(stage);
  if (chosen == exportPlot) ExportPlot(stage);
}

void TFuzzyModelForm::ShowControlSurface(int stage) {
  if (stage < 1 || stage > 3 || !ConfirmModel()) return;
  CurrentStage = stage;
  // The surface window is created on first use and then kept; later calls just switch its stage
  // and bring it to the front.
  if (Surface == nullptr) {
    TSurfaceSource source;
    source.Editor = this;
    for (int s = 0; s < 3; ++s) {
      source.Stages[s] = Stages[s];
      source.Rules[s] = RulePanels[s];
    }
    for (int m = 0; m < 5; ++m) source.OperatorLabels[m] = StripLabels[m];
    source.Operators = &OperatorChoices;
    // The surface asks for the controller through this call instead of holding a pointer, so it
    // receives null once the model is gone.
    source.StageController = [this](int s) { return SurfaceController(s); };
    Surface = new TControlSurfaceForm(std::move(source));
  }
  Surface->ShowStage(stage);
  Surface->show();
  Surface->raise();
  Surface->activateWindow();
}

namespace {

// Room around an exported plot for its axes.
constexpr int FigureLeft = 30;
constexpr int FigureTop = 8;
constexpr int FigureRight = 10;
constexpr int FigureBottom = 24;

}  // namespace

QSize TFuzzyModelForm::PlotFigureSize() const {
  // The margins add 40 to the width and 32 to the height: a panel of 200 x 150 gives a figure of
  // 240 x 182. The first stage's panel stands for all four.
  return Stages[0]->PlotPanel->size().grownBy(
      QMargins(FigureLeft, FigureTop, FigureRight, FigureBottom));
}

void TFuzzyModelForm::DrawFigure(const std::function<void()>& draw) {
  // The plots draw for paper while the figure is drawn, and for the screen again afterwards.
  DrawingFigure = true;
  for (TStagePanel* stage : Stages) stage->PaintBox->Repaint();
  draw();
  DrawingFigure = false;
  for (TStagePanel* stage : Stages) stage->PaintBox->Repaint();
}

void TFuzzyModelForm::DrawPlotFigure(int stage, QPainter& painter) {
  // The panel covers the middle of the figure alone, so the margins that hold the axes need their
  // own background.
  painter.fillRect(QRect(QPoint(0, 0), PlotFigureSize()), Qt::white);
  TPlotPanel* panel = Stages[stage - 1]->PlotPanel;
  DrawFigure([&] {
    panel->render(&painter, QPoint(FigureLeft, FigureTop), QRegion(),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
  });
  // The axes belong to the paint box, not to the panel around it. A box at (2, 2) in its panel has
  // its corner at (32, 10) in the figure.
  const QPoint plot = Stages[stage - 1]->PaintBox->pos() + QPoint(FigureLeft, FigureTop);
  TPainterCanvas canvas(painter);
  PaintPlotAxes(canvas, plot.x(), plot.y(), stage == 4);
}

QSize TFuzzyModelForm::StagesFigureSize() const {
  const QWidget* client = findChild<QWidget*>(QStringLiteral("ClientArea"));
  return client->size();
}

void TFuzzyModelForm::DrawStagesFigure(QPainter& painter) {
  // The chain as shown: strip, stage panels and any rule table that is open.
  DrawFigure([&] {
    // Rendering the client area leaves the menu bar out of the picture.
    findChild<QWidget*>(QStringLiteral("ClientArea"))
        ->render(&painter, QPoint(0, 0), QRegion(),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren);
  });
}

void TFuzzyModelForm::ExportPlot(int stage) {
  // Unlike the control surface, a plot can be exported for stage 4 too. The model is checked again
  // at drawing time by PaintPlot, which draws nothing once it has gone.
  if (stage < 1 || stage > 4 || !ConfirmModel()) return;
  ExportFigure(this, QStringLiteral("Export Plot"), PlotFigureSize(),
               [this, stage](QPainter& painter) { DrawPlotFigure(stage, painter); });
}

void TFuzzyModelForm::ExportStages() {
  if (!ConfirmModel()) return;
  ExportFigure(this, QStringLiteral("Export All Plots"), StagesFigureSize(),
               [this](QPainter& painter) { DrawStagesFigure(painter); });
}

TFuzzyController* TFuzzyModelForm::SurfaceController(int stage) {
  // Asks without closing anything: a missing model gives null here, while ConfirmModel would also
  // close the window.
  if (stage < 1 || stage > 3 || !HasModel() || !ModelStillExists()) return nullptr;
  return StageControllerOf(stage);
}

void TFuzzyModelForm::ChooseOperator(int menu, int code) {
  const TOperatorMenu& table = OperatorMenus()[menu];
  if (code < 0 || code >= static_cast<int>(table.Items.size())) return;
  const int before = OperatorChoices.At(menu);
  // Called even when the choice is unchanged: clicking a checked item unchecks it, and SetOperator
  // puts the mark back. The old code has to be read before this call overwrites it.
  SetOperator(menu, code);
  if (before != code) {
    // Only the display changed: the step stays on the editor's own history.
    const QString name = QString::fromLatin1(table.Caption).remove(QLatin1Char('&'));
    // The closures call SetOperator and not this method, so undoing or redoing does not push
    // another step.
    History.PushDisplayChange(
        QStringLiteral("Choose ") + name, [this, menu, before] { SetOperator(menu, before); },
        [this, menu, code] { SetOperator(menu, code); });
    UpdateUndoItems();
  }
}

void TFuzzyModelForm::RecordModelEdit(const QString& text, const std::function<void()>& edit) {
  if (ModelEditRecorder) {
    // The edit runs inside the recorder, and the history compares the window's stack before and
    // after it to see whether a step arose. Without a recorder the edit is made directly and
    // cannot be undone here.
    History.RecordModelChange(text, [&] { ModelEditRecorder(text, edit); });
    UpdateUndoItems();
  } else {
    edit();
  }
}

void TFuzzyModelForm::SetOperator(int menu, int code) {
  const TOperatorMenu& table = OperatorMenus()[menu];
  if (code < 0 || code >= static_cast<int>(table.Items.size())) return;
  for (QAction* action : MenuGroups[menu]->actions()) {
    // setChecked does not emit triggered, so updating the marks does not lead back into
    // ChooseOperator.
    action->setChecked(action->data().toInt() == code);
  }
  // Has to be stored before the refresh, which evaluates the chain with these choices.
  OperatorChoices.At(menu) = code;
  StripLabels[menu]->setText(QString::fromLatin1(::OperatorLabel(menu, code)));
  RefreshFromModel();
}

void TFuzzyModelForm::LetGoOfModel() {
  // The model is dropped before any window closes, so a repaint or refresh set off by the closing
  // finds no model to read. Rejecting a visible window also ends the exec() that shows it.
  ForgetModel();
  for (TStageResult& result : Results) result = TStageResult{};
  if (Surface != nullptr) Surface->hide();
  if (isVisible()) reject();
}

// On false the caller must stop at once: the window may just have closed and its model pointer is
// gone.
bool TFuzzyModelForm::ConfirmModel() {
  if (!HasModel()) return false;
  if (ModelStillExists()) return true;
  LetGoOfModel();
  return false;
}

void TFuzzyModelForm::RefreshFromModel() {
  // The order inside this block matters: the evaluation leaves its output in the model,
  // TakeResults copies it, and CarryStageValues fills the labels from the copies.
  if (ConfirmModel()) {
    for (int s = 1; s <= 3; ++s) {
      if (!HasStage(s)) continue;
      for (int k = 0; k < TRulePanel::RuleCount; ++k) {
        // HasRule guards OutputTerm, which reads the rule table without a check of its own.
        if (HasRule(s, k)) RulePanels[s - 1]->ComboBoxes[k]->setCurrentIndex(OutputTerm(s, k));
      }
    }
    EvaluateChain(Stages[0]->InputTrackBar[0]->value(), Stages[0]->InputTrackBar[1]->value(),
                  Stages[1]->InputTrackBar[0]->value(), Stages[1]->InputTrackBar[1]->value(),
                  OperatorChoices);
    TakeResults();
    CarryStageValues();
  }
  // Done without a model too, so that the plots are cleared.
  for (TStagePanel* stage : Stages) stage->PaintBox->Repaint();
  if (Surface != nullptr && Surface->isVisible()) {
    if (HasModel()) {
      Surface->Refresh();
    } else {
      Surface->hide();
    }
  }
}

void TFuzzyModelForm::TakeResults() {
  for (int s = 1; s <= 3; ++s) {
    TStageResult& result = Results[s - 1];
    // Cleared first, so a stage that is absent now does not keep the result of an earlier refresh.
    result = TStageResult{};
    if (!HasStage(s)) continue;
    const TStagePlot plot = ModelStagePlot(s);
    // An own copy of the output set keeps the display on the editor's inputs, whatever the model
    // evaluates afterwards.
    if (plot.Result != nullptr) result.Set = std::make_unique<TFuzzySet>(*plot.Result);
    result.Value = plot.Value;
    result.Minimum = plot.Minimum;
    result.Maximum = plot.Maximum;
  }
  LastRecommendation = Recommendation();
}

TStagePlot TFuzzyModelForm::StagePlotData(int stage) const {
  if (stage < 1 || stage > 3 || !HasModel() || !HasStage(stage)) return {};
  // The third stage takes its inputs from the first two, so without both of them it has nothing to
  // show.
  if (stage == 3 && !(HasStage(1) && HasStage(2))) return {};
  TStagePlot plot = ModelStagePlot(stage);
  const TStageResult& result = Results[stage - 1];
  // The result comes from the editor's copy and the rest of the plot from the model. The pointer
  // is borrowed and holds until the next TakeResults or LetGoOfModel.
  plot.Result = result.Set.get();
  plot.Value = result.Value;
  plot.Minimum = result.Minimum;
  plot.Maximum = result.Maximum;
  return plot;
}

void TFuzzyModelForm::PaintPlot(int stage, Canvas& canvas) const {
  // Painting only reads; a model that has gone is never touched.
  if (!HasModel() || !ModelStillExists()) return;
  if (stage == 4) {
    PaintPowerLaw(canvas, A4());
    return;
  }
  const TStagePlot plot = StagePlotData(stage);
  if (plot.FirstInput == nullptr && plot.Output == nullptr) return;
  PaintStagePlot(canvas, plot, PlotWidth, PlotHeight, DrawingFigure);
}

void TFuzzyModelForm::CarryStageValues() {
  auto number = [](long double value) { return QString::number(TruncToInt(value)); };
  // Each stage's crisp result, as its plot shows it.
  for (int s = 1; s <= 3; ++s) {
    const TStageResult& result = Results[s - 1];
    if (!HasStage(s) || !result.Set) continue;
    if (s == 3) {
      if (!(HasStage(1) && HasStage(2))) continue;
      // The force stage's inputs show the two earlier outputs.
      for (int i = 0; i < 2; ++i) {
        // The shown text is carried, not the stored value: an output reading "57" sets the label
        // to 57 and the bar to 57.
        const QString value = Stages[i]->OutputValueLabel->text();
        Stages[2]->InputValueLabel[i]->setText(value);
        Stages[2]->InputTrackBar[i]->setValue(value.toInt());
      }
    }
    Stages[s - 1]->OutputValueLabel->setText(number(result.Value));
  }
  // The last stage: the exponent, the force carried in, and its second input.
  A4ValueLabel->setText(QString::fromStdString(A4Caption(A4())));
  const QString force = Stages[2]->OutputValueLabel->text();
  Stages[3]->InputValueLabel[0]->setText(force);
  Stages[3]->InputTrackBar[0]->setValue(force.toInt());
  // Label and bar both take this number, so it also replaces the value that TrackBarChange wrote
  // when the user moved the bar.
  const int secondInput = FourthStageInput();
  Stages[3]->InputValueLabel[1]->setText(QString::number(secondInput));
  Stages[3]->InputTrackBar[1]->setValue(secondInput);
  Stages[3]->OutputValueLabel->setText(number(LastRecommendation));
}

void TFuzzyModelForm::TrackBarChange(int stage, int input) {
  TStagePanel* panel = Stages[stage - 1];
  panel->InputValueLabel[input]->setText(QString::number(panel->InputTrackBar[input]->value()));
  RefreshFromModel();
}

void TFuzzyModelForm::ShiftCentre(TCentreLabel which, Qt::MouseButton button) {
  if (!ConfirmModel()) return;
  const int centre = Centre(which);
  int value = centre;
  if (button == Qt::LeftButton) {
    // Centres move in steps of 5 and stop at the limits: from 12 a left click gives 10, not 7, and
    // from 88 a right click gives 90, not 93.
    value = std::max(10, centre - 5);
  } else if (button == Qt::RightButton) {
    value = std::min(90, centre + 5);
  } else {
    return;
  }
  RecordModelEdit(QStringLiteral("Shift Centre"),
                  [this, which, value] { SetCentre(which, value); });
  RefreshFromModel();
}

void TFuzzyModelForm::AdjustA4(Qt::MouseButton button) {
  if (!ConfirmModel()) return;
  double a4 = A4();
  if (button == Qt::LeftButton) {
    // The step depends on the value before the click: 1.0 goes down to 0.9, and from there to
    // 0.89. The floor of 0.01 keeps the exponent positive; there is no upper limit.
    a4 -= a4 >= 1 ? 0.1 : 0.01;
    if (a4 < 0.01) a4 = 0.01;
  } else if (button == Qt::RightButton) {
    a4 += a4 >= 1 ? 0.1 : 0.01;
  } else {
    return;
  }
  RecordModelEdit(QStringLiteral("Change Exponent"), [this, a4] { SetA4(a4); });
  RefreshFromModel();
}

void TFuzzyModelForm::StoreRuleTable(int stage) {
  if (!ConfirmModel() || !HasStage(stage)) return;
  // All rules of the stage are written within one edit, so a change in a rule list makes at most
  // one undo step.
  RecordModelEdit(QStringLiteral("Change Rules"), [this, stage] {
    for (int k = 0; k < TRulePanel::RuleCount; ++k) {
      const int term = RulePanels[stage - 1]->ComboBoxes[k]->currentIndex();
      // currentIndex is -1 when a list has no selection; such a rule keeps its term in the model.
      if (term >= 0) SetOutputTerm(stage, k, term);
    }
  });
  RefreshFromModel();
}

void TFuzzyModelForm::ToggleRulePanel(int stage) {
  TRulePanel* panel = RulePanels[stage - 1];
  // isHidden tells the panel's own state, whereas isVisible would also be false while the window
  // itself is not shown.
  panel->setHidden(!panel->isHidden());
}

void TFuzzyModelForm::FormKeyPress(char key) {
  if (key == 27) reject();
}

bool TFuzzyModelForm::eventFilter(QObject* watched, QEvent* event) {
  // The form sees keys before its controls. A menu bar that kept the focus after a menu was
  // closed from the keyboard would spend Escape on leaving its highlighted title, and a rule
  // list on its type-ahead search; in both Escape closes the window, as everywhere else. An
  // open menu or list popup has the keyboard itself, so Escape still closes only that.
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      (qobject_cast<QMenuBar*>(watched) != nullptr ||
       qobject_cast<QComboBox*>(watched) != nullptr)) {
    FormKeyPress(27);
    // Returning true ends the event here, so the bar or the list does not see the key as well.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFuzzyModelForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    FormKeyPress(27);
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFuzzyModelForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous event comes from the window system, such as restoring a minimized window, which
  // must keep the place the user gave it.
  if (!event->spontaneous()) {
    // Centred on the screen, as every showing starts, the first one too.
    CentreOnScreen(this);
  }
  // Starting a timer that is still running, as after a minimize, just begins its interval anew.
  ModelWatch->start();
}

void TFuzzyModelForm::hideEvent(QHideEvent* event) {
  // A minimized window keeps watching its model; a closed one lets it go.
  if (!event->spontaneous()) ModelWatch->stop();
  QDialog::hideEvent(event);
}
