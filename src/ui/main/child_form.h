#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "simulation/last_decisions.h"
#include "simulation/simulation_window.h"
#include "ui/designs/design_document.h"
#include "ui/export/window_trace.h"
#include "ui/main/network_window_host.h"
#include "ui/main/panel_view.h"
#include "ui/undo/window_undo.h"

class QGroupBox;
class QLabel;
class QMdiSubWindow;
class QPrinter;
class QProgressBar;
class QScrollArea;
class QTimer;
class TPaintBox;
class TRandom;
class TSimulation;
struct TLoadedDesign;
struct TSimulationSettings;
class TTrackBar;

// A network window: one simulation of one network, shown in five panels (network, response
// time, resource usage, fragments, clusters), each a group box with a header label and a
// paint box, plus the eighteen per-node track bars of the fragments panel. Its timer calls
// the simulation's Tick every 250 ms for the window's whole life.
//
// How the views plug in
// ---------------------
// The window draws nothing itself. A view object per panel does, installed with
// InstallView(panel, view): the window then sends that panel's paint box's paint and mouse
// events to the view (TPanelView, panel_view.h). TMainForm::SetViewInstaller names a function
// that installs the views into every new network window, right after the window is made and
// before it first shows. Views reach everything else they need through the window:
//   - Simulation() for the model and the selection indices, Host() (network_window_host.h)
//     for the main window's status panels (ShowStatus), the menu refresh (MenusChanged), the
//     node and link dialogs (OpenNodeDialog, OpenLinkDialog) and the model editors
//     (OpenMigrationEditor, OpenReplicationEditor);
//   - the group boxes, header labels and paint boxes by name (the network group box's height
//     and the clusters group box's visibility are the views' to change);
//   - PaintBox(panel) / View(panel) per panel, and RepaintViews() for all five in order;
//   - DemandTrackBars / UpdateTrackBars (slot k = node index k - 1; hidden until a view shows
//     them) with ShowNodeDemand to load a cluster's figures into a slot without editing it;
//   - RefreshAfterEdit() after a view changed the network or a demand (a migrating or
//     replicating drop): the one model refresh, the menu refresh and a repaint.
class TChildForm : public QWidget, public TSimulationWindow {
  Q_OBJECT

 public:
  static constexpr int ClientWidth = 794;
  static constexpr int ClientHeight = 485;
  static constexpr int TimerInterval = 250;  // milliseconds
  static constexpr int NodeSlots = 9;

  TChildForm(TNetworkWindowHost host, TSimulationSettings& settings, TRandom& random);
  ~TChildForm() override;

  TSimulation& Simulation() { return *Sim; }
  const TSimulation& Simulation() const { return *Sim; }
  // What the window and its views ask of the main window that holds them.
  const TNetworkWindowHost& Host() const { return MainWindow; }

  // The window's caption (empty for a new network, the file name for an opened one).
  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
  // The MDI frame around the window (set by the main window when it adds the window).
  QMdiSubWindow* SubWindow() const { return Frame; }
  void SetSubWindow(QMdiSubWindow* frame) { Frame = frame; }
  // False once the window has been closed (it is deleted a moment later).
  bool IsOpen() const { return Open; }

  // --- Panels ---------------------------------------------------------------------------
  QGroupBox* NetworkGroupBox;
  QLabel* NetworkLabel;
  TPaintBox* NetworkPaintBox;
  // Around the network's paint box, which is as large as its picture (FitNetworkView).
  QScrollArea* NetworkScroller;
  QGroupBox* ResponseGroupBox;
  QLabel* ResponseLabel;
  TPaintBox* ResponsePaintBox;
  QGroupBox* ResourceGroupBox;
  QLabel* ResourceLabel;
  TPaintBox* ResourcePaintBox;
  QLabel* soActivityLabel;
  QGroupBox* FragmentsGroupBox;
  QLabel* FragmentLabel;
  TPaintBox* FragmentsPaintBox;
  QGroupBox* ClustersGroupBox;
  QLabel* ClusterLabel;
  TPaintBox* ClustersPaintBox;
  // TrackBar1..TrackBar9 (demand) and TrackBar11..TrackBar19 (update level), by slot.
  std::array<TTrackBar*, NodeSlots> DemandTrackBars{};
  std::array<TTrackBar*, NodeSlots> UpdateTrackBars{};
  // Never shown; kept for the hint "Migrate to this Node".
  std::array<QProgressBar*, NodeSlots> ProgressBars{};
  QTimer* MainTimer;

