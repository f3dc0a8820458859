// The main window's network windows and what its menus, tool bar and status bar show of them:
// the list of open windows and the active one, making and closing a window, and the menu
// refresh that every change of a window ends with. The commands and the run controls work
// through these; none of these calls a command.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>

#include "model/network.h"
#include "simulation/simulation.h"
#include "ui/decisions/decision_view.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/network_sub_window.h"
#include "ui/main/run_control_hints.h"
#include "ui/toolkit/hint_text.h"
#include "ui/toolkit/speed_button.h"

TChildForm* TMainForm::WindowOf(QMdiSubWindow* subWindow) const {
  if (subWindow == nullptr) return nullptr;
  for (TChildForm* window : OpenWindows) {
    if (window->SubWindow() == subWindow) return window;
  }
  return nullptr;
}

bool TMainForm::IsOpenWindow(const TChildForm* window) const {
  return window != nullptr &&
         std::find(OpenWindows.begin(), OpenWindows.end(), window) != OpenWindows.end();
}

TChildForm* TMainForm::ActiveNetworkWindow() const {
  return IsOpenWindow(Active) ? Active : nullptr;
}

void TMainForm::ActivateNetworkWindow(TChildForm& window) {
  if (!IsOpenWindow(&window)) return;
  Active = &window;
  // A minimized window chosen from the Window menu comes back as it was before.
  QMdiSubWindow* frame = window.SubWindow();
  if (frame->isMinimized()) frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
  MdiArea->setActiveSubWindow(frame);
  UpdateMenuItems();
}

void TMainForm::SubWindowActivated(QMdiSubWindow* subWindow) {
  if (ShuttingDown) return;
  // The frame reports no active window while another top-level window (a dialog) has the
  // focus; the network window stays the active one until another one is activated or it closes.
  if (TChildForm* window = WindowOf(subWindow)) Active = window;
  UpdateMenuItems();
}

TChildForm* TMainForm::CreateNetworkWindow(const QString& caption) {
  auto* window = new TChildForm(WindowHost, ProgramSettings, ProgramRandom);
  auto* frame = new TNetworkSubWindow(window);
  frame->setWindowIcon(windowIcon());
  window->SetSubWindow(frame);
  window->SetCaption(caption);
  if (ViewInstaller) ViewInstaller(*window);
  OpenWindows.push_back(window);
  LastNetworkWindow = window;
  Active = window;
  MdiArea->addSubWindow(frame);
  frame->showMaximized();
  MdiArea->setActiveSubWindow(frame);
  window->setFocus();
  UpdateMenuItems();
  return window;
}

void TMainForm::NetworkWindowClosed(TChildForm* window) {
  if (ShuttingDown) return;
  const auto found = std::find(OpenWindows.begin(), OpenWindows.end(), window);
  if (found == OpenWindows.end()) return;
  OpenWindows.erase(found);
  if (StatusWindow == window) StatusWindow = nullptr;
  // Whatever a dialog was doing for this window ends with it: every modal dialog now open
  // (the node and link dialogs, the model editors) is cancelled.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog != nullptr && dialog->isVisible() && dialog->isModal()) dialog->reject();
  }
  if (Active == window) {
    Active = WindowOf(MdiArea->currentSubWindow());
    if (Active == nullptr && !OpenWindows.empty()) Active = OpenWindows.back();
  }
  ClosedFrames.emplace_back(window->SubWindow());
  DisposeClosedWindows();
  FitFrameToNetworkWindows();
  UpdateMenuItems();
  emit NetworkWindowGone(window);
}

void TMainForm::DisposeClosedWindows() {
  // A dialog's event loop may be running for a closed window; the window goes once none is.
  if (ModalDepth > 0 || QApplication::activeModalWidget() != nullptr) {
    QTimer::singleShot(50, this, [this] { DisposeClosedWindows(); });
    return;
  }
  for (const QPointer<QMdiSubWindow>& frame : ClosedFrames) {
    if (frame != nullptr) frame->deleteLater();
  }
  ClosedFrames.clear();
}

