// The main window's commands: File, Edit, Options, Window and Help.
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "design/loaded.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/network_edits.h"
#include "simulation/selection.h"
#include "simulation/setting_edits.h"
#include "simulation/simulation.h"
#include "ui/decisions/decision_view.h"
#include "ui/designs/design_file_commands.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/frequencies_dialog.h"
#include "ui/dialogs/link_dialog.h"
#include "ui/dialogs/node_dialog.h"
#include "ui/dialogs/thresholds_dialog.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/program_settings_change.h"
#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/speed_button.h"
#include "ui/toolkit/track_bar.h"
#include "ui/undo/history_dialog.h"

namespace {

// "Description|pattern|Description|pattern" as the file dialog's name filters.
QStringList NameFilters(const QString& filter) {
  // Splitting the filter at each bar gives descriptions at even indexes and patterns at odd ones.
  // Just the descriptions are kept, because Qt reads the pattern from the parentheses inside them:
  // NetworkFilter splits into four parts and yields "Network Designs (*.net)" and "All Files
  // (*.*)".
  const QStringList parts = filter.split('|');
  QStringList filters;
  // The test on i + 1 drops a trailing description that has no pattern after it.
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
  return filters;
}

// What Delete takes away, for the name of the edit.
QString DeleteText(TDeletion deletion) {
  switch (deletion) {
    case TDeletion::Cluster:
      return "Delete Cluster";
    case TDeletion::Fragment:
      return "Delete Fragment";
    case TDeletion::Node:
      return "Delete Node";
    // TDeletion::None ends up here too, since EditDeleteItemClick asks for the name before it
    // knows whether anything will be deleted.
    default:
      return "Delete Link";
  }
}

// The values are matched to TThresholds by position, so their order must follow the declaration
// order of that struct: five doubles, then the level. Swapping two thresholds would still compile.
TMainForm::TThresholds ThresholdsOf(const TSimulationSettings& settings) {
  return {settings.PartitioningThreshold, settings.MigrationThreshold,
          settings.CombiningThreshold,    settings.ReplicationThreshold,
          settings.DestructionThreshold,  settings.ReplicationLevel};
}

}  // namespace

