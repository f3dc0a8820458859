// Edit > Undo and Redo of a network window: the items and speed buttons and their hints, the
// history per window, Start ending the history, the settings dialogs and the model editors on
// the history, and unsaved changes following the history's saved place.
#include <QAction>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "model/network.h"
#include "model/settings.h"
#include "simulation/simulation.h"
#include "ui/dialogs/thresholds_dialog.h"
#include "ui/editors/fuzzy_model_form.h"
#include "ui/support/modal_answerer.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/speed_button.h"
#include "ui/toolkit/track_bar.h"
#include "ui/undo/history_dialog.h"
#include "ui/views_window_fixture.h"

// Drives the main form the way a user does, through item handlers, speed buttons and keys, then
// reads back the model, the shared settings and the texts on show. Each slot builds its own
// fixture, so no history, window or setting carries over from one test to the next. Expected
// numbers rest on the fixture's starting state: 6 nodes, 6 links, and thresholds and replication
// level at 50. Where a click opens a modal dialog, the answer is handed to TModalAnswerer before
// the click, because the click does not return until the dialog has closed.
class ShellUndoTest : public QObject {
  Q_OBJECT

 private slots:
  // Walks one edit through the three states the items can show: nothing to undo, one edit to undo,
  // one edit to redo. The node count goes 6, 7, 6, 7, so each text is checked together with its
  // effect on the model.
  void ItemsAndHintsNameTheEdit() {
    TWindowFixture fixture;
    TMainForm& main = *fixture.Main;
    QVERIFY(!main.EditUndoItem->isEnabled() && !main.EditRedoItem->isEnabled());
    QCOMPARE(main.EditUndoItem->statusTip(), QString("Undo the last action"));
    // A hint has two parts split by a bar. With an empty history the second part is empty; with an
    // edit to undo both parts name it, and the button's tooltip is the first part alone.
    QCOMPARE(main.EditUndoSpeedButton->Hint(), QString("Undo|"));
    QCOMPARE(main.EditUndoItem->text(), QString("&Undo"));
    QCOMPARE(main.EditUndoItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(main.EditRedoItem->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z));

    main.NetworkAddNodeItemClick();
    QCOMPARE(fixture.Network().NodeCount(), 7);
    QVERIFY(main.EditUndoItem->isEnabled() && main.EditUndoSpeedButton->isEnabled());
    QCOMPARE(main.EditUndoItem->statusTip(), QString("Undo Add Node"));
    // The item, its tooltip and the button's tooltip name the edit as well.
    QCOMPARE(main.EditUndoSpeedButton->Hint(), QString("Undo Add Node|Undo Add Node"));
    QCOMPARE(main.EditUndoSpeedButton->toolTip(), QString("Undo Add Node"));
    QCOMPARE(main.EditUndoItem->text(), QString("&Undo Add Node"));
    QCOMPARE(main.EditUndoItem->toolTip(), QString("Undo Add Node"));

    // The speed button undoes as the item does.
    QTest::mouseClick(main.EditUndoSpeedButton, Qt::LeftButton);
    // Once the only edit is undone, its name must move from the Undo item to the Redo item, and
    // Undo must fall back to its plain text.
    QCOMPARE(fixture.Network().NodeCount(), 6);
    QVERIFY(!main.EditUndoItem->isEnabled());
    QVERIFY(main.EditRedoItem->isEnabled() && main.EditRedoSpeedButton->isEnabled());
    QCOMPARE(main.EditRedoItem->statusTip(), QString("Redo Add Node"));
    QCOMPARE(main.EditRedoSpeedButton->Hint(), QString("Redo Add Node|Redo Add Node"));
    QCOMPARE(main.EditRedoItem->text(), QString("&Redo Add Node"));
    QCOMPARE(main.EditUndoItem->text(), QString("&Undo"));
    main.EditRedoItem->trigger();
    QCOMPARE(fixture.Network().NodeCount(), 7);
    // Redo has to bring the node back at the end of the list under Id 7. Giving it a fresh number
    // would still pass the count above.
    QCOMPARE(fixture.Network().Nodes().back()->Id, 7);
  }

