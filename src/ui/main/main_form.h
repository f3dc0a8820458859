#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "decisions/fuzzy_decisions.h"
#include "ui/main/network_window_host.h"

class QAction;
class QDialog;
class QLabel;
class QMdiArea;
class QMenu;
class TAboutBox;
class TChildForm;
class TDecisionView;
class TExportCommands;
class TFragment;
class TFrequenciesDialog;
class TLink;
class TLinkDialog;
class TNode;
class TNodeDialog;
class TRandom;
class TSimulation;
struct TSimulationSettings;
class TSpeedButton;
class TThresholdsDialog;
class TTrackBar;

// The main window: a multiple-document frame holding any number of network windows, with
// the menus, the speed bar (file and edit buttons, run controls, mode toggles, operation
// switches and the three program-wide level track bars) and the four-panel status bar.
// Commands act on the active network window and do nothing without one.
//
// The program-wide settings and random source are created once by the program and passed
// in; every network window's simulation uses them.
class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int ClientWidth = 799;
  static constexpr int ClientHeight = 534;
  static constexpr int SpeedBarHeight = 47;
  // The open and save dialogs' filter, as pairs of description and pattern.
  static constexpr const char* NetworkFilter = "Network Designs (*.net)|*.net|All Files (*.*)|*.*";

  TMainForm(TSimulationSettings& settings, TRandom& random);
  ~TMainForm() override;

  // Installs the panel views into every network window made from now on (child_form.h).
  void SetViewInstaller(std::function<void(TChildForm&)> installer);
  // Opens a model editor on a fragment's migration or replication model, modally.
  using TFragmentEditor = std::function<void(TFragment&)>;
  void SetMigrationRulesEditor(TFragmentEditor editor);
  void SetReplicationRulesEditor(TFragmentEditor editor);

  TSimulationSettings& Settings() { return ProgramSettings; }
  TRandom& RandomSource() { return ProgramRandom; }
  // What every network window's fragments have their decision models made by.
  const std::shared_ptr<const TDecisionModelFactory>& DecisionModels() const {
    return ProgramDecisionModels;
  }

  // The most recently created network window; null until the first one, never cleared.
  // Only tells whether any network window was ever made.
  TChildForm* LastNetworkWindow = nullptr;

  // The active network window, or null when none is open.
  TChildForm* ActiveNetworkWindow() const;
  // The open network windows, in the order they were made.
  const std::vector<TChildForm*>& NetworkWindows() const { return OpenWindows; }
  void ActivateNetworkWindow(TChildForm& window);

  TChildForm* CreateNetworkWindow(const QString& caption);
  void UpdateMenuItems();

  // Status bar panels 0..3.
  void SetStatusPanel(int index, const QString& text);
  QString StatusPanel(int index) const;

  // --- Commands -------------------------------------------------------------------------
  void FileNewItemClick();
  void FileOpenItemClick();
  void FileSaveItemClick();
  void FileSaveAsItemClick();
  void FileCloseItemClick();
  void FilePrintItemClick();
  void FileExitItemClick();
  void EditUndoItemClick();
  // The window's edits in a list; choosing one goes back or forward to it.
  void EditHistoryItemClick();
  void EditRedoItemClick();
  void EditDeleteItemClick();
  void EditClearItemClick();
  void NetworkAddNodeItemClick();
  void NetworkAddLinkItemClick();
  void OptionsFrequenciesItemClick();
  void OptionsThresholdsItemClick();
  void OptionsMigrationRulesItemClick();
  void OptionsReplicationRulesItemClick();
  // Why did it do that? The decision view of the active window's selected fragment.
  void OptionsDecisionsItemClick();
  void WindowCascadeItemClick();
  void WindowTileHorizontalItemClick();
  void WindowTileVerticalItemClick();
  void WindowMinimizeAllItemClick();
  void WindowArrangeIconsItemClick();
  void HelpAboutItemClick();

  // The node and link dialogs on an element of a window's network, as the network view's
  // double click opens them; an edit that changes the network refreshes the window.
  void EditNode(TChildForm& window, TNode& node);
  void EditLink(TChildForm& window, TLink& link);
  // The model editors on a fragment; nothing until the editors are installed.
  void EditMigrationRules(TFragment& fragment);
  void EditReplicationRules(TFragment& fragment);

  // --- Run controls ---------------------------------------------------------------------
  void RunStartItemClick();
  void SingleFragmentSpeedButtonClick();
  void DemandsSpeedButtonClick();
  void SameClusterDemandsSpeedButtonClick();
  void soSpeedButtonClick();
  void PartitioningSpeedButtonClick();
  void MigrationSpeedButtonClick();
  void CombiningSpeedButtonClick();
  void ReplicationSpeedButtonClick();
  void DestructionSpeedButtonClick();
  void ReplicationLevelTrackBarChange();
  void UpdateRatioTrackBarChange();
  void ReplicaSynchronizationTrackBarChange();
  // A network window's letter keys c, d, m, p and r: the operation's handler, then its button
  // inverted. Returns whether the key was one of them.
  bool OperationKey(char key);
  // The tick of window stopped its own run; the menus refresh, and with them the run button.
  void AutomaticStopOf(TChildForm& window);

  // Keeps the frame at its fixed client size; a network window's larger layout scrolls inside
  // that window (TChildForm::FitLayoutToNetwork).
  void FitFrameToNetworkWindows();

  // A network window has closed or is being destroyed (its host's Closed).
  void NetworkWindowClosed(TChildForm* window);

  // --- Designs --------------------------------------------------------------------------
  // Saves a window's design to its file; an untitled window, or asNew, asks for a name first
  // (Save As). Returns whether the design was written.
  bool SaveNetworkWindow(TChildForm& window, bool asNew);
  // Before a window with unsaved changes closes: asks Save, Discard or Cancel. Returns whether
  // it may close (saved, or changes discarded).
  bool MayCloseNetworkWindow(TChildForm& window);
  // Reads the design in fileName into a new network window, as Open does once a file is
  // chosen: a file that cannot be read shows one message and gives no window.
  TChildForm* OpenDesign(const QString& fileName);
  // What the first show of the main window does in place of New (opening the designs the
  // program was started with, work recovered after a crash); New still runs when it returns
  // false, having opened nothing.
  void SetFirstShowCommand(std::function<bool()> command);
  // How the unsaved-changes question names a window: its caption, or for an untitled window
  // "the new network", with its Window menu number while several untitled windows are open.
  QString QuestionName(const TChildForm& window) const;
  // The level track bars and the self-organization toggle show the program-wide settings, as
  // after opening a design that restored them; no window's simulation is touched.
  void ShowProgramSettings();

 signals:
  // The design of a window was written to its file.
  void DesignSaved(TChildForm* window);
  // A window has closed; its design was saved, unchanged or its changes dropped.
  void NetworkWindowGone(TChildForm* window);

 public:
  // The program-wide thresholds and the replication level, as the thresholds dialog edits
  // them; setting them moves the level track bar too.
  struct TThresholds {
    double Partitioning, Migration, Combining, Replication, Destruction;
    int ReplicationLevel;
    bool operator==(const TThresholds&) const = default;
  };
  void SetThresholds(const TThresholds& thresholds);
  // Moves each threshold that differs between `from` and `to` from its `from` value to its
  // `to` value, where it still holds the `from` value; the others stay as they are.
  void ChangeThresholds(const TThresholds& from, const TThresholds& to);
  // After opening a design changed the program-wide settings under other open windows: says
  // which, and which windows' designs now differ from their files.
  void TellProgramSettingsChanged(const QString& fileName, const QStringList& changes,
                                  const std::vector<TChildForm*>& others);

  // --- Menus ----------------------------------------------------------------------------
  QMenu* FileMenu;
  QAction* FileNewItem;
  QAction* FileOpenItem;
  QAction* FileSaveItem;
  QAction* FileSaveAsItem;
  QAction* FileCloseItem;
  QAction* FilePrintItem;
  QAction* FileExitItem;
  QMenu* EditMenu;
  QAction* EditUndoItem;
  QAction* EditRedoItem;
  QAction* EditHistoryItem;
  QMenu* EditNetworkMenu;
  QAction* NetworkAddNodeItem;
  QAction* NetworkAddLinkItem;
  QMenu* EditRepositoryMenu;
  QAction* RepositoryDataTypesItem;
  QAction* EditDeleteItem;
  QAction* EditClearItem;
  QMenu* OptionsMenu;
  QAction* OptionsFrequenciesItem;
  QAction* OptionsThresholdsItem;
  QAction* OptionsMigrationRulesItem;
  QAction* OptionsReplicationRulesItem;
  QAction* OptionsDecisionsItem;
  // Made at its first showing; follows the active window while it is shown.
  TDecisionView* DecisionView = nullptr;
  QMenu* RunMenu;
  QAction* RunSingleFragmentItem;
  QAction* RunDemandsItem;
  QAction* RunSameClusterDemandsItem;
  QAction* RunSelfOrganizationItem;
  QAction* RunStartItem;
  QAction* RunStopItem;
  QMenu* WindowMenu;
  QAction* WindowCascadeItem;
  QAction* WindowTileHorizontalItem;
  QAction* WindowTileVerticalItem;
  QAction* WindowMinimizeAllItem;
  QAction* WindowArrangeIconsItem;
  QMenu* HelpMenu;
  QAction* HelpAboutItem;

  // --- Speed bar ------------------------------------------------------------------------
  QWidget* SpeedBar;
  TSpeedButton* FileNewSpeedButton;
  TSpeedButton* FileOpenSpeedButton;
  TSpeedButton* FileSaveSpeedButton;
  TSpeedButton* FilePrintSpeedButton;
  TSpeedButton* NetworkAddNodeSpeedButton;
  TSpeedButton* NetworkAddLinkSpeedButton;
  TSpeedButton* EditUndoSpeedButton;
  TSpeedButton* EditDeleteSpeedButton;
  TSpeedButton* EditRedoSpeedButton;
  TSpeedButton* HelpAboutSpeedButton;
  TSpeedButton* SingleFragmentSpeedButton;
  TSpeedButton* DemandsSpeedButton;
  TSpeedButton* SameClusterDemandsSpeedButton;
  TSpeedButton* PartitioningSpeedButton;
  TSpeedButton* MigrationSpeedButton;
  TSpeedButton* CombiningSpeedButton;
  TSpeedButton* ReplicationSpeedButton;
  TSpeedButton* DestructionSpeedButton;
  TSpeedButton* soSpeedButton;
  TSpeedButton* RunStartSpeedButton;
  QLabel* ReplicationLevelLabel;
  TTrackBar* ReplicationLevelTrackBar;
  QLabel* ReplicationLevelValueLabel;
  QLabel* UpdateRatioLabel;
  TTrackBar* UpdateRatioTrackBar;
  QLabel* UpdateRatioValueLabel;
  QLabel* ReplicaSynchronizationLabel;
  TTrackBar* ReplicaSynchronizationTrackBar;
  QLabel* ReplicaSynchronizationValueLabel;

  QMdiArea* MdiArea;
  std::array<QLabel*, 4> StatusPanels{};

  // --- Dialogs, made once in this order and reused ---------------------------------------
  TAboutBox* AboutBox;
  TLinkDialog* LinkDialog;
  TFrequenciesDialog* FrequenciesDialog;
  TThresholdsDialog* ThresholdsDialog;
  TNodeDialog* NodeDialog;
  // File > Export Trace... and Export Graphs...
  TExportCommands* ExportCommands;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildSpeedBar();
  void BuildLevelTrackBars();
  void BuildStatusBar();
  void FillWindowMenu();
  // The run button, its hint and glyph show whether the active window runs.
  // The mode toggles and the five operation switches show this window's own state.
  void ShowModeState(const TSimulation& simulation);
  void ShowRunState(bool running);
  // The status panels show the active window: its counts now, its selection at its next paint.
  void ShowActiveWindowStatus(TChildForm& window);
  // Undo and Redo (items and speed buttons) for the active window's history, or none.
  void ShowUndoState(TChildForm* window);
  void SubWindowActivated(QMdiSubWindow* subWindow);
  TChildForm* WindowOf(QMdiSubWindow* subWindow) const;
  bool IsOpenWindow(const TChildForm* window) const;
  // Asks for a file name with the network filter; empty when cancelled.
  QString AskFileName(bool forSaving, const QString& caption);
  // Ends every command that changed a window's network.
  void FinishEdit(TChildForm& window);
  // Deletes the frames of closed windows once no modal dialog is open.
  void DisposeClosedWindows();
  // Shows a dialog modally; closed windows wait until the last such dialog has returned.
  int ShowModal(QDialog& dialog);
  void EndModal();

  TSimulationSettings& ProgramSettings;
  TRandom& ProgramRandom;
  std::shared_ptr<const TDecisionModelFactory> ProgramDecisionModels = FuzzyDecisionModels();
  // What every network window is given to ask this window (made once, in the constructor).
  TNetworkWindowHost WindowHost;
  std::function<void(TChildForm&)> ViewInstaller;
  std::function<bool()> FirstShowCommand;
  TFragmentEditor MigrationRulesEditor;
  TFragmentEditor ReplicationRulesEditor;
  std::vector<TChildForm*> OpenWindows;
  std::vector<QPointer<QMdiSubWindow>> ClosedFrames;
  TChildForm* Active = nullptr;
  TChildForm* StatusWindow = nullptr;  // the window whose figures the status panels show
  int ModalDepth = 0;                  // modal dialogs of the main window's commands now open
  bool FirstShown = false;
  bool ShuttingDown = false;
};
