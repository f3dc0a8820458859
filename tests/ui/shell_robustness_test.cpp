// Commands, keys and dialogs in random order, with the simulations running: nothing crashes
// and the windows, menus and models stay consistent.
#include <QAction>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"
#include "ui/dialogs/frequencies_dialog.h"
#include "ui/dialogs/link_dialog.h"
#include "ui/dialogs/node_dialog.h"
#include "ui/dialogs/thresholds_dialog.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/support/dialog_moves.h"
#include "ui/support/modal_answerer.h"
#include "ui/support/model_invariants_check.h"
#include "ui/support/program_fixture.h"
#include "ui/support/random_selection.h"
#include "ui/toolkit/speed_button.h"
#include "ui/toolkit/track_bar.h"

namespace {

// Drives the main form through long runs of random commands and asserts after each one that the
// windows, menus and models still agree. The test turns the operations on, starts the simulation,
// then alternates Step, which picks and runs one of 24 cases, with Check, until a check fails or
// the steps run out. Commands that may open a dialog have their answer prepared before they are
// called. Choices come from one seeded generator, so a failing step number can be looked for again
// with the same seed.
class TRandomSession {
 public:
  // Keeps references to the fixture and its main form, so the fixture must be declared before the
  // session and outlive it.
  TRandomSession(TProgramFixture& program, quint32 seed)
      : Program(program), Main(*program.MainForm), Chance(seed) {}

  // Gives 0 to n - 1. For n of zero or less it gives 0 without drawing, and that 0 is no valid
  // index into an empty list, so callers that index test for emptiness first.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Chance.bounded(n)); }
  bool Coin() { return Below(2) == 0; }