  // Clears the first window, then opens a second one. The Undo item must go grey for the second
  // window and name the Clear again once the first is active, so it reads the active window's
  // history and not a common one.
  void EachWindowHasItsOwnHistory() {
    TWindowFixture fixture;
    TMainForm& main = *fixture.Main;
    TChildForm& first = *fixture.Window;
    main.EditClearItemClick();
    QVERIFY(first.Simulation().Network->IsEmpty());
    main.FileNewItemClick();
    // The new window is the active one right after File > New, so the reference is taken here,
    // before any other window is activated.
    TChildForm& second = *main.ActiveNetworkWindow();
    QVERIFY(&second != &first);
    QVERIFY(!main.EditUndoItem->isEnabled());
    main.ActivateNetworkWindow(first);
    QCOMPARE(main.EditUndoItem->statusTip(), QString("Undo Clear"));
    main.EditUndoItemClick();
    // Undoing Clear has to restore the links as well as the nodes, 6 of each.
    QCOMPARE(first.Simulation().Network->NodeCount(), 6);
    QCOMPARE(static_cast<int>(first.Simulation().Network->Links().size()), 6);
  }

  // Thresholds are the program's: an undo in one window changes back only what its edit
  // changed, and only while that still holds, whatever another window changed since.
  void SettingsUndoChangesOnlyWhatItsEditChanged() {
    TWindowFixture fixture;
    TMainForm& main = *fixture.Main;
    TChildForm& first = *fixture.Window;
    // Makes one thresholds edit in the active window. The pointer to member picks which scroll bar
    // moves, so the same steps serve both thresholds; the answer is set up before the click that
    // opens the dialog.
    const auto setThreshold = [&main](TScrollBar* TThresholdsDialog::*bar, int value) {
      TModalAnswerer::AnswerNextModal([&main, bar, value](QWidget& dialog) {
        if (&dialog != main.ThresholdsDialog) return;
        (main.ThresholdsDialog->*bar)->SetPosition(value);
        main.ThresholdsDialog->accept();
      });
      main.OptionsThresholdsItemClick();
    };
    // The first window's edit takes migration from 50 to 60. The second window's edit below takes
    // combining from 50 to 70, so each history holds one change to a different value of the same
    // settings object.
    setThreshold(&TThresholdsDialog::MigrationThresholdScrollBar, 60);
    main.FileNewItemClick();
    TChildForm& second = *main.ActiveNetworkWindow();
    setThreshold(&TThresholdsDialog::CombiningThresholdScrollBar, 70);
    QCOMPARE(fixture.Settings.MigrationThreshold, 60.0);
    QCOMPARE(fixture.Settings.CombiningThreshold, 70.0);

    main.ActivateNetworkWindow(first);
    // Restoring all the settings from before this edit would also put combining back to 50. Only
    // migration may move, 60 to 50, and combining stays at 70.
    main.EditUndoItemClick();
    QCOMPARE(fixture.Settings.MigrationThreshold, 50.0);
    QCOMPARE(fixture.Settings.CombiningThreshold, 70.0);
    main.ActivateNetworkWindow(second);
    main.EditUndoItemClick();
    QCOMPARE(fixture.Settings.CombiningThreshold, 50.0);
    QCOMPARE(fixture.Settings.MigrationThreshold, 50.0);
    // A value changed since by another edit is left as it is.
    main.EditRedoItemClick();
    // The redo just before brought combining back to 70, and this edit in the second window makes
    // it 80. The first window's redo must then set migration to 60 and leave the 80 alone.
    setThreshold(&TThresholdsDialog::CombiningThresholdScrollBar, 80);
    main.ActivateNetworkWindow(first);
    main.EditRedoItemClick();
    QCOMPARE(fixture.Settings.MigrationThreshold, 60.0);
    QCOMPARE(fixture.Settings.CombiningThreshold, 80.0);
    // No edit here touched the replication threshold, so the level bar must still stand at its
    // starting 50.
    QCOMPARE(main.ReplicationLevelTrackBar->Position(), 50);
  }

