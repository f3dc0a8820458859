// The node, link, frequencies and thresholds dialogs, shown modally by the real commands.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <nlohmann/json.hpp>

#include "design/format.h"
#include "design/parser.h"
#include "design/writer.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/frequencies_dialog.h"
#include "ui/dialogs/link_dialog.h"
#include "ui/dialogs/node_dialog.h"
#include "ui/dialogs/thresholds_dialog.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/support/modal_answerer.h"
#include "ui/support/program_fixture.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/up_down.h"
#include "ui/views/network_window_views.h"
#include "ui/views_window_fixture.h"

namespace {

// Asks the window's simulation for its network at every call. The undo test calls this again after
// undo and redo, so its checks read the network the simulation holds then and not a reference
// taken earlier.
TNetwork& NetworkOf(TChildForm& window) {
  return *window.Simulation().Network;
}

// Picks an item of a drop-down list as the user would (the change handler runs).
void Choose(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
  // emitted by hand. The signal carries the index asked for, even if a handler has already set the
  // list back to another one.
  emit list->activated(index);
}

}  // namespace

// Each dialog is run modally by the command that opens it, so the command returns only when the
// dialog has closed. A test therefore hands its clicks and checks to TModalAnswerer first, then
// calls the command, and looks at the model afterwards. A QCOMPARE or QVERIFY that fails inside
// such an answer leaves only the lambda: the clicks after it are skipped, and the test slot itself
// goes on once the dialog is closed.
class ShellDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // The dialogs and the message boxes have the fixed dialog frame: a title and a close
  // button, no minimize or maximize button.
  void DialogsHaveTheFixedDialogFrame() {
    // The views are installed here because the message box below comes from a double click on the
    // Clusters view. The other tests with this fixture work on the dialogs alone and leave them
    // out.
    TProgramFixture program(InstallNetworkWindowViews);
    TMainForm& main = *program.MainForm;
    const std::vector<QWidget*> dialogs = {main.ThresholdsDialog, main.FrequenciesDialog,
                                           main.NodeDialog, main.LinkDialog, main.AboutBox};
    for (QWidget* dialog : dialogs) {
      const Qt::WindowFlags flags = dialog->windowFlags();
      // CustomizeWindowHint turns off Qt's default title bar buttons, so the hints tested beside
      // it say which buttons the frame asks for.
      QVERIFY2(!flags.testFlag(Qt::WindowMinimizeButtonHint) &&
                   !flags.testFlag(Qt::WindowMaximizeButtonHint) &&
                   flags.testFlag(Qt::CustomizeWindowHint) &&
                   flags.testFlag(Qt::WindowCloseButtonHint),
               qPrintable(dialog->windowTitle()));
    }
    // A message box (the Cluster message of a double click on a cluster).
    Qt::WindowFlags boxFlags;
    // The flags are copied out while the box is up, because the checks run after DblClick has
    // returned and the box is closed.
    TModalAnswerer::AnswerNextModal([&](QWidget& box) {
      boxFlags = box.windowFlags();
      qobject_cast<QMessageBox*>(&box)->accept();
    });
    TChildForm& window = program.Active();
    // DblClick is called without a position, so the cluster it concerns is set beforehand through
    // the selection: cluster 0 of fragment 0 of node 0.
    window.Simulation().SelectedNodeIndex = 0;
    window.Simulation().SelectedFragmentIndex = 0;
    window.Simulation().SelectedClusterIndex = 0;
    window.View(TPanel::Clusters)->DblClick();
    QVERIFY(boxFlags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!boxFlags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!boxFlags.testFlag(Qt::WindowMaximizeButtonHint));
  }

  // After OK in the node or link dialog nothing is selected, and undo and redo of that edit
  // leave nothing selected either.
  void RedoOfADialogEditSelectsNothing() {
    // Each pass builds its own fixture, so the undo stack starts afresh and a count of 1 stands
    // for this pass's edit alone.
    for (const bool link : {false, true}) {
      TWindowFixture fixture;
      TMainForm& main = *fixture.Main;
      TChildForm& window = *fixture.Window;
      // With the timer stopped, nothing it drives can change the network or the selection between
      // the edit, the undo and the redo.
      window.MainTimer->stop();
      TNetwork& network = NetworkOf(window);
      QPoint at(network.Nodes()[1]->X, network.Nodes()[1]->Y);
      if (link) {
        const TLink& target = *network.Links()[0];
        // A link is hit halfway between its two nodes: ends at X 100 and X 200 give 150. A node is
        // hit at its own position.
        at = QPoint((target.NodeA()->X + target.NodeB()->X) / 2,
                    (target.NodeA()->Y + target.NodeB()->Y) / 2);
      }
      TModalAnswerer::AnswerNextModal([&](QWidget&) {
        // Both branches change a value before OK, so that there is an edit for the undo stack to
        // record. The link's capacity is moved relative to its present value, the node's is set to
        // 33.
        if (link) {
          main.LinkDialog->CapacityScrollBar->SetPosition(
              main.LinkDialog->CapacityScrollBar->Position() + 10);
          main.LinkDialog->OkBitBtn->click();
        } else {
          main.NodeDialog->ProcessorCapacityScrollBar->SetPosition(33);
          main.NodeDialog->OkBitBtn->click();
        }
      });
      DoubleClick(window.NetworkPaintBox, at);
      // Exactly one entry is expected: none would leave the undo and redo below without an edit to
      // act on, and a second would mean that one OK was recorded twice.
      QVERIFY2(
          window.Undo->Stack().count() == 1,
          qPrintable(QString::number(window.Undo->Stack().count()) + (link ? " link" : " node")));
      const auto nothingSelected = [&] {
        // The network is fetched anew in each call, as the lambda runs once before the undo and
        // once after the redo.
        const TNetwork& now = NetworkOf(window);
        for (const auto& node : now.Nodes()) {
          if (node->Selected) return false;
        }
        for (const auto& each : now.Links()) {
          if (each->Selected) return false;
        }
        // The selection is kept in several places: a flag on each node and link, the network's own
        // answer, and the simulation's indices, where -1 stands for none. All of them have to
        // agree, so a reset that misses one of them fails here.
        return !now.HasSelection() && window.Simulation().SelectedNodeIndex == -1 &&
               window.Simulation().SelectedLinkIndex == -1;
      };
      QVERIFY(nothingSelected());
      main.EditUndoItemClick();
      main.EditRedoItemClick();
      QVERIFY2(nothingSelected(), link ? "link" : "node");
    }
  }

  // A default node shows its processors as a power of two; the up-down steps the exponent.
  void NodeDialogShowsProcessorsAsPowersOfTwo() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    // Each pair is the processor count and its exponent, for the nodes in order: 16 processors are
    // 2 to the power 4, so the edit shows 16 while the up-down stands at 4.
    const int expected[][2] = {{1, 0}, {4, 2}, {16, 4}, {64, 6}, {256, 8}, {1024, 10}};
    for (int i = 0; i < 6; ++i) {
      TNode& node = *NetworkOf(window).Nodes()[i];
      TModalAnswerer::AnswerNextModal([&, i](QWidget&) {
        TNodeDialog& dialog = *main.NodeDialog;
        QCOMPARE(dialog.IdEdit->text(), QString::number(node.Id));
        QCOMPARE(dialog.NumberOfProcessorsEdit->text(), QString::number(expected[i][0]));
        QCOMPARE(dialog.NumberOfProcessorsUpDown->Position(), expected[i][1]);
        QCOMPARE(dialog.ProcessorCapacityPositionLabel->text(),
                 QString::number(node.ProcessorCapacity()) + "%");
        QCOMPARE(dialog.LinksCountLabel->text(), QString::number(node.Links().size()));
        QCOMPARE(dialog.FragmentsCountLabel->text(), QString("5"));
        if (i == 5) {
          // The last node starts at exponent 10, so ten steps up would reach 20. The up-down stops
          // at 16, and the edit shows 2 to the power 16, which is 65536.
          for (int step = 0; step < 10; ++step) dialog.NumberOfProcessorsUpDown->StepUp();
          QCOMPARE(dialog.NumberOfProcessorsUpDown->Position(), 16);
          QCOMPARE(dialog.NumberOfProcessorsEdit->text(), QString("65536"));
          dialog.ProcessorCapacityScrollBar->SetPosition(40);
          QCOMPARE(dialog.ProcessorCapacityPositionLabel->text(), QString("40%"));
          QTest::mouseClick(dialog.OkBitBtn, Qt::LeftButton);
        } else {
          // Twenty steps are more than any of these nodes needs to reach the bottom, as the
          // highest exponent here is 8. The up-down stops at 0, shown as 1 processor, and Cancel
          // then has a real change to drop.
          for (int step = 0; step < 20; ++step) dialog.NumberOfProcessorsUpDown->StepDown();
          QCOMPARE(dialog.NumberOfProcessorsEdit->text(), QString("1"));
          QTest::mouseClick(dialog.CancelBitBtn, Qt::LeftButton);
        }
      });
      main.EditNode(window, node);
      QVERIFY(!TModalAnswerer::WasForced());
    }
    TNode& last = *NetworkOf(window).Nodes()[5];
    QCOMPARE(last.Processors, 65536);
    QCOMPARE(last.ProcessorCapacity(), 40);
    // The expected value is 0.4 * 95 + 0.6 * 40 = 38 + 24 = 62. The 40 is the processor capacity
    // set in the dialog, so this also shows that OK brought the node's derived capacity up to
    // date.
    QCOMPARE(last.Capacity, static_cast<int>(0.4 * 95 + 0.6 * 40));
    QCOMPARE(NetworkOf(window).Nodes()[4]->Processors, 256);  // cancelled: unchanged
  }

  // Three showings on one node with five fragments: a cancelled one that queues two, one that
  // queues five and is accepted, and one that opens on a full node. The order matters, because
  // each showing relies on what the one before it left in the node.
  void NodeDialogQueuesAtMostTenFragments() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    TNode& node = *NetworkOf(window).Nodes()[2];
    QCOMPARE(node.FragmentCounter, 5);

    // Queued fragments of a cancelled dialog are never made and do not carry over.
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      QTest::mouseClick(main.NodeDialog->AddNewFragmentBitBtn, Qt::LeftButton);
      QTest::mouseClick(main.NodeDialog->AddNewFragmentBitBtn, Qt::LeftButton);
      QCOMPARE(main.NodeDialog->FragmentsCountLabel->text(), QString("7"));
      QTest::keyClick(main.NodeDialog, Qt::Key_Escape);
    });
    main.EditNode(window, node);
    QCOMPARE(node.Fragments().size(), std::size_t{5});

    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      TNodeDialog& dialog = *main.NodeDialog;
      // The count is back at 0 although the cancelled showing ended with two queued fragments;
      // otherwise the button would be disabled after three presses instead of five.
      QCOMPARE(dialog.NewFragmentCount, 0);
      for (int press = 0; press < 5; ++press) {
        QVERIFY(dialog.AddNewFragmentBitBtn->isEnabled());
        QTest::mouseClick(dialog.AddNewFragmentBitBtn, Qt::LeftButton);
      }
      QVERIFY(!dialog.AddNewFragmentBitBtn->isEnabled());
      // A sixth click lands on the disabled button and must change nothing: 5 existing and 5
      // queued fragments already make 10.
      QTest::mouseClick(dialog.AddNewFragmentBitBtn, Qt::LeftButton);
      QCOMPARE(dialog.NewFragmentCount, 5);
      QCOMPARE(dialog.FragmentsCountLabel->text(), QString("10"));
      QTest::mouseClick(dialog.OkBitBtn, Qt::LeftButton);
    });
    main.EditNode(window, node);
    QCOMPARE(node.Fragments().size(), std::size_t{10});
    // An id is ten times the node's id plus the fragment's number within the node. For a node with
    // id 3 the new fragments get 35 to 39, the last ids before those of node 4.
    for (int k = 5; k < 10; ++k) QCOMPARE(node.Fragments()[k]->Id, node.Id * 10 + k);
    QVERIFY(!node.Fragments()[9]->SelfOrganizing);

    bool disabledFromStart = false;
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      // The state is read as soon as the dialog is shown, so the limit has to count the fragments
      // the node already has and not only the presses of this showing.
      disabledFromStart = !main.NodeDialog->AddNewFragmentBitBtn->isEnabled();
      main.NodeDialog->reject();
    });
    main.EditNode(window, node);
    QVERIFY(disabledFromStart);
  }

  // Every showing of the node dialog starts on its first control, so Enter means OK even when
  // the last showing ended on the add-link button; a disabled button is drawn greyed.
  void NodeDialogStartsOnItsFirstControl() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    TNode& node = *NetworkOf(window).Nodes()[0];
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      // This showing ends with the focus on the add-link button, which sets up the case for the
      // next one. focusWidget() gives the child that holds the focus within the dialog, whether or
      // not its window is the active one.
      main.NodeDialog->AddNewLinkBitBtn->setFocus();
      QCOMPARE(main.NodeDialog->focusWidget(), main.NodeDialog->AddNewLinkBitBtn);
      main.NodeDialog->reject();
    });
    main.EditNode(window, node);
    // Counted before the second showing: if the focus were still on the add-link button, Return
    // could press that button instead of OK, and a link made that way would show in this number.
    const std::size_t links = node.Links().size();
    QWidget* focused = nullptr;
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      focused = main.NodeDialog->focusWidget();
      // The key goes to the control that has the focus and not to the dialog itself, as it would
      // from the keyboard.
      QTest::keyClick(focused, Qt::Key_Return);
    });
    main.EditNode(window, node);
    QVERIFY(!TModalAnswerer::WasForced());
    QCOMPARE(focused, static_cast<QWidget*>(main.NodeDialog->IdEdit));
    QCOMPARE(main.NodeDialog->result(), int(QDialog::Accepted));
    QCOMPARE(node.Links().size(), links);

    main.NodeDialog->AddNewFragmentBitBtn->setEnabled(false);
    // The greying is checked through the palette and not through drawn pixels: the colours for the
    // disabled and the active state must differ. The label's two colour groups are read directly,
    // so it need not be disabled for that.
    const QPalette palette = main.NodeDialog->AddNewFragmentBitBtn->palette();
    QVERIFY(palette.color(QPalette::Disabled, QPalette::ButtonText) !=
            palette.color(QPalette::Active, QPalette::ButtonText));
    QVERIFY(main.NodeDialog->IdLabel->palette().color(QPalette::Disabled, QPalette::WindowText) !=
            main.NodeDialog->IdLabel->palette().color(QPalette::Active, QPalette::WindowText));
  }

  // Fragments queued while partitioning advanced the node's counter never take ids past the
  // node's ten (the next node's ids).
  void NodeDialogKeepsFragmentIdsWithinTheNode() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    TNode& node = *NetworkOf(window).Nodes()[0];
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      for (int press = 0; press < 5; ++press) {
        QTest::mouseClick(main.NodeDialog->AddNewFragmentBitBtn, Qt::LeftButton);
      }
      // Five fragments are queued while the counter stands at 5. Advancing it to 8 leaves only the
      // numbers 8 and 9, so OK makes two of the five: the counter ends at 10 and the node has 5 +
      // 2 = 7 fragments, as no fragment was made for the three numbers skipped here.
      node.FragmentCounter += 3;  // as a partitioning during the open dialog does
      QTest::mouseClick(main.NodeDialog->OkBitBtn, Qt::LeftButton);
    });
    main.EditNode(window, node);
    QCOMPARE(node.FragmentCounter, 10);
    QCOMPARE(node.Fragments().size(), std::size_t{7});
    for (const auto& fragment : node.Fragments()) QVERIFY(fragment->Id < node.Id * 10 + 10);
  }

  // A saved design holds at most 2000 clusters: the add-fragment button stops where the next
  // fragment's clusters would not fit and says why, and a fragment queued while the room went
  // (as self-organization spends it) is not made, with a message. The design still reads back.
  void NodeDialogStopsAtTheDesignsClusterBound() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    TNetwork& network = NetworkOf(window);
    TNode& node = *network.Nodes()[0];
    const std::size_t fragments = node.Fragments().size();
    // Room for the clusters of exactly two new fragments.
    int missing = DesignFormat::MaximumClusters - 2 * TFragment::InitialClusters;
    // Takes the clusters already in the network from the target of 2000 - 2 * 5 = 1990, so that
    // missing becomes the number still to be added. A network with 150 clusters would need 1840
    // more.
    for (const auto& each : network.Nodes()) {
      for (const auto& fragment : each->Fragments()) {
        missing -= static_cast<int>(fragment->Clusters().size());
      }
    }
    // Starts at the second node, so the node being edited keeps its fragments as they were counted
    // above. At most 600 clusters go to the first fragment of each node: 1840 missing ones would
    // be spread as 600, 600, 600 and 40.
    for (std::size_t k = 1; missing > 0; ++k) {
      TFragment& fragment = *network.Nodes()[k]->Fragments().front();
      for (int grown = 0; grown < 600 && missing > 0; ++grown, --missing) {
        fragment.AddCluster(std::make_unique<TCluster>(&fragment));
      }
    }

    QString message;
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      TNodeDialog& dialog = *main.NodeDialog;
      // The third press finds the button disabled, because the two queued fragments already take
      // up the ten free places. The queue thus counts against the bound before any fragment is
      // made.
      for (int press = 0; press < 3; ++press) {
        QTest::mouseClick(dialog.AddNewFragmentBitBtn, Qt::LeftButton);
      }
      QCOMPARE(dialog.NewFragmentCount, 2);
      QVERIFY(!dialog.AddNewFragmentBitBtn->isEnabled());
      QCOMPARE(dialog.AddNewFragmentBitBtn->toolTip(),
               QString("A design holds at most 2000 clusters, and a new fragment brings 5"));
      // One cluster added behind the open dialog cuts the free places from 10 to 9. The first
      // queued fragment takes 5 of them and the second no longer fits in the remaining 4, so OK
      // makes one fragment and reports the other.
      TFragment& grown = *network.Nodes()[1]->Fragments().front();
      grown.AddCluster(std::make_unique<TCluster>(&grown));
      // Has to be set up before the click on OK, since the message appears while that click is
      // still being handled.
      TModalAnswerer::AnswerNextMessage(QMessageBox::Ok, &message);
      QTest::mouseClick(dialog.OkBitBtn, Qt::LeftButton);
    });
    main.EditNode(window, node);
    QVERIFY(!TModalAnswerer::WasForced());
    QCOMPARE(node.Fragments().size(), fragments + 1);
    QCOMPARE(message, QString("1 of the new fragments could not be made. A design holds at most "
                              "2000 clusters, and a new fragment brings 5."));
    // The design is turned into text and parsed again, so it takes the way of a saved document and
    // not just a copy in memory. It now holds 1990 + 1 + 5 = 1996 clusters, which is within the
    // bound.
    const TDesign design = TDesignParser::ParseDocument(
        nlohmann::json::parse(TDesignWriter::ToDocument(window.Simulation()).dump()));
    QVERIFY(design.Network.has_value());

    // A node dialog shown now offers no new fragment, and says why.
    bool enabled = true;
    QString hint;
    // Four free places are left and a new fragment needs five, so the button is disabled from the
    // start. Another node is used on purpose: the bound belongs to the whole design and not to the
    // node that was filled before.
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      enabled = main.NodeDialog->AddNewFragmentBitBtn->isEnabled();
      hint = main.NodeDialog->AddNewFragmentBitBtn->toolTip();
      main.NodeDialog->reject();
    });
    main.EditNode(window, *network.Nodes()[3]);
    QVERIFY(!enabled);
    QVERIFY(hint.contains("2000 clusters"));
  }

  // The node dialog's add-link button makes the link at once; with nothing changed it has no
  // type, delay 25 and capacity 50, and cancelling the node dialog keeps it.
  void NodeDialogAddsALinkAtOnce() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    TNetwork& network = NetworkOf(window);
    TNode& node = *network.Nodes()[0];
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      // The link dialog opens on top of the node dialog, so its answer is set up inside the outer
      // one, right before the click that opens it.
      TModalAnswerer::AnswerNextModal([&](QWidget&) {
        TLinkDialog& links = *main.LinkDialog;
        // The first end is fixed to the node whose dialog is open; only the second end is left to
        // choose.
        QVERIFY(!links.Node_a_ComboBox->isEnabled());
        QCOMPARE(links.Node_a_ComboBox->currentText(), QString("1"));
        QVERIFY(links.Node_b_ComboBox->isEnabled());
        QCOMPARE(links.Node_b_ComboBox->currentIndex(), -1);
        QCOMPARE(links.DelayPositionLabel->text(), QString("25%"));
        QCOMPARE(links.CapacityPositionLabel->text(), QString("50%"));
        Choose(links.Node_b_ComboBox, 0);  // the node at the first end: refused
        QCOMPARE(links.Node_b_ComboBox->currentIndex(), -1);
        // The lists are chosen from by node index, counted from 0, while they show ids: index 5 is
        // the node with id 6.
        Choose(links.Node_b_ComboBox, 5);
        QTest::mouseClick(links.OkBitBtn, Qt::LeftButton);
      });
      QTest::mouseClick(main.NodeDialog->AddNewLinkBitBtn, Qt::LeftButton);
      // The node dialog is still open here and already counts the new link. Cancelling it
      // afterwards drops only what the node dialog itself holds back until OK.
      QCOMPARE(main.NodeDialog->LinksCountLabel->text(), QString("2"));
      QTest::mouseClick(main.NodeDialog->CancelBitBtn, Qt::LeftButton);
    });
    main.EditNode(window, node);
    QVERIFY(!TModalAnswerer::WasForced());
    QCOMPARE(network.Links().size(), std::size_t{7});
    const TLink& link = *network.Links().back();
    QCOMPARE(link.NodeA(), &node);
    QCOMPARE(link.NodeB()->Id, 6);
    // No type was chosen: the link keeps the type it was made with, so it can be saved.
    QVERIFY(link.Type == TLink::LAN || link.Type == TLink::WAN);
    QCOMPARE(link.Delay(), 25);
    QCOMPARE(link.Capacity(), 50);
    // The model refresh ran: node 1 reaches node 6 over the new link.
    QCOMPARE(network.Delay()[0][5], 25);
  }

  // The first showing tries each refused choice and each range limit and then makes one link from
  // what is left. The three showings after it must add nothing, so the number of links stays at 7
  // to the end.
  void LinkDialogRefusesOneNodeAtBothEndsAndKeepsItsRanges() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    TNetwork& network = NetworkOf(window);
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      TLinkDialog& links = *main.LinkDialog;
      QVERIFY(links.Node_a_ComboBox->isEnabled());
      QCOMPARE(links.Node_a_ComboBox->count(), 6);
      QCOMPARE(links.Node_a_ComboBox->currentIndex(), -1);
      QCOMPARE(links.TypeComboBox->currentIndex(), -1);
      Choose(links.Node_a_ComboBox, 3);
      Choose(links.Node_b_ComboBox, 3);
      QCOMPARE(links.Node_b_ComboBox->currentIndex(), -1);
      Choose(links.Node_b_ComboBox, 1);
      // The refusal works from both sides. The second end was refused index 3 because the first
      // end had it; now the second end is at 1, so the first end is refused 1 and its list goes
      // blank. It is chosen again below so that the list shows index 3 as well.
      Choose(links.Node_a_ComboBox, 1);
      QCOMPARE(links.Node_a_ComboBox->currentIndex(), -1);
      QCOMPARE(links.NodeAIndex, 3);  // the remembered choice stays
      Choose(links.Node_a_ComboBox, 3);
      Choose(links.TypeComboBox, 1);
      // Positions outside a bar's range are pulled to its nearest end: a delay of 0 becomes 1 and
      // 80 becomes 50, and a capacity of 3 becomes 20. The link made below gets these limited
      // values, 50 and 20, and not the ones asked for.
      links.DelayScrollBar->SetPosition(0);
      QCOMPARE(links.DelayScrollBar->Position(), 1);
      links.DelayScrollBar->SetPosition(80);
      QCOMPARE(links.DelayPositionLabel->text(), QString("50%"));
      links.CapacityScrollBar->SetPosition(3);
      QCOMPARE(links.CapacityPositionLabel->text(), QString("20%"));
      QTest::keyClick(&links, Qt::Key_Return);  // OK is the default button
    });
    main.NetworkAddLinkItemClick();
    QCOMPARE(network.Links().size(), std::size_t{7});
    const TLink& link = *network.Links().back();
    QCOMPARE(link.NodeA()->Id, 4);
    QCOMPARE(link.NodeB()->Id, 2);
    QCOMPARE(link.Type, TLink::WAN);
    QCOMPARE(link.Delay(), 50);
    QCOMPARE(link.Capacity(), 20);
    QCOMPARE(link.Width, 1);

    // OK without two ends makes no link; Escape and Cancel make none either.
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      // Only the first end is chosen, so OK is pressed on an incomplete link.
      Choose(main.LinkDialog->Node_a_ComboBox, 0);
      QTest::mouseClick(main.LinkDialog->OkBitBtn, Qt::LeftButton);
    });
    main.NetworkAddLinkItemClick();
    TModalAnswerer::EscapeNextModal();
    main.NetworkAddLinkItemClick();
    TModalAnswerer::AnswerNextModal(
        [&](QWidget&) { QTest::mouseClick(main.LinkDialog->CancelBitBtn, Qt::LeftButton); });
    main.NetworkAddLinkItemClick();
    QCOMPARE(network.Links().size(), std::size_t{7});
    QVERIFY(!TModalAnswerer::WasForced());
  }

  // An existing link keeps its ends: both node lists are disabled, and only type, delay and
  // capacity can be changed. The first showing is accepted and the second is left by Escape, so
  // the delay of 7 stored by the first must outlast the 40 set in the second.
  void LinkDialogEditsALink() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    TLink& link = *NetworkOf(window).Links()[1];  // 2 - 3, WAN, 50, 90
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      TLinkDialog& links = *main.LinkDialog;
      QVERIFY(!links.Node_a_ComboBox->isEnabled() && !links.Node_b_ComboBox->isEnabled());
      QCOMPARE(links.Node_a_ComboBox->currentText(), QString("2"));
      QCOMPARE(links.Node_b_ComboBox->currentText(), QString("3"));
      // The list index is compared with the type constant itself, so the entries must stay in the
      // order of the type values: index 0 is LAN and index 1 is WAN.
      QCOMPARE(links.TypeComboBox->currentIndex(), TLink::WAN);
      QCOMPARE(links.DelayPositionLabel->text(), QString("50%"));
      QCOMPARE(links.CapacityPositionLabel->text(), QString("90%"));
      links.DelayScrollBar->SetPosition(7);
      Choose(links.TypeComboBox, 0);
      QTest::mouseClick(links.OkBitBtn, Qt::LeftButton);
    });
    main.EditLink(window, link);
    QCOMPARE(link.Delay(), 7);
    QCOMPARE(link.Type, TLink::LAN);
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      main.LinkDialog->DelayScrollBar->SetPosition(40);
      QTest::keyClick(main.LinkDialog, Qt::Key_Escape);
    });
    main.EditLink(window, link);
    QCOMPARE(link.BaseDelayValue(), 7);
  }

  // No operation is attempted more often than self-organization cycles occur.
  void FrequenciesAreBoundByTheSelfOrganizationFrequency() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TSimulation& simulation = program.Active().Simulation();
    TFrequenciesDialog& dialog = *main.FrequenciesDialog;
    // Read before the dialog is first shown, so this is the text it was built with. The
    // simulation's own value is 10 at the start, as EscapeAndCancelStoreNothing checks.
    QCOMPARE(dialog.Row(TFrequency::SelfOrganization).Value->text(), QString("50"));
    // Written straight into the simulation, past the dialog, to get a migration frequency above
    // its bound. Loading the dialog must then cut the 50 down to 20.
    simulation.Frequencies[TFrequency::SelfOrganization] = 20;
    simulation.Frequencies[TFrequency::Migration] = 50;
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      QCOMPARE(dialog.Bar(TFrequency::Migration)->Position(), 20);
      QCOMPARE(dialog.Row(TFrequency::Migration).Value->text(), QString("20"));
      QCOMPARE(dialog.Row(TFrequency::Replication).Value->text(), QString("3"));
      // Follows the bound as it moves. At 30 it stops a replication of 60 at 30. Lowering it to 5
      // does not move the other bars, so replication stays at 30, but the next bar to be moved is
      // held to the new bound: a partitioning of 9 becomes 5.
      dialog.Bar(TFrequency::SelfOrganization)->SetPosition(30);
      dialog.Bar(TFrequency::Replication)->SetPosition(60);
      QCOMPARE(dialog.Bar(TFrequency::Replication)->Position(), 30);
      QCOMPARE(dialog.Row(TFrequency::Replication).Value->text(), QString("30"));
      dialog.Bar(TFrequency::SelfOrganization)->SetPosition(5);
      QCOMPARE(dialog.Bar(TFrequency::Replication)->Position(), 30);  // left where it was
      dialog.Bar(TFrequency::Partitioning)->SetPosition(9);
      QCOMPARE(dialog.Bar(TFrequency::Partitioning)->Position(), 5);
      QTest::mouseClick(dialog.OkBitBtn, Qt::LeftButton);
    });
    main.OptionsFrequenciesItemClick();
    // OK stores the bars as they stand. Migration is saved as the 20 it was cut to on loading, and
    // replication as 30, although self-organization is now at 5.
    QCOMPARE(simulation.Frequencies[TFrequency::SelfOrganization], 5);
    QCOMPARE(simulation.Frequencies[TFrequency::Partitioning], 5);
    QCOMPARE(simulation.Frequencies[TFrequency::Migration], 20);
    QCOMPARE(simulation.Frequencies[TFrequency::Replication], 30);
    // The next showing loads the window's values again and clamps them at once.
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      QCOMPARE(dialog.Bar(TFrequency::Migration)->Position(), 5);
      QCOMPARE(dialog.Row(TFrequency::Replication).Value->text(), QString("5"));
      dialog.reject();
    });
    main.OptionsFrequenciesItemClick();
    // The cut to 5 was made only in the dialog. Rejecting it leaves the simulation's own value at
    // 20.
    QCOMPARE(simulation.Frequencies[TFrequency::Migration], 20);
  }

  // Both ways out run in turn on the same program, so the second pass also shows that a dialog
  // loads the stored values again and does not keep the bars as the cancelled pass left them.
  void EscapeAndCancelStoreNothing() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TSimulation& simulation = program.Active().Simulation();
    for (const bool escape : {true, false}) {
      TModalAnswerer::AnswerNextModal([&](QWidget&) {
        main.FrequenciesDialog->Bar(TFrequency::SelfOrganization)->SetPosition(90);
        main.FrequenciesDialog->Bar(TFrequency::Migration)->SetPosition(80);
        if (escape) {
          QTest::keyClick(main.FrequenciesDialog, Qt::Key_Escape);
        } else {
          QTest::mouseClick(main.FrequenciesDialog->CancelBitBtn, Qt::LeftButton);
        }
      });
      main.OptionsFrequenciesItemClick();
      QCOMPARE(simulation.Frequencies[TFrequency::SelfOrganization], 10);
      QCOMPARE(simulation.Frequencies[TFrequency::Migration], 10);

      TModalAnswerer::AnswerNextModal([&](QWidget&) {
        TThresholdsDialog& dialog = *main.ThresholdsDialog;
        QCOMPARE(dialog.PartitioningThresholdValueLabel->text(), QString("75"));
        QCOMPARE(dialog.DestructionThresholdScrollBar->Position(), 5);
        dialog.PartitioningThresholdScrollBar->SetPosition(10);
        dialog.ReplicationThresholdScrollBar->SetPosition(10);
        if (escape) {
          QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
          QTest::mouseClick(dialog.CancelBitBtn, Qt::LeftButton);
        }
      });
      main.OptionsThresholdsItemClick();
      // Thresholds are read from the program's settings, while the frequencies above belong to the
      // window's simulation. The replication threshold is checked together with ReplicationLevel,
      // so a cancelled change may reach neither of them.
      QCOMPARE(program.Settings.PartitioningThreshold, 75.0);
      QCOMPARE(program.Settings.ReplicationThreshold, 50.0);
      QCOMPARE(program.Settings.ReplicationLevel, 50);
    }
    QVERIFY(!TModalAnswerer::WasForced());
  }

  // The dialog works in whole numbers: 62.9 is shown as 62, not rounded to 63. OK stores every
  // threshold as shown, so the migration threshold becomes 62.0 although only the destruction bar
  // was moved.
  void ThresholdsAreShownTruncated() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    program.Settings.MigrationThreshold = 62.9;
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      QCOMPARE(main.ThresholdsDialog->MigrationThresholdValueLabel->text(), QString("62"));
      main.ThresholdsDialog->DestructionThresholdScrollBar->SetPosition(12);
      QTest::mouseClick(main.ThresholdsDialog->OkBitBtn, Qt::LeftButton);
    });
    main.OptionsThresholdsItemClick();
    QCOMPARE(program.Settings.MigrationThreshold, 62.0);
    QCOMPARE(program.Settings.DestructionThreshold, 12.0);
  }

  // Closing a network window while one of its dialogs is open closes the dialog and changes
  // nothing; the running simulations keep ticking while a dialog is open.
  void ClosingAWindowWhileItsDialogIsOpen() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    main.RunStartItemClick();
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      // The count is taken with the dialog already open, so the ticks seen after the wait can only
      // come from a timer that runs under its modal loop.
      const int before = window.Simulation().TickCount;
      QTest::qWait(600);  // the timer keeps running while the dialog is open
      QVERIFY(window.Simulation().TickCount > before);
      // With both ends chosen the dialog holds a complete link, so the window is closed on a
      // pending edit and not on an empty form.
      Choose(main.LinkDialog->Node_a_ComboBox, 0);
      Choose(main.LinkDialog->Node_b_ComboBox, 1);
      // The run changed the design: closing asks whether to save it first.
      TModalAnswerer::AnswerNextModal([](QWidget& prompt) {
        // Discard lets the close go on without saving, so no file dialog follows.
        qobject_cast<QMessageBox*>(&prompt)->button(QMessageBox::Discard)->click();
      });
      window.SubWindow()->close();
    });
    main.NetworkAddLinkItemClick();
    QVERIFY(!TModalAnswerer::WasForced());
    QVERIFY(main.NetworkWindows().empty());
    // Gives the event loop a turn, so that work posted by the close can run before the next window
    // is made.
    QTest::qWait(0);

    main.FileNewItemClick();
    // QPointer becomes null by itself when the form is deleted, which lets the checks below tell a
    // closed window from a destroyed one. A plain pointer could not show the difference.
    QPointer<TChildForm> second = &program.Active();
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      // A queued fragment makes this a dialog with a pending change when its window goes away.
      QTest::mouseClick(main.NodeDialog->AddNewFragmentBitBtn, Qt::LeftButton);
      second->SubWindow()->close();
      QTest::qWait(100);  // the dialog's event loop runs on
    });
    // The command holds references to the window and to one of its nodes while the dialog is open,
    // so both have to outlive the close made inside the answer.
    main.EditNode(*second, *NetworkOf(*second).Nodes()[0]);
    QVERIFY(!TModalAnswerer::WasForced());
    // A view that opened the dialog returns into a window that still exists...
    QVERIFY(second != nullptr);
    // The form is closed but not yet deleted here. Its deletion needs the event loop, which is why
    // the last check keeps trying for a while instead of looking once.
    QVERIFY(!second->IsOpen());
    QVERIFY(main.ActiveNetworkWindow() == nullptr);
    // ...which goes once no dialog is open.
    QTRY_VERIFY(second == nullptr);
  }
};

// Generates a main function that creates the application object and runs the private slots one
// after another. The class with Q_OBJECT is defined in a source file and not in a header, so the
// generated moc code has to be included after it.
QTEST_MAIN(ShellDialogsTest)
#include "shell_dialogs_test.moc"