  // Answers whatever dialog the next command opens: moves some controls, then OK, Cancel or
  // Escape.
  void AnswerRandomly() {
    // Everything is drawn here, before the dialog exists, and captured by value because the
    // callback runs after this method has returned. Choice 0 accepts, 1 presses Escape and 2
    // rejects.
    const int choice = Below(3);
    const int moves = Below(4);
    const quint32 seed = Chance.generate();
    TModalAnswerer::AnswerNextModal([this, choice, moves, seed](QWidget& dialog) {
      // File dialogs are always cancelled: the session writes no files.
      if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        files->reject();
        return;
      }
      // A generator of the dialog's own: however many values its controls use up, the session's
      // sequence of commands is not shifted.
      QRandomGenerator local(seed);
      MoveDialogControls(dialog, Main, local, moves, [&local] { return local.bounded(2) == 0; });
      auto* modal = qobject_cast<QDialog*>(&dialog);
      if (choice == 0 && modal != nullptr) {
        // The link dialog's OK may keep it open; Cancel then closes it.
        modal->accept();
      } else if (choice == 1) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
      } else if (modal != nullptr) {
        modal->reject();
      }
      // Applies after Escape as well as after OK: whichever was tried, a dialog still showing is
      // rejected so that the command that opened it can go on.
      if (dialog.isVisible() && modal != nullptr) modal->reject();
    });
  }

  // Sets a random selection on the active window as the views would.
  void SelectRandomly(TChildForm& window) {
    ::SelectRandomly(window.Simulation(), [this](int n) { return Below(n); });
  }

  void Step() {
    // Null when no network window is active; the cases that use it test for that first.
    TChildForm* window = Main.ActiveNetworkWindow();
    switch (Below(24)) {
      case 0:
        // New windows stop at four, which bounds the work of the cases that loop over all windows.
        if (Main.NetworkWindows().size() < 4) Main.FileNewItemClick();
        break;
      case 1:
        // Closes in only one of three draws, so windows live long enough to collect changes and
        // history.
        if (window != nullptr && Below(3) == 0) {
          // A window with unsaved changes asks first: its changes are dropped or it stays.
          if (window->HasUnsavedChanges()) {
            const bool discard = Coin();
            TModalAnswerer::AnswerNextModal([discard](QWidget& prompt) {
              if (auto* question = qobject_cast<QMessageBox*>(&prompt)) {
                question->button(discard ? QMessageBox::Discard : QMessageBox::Cancel)->click();
              }
            });
          }
          window->SubWindow()->close();
        }
        break;
      case 2:
        Main.EditDeleteItemClick();
        break;
      case 3:
        if (Below(4) == 0) Main.EditClearItemClick();
        break;
      case 4:
        Main.NetworkAddNodeItemClick();
        break;
      case 5:
        AnswerRandomly();
        Main.NetworkAddLinkItemClick();
        break;
      case 6:
        AnswerRandomly();
        Main.OptionsFrequenciesItemClick();
        break;
      case 7:
        AnswerRandomly();
        Main.OptionsThresholdsItemClick();
        break;
      case 8:
        Main.RunStartItemClick();
        break;
      case 9: {
        const std::vector<std::function<void()>> toggles = {
            [this] { Main.SingleFragmentSpeedButtonClick(); },
            [this] { Main.DemandsSpeedButtonClick(); },
            [this] { Main.SameClusterDemandsSpeedButtonClick(); },
            [this] { Main.soSpeedButtonClick(); }};
        // The bound must match the number of entries in the list above.
        toggles[Below(4)]();
        break;
      }
      case 10:
        // Seven characters, the space included, so indexes 0 to 6 never reach the terminating
        // zero. The first five are the keys the test itself presses at the start.
        if (window != nullptr) QTest::keyClicks(window, QString(QChar("cdmpr x"[Below(7)])));
        break;
      case 11:
      case 12:
        // Two case numbers share this body, which makes ticking twice as likely as any other
        // single case. Each window gets its own draw of 1 to 12 ticks.
        for (TChildForm* each : Main.NetworkWindows()) Program.Tick(*each, 1 + Below(12));
        break;
      case 13:
        if (window != nullptr) SelectRandomly(*window);
        break;
      case 14:
        // There may be no network, or one without nodes; either would leave the index below with
        // nothing to point at.
        if (window != nullptr && window->Simulation().Network &&
            window->Simulation().Network->NodeCount() > 0) {
          TNetwork& network = *window->Simulation().Network;
          AnswerRandomly();
          // Sometimes the add-link button first, with its own answer.
          TModalAnswerer::AnswerNextModal([this](QWidget& dialog) {
            // The coin is drawn only if the dialog really is the node dialog. The answer for the
            // link dialog is prepared before the click, since the click may not return until that
            // dialog closes.
            if (&dialog == Main.NodeDialog && Coin()) {
              AnswerRandomly();
              QTest::mouseClick(Main.NodeDialog->AddNewLinkBitBtn, Qt::LeftButton);
            }
          });
          Main.EditNode(*window, *network.Nodes()[Below(network.NodeCount())]);
        }
        break;
      case 15:
        if (window != nullptr && window->Simulation().Network &&
            !window->Simulation().Network->Links().empty()) {
          TNetwork& network = *window->Simulation().Network;
          AnswerRandomly();
          Main.EditLink(*window, *network.Links()[Below(static_cast<int>(network.Links().size()))]);
        }
        break;
      case 16:
        if (window != nullptr) {
          const int slot = Below(9);
          // Slots run from 0 to 8 in both arrays, and positions from 0 to 100 inclusive.
          TTrackBar* bar = Coin() ? window->DemandTrackBars[slot] : window->UpdateTrackBars[slot];
          bar->SetPosition(Below(101));
        }
        break;
      case 17: {
        TTrackBar* levels[] = {Main.ReplicationLevelTrackBar, Main.UpdateRatioTrackBar,
                               Main.ReplicaSynchronizationTrackBar};
        levels[Below(3)]->SetPosition(Below(101));
        break;
      }
      case 18: {
        const std::vector<std::function<void()>> arrange = {
            [this] { Main.WindowCascadeItemClick(); },
            [this] { Main.WindowTileHorizontalItemClick(); },
            [this] { Main.WindowTileVerticalItemClick(); },
            [this] { Main.WindowMinimizeAllItemClick(); },
            [this] { Main.WindowArrangeIconsItemClick(); }};
        arrange[Below(5)]();
        break;
      }
      case 19:
        if (!Main.NetworkWindows().empty()) {
          const auto& windows = Main.NetworkWindows();
          Main.ActivateNetworkWindow(*windows[Below(static_cast<int>(windows.size()))]);
        }
        break;
      case 20:
        // Up to three undos, then up to two redos. The counts are drawn independently, so either
        // command is also called when it has nothing left to do.
        for (int k = Below(4); k > 0; --k) Main.EditUndoItemClick();
        for (int k = Below(3); k > 0; --k) Main.EditRedoItemClick();
        // Save on an untitled window asks for a name, as Save As does.
        if (window != nullptr && window->Document.IsUntitled()) AnswerRandomly();
        Main.FileSaveItemClick();
        break;
      case 21:
        AnswerRandomly();
        Main.HelpAboutItemClick();
        break;
      case 22:
        if (window != nullptr) window->RepaintViews();
        // Lets the event loop handle what is pending, such as queued paints, before the check.
        QTest::qWait(0);
        break;
      case 23:
        AnswerRandomly();
        Main.FileSaveAsItemClick();
        break;
    }
  }

  // Everything that must hold after any command.
  void Check(int step) {
    const QByteArray where = "step " + QByteArray::number(step);
    for (TChildForm* window : Main.NetworkWindows()) {
      QVERIFY2(window->IsOpen(), where);
      const TSimulation& simulation = window->Simulation();
      // A window without a network has no model to check, but it still counts for the menu checks
      // below.
      if (!simulation.Network) continue;
      const std::vector<std::string> broken = CheckModelInvariants(simulation);
      // The message may be built even when the check passes, and front() on an empty vector is
      // undefined, hence the inner test.
      QVERIFY2(broken.empty(), (where + ": " + (broken.empty() ? "" : broken.front().c_str())));
      QVERIFY2(simulation.Network->NodeCount() <= TNetwork::MaxNodes, where);
      for (const auto& link : simulation.Network->Links()) {
        // A link joins two different nodes that both exist.
        QVERIFY2(
            link->NodeA() != nullptr && link->NodeB() != nullptr && link->NodeA() != link->NodeB(),
            where);
        QVERIFY2(link->Delay() >= 1, where);
      }
    }
    TChildForm* active = Main.ActiveNetworkWindow();
    QVERIFY2(Main.EditMenu->menuAction()->isEnabled() == !Main.NetworkWindows().empty(), where);
    if (active != nullptr) {
      QVERIFY2(Main.RunStartItem->isEnabled() == !active->Simulation().IsRunning(), where);
      QVERIFY2(Main.RunStopItem->isEnabled() == active->Simulation().IsRunning(), where);
      const TNetwork* network = active->Simulation().Network.get();
      // Compares the id counter and not NodeCount(): adding is limited by the ids given out, not
      // by how many nodes are present.
      QVERIFY2(Main.NetworkAddNodeItem->isEnabled() ==
                   (network != nullptr && network->NodeIdCounter < TNetwork::MaxNodes),
               where);
    } else {
      QVERIFY2(!Main.RunStartItem->isEnabled() && !Main.EditDeleteItem->isEnabled(), where);
    }
    // Undo and Redo follow the active window's history, and neither while it runs.
    const bool idle = active != nullptr && !active->Simulation().IsRunning();
    QVERIFY2(Main.EditUndoItem->isEnabled() == (idle && active->Undo->Stack().canUndo()), where);
    QVERIFY2(Main.EditRedoItem->isEnabled() == (idle && active->Undo->Stack().canRedo()), where);
    // The two settings are complements: a replication level of 30 must go with a threshold of 70.
    // The track bar case of Step moves these settings.
    QVERIFY2(Program.Settings.ReplicationThreshold == 100 - Program.Settings.ReplicationLevel,
             where);
    QVERIFY2(!TModalAnswerer::WasForced(), where);
  }

 private:
  TProgramFixture& Program;
  TMainForm& Main;
  // Shared by every choice of the session. Adding or removing a single draw changes all the steps
  // after it for a given seed.
  QRandomGenerator Chance;
};

}  // namespace

