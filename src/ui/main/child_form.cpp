#include "ui/main/child_form.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "design/loaded.h"
#include "model/network.h"
#include "simulation/network_edits.h"
#include "simulation/simulation.h"
#include "ui/designs/design_file_commands.h"
#include "ui/toolkit/hint_text.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/system_colours.h"
#include "ui/toolkit/track_bar.h"
#include "ui/toolkit/widget_style.h"
#include "ui/views/large_layout.h"
#include "ui/views/routing_table_drawing.h"

namespace {

const TFontSpec CaptionFont{"MS Sans Serif", 8, clPurple, true, false};
const TFontSpec HeaderFont{"MS Sans Serif", 8, clGray, false, false};
const TFontSpec PaintBoxFont{"MS Sans Serif", 8, clFuchsia, false, false};

QGroupBox* MakeGroupBox(QWidget* parent, const QString& caption, QRect geometry, TColour colour) {
  auto* box = new QGroupBox(caption, parent);
  box->setGeometry(geometry);
  SetWidgetFont(box, CaptionFont);
  SetWidgetColour(box, colour);
  box->setFlat(false);
  return box;
}

QLabel* MakeHeaderLabel(QGroupBox* box, const QString& caption, int width) {
  QLabel* label = MakeLabel(box, caption, 2, 15, width, 13, HeaderFont);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetWidgetColour(label, clInfoBk());
  return label;
}

TPaintBox* MakePaintBox(QGroupBox* box, QRect geometry, TColour colour) {
  auto* paintBox = new TPaintBox(box);
  paintBox->setGeometry(geometry);
  paintBox->SetColour(colour);
  paintBox->SetFontSpec(PaintBoxFont);
  return paintBox;
}

// A paint box (or the scroll area around one) fills its group box below the header label,
// following the box's size.
class TFillBelowHeader : public QObject {
 public:
  TFillBelowHeader(QGroupBox* box, QWidget* filling, std::function<void()> resized = {})
      : QObject(box), Filling(filling), Resized(std::move(resized)) {
    box->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      auto* box = static_cast<QWidget*>(watched);
      Filling->setGeometry(2, 28, box->width() - 4, std::max(0, box->height() - 30));
      if (Resized) Resized();
    }
    return false;
  }

 private:
  QWidget* Filling;
  std::function<void()> Resized;
};

// A wheel turn over a view that scrolls stays with that view: at its end the turn stops there
// instead of going on to scroll the window's surface.
class TKeepWheelTurns : public QObject {
 public:
  explicit TKeepWheelTurns(QAbstractScrollArea* area) : QObject(area), Area(area) {
    area->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    if (Area->verticalScrollBar()->maximum() == 0 && Area->horizontalScrollBar()->maximum() == 0) {
      return false;
    }
    event->accept();
    return true;
  }

 private:
  QAbstractScrollArea* Area;
};

}  // namespace

TChildForm::TChildForm(TNetworkWindowHost host, TSimulationSettings& settings, TRandom& random)
    : MainWindow(std::move(host)),
      Sim(std::make_unique<TSimulation>(settings, random, MainWindow.DecisionModels)) {
  Sim->DecisionSink = &Decisions;
  Undo = std::make_unique<TWindowUndo>(*Sim, [this] { RefreshAfterUndo(); });
  // Undo and Redo, their hints and Save follow every change of the history.
  connect(&Undo->Stack(), &QUndoStack::indexChanged, this,
          [this] { MainWindow.MenusChanged(); });
  connect(&Undo->Stack(), &QUndoStack::cleanChanged, this, [this](bool clean) {
    if (clean) Document.Recheck();
    MainWindow.MenusChanged();
  });
  setFocusPolicy(Qt::StrongFocus);
  resize(ClientWidth, ClientHeight);
  SetWidgetColour(this, cl3DLight());
  // The panels lie on a surface of the layout's size; where the window is smaller (a tiled
  // window, a large layout in the fixed frame) it scrolls inside the window.
  Content = new QWidget;
  Content->setObjectName(QStringLiteral("NetworkWindowContent"));
  SetWidgetColour(Content, cl3DLight());
  Content->setFixedSize(StandardContentSize());
  Scroller = new QScrollArea(this);
  Scroller->setObjectName(QStringLiteral("NetworkWindowScroller"));
  Scroller->setFrameShape(QFrame::NoFrame);
  Scroller->setFocusPolicy(Qt::NoFocus);
  Scroller->setWidget(Content);
  SetWidgetColour(Scroller->viewport(), cl3DLight());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Scroller);
  BuildPanels();
  BuildTrackBars();

  MainTimer = new QTimer(this);
  MainTimer->setInterval(TimerInterval);
  connect(MainTimer, &QTimer::timeout, this, [this] { MainTimerTimer(); });
  MainTimer->start();
}