  // Opening a design with other program-wide settings says which changed, and the windows
  // already open, whose files would now get them, count as changed.
  void OpeningADesignSaysWhichProgramSettingsChanged() {
    TWindowFixture fixture;
    TMainForm& main = *fixture.Main;
    TChildForm& first = *fixture.Window;
    QTemporaryDir folder;
    // Writes a design holding the starting settings. The settings belong to the program, so
    // changing them and saving the same window under another name gives a second design that
    // differs in its settings but not in its network.
    QVERIFY(first.SaveNetworkAs(folder.filePath("first.net")));
    fixture.Settings.MigrationThreshold = 65;
    fixture.Settings.SetReplicationLevel(30);
    QVERIFY(first.SaveNetworkAs(folder.filePath("other.net")));
    fixture.Settings.MigrationThreshold = 50;
    fixture.Settings.SetReplicationLevel(50);
    // Saving once more with the values back at 50 makes first.net the window's file again and
    // leaves it without unsaved changes. Any unsaved state seen later must then come from opening
    // the other design.
    QVERIFY(first.SaveNetworkAs(folder.filePath("first.net")));
    QVERIFY(!first.HasUnsavedChanges());
    QVERIFY(main.findChild<QMessageBox*>("ProgramSettingsChangedBox") == nullptr);

    QVERIFY(main.OpenDesign(folder.filePath("other.net")) != nullptr);
    QCOMPARE(fixture.Settings.MigrationThreshold, 65.0);
    // Nothing in the first window's network was edited. It counts as changed because saving it now
    // would write 65 and 30 where its file has 50 and 50.
    QVERIFY(first.HasUnsavedChanges());
    auto* note = main.findChild<QMessageBox*>("ProgramSettingsChangedBox");
    // The note must not be modal: OpenDesign has already returned while it is on show, and no
    // answer was set up for it.
    QVERIFY(note != nullptr && note->isVisible() && !note->isModal());
    QVERIFY2(note->text().contains("Migration threshold: 50 -> 65") &&
                 note->text().contains("Replication level: 50 -> 30") &&
                 note->text().contains("first.net"),
             qPrintable(note->text()));
    QVERIFY(main.StatusPanel(3).contains("Migration threshold: 50 -> 65"));
    note->close();
    // findChild also finds hidden children, so a closed box has to be gone and not just out of
    // sight. A turn of the event loop lets a deferred deletion take place before the next lookup.
    QTest::qWait(0);
    // The same settings again: nothing to say.
    QVERIFY(main.OpenDesign(folder.filePath("other.net")) != nullptr);
    QVERIFY(main.findChild<QMessageBox*>("ProgramSettingsChangedBox") == nullptr);
  }

  // The mode toggles and the operation switches show the active window's own state.
  void ModesAndSwitchesFollowTheActiveWindow() {
    TWindowFixture fixture;
    TMainForm& main = *fixture.Main;
    TChildForm& first = *fixture.Window;
    // Moves the first window away from its starting modes, three by toggle and migration by its
    // key, so that the two windows differ in everything the check below compares.
    main.SingleFragmentSpeedButtonClick();
    main.DemandsSpeedButtonClick();
    main.SameClusterDemandsSpeedButtonClick();
    QTest::keyClick(&first, Qt::Key_M);
    QVERIFY(first.Simulation().MigrationEnabled);
    main.FileNewItemClick();
    TChildForm& second = *main.ActiveNetworkWindow();
    // True when the buttons and items all show one state: the starting one for false, the first
    // window's toggled one for true. The button's hint and the menu item's text name opposite
    // modes, so after the change the hint reads Multi-Fragment while the item reads Single
    // Fragment. Combining is never switched on, so its button must be up in both cases.
    const auto shows = [&main](bool changed) {
      return main.SingleFragmentSpeedButton->Hint() ==
                 (changed ? "Multi-Fragment|" : "Single Fragment|") &&
             main.RunSingleFragmentItem->text() ==
                 (changed ? "Single &Fragment" : "Multi &Fragment") &&
             main.DemandsSpeedButton->Hint() == (changed ? "Auto Demands|" : "Manual Demands|") &&
             main.DemandsSpeedButton->Down() == changed &&
             main.RunSameClusterDemandsItem->text() ==
                 (changed ? "Same &Cluster Demands" : "Different &Cluster Demands") &&
             main.MigrationSpeedButton->Down() == changed && !main.CombiningSpeedButton->Down();
    };
    // The new window is active and has its own starting modes, although the last toggles were made
    // in the first window.
    QVERIFY(shows(false));
    main.ActivateNetworkWindow(first);
    QVERIFY(shows(true));
    // A toggle acts on the active window and shows its new state.
    main.DemandsSpeedButtonClick();
    QVERIFY(!first.Simulation().AutoDemands);
    QCOMPARE(main.DemandsSpeedButton->Hint(), QString("Manual Demands|"));
    // The second window was in manual mode already, so a toggle that reached it as well would have
    // turned its automatic demands on.
    QVERIFY(!second.Simulation().AutoDemands);
    QTest::keyClick(&first, Qt::Key_M);
    QVERIFY(!first.Simulation().MigrationEnabled);
    QVERIFY(!main.MigrationSpeedButton->Down());
  }