  TPaintBox* PaintBox(TPanel panel) const;
  QGroupBox* GroupBox(TPanel panel) const;
  void InstallView(TPanel panel, std::unique_ptr<TPanelView> view);
  TPanelView* View(TPanel panel) const;

  // --- Handlers -------------------------------------------------------------------------
  void MainTimerTimer();
  // TrackBar1Change .. TrackBar9Change: slot k = 1..9, for both bars of the slot.
  void TrackBarChange(int slot);
  // Loads a slot's two bars (slot 1..9) without editing the selected cluster.
  void ShowNodeDemand(int slot, int demand, int updateLevel);

  // The window's commands on its simulation.
  void NewNetwork();
  // Opening: the window takes the network and window state of a design read from fileName.
  void LoadNetwork(const QString& fileName, TLoadedDesign& design);
  // Writing the design to the window's file, or to fileName, which becomes the window's file
  // and caption. A failure is shown in a message box; returns whether the design was written.
  bool SaveNetwork();
  bool SaveNetworkAs(const QString& fileName);
  // The window's file and whether its design changed since it was made, opened or saved.
  TDesignDocument Document;
  // Unsaved: an edit since the save that the undo history has not taken back, or a change made
  // outside the history (a mode toggle, a run).
  bool HasUnsavedChanges() { return !Undo->IsAtSavedState() || Document.IsModified(*Sim); }
  // Every edit of the window, for Edit > Undo and Redo.
  std::unique_ptr<TWindowUndo> Undo;
  // The rows of every tick the window worked, for File > Export Trace.
  TWindowTrace Trace;
  // The last decisions of every fragment of the window's simulation, for the decision view:
  // the simulation reports to it in every tick; recording them changes no result.
  TLastDecisions Decisions;
  // Prints the window's image on a printer the user chose.
  void PrintNetwork(QPrinter& printer);

  // After a command changed the network or a demand: the model refresh, the main window's
  // command states and a repaint of the five panels.
  void RefreshAfterEdit();
  // After an undo or redo: the menus and the five panels show the state it restored.
  void RefreshAfterUndo();

  // Networks of more than six nodes get the larger layout (ui/views/large_layout.h), and
  // the standard one again once they are back to six; the routing table of a large network
  // widens the network panel. Runs whenever the views repaint. The layout scrolls inside the
  // window (ContentScroller) where the window is smaller; the main window keeps its size.
  void FitLayoutToNetwork();
  // Sizes the network's picture to the view and to everything the network draws (nodes
  // anywhere, the routing table below them), which the view then scrolls to.
  void FitNetworkView();
  // The part of the network's picture in view, in the picture's (the nodes') coordinates.
  QRect NetworkViewRect() const;
  // The size the window's layout needs.
  QSize LayoutSize() const { return NeededSize; }
  // The standard layout: the panels end at 461 and the fragments panel at the window's edge.
  static QSize StandardContentSize() { return QSize(ClientWidth, 461); }
  // The surface the panels lie on, and the scroll area around it that fills the window.
  QWidget* Content = nullptr;
  QScrollArea* Scroller = nullptr;

  // The window's size when it is not maximized: its fixed client area.
  QSize sizeHint() const override { return QSize(ClientWidth, ClientHeight); }

  // --- The tick's window ----------------------------------------------------------------
  void AutomaticStop() override;
  void RefreshMenus() override;
  void RepaintViews() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildPanels();
  void BuildTrackBars();

  TNetworkWindowHost MainWindow;
  std::unique_ptr<TSimulation> Sim;
  std::array<std::unique_ptr<TPanelView>, PanelCount> Views;
  QMdiSubWindow* Frame = nullptr;
  bool Open = true;
  bool LoadingTrackBars = false;
  QSize NeededSize = StandardContentSize();
};