TChildForm::~TChildForm() {
  MainTimer->stop();
  MainWindow.Closed(this);
}

void TChildForm::BuildPanels() {
  NetworkGroupBox = MakeGroupBox(Content, "Network", QRect(3, 0, 232, 187), cl3DLight());
  NetworkLabel = MakeHeaderLabel(NetworkGroupBox, "          Capacity     Utilization", 228);
  // The network's picture scrolls where its nodes or its routing table reach beyond the view.
  NetworkScroller = new QScrollArea(NetworkGroupBox);
  NetworkScroller->setObjectName(QStringLiteral("NetworkScroller"));
  NetworkScroller->setGeometry(2, 28, 228, 157);
  NetworkScroller->setFrameShape(QFrame::NoFrame);
  NetworkScroller->setFocusPolicy(Qt::NoFocus);
  SetWidgetColour(NetworkScroller->viewport(), cl3DLight());
  NetworkPaintBox = MakePaintBox(NetworkGroupBox, QRect(0, 0, 228, 157), cl3DLight());
  NetworkScroller->setWidget(NetworkPaintBox);
  new TKeepWheelTurns(NetworkScroller);

  ResponseGroupBox = MakeGroupBox(Content, "Response Time", QRect(3, 188, 232, 123), cl3DLight());
  ResponseLabel = MakeHeaderLabel(ResponseGroupBox,
                                  "      Fastest     Average     Slowest        Current", 228);
  ResponsePaintBox = MakePaintBox(ResponseGroupBox, QRect(2, 28, 228, 93), cl3DLight());

  ResourceGroupBox = MakeGroupBox(Content, "Resource Usage", QRect(3, 312, 232, 149), cl3DLight());
  ResourceLabel =
      MakeHeaderLabel(ResourceGroupBox, "      Minimum   Average   Maximum       Current", 228);
  ResourcePaintBox = MakePaintBox(ResourceGroupBox, QRect(2, 28, 228, 119), cl3DLight());
  soActivityLabel =
      MakeLabel(ResourceGroupBox, "S e l f  - O r g a n i z a t i o n   A c t i v i t y", 40, 52,
                156, 11, TFontSpec{"Small Fonts", 7, clGray, false, false});
  SetWidgetColour(soActivityLabel, cl3DLight());
  soActivityLabel->raise();

  FragmentsGroupBox = MakeGroupBox(Content, "Fragments", QRect(234, 0, 561, 461), clWhite);
  FragmentLabel = MakeHeaderLabel(FragmentsGroupBox,
                                  "                                             Size      Demand "
                                  "      UpdateRatio     ResponseTime    Replicas",
                                  557);
  FragmentsPaintBox = MakePaintBox(FragmentsGroupBox, QRect(2, 28, 557, 431), clWhite);

  ClustersGroupBox = MakeGroupBox(Content, "Clusters", QRect(237, 326, 369, 130), clWhite);
  ClusterLabel = MakeHeaderLabel(ClustersGroupBox, "    Size      Demand       UpdateRatio", 365);
  ClustersPaintBox = MakePaintBox(ClustersGroupBox, QRect(2, 28, 365, 100), clWhite);
  ClustersGroupBox->raise();

  // The network group box grows over the two graphs while a routing table is shown.
  NetworkGroupBox->raise();
  new TFillBelowHeader(NetworkGroupBox, NetworkScroller, [this] { FitNetworkView(); });
  new TFillBelowHeader(ResponseGroupBox, ResponsePaintBox);
  new TFillBelowHeader(ResourceGroupBox, ResourcePaintBox);
  new TFillBelowHeader(FragmentsGroupBox, FragmentsPaintBox);
  new TFillBelowHeader(ClustersGroupBox, ClustersPaintBox);
  soActivityLabel->raise();
}