  // Edit > History... lists the window's edits and goes back or forward to any of them.
  void HistoryListJumpsToAnyEdit() {
    TWindowFixture fixture;
    TMainForm& main = *fixture.Main;
    TChildForm& window = *fixture.Window;
    // With the timer stopped, no tick can reach the window while the modal list runs its event
    // loop.
    window.MainTimer->stop();
    main.NetworkAddNodeItemClick();
    main.NetworkAddNodeItemClick();
    main.EditClearItemClick();
    QVERIFY(main.EditHistoryItem->isEnabled());
    QStringList lines;
    std::vector<int> nodes;
    TModalAnswerer::AnswerNextModal([&](QWidget& widget) {
      auto* dialog = qobject_cast<THistoryDialog*>(&widget);
      QVERIFY(dialog != nullptr);
      for (int i = 0; i < dialog->List->count(); ++i) lines << dialog->List->item(i)->text();
      // Row 0 is the start and row k the state after k edits, so the rows 1, 0, 3, 2 give 7, 6, 0
      // and 8 nodes. The order covers single steps and a jump of three, both ways between them.
      // Choosing a row moves the model at once, with no OK needed.
      for (const int row : {1, 0, 3, 2}) {
        dialog->List->setCurrentRow(row);
        nodes.push_back(fixture.Network().NodeCount());
      }
      QCOMPARE(dialog->List->currentRow(), 2);
      // Closing with reject does not take the jumps back: the history stays at row 2, which the
      // Undo and Redo texts below confirm.
      dialog->reject();
    });
    main.EditHistoryItemClick();
    // The new network was never changed before: the start is where it stands unchanged.
    QCOMPARE(lines, QStringList({THistoryDialog::StartText() + "   (saved)", "Add Node", "Add Node",
                                 "Clear"}));
    QCOMPARE(nodes, std::vector<int>({7, 6, 0, 8}));
    // Undo and Redo go on from where the list left the history.
    QCOMPARE(main.EditUndoItem->statusTip(), QString("Undo Add Node"));
    QCOMPARE(main.EditRedoItem->statusTip(), QString("Redo Clear"));
    // Nothing is undone while the window runs: no history then.
    main.RunStartItemClick();
    QVERIFY(!main.EditHistoryItem->isEnabled());
  }

  // Follows the history through a whole run: one edit before it, one during it and one after it.
  // Starting empties the stack, the edit during the run adds nothing to it, and recording begins
  // again once the run has stopped.
  void StartEndsTheHistoryAndNothingIsUndoneWhileRunning() {
    TWindowFixture fixture;
    TMainForm& main = *fixture.Main;
    TChildForm& window = *fixture.Window;
    window.MainTimer->stop();
    main.NetworkAddNodeItemClick();
    QVERIFY(main.EditUndoItem->isEnabled());
    main.RunStartItemClick();
    QVERIFY(window.Simulation().IsRunning());
    QVERIFY(!main.EditUndoItem->isEnabled() && !main.EditRedoItem->isEnabled());
    QCOMPARE(window.Undo->Stack().count(), 0);
    // An edit while running is not recorded: the run moves the model on by itself.
    main.NetworkAddNodeItemClick();
    // The timer is stopped, so one tick is made by hand to see that a step of the run records
    // nothing either.
    window.MainTimerTimer();
    QCOMPARE(window.Undo->Stack().count(), 0);
    // Calls the handler directly, past the disabled item, which must change nothing: 6 nodes, one
    // added before the run and one during it make 8.
    main.EditUndoItemClick();
    QCOMPARE(window.Simulation().Network->NodeCount(), 8);
    // The same command stops the run. The history it emptied does not come back, so Undo stays
    // disabled until the next edit.
    main.RunStartItemClick();
    QVERIFY(!window.Simulation().IsRunning());
    QVERIFY(!main.EditUndoItem->isEnabled());
    main.NetworkAddNodeItemClick();
    QVERIFY(main.EditUndoItem->isEnabled());
  }