// Runs one session per data row, each on a program of its own, so no state passes from one seed to
// the next.
class ShellRobustnessTest : public QObject {
  Q_OBJECT

 private slots:
  void RandomCommandsKeepEverythingConsistent_data() {
    QTest::addColumn<quint32>("seed");
    // The explicit type must match the column and the QFETCH below. Row names are only labels: the
    // third row feeds 77.
    QTest::newRow("seed 1") << quint32{1};
    QTest::newRow("seed 2") << quint32{2};
    QTest::newRow("seed 3") << quint32{77};
  }

  void RandomCommandsKeepEverythingConsistent() {
    QFETCH(quint32, seed);
    TProgramFixture program;
    TRandomSession session(program, seed);
    // Every operation on and the simulation running, so ticks reorganize the data meanwhile.
    program.MainForm->RunDemandsItem->trigger();
    program.MainForm->RunSelfOrganizationItem->trigger();
    QTest::keyClicks(&program.Active(), "pmcrd");
    program.MainForm->RunStartItemClick();
    for (int step = 0; step < 1000; ++step) {
      session.Step();
      session.Check(step);
      // A failed QVERIFY2 returns from Check only, not from here; without this the loop would go
      // on and report later steps too.
      if (QTest::currentTestFailed()) return;
    }
  }
};

// Supplies main() with the application object. The include that follows is needed because the
// Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(ShellRobustnessTest)
#include "shell_robustness_test.moc"