void TChildForm::BuildTrackBars() {
  constexpr int Columns[] = {12, 200, 384};
  constexpr int DemandRows[] = {138, 280, 422};
  constexpr int UpdateRows[] = {160, 302, 444};
  for (int k = 1; k <= NodeSlots; ++k) {
    const int column = Columns[(k - 1) % 3];
    auto* demand = new TTrackBar(FragmentsGroupBox, 0, 100, 10, 10, false);
    demand->setGeometry(column, DemandRows[(k - 1) / 3], 150, 27);
    SetHint(demand, "Demand from this Node = 0%");
    demand->hide();
    auto* update = new TTrackBar(FragmentsGroupBox, 0, 100, 10, 10, false);
    update->setGeometry(column, UpdateRows[(k - 1) / 3], 150, 22);
    SetHint(update, "Update Level  = 0%");
    update->hide();
    demand->OnChange = [this, k] { TrackBarChange(k); };
    update->OnChange = [this, k] { TrackBarChange(k); };
    DemandTrackBars[k - 1] = demand;
    UpdateTrackBars[k - 1] = update;

    auto* progress = new QProgressBar(FragmentsGroupBox);
    progress->setGeometry(column + 4, DemandRows[(k - 1) / 3] - 100, 150, 10);
    progress->setTextVisible(false);
    SetHint(progress, "Migrate to this Node");
    progress->hide();
    ProgressBars[k - 1] = progress;
  }
  ClustersGroupBox->raise();
}

TPaintBox* TChildForm::PaintBox(TPanel panel) const {
  switch (panel) {
    case TPanel::Network:
      return NetworkPaintBox;
    case TPanel::Fragments:
      return FragmentsPaintBox;
    case TPanel::Clusters:
      return ClustersPaintBox;
    case TPanel::Response:
      return ResponsePaintBox;
    case TPanel::Resource:
      return ResourcePaintBox;
  }
  return nullptr;
}

QGroupBox* TChildForm::GroupBox(TPanel panel) const {
  switch (panel) {
    case TPanel::Network:
      return NetworkGroupBox;
    case TPanel::Fragments:
      return FragmentsGroupBox;
    case TPanel::Clusters:
      return ClustersGroupBox;
    case TPanel::Response:
      return ResponseGroupBox;
    case TPanel::Resource:
      return ResourceGroupBox;
  }
  return nullptr;
}

void TChildForm::InstallView(TPanel panel, std::unique_ptr<TPanelView> view) {
  TPanelView* installed = view.get();
  Views[static_cast<int>(panel)] = std::move(view);
  TPaintBox* box = PaintBox(panel);
  if (installed == nullptr) {
    box->OnPaint = nullptr;
    box->OnMouseDown = nullptr;
    box->OnMouseMove = nullptr;
    box->OnMouseUp = nullptr;
    box->OnClick = nullptr;
    box->OnDblClick = nullptr;
    box->OnWheel = nullptr;
  } else {
    box->OnPaint = [installed](Canvas& canvas) { installed->Paint(canvas); };
    box->OnMouseDown = [installed](TMouseButton button, TShiftState shift, int x, int y) {
      installed->MouseDown(button, shift, x, y);
    };
    box->OnMouseMove = [installed](TShiftState shift, int x, int y) {
      installed->MouseMove(shift, x, y);
    };
    box->OnMouseUp = [installed](TMouseButton button, TShiftState shift, int x, int y) {
      installed->MouseUp(button, shift, x, y);
    };
    box->OnClick = [installed] { installed->Click(); };
    box->OnDblClick = [installed] { installed->DblClick(); };
    // Only the fragments view scrolls its boxes; the others leave the wheel to their window.
    if (panel == TPanel::Fragments) {
      box->OnWheel = [installed](int x, int y, int steps) { installed->Wheel(x, y, steps); };
    }
  }
  box->Repaint();
}