  // The saved place is a position on the history, not a flag that an edit sets. Saved at position
  // 0, the window is clean there and changed at 1; after the save at position 1 it is the other
  // way round.
  void UnsavedChangesFollowTheHistory() {
    TWindowFixture fixture;
    TMainForm& main = *fixture.Main;
    TChildForm& window = *fixture.Window;
    QTemporaryDir folder;
    QVERIFY(window.SaveNetworkAs(folder.filePath("a.net")));
    QVERIFY(!window.HasUnsavedChanges());
    main.NetworkAddNodeItemClick();
    QVERIFY(window.HasUnsavedChanges());
    QVERIFY(main.FileSaveItem->isEnabled());
    main.EditUndoItemClick();
    QVERIFY(!window.HasUnsavedChanges());
    QVERIFY(!main.FileSaveItem->isEnabled());
    main.EditRedoItemClick();
    QVERIFY(window.HasUnsavedChanges());
    QVERIFY(window.SaveNetwork());
    QVERIFY(!window.HasUnsavedChanges());
    // Undoing past the saved place is a change too: the file now holds 7 nodes and the window 6.
    main.EditUndoItemClick();
    QVERIFY(window.HasUnsavedChanges());
    main.EditRedoItemClick();
    QVERIFY(!window.HasUnsavedChanges());
    // A change outside the history still counts: a mode toggle.
    main.DemandsSpeedButtonClick();
    QVERIFY(window.HasUnsavedChanges());
  }

  void ThresholdsComeBackWithTheLevelBar() {
    TWindowFixture fixture;
    TMainForm& main = *fixture.Main;
    TModalAnswerer::AnswerNextModal([&main](QWidget& dialog) {
      if (&dialog != main.ThresholdsDialog) return;
      main.ThresholdsDialog->MigrationThresholdScrollBar->SetPosition(80);
      // The level bar runs opposite to this threshold, so a threshold of 30 puts the level at 70.
      main.ThresholdsDialog->ReplicationThresholdScrollBar->SetPosition(30);
      main.ThresholdsDialog->accept();
    });
    main.OptionsThresholdsItemClick();
    QCOMPARE(fixture.Settings.MigrationThreshold, 80.0);
    QCOMPARE(main.ReplicationLevelTrackBar->Position(), 70);
    QCOMPARE(main.EditUndoItem->statusTip(), QString("Undo Thresholds"));
    // One accepted dialog is one step, so a single undo restores both thresholds. The level, its
    // bar and its label must follow, or the main window would show 70 while the settings hold 50.
    main.EditUndoItemClick();
    QCOMPARE(fixture.Settings.MigrationThreshold, 50.0);
    QCOMPARE(fixture.Settings.ReplicationLevel, 50);
    QCOMPARE(fixture.Settings.ReplicationThreshold, 50.0);
    QCOMPARE(main.ReplicationLevelTrackBar->Position(), 50);
    QCOMPARE(main.ReplicationLevelValueLabel->text(), QString("50"));
    main.EditRedoItemClick();
    QCOMPARE(fixture.Settings.ReplicationThreshold, 30.0);
    QCOMPARE(main.ReplicationLevelTrackBar->Position(), 70);
  }