void TMainForm::UpdateMenuItems() {
  if (ShuttingDown) return;
  // Every change a window's menus follow (a tick, a selection, an activation) the view follows.
  if (DecisionView != nullptr && DecisionView->isVisible()) DecisionView->Refresh();
  const bool anyWindow = !OpenWindows.empty();
  EditMenu->menuAction()->setEnabled(anyWindow);
  RunMenu->menuAction()->setEnabled(anyWindow);
  for (QAction* item : {WindowCascadeItem, WindowTileHorizontalItem, WindowTileVerticalItem,
                        WindowArrangeIconsItem, WindowMinimizeAllItem}) {
    item->setEnabled(anyWindow);
  }

  if (TChildForm* window = ActiveNetworkWindow()) {
    const TSimulation& simulation = window->Simulation();
    const TNetwork* network = simulation.Network.get();
    FileSaveAsItem->setEnabled(true);
    FileCloseItem->setEnabled(true);
    NetworkAddNodeItem->setEnabled(network != nullptr &&
                                   network->NodeIdCounter < TNetwork::MaxNodes);
    NetworkAddLinkItem->setEnabled(true);
    RunStartItem->setEnabled(!simulation.IsRunning());
    RunStopItem->setEnabled(simulation.IsRunning());
    ShowRunState(simulation.IsRunning());
    ShowModeState(simulation);
    ShowActiveWindowStatus(*window);
    for (TSpeedButton* button :
         {RunStartSpeedButton, SingleFragmentSpeedButton, DemandsSpeedButton, soSpeedButton}) {
      button->setEnabled(true);
    }
    if (network != nullptr) {
      const bool hasContent = !network->IsEmpty();
      // Save is offered for an untitled window and for a design changed since it was saved.
      FileSaveItem->setEnabled(hasContent &&
                               (window->Document.IsUntitled() || window->HasUnsavedChanges()));
      FilePrintItem->setEnabled(hasContent);
      EditClearItem->setEnabled(hasContent);
      EditDeleteItem->setEnabled(network->HasSelection());
    }
    ShowUndoState(window);
  } else {
    for (QAction* item :
         {FileSaveItem, FilePrintItem, EditUndoItem, EditRedoItem, NetworkAddNodeItem,
          NetworkAddLinkItem, EditDeleteItem, EditClearItem, RunStartItem, RunStopItem}) {
      item->setEnabled(false);
    }
    for (TSpeedButton* button :
         {RunStartSpeedButton, SingleFragmentSpeedButton, DemandsSpeedButton, soSpeedButton}) {
      button->setEnabled(false);
    }
    ShowRunState(false);
    StatusWindow = nullptr;
    SetStatusPanel(0, "Nodes");
    SetStatusPanel(1, "Links");
    SetStatusPanel(2, "No Selection");
  }

  if (ActiveNetworkWindow() == nullptr) ShowUndoState(nullptr);
  FileSaveSpeedButton->setEnabled(FileSaveItem->isEnabled());
  FilePrintSpeedButton->setEnabled(FilePrintItem->isEnabled());
  NetworkAddNodeSpeedButton->setEnabled(NetworkAddNodeItem->isEnabled());
  NetworkAddLinkSpeedButton->setEnabled(NetworkAddLinkItem->isEnabled());
  EditUndoSpeedButton->setEnabled(EditUndoItem->isEnabled());
  EditRedoSpeedButton->setEnabled(EditRedoItem->isEnabled());
  EditDeleteSpeedButton->setEnabled(EditDeleteItem->isEnabled());
}