TPanelView* TChildForm::View(TPanel panel) const {
  return Views[static_cast<int>(panel)].get();
}

void TChildForm::MainTimerTimer() {
  if (!Open) return;
  Trace.BeforeTick(*Sim);
  const int before = Sim->TickCount;
  Sim->Tick(*this);
  Trace.AfterTick(*Sim);
  if (Sim->TickCount != before && Sim->Network) Decisions.ForgetGone(*Sim->Network);
}

void TChildForm::TrackBarChange(int slot) {
  if (slot < 1 || slot > NodeSlots) return;
  TTrackBar* demand = DemandTrackBars[slot - 1];
  TTrackBar* update = UpdateTrackBars[slot - 1];
  SetHint(demand, "Demand from this Node = " + QString::number(demand->Position()) + "%");
  SetHint(update, "Update Ratio = " + QString::number(update->Position()) + "%");
  if (LoadingTrackBars) return;
  // Without demand there are no updates. Setting the bar runs this handler once more, and
  // that run makes the edit, so the cluster changes and the model refreshes only once.
  if (demand->Position() == 0 && update->Position() != 0) {
    update->SetPosition(0);
    return;
  }
  // Moving one bar on one cluster is one edit, however many steps the bar takes.
  const int mergeKey =
      1 + (slot - 1) +
      9 * (1 + Sim->SelectedClusterIndex +
           1000 * (1 + Sim->SelectedFragmentIndex + 1000 * Sim->SelectedNodeIndex));
  TWindowUndo::TScope edit(*Undo, "Change Demand", mergeKey);
  if (ChangeDemand(*Sim, slot - 1, demand->Position(), update->Position())) RefreshAfterEdit();
}

void TChildForm::ShowNodeDemand(int slot, int demand, int updateLevel) {
  if (slot < 1 || slot > NodeSlots) return;
  LoadingTrackBars = true;
  DemandTrackBars[slot - 1]->SetPosition(demand);
  UpdateTrackBars[slot - 1]->SetPosition(updateLevel);
  LoadingTrackBars = false;
  SetHint(
      DemandTrackBars[slot - 1],
      "Demand from this Node = " + QString::number(DemandTrackBars[slot - 1]->Position()) + "%");
  SetHint(UpdateTrackBars[slot - 1],
          "Update Ratio = " + QString::number(UpdateTrackBars[slot - 1]->Position()) + "%");
}

void TChildForm::NewNetwork() {
  Sim->NewNetwork();
  Decisions.Clear();
  Undo->Clear();
  Document.MarkUnchanged(*Sim);
  FitLayoutToNetwork();
}

void TChildForm::LoadNetwork(const QString& fileName, TLoadedDesign& design) {
  design.RestoreInto(*Sim);
  Decisions.Clear();
  SetCaption(fileName);
  Undo->Clear();
  Document.MarkUnchanged(*Sim, fileName);
  FitLayoutToNetwork();
}

bool TChildForm::SaveNetwork() {
  return !Document.IsUntitled() && SaveNetworkAs(Document.FileName());
}

bool TChildForm::SaveNetworkAs(const QString& fileName) {
  if (!TDesignFileCommands::Save(MainWindow.MessageParent, *Sim, fileName)) return false;
  SetCaption(fileName);
  Document.MarkUnchanged(*Sim, fileName);
  Undo->MarkSaved();
  return true;
}

void TChildForm::PrintNetwork(QPrinter& printer) {
  const QPixmap image = Content->grab();
  QPainter painter;
  if (!painter.begin(&printer)) return;
  const QRect page = painter.viewport();
  QSize size = image.size();
  size.scale(page.size(), Qt::KeepAspectRatio);
  painter.setViewport(page.x(), page.y(), size.width(), size.height());
  painter.setWindow(image.rect());
  painter.drawPixmap(0, 0, image);
  painter.end();
}

void TChildForm::RefreshAfterEdit() {
  Sim->RefreshModel();
  MainWindow.MenusChanged();
  RepaintViews();
}

void TChildForm::RefreshAfterUndo() {
  // The menus follow once the history has moved (its index signal).
  RepaintViews();
}

void TChildForm::AutomaticStop() {
  MainWindow.RunStopped(*this);
}