  // A change of the model is a step on the window's history; an operator choice, which changes
  // only the display, is a step on the editor's own history and never on the window's.
  void ModelEditorChangesAreOnTheWindowsHistory() {
    TWindowFixture fixture;
    TMainForm& main = *fixture.Main;
    TChildForm& window = *fixture.Window;
    QTemporaryDir folder;
    QVERIFY(window.SaveNetworkAs(folder.filePath("a.net")));
    // This reference is read again after undos and redos in the editor and in the main window, so
    // they must write the old values into the same model object. Replacing the object would leave
    // the reference dangling.
    TMigrationFC& model = *MigrationModel(*fixture.Network().Nodes()[0]->Fragments()[0]);
    QCOMPARE(model.Centres[TMigrationCentre::RemoteDemand], 50);
    TFuzzyModelForm* editor = nullptr;
    QStringList editorSteps;
    TModalAnswerer::AnswerNextModal([&](QWidget& widget) {
      editor = qobject_cast<TFuzzyModelForm*>(&widget);
      if (editor == nullptr) return;
      // A right click on this centre raises it by 5, from 50 to 55. The operator choice that
      // follows takes the aggregation from 4 to 0.
      editor->ShiftCentre(TCentreLabel::Input11, Qt::RightButton);
      editor->ChooseOperator(0, Aggregation::Zadeh);
      // The editor's Edit menu names its steps and undoes the operator first, then the centre.
      editorSteps << editor->EditUndoItem->text();
      editor->EditUndoItem->trigger();
      editorSteps << QString::number(editor->Choices().Aggregation) << editor->EditUndoItem->text();
      editor->EditUndoItem->trigger();
      editorSteps << QString::number(model.Centres[TMigrationCentre::RemoteDemand]);
      // Redo runs in the order the changes were made, first the centre and then the operator,
      // which gives the final 55 and 0.
      editor->EditRedoItem->trigger();
      editor->EditRedoItem->trigger();
      editorSteps << QString::number(model.Centres[TMigrationCentre::RemoteDemand])
                  << QString::number(editor->Choices().Aggregation);
      editor->reject();
    });
    main.OptionsMigrationRulesItemClick();
    QVERIFY(editor != nullptr);
    QCOMPARE(editorSteps,
             QStringList({"&Undo Choose Aggregation", "4", "&Undo Shift Centre", "50", "55", "0"}));
    QCOMPARE(model.Centres[TMigrationCentre::RemoteDemand], 55);
    QCOMPARE(editor->Choices().Aggregation, 0);
    // Two steps were made in the editor, but only the centre changed the model, so the window's
    // stack holds one command.
    QCOMPARE(window.Undo->Stack().count(), 1);
    QCOMPARE(main.EditUndoItem->statusTip(), QString("Undo Shift Centre"));
    QVERIFY(window.HasUnsavedChanges());
    main.EditUndoItemClick();
    QCOMPARE(model.Centres[TMigrationCentre::RemoteDemand], 50);
    // The window's undo takes the centre back to 50 and leaves the operator as chosen. The centre
    // was the only change since the save, so the window is clean again.
    QCOMPARE(editor->Choices().Aggregation, 0);
    QVERIFY(!window.HasUnsavedChanges());
    main.EditRedoItemClick();
    QCOMPARE(model.Centres[TMigrationCentre::RemoteDemand], 55);
  }

  // Adds a node first, so the window's history is not empty when the editor opens. The editor must
  // offer nothing to undo until it has made a change of its own.
  void TheEditorUndoesItsOwnChangesOnly() {
    TWindowFixture fixture;
    TMainForm& main = *fixture.Main;
    main.NetworkAddNodeItemClick();
    TMigrationFC& model = *MigrationModel(*fixture.Network().Nodes()[0]->Fragments()[0]);
    // These start at values the checks below reject, so the test fails if the answer never runs or
    // is given some other widget.
    bool beforeAnyChange = true;
    bool afterChange = false;
    QString hint;
    int undone = -1;
    int redone = -1;
    TModalAnswerer::AnswerNextModal([&](QWidget& widget) {
      auto* editor = qobject_cast<TFuzzyModelForm*>(&widget);
      if (editor == nullptr) return;
      // The Add Node before the showing is not the editor's to undo.
      beforeAnyChange = editor->EditUndoItem->isEnabled();
      editor->ShiftCentre(TCentreLabel::Input11, Qt::RightButton);
      afterChange = editor->EditUndoItem->isEnabled();
      hint = editor->EditUndoItem->statusTip();
      QCOMPARE(editor->EditUndoItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
      editor->EditUndoItem->trigger();
      undone = model.Centres[TMigrationCentre::RemoteDemand];
      QVERIFY(!editor->EditUndoItem->isEnabled());
      QVERIFY(editor->EditRedoItem->isEnabled());
      QCOMPARE(editor->EditRedoItem->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z));
      // Redoing before the editor closes leaves its change in force, so the main window finds
      // Shift Centre on top of Add Node.
      editor->EditRedoItem->trigger();
      redone = model.Centres[TMigrationCentre::RemoteDemand];
      editor->reject();
    });
    main.OptionsMigrationRulesItemClick();
    QVERIFY(!beforeAnyChange);
    QVERIFY(afterChange);
    QCOMPARE(hint, QString("Undo Shift Centre"));
    QCOMPARE(undone, 50);
    QCOMPARE(redone, 55);
    // Back in the main window both edits are on the history.
    QCOMPARE(main.EditUndoItem->statusTip(), QString("Undo Shift Centre"));
    main.EditUndoItemClick();
    QCOMPARE(model.Centres[TMigrationCentre::RemoteDemand], 50);
    // With the centre undone, the next step is the node added before the editor was opened, so the
    // editor's edits sit on the same stack in the order they were made.
    QCOMPARE(main.EditUndoItem->statusTip(), QString("Undo Add Node"));
  }
};

// Supplies main with an application object and runs the private slots. The include after it is
// needed because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(ShellUndoTest)
#include "shell_undo_test.moc"