void TMainForm::FitFrameToNetworkWindows() {
  // The client area is fixed, whatever the network windows hold: a larger layout scrolls
  // inside its own window. The menu bar comes on top of it.
  const QSize frame(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
  if (frame == size() && minimumSize() == maximumSize()) return;
  setFixedSize(frame);
}

void TMainForm::ShowActiveWindowStatus(TChildForm& window) {
  if (const TNetwork* network = window.Simulation().Network.get()) {
    SetStatusPanel(0, "Nodes = " + QString::number(network->Nodes().size()));
    SetStatusPanel(1, "Links = " + QString::number(network->Links().size()));
  }
  if (StatusWindow == &window) return;
  // Another window came to the front: its network view writes its selection as it repaints.
  StatusWindow = &window;
  SetStatusPanel(2, "");
  window.RepaintViews();
}

void TMainForm::ShowUndoState(TChildForm* window) {
  // Nothing is undone while the window runs; the hints name what would be undone or redone.
  const QUndoStack* stack = window != nullptr ? &window->Undo->Stack() : nullptr;
  const bool idle = window != nullptr && !window->Simulation().IsRunning();
  const bool canUndo = idle && stack->canUndo();
  const bool canRedo = idle && stack->canRedo();
  EditUndoItem->setEnabled(canUndo);
  EditRedoItem->setEnabled(canRedo);
  EditHistoryItem->setEnabled(idle);
  const QString undoText = canUndo ? "Undo " + stack->undoText() : QString();
  const QString redoText = canRedo ? "Redo " + stack->redoText() : QString();
  // The items, their tooltips and the buttons' tooltips name the edit too ("Undo Add Node").
  EditUndoItem->setText(canUndo ? "&" + undoText : QStringLiteral("&Undo"));
  EditRedoItem->setText(canRedo ? "&" + redoText : QStringLiteral("&Redo"));
  SetHint(EditUndoItem, canUndo ? undoText : QStringLiteral("Undo the last action"));
  SetHint(EditRedoItem, canRedo ? redoText : QStringLiteral("Cancel the last Undo"));
  EditUndoSpeedButton->SetHint(canUndo ? undoText + "|" + undoText : QStringLiteral("Undo|"));
  EditRedoSpeedButton->SetHint(canRedo ? redoText + "|" + redoText : QStringLiteral("Redo|"));
}

void TMainForm::FillWindowMenu() {
  // The window list follows the menu's own items, one numbered item per network window.
  const QList<QAction*> items = WindowMenu->actions();
  for (QAction* item : items) {
    if (item->property("windowListItem").toBool()) {
      WindowMenu->removeAction(item);
      item->deleteLater();
    }
  }
  if (OpenWindows.empty()) return;
  QAction* separator = WindowMenu->addSeparator();
  separator->setProperty("windowListItem", true);
  int number = 0;
  for (TChildForm* window : OpenWindows) {
    ++number;
    QAction* item = WindowMenu->addAction(QString("&%1 %2").arg(number).arg(window->Caption()));
    item->setProperty("windowListItem", true);
    item->setCheckable(true);
    item->setChecked(window == ActiveNetworkWindow());
    connect(item, &QAction::triggered, this, [this, window] {
      if (IsOpenWindow(window)) ActivateNetworkWindow(*window);
    });
  }
}

void TMainForm::ShowRunState(bool running) {
  const QString& hint = running ? StopHint : RunHint;
  if (RunStartSpeedButton->Hint() == hint && RunStartSpeedButton->Down() == running) return;
  RunStartSpeedButton->SetHint(hint);
  RunStartSpeedButton->LoadGlyph(Glyph(running ? "Stop.bmp" : "Run.bmp"));
  RunStartSpeedButton->SetDown(running);
}

void TMainForm::ShowModeState(const TSimulation& simulation) {
  // Each toggle shows the active window's own state: its hint names the state in force, its
  // menu item the state a click switches to.
  const bool multi = !simulation.SingleFragment;
  if (SingleFragmentSpeedButton->Hint() != (multi ? MultiFragmentHint : SingleFragmentHint)) {
    RunSingleFragmentItem->setText(multi ? "Single &Fragment" : "Multi &Fragment");
    SingleFragmentSpeedButton->SetHint(multi ? MultiFragmentHint : SingleFragmentHint);
    SingleFragmentSpeedButton->LoadGlyph(Glyph(multi ? "Fragments.bmp" : "Fragment.bmp"));
  }
  SingleFragmentSpeedButton->SetDown(multi);
  const bool automatic = simulation.AutoDemands;
  if (DemandsSpeedButton->Hint() != (automatic ? AutoDemandsHint : ManualDemandsHint)) {
    RunDemandsItem->setText(automatic ? "Manual &Demands" : "Auto &Demands");
    DemandsSpeedButton->SetHint(automatic ? AutoDemandsHint : ManualDemandsHint);
    DemandsSpeedButton->LoadGlyph(Glyph(automatic ? "Auto.bmp" : "Manual.bmp"));
  }
  DemandsSpeedButton->SetDown(automatic);
  // The button is down while the clusters of a fragment get different demands.
  const bool different = !simulation.SameClusterDemands;
  if (SameClusterDemandsSpeedButton->Hint() !=
      (different ? DifferentDemandsHint : SameDemandsHint)) {
    RunSameClusterDemandsItem->setText(different ? "Same &Cluster Demands"
                                                 : "Different &Cluster Demands");
    SameClusterDemandsSpeedButton->SetHint(different ? DifferentDemandsHint : SameDemandsHint);
    SameClusterDemandsSpeedButton->LoadGlyph(
        Glyph(different ? "DifferentDemands.bmp" : "SameDemands.bmp"));
  }
  SameClusterDemandsSpeedButton->SetDown(different);
  PartitioningSpeedButton->SetDown(simulation.PartitioningEnabled);
  MigrationSpeedButton->SetDown(simulation.MigrationEnabled);
  CombiningSpeedButton->SetDown(simulation.CombiningEnabled);
  ReplicationSpeedButton->SetDown(simulation.ReplicationEnabled);
  DestructionSpeedButton->SetDown(simulation.DestructionEnabled);
}

void TMainForm::SetStatusPanel(int index, const QString& text) {
  if (index >= 0 && index < 4) StatusPanels[index]->setText(text);
}

QString TMainForm::StatusPanel(int index) const {
  return index >= 0 && index < 4 ? StatusPanels[index]->text() : QString();
}