void TChildForm::RefreshMenus() {
  MainWindow.MenusChanged();
}

void TChildForm::FitLayoutToNetwork() {
  // Room for the third row of boxes with the demand table and the clusters panel below it. That
  // surface scrolls up and down, so its columns move together by the few pixels that leave room
  // for the scroll bar in the window's width; a routing table scrolls in the network view.
  constexpr int LargeFragmentsHeight = 646;
  constexpr int LargeClustersTop = 472;
  constexpr int LargeClientHeight = 648;
  constexpr int LargeLeftShift = 4;
  constexpr int LargeFragmentsShift = 5;
  const TNetwork* network = Sim->Network.get();
  const bool large = network != nullptr && UsesLargeLayout(network->Nodes().size());
  const int left = large ? LargeLeftShift : 0;
  const int right = large ? LargeFragmentsShift : 0;
  // The node boxes end 785 pixels in: the 799 of the window less its 14-pixel scroll bar.
  constexpr int LargeContentWidth = 785;
  const QSize needed = large ? QSize(LargeContentWidth, LargeClientHeight) : StandardContentSize();
  if (needed == NeededSize) return;
  NeededSize = needed;
  NetworkGroupBox->move(3 - left, 0);
  ResponseGroupBox->move(3 - left, ResponseGroupBox->y());
  ResourceGroupBox->move(3 - left, ResourceGroupBox->y());
  FragmentsGroupBox->setGeometry(234 - right, 0, 561, large ? LargeFragmentsHeight : 461);
  ClustersGroupBox->move(237 - right, large ? LargeClustersTop : 326);
  // The layout scrolls inside the window; the frame keeps its size.
  Content->setFixedSize(needed);
}

void TChildForm::FitNetworkView() {
  // The picture covers the view and everything the network draws: every node with its labels
  // and the routing table; it scrolls where that is larger than the view. A network within
  // the view draws exactly as it always did.
  const QSize view = NetworkScroller->maximumViewportSize();
  QRect drawn;
  if (const TNetwork* network = Sim->Network.get()) {
    for (const auto& node : network->Nodes()) {
      const int r = node->Radius;
      drawn |= QRect(node->X - r, node->Y - r, 2 * r + 2, std::max(2 * r, r + 18) + 2);
    }
    if (network->PathInfoMode != 0 && !network->Nodes().empty()) {
      const TPoint table = RoutingTableExtent(*network);
      drawn |= QRect(0, 0, table.X, table.Y);
    }
  }
  // Taller than the view, the picture leaves room for the view's vertical scroll bar, so it
  // scrolls sideways only where the nodes or the table reach further.
  QSize least = view;
  if (!drawn.isEmpty() && (drawn.top() < 0 || drawn.bottom() >= view.height())) {
    least.rwidth() -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, NetworkScroller);
  }
  const QRect picture = QRect(QPoint(0, 0), least) | drawn;
  NetworkPaintBox->SetOrigin(picture.topLeft());
  if (NetworkPaintBox->size() != picture.size()) NetworkPaintBox->resize(picture.size());
}

QRect TChildForm::NetworkViewRect() const {
  // The part of the picture in view, in the picture's coordinates.
  const QPoint scrolled(NetworkScroller->horizontalScrollBar()->value(),
                        NetworkScroller->verticalScrollBar()->value());
  const QSize view = NetworkScroller->viewport()->size().boundedTo(NetworkPaintBox->size());
  return QRect(NetworkPaintBox->Origin() + scrolled, view);
}

void TChildForm::RepaintViews() {
  FitLayoutToNetwork();
  FitNetworkView();
  for (TPanel panel :
       {TPanel::Network, TPanel::Fragments, TPanel::Clusters, TPanel::Response, TPanel::Resource}) {
    PaintBox(panel)->Repaint();
  }
}

void TChildForm::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() == 1 && MainWindow.KeyPressed(text.at(0).toLatin1())) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TChildForm::closeEvent(QCloseEvent* event) {
  if (!MainWindow.MayClose(*this)) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
  if (!event->isAccepted()) return;
  Open = false;
  MainTimer->stop();
  MainWindow.Closed(this);
}