// Runs through ShowModal, so an event loop turns while the user chooses, and a network window may
// close in that time. Callers that hold a window must check it again afterwards.
QString TMainForm::AskFileName(bool forSaving, const QString& caption) {
  QFileDialog dialog(this, caption);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(NameFilters(NetworkFilter));
  dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // A name typed without an extension gets this one, so "plan" comes back as "plan.net".
  if (forSaving) dialog.setDefaultSuffix("net");
  if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

void TMainForm::FinishEdit(TChildForm& window) {
  // The check lets dialog callbacks and commands call this after a dialog without first testing
  // whether the window has closed meanwhile. The reference itself must still point to a living
  // object, which is why those callers go through a QPointer.
  if (IsOpenWindow(&window)) window.RefreshAfterEdit();
}

void TMainForm::FileNewItemClick() {
  // The null caption marks the window as untitled: QuestionName and TellProgramSettingsChanged
  // recognise a new network by its empty caption.
  CreateNetworkWindow(QString());
  if (TChildForm* window = ActiveNetworkWindow()) {
    window->NewNetwork();
    UpdateMenuItems();
    window->RepaintViews();
  }
}

// A design that cannot be read opens no window and changes nothing; one that can restores the
// program-wide settings and random state saved with it.
void TMainForm::FileOpenItemClick() {
  // An empty name means the dialog was cancelled, and then nothing is opened.
  const QString fileName = AskFileName(false, "Open");
  if (!fileName.isEmpty()) OpenDesign(fileName);
}

// Works in two stages: the file is read completely into design first, and program state is touched
// after that has succeeded. A failed read therefore returns null with the settings, the random
// source and the open windows as they were.
TChildForm* TMainForm::OpenDesign(const QString& fileName) {
  std::optional<TLoadedDesign> design = TDesignFileCommands::Open(
      this, fileName, ProgramSettings, ProgramRandom, ProgramDecisionModels);
  if (!design) return nullptr;
  // Both copies must be taken here. The settings are overwritten by ApplyProgramState just below,
  // and CreateNetworkWindow may extend OpenWindows, while others should name just the windows that
  // were open before this design.
  const TSimulationSettings before = ProgramSettings;
  const std::vector<TChildForm*> others = OpenWindows;
  design->ApplyProgramState(ProgramSettings, ProgramRandom);
  ShowProgramSettings();
  TChildForm* window = CreateNetworkWindow(fileName);
  window->LoadNetwork(fileName, *design);
  UpdateMenuItems();
  window->RepaintViews();
  // Comes last, when the new window is complete, and compares the settings copied earlier with
  // those now in force.
  TellProgramSettingsChanged(fileName, ProgramSettingChanges(before, ProgramSettings), others);
  return window;
}

// Builds the list of affected windows first and stays silent if there are none or if no setting
// changed. Otherwise it reports twice: in one line on the last status panel and in a message box
// that does not block.
void TMainForm::TellProgramSettingsChanged(const QString& fileName, const QStringList& changes,
                                           const std::vector<TChildForm*>& others) {
  // The settings are the whole program's: the windows already open now work with them, and
  // their designs would be saved with them, so they count as changed.
  QStringList windows;
  for (TChildForm* other : others) {
    // The open check stands first so that a pointer to a window that has since closed is not
    // dereferenced.
    if (!IsOpenWindow(other) || !other->HasUnsavedChanges()) continue;
    windows << (other->Caption().isEmpty() ? QStringLiteral("the new network")
                                           : QFileInfo(other->Caption()).fileName());
  }
  if (changes.isEmpty() || windows.isEmpty()) return;
  SetStatusPanel(3, QStringLiteral("Opening changed the program-wide settings: ") +
                        changes.join(QStringLiteral("; ")));
  // Allocated on the heap because show() returns at once and the box must outlive this method. It
  // deletes itself when closed, and as a child of the main window it goes at the latest with that.
  // The three texts are passed to a single arg() call, so a "%2" inside a file name is not taken
  // for a placeholder.
  auto* box = new QMessageBox(
      QMessageBox::Information, QStringLiteral("Program-Wide Settings"),
      QStringLiteral("%1 was saved with other program-wide settings, which now hold for every "
                     "window:\n\n%2\n\nThe designs of %3 now differ from their files.")
          .arg(QFileInfo(fileName).fileName(), changes.join('\n'), windows.join(", ")),
      QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("ProgramSettingsChangedBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  UseFixedDialogFrame(box, false);
  // A note, not a question: the work goes on while it is shown.
  box->setModal(false);
  box->show();
}

// Save stays enabled until the design is written, and is enabled again once it changes.
void TMainForm::FileSaveItemClick() {
  if (TChildForm* window = ActiveNetworkWindow()) SaveNetworkWindow(*window, false);
}

void TMainForm::FileSaveAsItemClick() {
  if (TChildForm* window = ActiveNetworkWindow()) SaveNetworkWindow(*window, true);
}

// Returns false both when writing fails and when the user cancels the name dialog.
// MayCloseNetworkWindow passes that result on, so cancelling Save As also keeps a closing window
// open.
bool TMainForm::SaveNetworkWindow(TChildForm& target, bool asNew) {
  // Save As runs an event loop in which the window can be closed and destroyed. The QPointer
  // becomes null in that case, whereas the reference target would dangle, so target is not used
  // after this line.
  QPointer<TChildForm> window = &target;
  bool saved = false;
  if (asNew || window->Document.IsUntitled()) {
    const QString fileName = AskFileName(true, "Save As");
    if (!fileName.isEmpty() && window != nullptr && IsOpenWindow(window)) {
      saved = window->SaveNetworkAs(fileName);
    }
  } else {
    saved = window->SaveNetwork();
  }
  // Runs on every outcome, a cancelled or failed save included, and before DesignSaved is emitted,
  // so receivers of the signal find the menus up to date.
  UpdateMenuItems();
  if (saved && window != nullptr) emit DesignSaved(window);
  return saved;
}

// The number is the window's place among all open windows, not among the untitled ones. With one
// titled window followed by two untitled ones, the last is called "the new network in window 3".
QString TMainForm::QuestionName(const TChildForm& window) const {
  if (!window.Caption().isEmpty()) return QString("\"%1\"").arg(window.Caption());
  const auto untitled =
      std::count_if(OpenWindows.begin(), OpenWindows.end(),
                    [](const TChildForm* open) { return open->Caption().isEmpty(); });
  const auto position = std::find(OpenWindows.begin(), OpenWindows.end(), &window);
  // With a single untitled window the plain name is already unambiguous. The same name serves for
  // a window that is not in the list, which has no number to give.
  if (untitled < 2 || position == OpenWindows.end()) return QString("the new network");
  // Several untitled windows: the one meant is named by its number in the Window menu.
  return QString("the new network in window %1").arg(position - OpenWindows.begin() + 1);
}

// Asks nothing when there are no unsaved changes. Save permits closing only if the design was
// really written, and every answer other than Save or Discard keeps the window open.
bool TMainForm::MayCloseNetworkWindow(TChildForm& window) {
  if (!window.HasUnsavedChanges()) return true;
  switch (TDesignFileCommands::AskToSaveChanges(this, QuestionName(window))) {
    case QMessageBox::Save:
      return SaveNetworkWindow(window, false);
    case QMessageBox::Discard:
      window.Document.Discard();
      return true;
    default:
      return false;
  }
}

void TMainForm::FileCloseItemClick() {
  // Closes the frame rather than deleting the window, so the close passes through Qt's close
  // events, where it can still be refused.
  if (TChildForm* window = ActiveNetworkWindow()) window->SubWindow()->close();
}

void TMainForm::FilePrintItemClick() {
  // Held weakly because the window can close while the print dialog is open; it is tested again
  // before printing.
  QPointer<TChildForm> window = ActiveNetworkWindow();
  if (window == nullptr) return;
  // Declared before the dialog, which keeps a pointer to it and stores the user's choices in it,
  // so the printer has to outlive the dialog.
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (ShowModal(dialog) != QDialog::Accepted) return;
  if (window != nullptr && IsOpenWindow(window)) window->PrintNetwork(printer);
}

void TMainForm::FileExitItemClick() {
  // Goes through closeEvent, which can refuse, instead of quitting the application directly.
  close();
}

void TMainForm::EditHistoryItemClick() {
  TChildForm* window = ActiveNetworkWindow();
  // The dialog works directly on this window's history, so it is not opened while that history is
  // not recording. The raw window pointer is not used again once the dialog has returned, as the
  // window may be gone by then.
  if (window == nullptr || !window->Undo->IsRecording()) return;
  THistoryDialog dialog(*window->Undo, this);
  // Closing the window closes the dialog with it.
  ShowModal(dialog);
  UpdateMenuItems();
}

void TMainForm::EditUndoItemClick() {
  // Each window has its own history, so this takes back the active window's last edit and leaves
  // the other windows' histories alone.
  if (TChildForm* window = ActiveNetworkWindow()) window->Undo->Undo();
  UpdateMenuItems();
}

void TMainForm::EditRedoItemClick() {
  if (TChildForm* window = ActiveNetworkWindow()) window->Undo->Redo();
  UpdateMenuItems();
}

void TMainForm::EditDeleteItemClick() {
  TChildForm* window = ActiveNetworkWindow();
  if (window == nullptr || !window->Simulation().Network) return;
  TSimulation& simulation = window->Simulation();
  // The name has to be worked out before DeleteSelection runs, while the selection still shows
  // what is about to go. The scope lives until the method returns, so the refresh in FinishEdit
  // still falls inside the edit.
  TWindowUndo::TScope edit(*window->Undo, DeleteText(DeletionOf(simulation)));
  if (DeleteSelection(simulation) == TDeletion::None) {
    // Nothing the window's selection names: nothing to delete.
    UpdateMenuItems();
    window->RepaintViews();
    return;
  }
  FinishEdit(*window);
}

void TMainForm::EditClearItemClick() {
  TChildForm* window = ActiveNetworkWindow();
  if (window == nullptr || !window->Simulation().Network) return;
  // Opened before the network is cleared and closed on return, so clearing and refreshing both lie
  // within one edit.
  TWindowUndo::TScope edit(*window->Undo, "Clear");
  ClearNetwork(window->Simulation());
  FinishEdit(*window);
}

void TMainForm::NetworkAddNodeItemClick() {
  TChildForm* window = ActiveNetworkWindow();
  // CanAddNode decides before the undo scope is opened, so a refused command starts no edit.
  if (window == nullptr || !CanAddNode(window->Simulation())) return;
  TWindowUndo::TScope edit(*window->Undo, "Add Node");
  ::AddNode(window->Simulation());
  FinishEdit(*window);
}

// The gesture is opened before the dialog and ended by one of two calls: EndGesture names the edit
// when a link was made, CancelGesture drops it when the user cancelled or the chosen ends gave no
// link. The dialog's OK alone is therefore not enough to produce an edit.
void TMainForm::NetworkAddLinkItemClick() {
  QPointer<TChildForm> window = ActiveNetworkWindow();
  if (window == nullptr || !window->Simulation().Network) return;
  // A link needs two different ends, so with fewer than two nodes the dialog would have nothing
  // valid to offer.
  if (window->Simulation().Network->NodeCount() < 2) return;
  window->Undo->BeginGesture();
  LinkDialog->PrepareForAdding(*window->Simulation().Network);
  const bool accepted = ShowModal(*LinkDialog) == QDialog::Accepted;
  // The window may have closed while the dialog was open.
  if (window == nullptr || !IsOpenWindow(window) || !window->Simulation().Network) return;
  // A link needs two different ends that exist; an incomplete choice makes none.
  const bool linked =
      accepted && ::AddLink(*window->Simulation().Network, LinkDialog->NewLink()) != nullptr;
  // The selection is cleared whether or not a link was made, and before the gesture ends.
  ClearSelection(window->Simulation());
  if (linked) {
    FinishEdit(*window);
    window->Undo->EndGesture("Add Link");
  } else {
    window->Undo->CancelGesture();
    // Nothing changed in the network: no model refresh.
    UpdateMenuItems();
    window->RepaintViews();
  }
}

// NodeDialog is one shared object, so it is pointed at this node and window for a single showing
// and detached afterwards. Changes are reported through OnNetworkChanged while the dialog is still
// open, so the window can refresh several times within the one edit.
void TMainForm::EditNode(TChildForm& window, TNode& node) {
  QPointer<TChildForm> target = &window;
  NodeDialog->Node = &node;
  // Captures the QPointer, not the reference, so a call that comes after the window has been
  // destroyed does nothing.
  NodeDialog->OnNetworkChanged = [this, target] {
    if (target != nullptr) FinishEdit(*target);
  };
  // Whatever the dialog changed, its fragments and links included, is one edit.
  window.Undo->BeginGesture();
  ShowModal(*NodeDialog);
  // The dialog outlives this call and the node may not, so neither the node nor the callback may
  // stay behind in it.
  NodeDialog->Node = nullptr;
  NodeDialog->OnNetworkChanged = nullptr;
  // Nothing stays selected after the dialog, so neither does its redo.
  if (target != nullptr && IsOpenWindow(target)) {
    ClearSelection(target->Simulation());
    target->Undo->EndGesture("Edit Node");
  }
}

// Unlike EditNode, the refresh comes once, after the dialog has been accepted. The gesture is
// ended on Cancel as well, because it was begun before the dialog opened.
void TMainForm::EditLink(TChildForm& window, TLink& link) {
  QPointer<TChildForm> target = &window;
  LinkDialog->PrepareForEditing(link);
  window.Undo->BeginGesture();
  const bool accepted = ShowModal(*LinkDialog) == QDialog::Accepted;
  // The dialog is reused, so it must not keep a pointer to a link that may be deleted later.
  LinkDialog->Link = nullptr;
  if (accepted && target != nullptr) FinishEdit(*target);
  if (target != nullptr && IsOpenWindow(target)) {
    ClearSelection(target->Simulation());
    target->Undo->EndGesture("Edit Link");
  }
}

// Frequencies belong to the window's own simulation, unlike the thresholds, which are shared by
// the whole program. Undo therefore needs just two copies of the value and can put either one back
// without looking at other windows.
void TMainForm::OptionsFrequenciesItemClick() {
  QPointer<TChildForm> window = ActiveNetworkWindow();
  if (window == nullptr) return;
  TFrequenciesDialog& dialog = *FrequenciesDialog;
  const TSimulation& simulation = window->Simulation();
  dialog.ShowFrequencies(simulation.Frequencies);
  if (ShowModal(dialog) != QDialog::Accepted) return;
  if (window == nullptr || !IsOpenWindow(window)) return;
  TSimulation& target = window->Simulation();
  const TFrequencies before = target.Frequencies;
  const TFrequencies after = dialog.Frequencies();
  target.Frequencies = after;
  // Pressing OK without changing anything adds no step to the history.
  if (after != before) {
    TSimulation* simulation = &target;
    // The first function undoes the edit and the second redoes it. Both hold their own copy of the
    // frequencies, so later edits do not alter what they restore.
    window->Undo->PushValueEdit(
        "Frequencies", [simulation, before] { simulation->Frequencies = before; },
        [simulation, after] { simulation->Frequencies = after; });
  }
  UpdateMenuItems();
}

void TMainForm::OptionsThresholdsItemClick() {
  TSimulationSettings& settings = ProgramSettings;
  TThresholdsDialog& dialog = *ThresholdsDialog;
  // The replication threshold is derived from the level, so a level of 30 gives a threshold of 70.
  // It is set before the scroll bars are filled so that the dialog opens with the matching value.
  settings.ReplicationThreshold = 100 - settings.ReplicationLevel;
  // The bars take whole positions, so the cast drops any fraction: 42.8 is shown as 42.
  dialog.PartitioningThresholdScrollBar->SetPosition(
      static_cast<int>(settings.PartitioningThreshold));
  dialog.MigrationThresholdScrollBar->SetPosition(static_cast<int>(settings.MigrationThreshold));
  dialog.CombiningThresholdScrollBar->SetPosition(static_cast<int>(settings.CombiningThreshold));
  dialog.ReplicationThresholdScrollBar->SetPosition(
      static_cast<int>(settings.ReplicationThreshold));
  dialog.DestructionThresholdScrollBar->SetPosition(
      static_cast<int>(settings.DestructionThreshold));
  // The handlers are called outright, so they run even for a bar whose position has not changed
  // since the dialog was last shown.
  dialog.PartitioningThresholdScrollBarChange();
  dialog.MigrationThresholdScrollBarChange();
  dialog.CombiningThresholdScrollBarChange();
  dialog.ReplicationThresholdScrollBarChange();
  dialog.DestructionThresholdScrollBarChange();
  QPointer<TChildForm> window = ActiveNetworkWindow();
  if (ShowModal(dialog) != QDialog::Accepted) return;
  // Taken after the dialog has been accepted and just before the new values go in, so the undo
  // step covers exactly what ApplyThresholds and the level bar change.
  const TThresholds before = ThresholdsOf(settings);
  ApplyThresholds(settings, {dialog.PartitioningThresholdScrollBar->Position(),
                             dialog.MigrationThresholdScrollBar->Position(),
                             dialog.CombiningThresholdScrollBar->Position(),
                             dialog.ReplicationThresholdScrollBar->Position(),
                             dialog.DestructionThresholdScrollBar->Position()});
  // The level bar follows; its handler sets the level it already holds.
  ReplicationLevelTrackBar->SetPosition(settings.ReplicationLevel);
  // The thresholds are the program's; their change is an edit of the active window.
  const TThresholds after = ThresholdsOf(settings);
  if (window != nullptr && IsOpenWindow(window) && after != before) {
    // Another window may change other thresholds in between: undo and redo change only what
    // this edit changed, and only where it still holds the value this edit left.
    window->Undo->PushValueEdit(
        "Thresholds", [this, before, after] { ChangeThresholds(after, before); },
        [this, before, after] { ChangeThresholds(before, after); });
  }
  UpdateMenuItems();
}

// Each value is decided separately. For a partitioning change from 40 to 60, a current 40 becomes
// 60, but a current 50 set elsewhere stays 50, and a threshold that is equal in from and to is not
// touched.
void TMainForm::ChangeThresholds(const TThresholds& from, const TThresholds& to) {
  TThresholds now = ThresholdsOf(ProgramSettings);
  const auto change = [](double& value, double was, double becomes) {
    // Exact comparison of doubles works here because the values compared are copies of stored
    // settings, not results worked out again.
    if (was != becomes && value == was) value = becomes;
  };
  change(now.Partitioning, from.Partitioning, to.Partitioning);
  change(now.Migration, from.Migration, to.Migration);
  change(now.Combining, from.Combining, to.Combining);
  change(now.Destruction, from.Destruction, to.Destruction);
  // The replication threshold and level go together.
  if ((from.Replication != to.Replication || from.ReplicationLevel != to.ReplicationLevel) &&
      now.Replication == from.Replication && now.ReplicationLevel == from.ReplicationLevel) {
    // Reached only if both current values still match from. If either has been changed since, both
    // stay, so the pair is not left half old and half new.
    now.Replication = to.Replication;
    now.ReplicationLevel = to.ReplicationLevel;
  }
  SetThresholds(now);
}

void TMainForm::SetThresholds(const TThresholds& thresholds) {
  TSimulationSettings& settings = ProgramSettings;
  settings.PartitioningThreshold = thresholds.Partitioning;
  settings.MigrationThreshold = thresholds.Migration;
  settings.CombiningThreshold = thresholds.Combining;
  settings.DestructionThreshold = thresholds.Destruction;
  // The level bar's handler keeps the replication threshold at 100 - level.
  ReplicationLevelTrackBar->SetPosition(thresholds.ReplicationLevel);
  // The order matters. Moving the bar can run its handler, which derives the threshold from the
  // level, so the threshold passed in is written last and wins: with level 30 and threshold 72.5,
  // the handler's 70 is replaced by 72.5.
  settings.SetReplicationLevel(thresholds.ReplicationLevel);
  settings.ReplicationThreshold = thresholds.Replication;
}

namespace {

// The selected fragment of the window, else the first fragment of the first node.
TFragment* RulesFragment(TSimulation& simulation) {
  // Gives null without a network, without nodes, or when nothing is selected and the first node
  // holds no fragments; later nodes are not searched. The fragment stays owned by its node, so the
  // pointer is for immediate use.
  if (!simulation.Network) return nullptr;
  if (TFragment* selected = simulation.SelectedFragment()) return selected;
  if (simulation.Network->Nodes().empty()) return nullptr;
  const TNode& first = *simulation.Network->Nodes().front();
  return first.Fragments().empty() ? nullptr : first.Fragments().front().get();
}

}  // namespace

void TMainForm::OptionsMigrationRulesItemClick() {
  TChildForm* window = ActiveNetworkWindow();
  if (window == nullptr) return;
  // With no fragment to work on, the command ends without opening the editor.
  if (TFragment* fragment = RulesFragment(window->Simulation())) EditMigrationRules(*fragment);
}

void TMainForm::OptionsReplicationRulesItemClick() {
  TChildForm* window = ActiveNetworkWindow();
  if (window == nullptr) return;
  if (TFragment* fragment = RulesFragment(window->Simulation())) EditReplicationRules(*fragment);
}

void TMainForm::OptionsDecisionsItemClick() {
  // Made once and then reused, with the main window as its owner. It is given a function instead
  // of a window, so each time it asks it gets the window active at that moment.
  if (DecisionView == nullptr)
    DecisionView = new TDecisionView([this] { return ActiveNetworkWindow(); }, this);
  DecisionView->Refresh();
  DecisionView->show();
  DecisionView->raise();
  DecisionView->activateWindow();
}

// The editor is a plain function that shows its own dialog and so cannot go through ShowModal. The
// depth is counted by hand instead, which keeps closed windows, and the fragment with them, from
// being disposed of while the editor works.
void TMainForm::EditMigrationRules(TFragment& fragment) {
  if (!MigrationRulesEditor) return;
  ++ModalDepth;
  MigrationRulesEditor(fragment);
  EndModal();
  // The editor changes the fragment's own model, which the design holds.
  UpdateMenuItems();
}

void TMainForm::EditReplicationRules(TFragment& fragment) {
  if (!ReplicationRulesEditor) return;
  ++ModalDepth;
  ReplicationRulesEditor(fragment);
  EndModal();
  // The editor changes the fragment's own model, which the design holds.
  UpdateMenuItems();
}

// exec() runs its own event loop, so network windows can close before it returns. Their frames are
// kept while any counted dialog is open. By the time this returns they may have been deleted,
// which is why callers hold a QPointer and test it.
int TMainForm::ShowModal(QDialog& dialog) {
  ++ModalDepth;
  const int result = dialog.exec();
  EndModal();
  return result;
}

// Must be called once for each increment of ModalDepth. If one dialog opens a second, the depth
// goes 2, 1, 0, and the frames are deleted at 0, not when the inner dialog ends.
void TMainForm::EndModal() {
  --ModalDepth;
  if (ModalDepth == 0 && !ClosedFrames.empty()) DisposeClosedWindows();
}

void TMainForm::WindowCascadeItemClick() {
  MdiArea->cascadeSubWindows();
}

void TMainForm::WindowTileHorizontalItemClick() {
  // Windows side by side in a column, each as wide as the frame.
  const std::vector<TChildForm*>& windows = OpenWindows;
  // Also keeps the division below from dividing by zero.
  if (windows.empty()) return;
  const QRect area = MdiArea->viewport()->rect();
  // Whole-number division can leave a few pixels free at the bottom: three windows in a height of
  // 500 get 166 each, with tops at 0, 166 and 332.
  const int height = area.height() / static_cast<int>(windows.size());
  int top = 0;
  for (TChildForm* window : windows) {
    // A minimized or maximized frame has to return to its normal state before the geometry set
    // next can take effect as its shown size.
    window->SubWindow()->showNormal();
    window->SubWindow()->setGeometry(0, top, area.width(), height);
    top += height;
  }
}

void TMainForm::WindowTileVerticalItemClick() {
  MdiArea->tileSubWindows();
}

void TMainForm::WindowMinimizeAllItemClick() {
  // Works on a copy, so the iterators stay valid even if a handler run by minimizing changes
  // OpenWindows. The windows are taken from the newest to the oldest.
  const std::vector<TChildForm*> windows = OpenWindows;
  for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
    (*window)->SubWindow()->showMinimized();
  }
}

void TMainForm::WindowArrangeIconsItemClick() {
  // Minimized windows in a row along the bottom of the frame.
  const QRect area = MdiArea->viewport()->rect();
  // Moves on by the width of each frame placed, so three minimized frames 160 wide start at 0, 160
  // and 320. Frames that are not minimized are skipped and leave no gap, and the row does not
  // wrap.
  int left = 0;
  for (TChildForm* window : OpenWindows) {
    QMdiSubWindow* frame = window->SubWindow();
    if (!frame->isMinimized()) continue;
    const QSize size = frame->size();
    frame->move(left, area.height() - size.height());
    left += size.width();
  }
}

void TMainForm::HelpAboutItemClick() {
  // Uses ShowModal like the other dialogs, so windows closed meanwhile are disposed of when it
  // returns.
  ShowModal(*AboutBox);
}
