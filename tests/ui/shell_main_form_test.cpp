// The main window and its network windows: start-up, menus, the run controls and the
// commands, driven through the real windows.
#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusTipEvent>
#include <QTimer>
#include <QtTest>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"
#include "ui/dialogs/thresholds_dialog.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/support/modal_answerer.h"
#include "ui/support/program_fixture.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/speed_button.h"
#include "ui/toolkit/track_bar.h"
#include "ui/views/network_window_views.h"

namespace {

// The reference is to the network object that the simulation holds at the time of the call. Slots
// that keep it across commands, such as a delete or a clear, rely on those commands editing that
// object in place.
TNetwork& NetworkOf(TChildForm& window) {
  return *window.Simulation().Network;
}

}  // namespace

// Each slot builds its own TProgramFixture, so no slot depends on windows or settings another left
// behind. Commands are reached by real input events, by triggering a QAction or by calling the
// handler directly; the last also gets past a disabled menu item. An answer to a modal dialog is
// queued before the call that opens it, because that call does not return until the dialog closes.
// A failed QVERIFY or QCOMPARE returns from the function it stands in.
class ShellMainFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks the state straight after start-up, before any command has run, so a changed default
  // shows here first. The later slots build on the same figures: six nodes, six links and a
  // simulation that is not running.
  void StartsWithOneMaximizedUntitledDefaultNetwork() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    QCOMPARE(main.windowTitle(), QString("Quorlane"));
    QCOMPARE(main.NetworkWindows().size(), std::size_t{1});
    TChildForm& window = program.Active();
    QCOMPARE(main.LastNetworkWindow, &window);
    QVERIFY(window.SubWindow()->isMaximized());
    QCOMPARE(window.Caption(), QString());
    QCOMPARE(NetworkOf(window).NodeCount(), 6);
    QCOMPARE(NetworkOf(window).Links().size(), std::size_t{6});
    QVERIFY(main.RunStartItem->isEnabled());
    QVERIFY(!main.RunStopItem->isEnabled());
    QVERIFY(!main.EditUndoItem->isEnabled());
    QVERIFY(!main.EditRedoItem->isEnabled());
    QVERIFY(!main.EditUndoSpeedButton->isEnabled());
    QVERIFY(!main.EditDeleteItem->isEnabled());
    QVERIFY(main.FileSaveItem->isEnabled());
    QVERIFY(main.NetworkAddNodeItem->isEnabled());
    QVERIFY(!main.RepositoryDataTypesItem->isEnabled());
    QVERIFY(!main.FilePrintSpeedButton->isVisible());
    QVERIFY(!main.HelpAboutSpeedButton->isVisible());
    // The toggle captions name the mode that a press switches to, not the present one. At the
    // start SingleFragment is true, so the item offers "Multi &Fragment"; AutoDemands is false, so
    // the item beside it offers "Auto &Demands".
    QCOMPARE(main.RunSingleFragmentItem->text(), QString("Multi &Fragment"));
    QCOMPARE(main.RunDemandsItem->text(), QString("Auto &Demands"));
    QCOMPARE(main.RunSameClusterDemandsItem->text(), QString("Different &Cluster Demands"));
    QCOMPARE(main.RunSelfOrganizationItem->text(), QString("Enable &Self-Organiztaion"));
    QCOMPARE(main.FileMenu->defaultAction(), main.FileNewItem);
    QCOMPARE(main.RunMenu->defaultAction(), main.RunStartItem);
    QCOMPARE(main.EditDeleteItem->shortcut(), QKeySequence(Qt::Key_Delete));
    QCOMPARE(main.EditRedoItem->shortcut(), QKeySequence("Shift+Ctrl+Z"));
    QCOMPARE(main.FileNewItem->statusTip(), QString("Create a new network"));
    // The network window is maximized, so its form must fill the viewport exactly, with nothing
    // lost to a subwindow frame.
    QCOMPARE(window.size(), main.MdiArea->viewport()->size());
    // The panels sit where they belong and start blank.
    QCOMPARE(window.NetworkGroupBox->geometry(), QRect(3, 0, 232, 187));
    QCOMPARE(window.FragmentsGroupBox->geometry(), QRect(234, 0, 561, 461));
    QCOMPARE(window.ClustersGroupBox->geometry(), QRect(237, 326, 369, 130));
    // The network's picture lies at (2, 28) in its group box, as large as the view, unscrolled.
    QCOMPARE(QRect(window.NetworkPaintBox->mapTo(window.NetworkGroupBox, QPoint(0, 0)),
                   window.NetworkPaintBox->size()),
             QRect(2, 28, 228, 157));
    QCOMPARE(window.NetworkPaintBox->Origin(), QPoint(0, 0));
    QCOMPARE(window.DemandTrackBars[4]->geometry(), QRect(200, 280, 150, 27));
    QCOMPARE(window.UpdateTrackBars[8]->geometry(), QRect(384, 444, 150, 22));
    // isVisibleTo asks whether the bar would show if the window did, so this tests the bar's own
    // hidden state and not whether the window is on screen.
    QVERIFY(!window.DemandTrackBars[0]->isVisibleTo(&window));
    // The timer fires every 250 ms, four times a second, and is active although nothing has been
    // started. Starting and stopping a simulation is therefore a separate state from the timer,
    // and a tick of a stopped window has to be harmless.
    QCOMPARE(window.MainTimer->interval(), 250);
    QVERIFY(window.MainTimer->isActive());
    // The hint convention: short part as tooltip, long part in the last status panel.
    QCOMPARE(main.SameClusterDemandsSpeedButton->toolTip(), QString("Same Cluster Demands"));
    // Resting the pointer on the button shows its long hint in the last panel.
    main.activateWindow();
    // The pointer and menu checks below depend on events from the window system, so they wait
    // until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTest::mouseMove(main.SameClusterDemandsSpeedButton, QPoint(12, 12));
    // The hint arrives through the event loop, so the comparison is retried until it holds or
    // times out. Moving the pointer onto the empty area afterwards must clear the panel again.
    QTRY_COMPARE(main.StatusPanel(3), QString("Same demands on Clusters within each Fragment"));
    QTest::mouseMove(main.MdiArea, QPoint(300, 200));
    QTRY_COMPARE(main.StatusPanel(3), QString());
    // So does a highlighted menu item.
    main.menuBar()->setActiveAction(main.FileMenu->menuAction());
    // The menu has to be on screen before one of its items is highlighted. It is hidden again at
    // the end, since an open popup would go on taking the input.
    QVERIFY(QTest::qWaitForWindowExposed(main.FileMenu));
    main.FileMenu->setActiveAction(main.FileOpenItem);
    QTRY_COMPARE(main.StatusPanel(3), QString("Open an existing network"));
    main.FileMenu->hide();
  }

  // Each toggle, clicked once and twice: menu caption, hint, down state, glyph, model flag.
  void TogglesSwitchCaptionsHintsAndFlags() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TSimulation& simulation = program.Active().Simulation();
    struct TCase {
      TSpeedButton* Button;
      QAction* Item;
      QString FirstCaption, FirstHint, FirstGlyph, SecondCaption, SecondHint, SecondGlyph;
      std::function<bool()> Flag;
      bool FlagAfterFirst;
    };
    // Each row gives the texts, glyph and flag expected after the first press, then the texts and
    // glyph after the second. Hints have the form "short|long", and the long part may be empty.
    // The lambdas read the flag anew at each call; three flags belong to the window's simulation,
    // while self-organization is a program setting.
    const std::vector<TCase> cases = {
        {main.SingleFragmentSpeedButton, main.RunSingleFragmentItem, "Single &Fragment",
         "Multi-Fragment|", "Fragments.bmp", "Multi &Fragment", "Single Fragment|", "Fragment.bmp",
         [&] { return simulation.SingleFragment; }, false},
        {main.DemandsSpeedButton, main.RunDemandsItem, "Manual &Demands", "Auto Demands|",
         "Auto.bmp", "Auto &Demands", "Manual Demands|", "Manual.bmp",
         [&] { return simulation.AutoDemands; }, true},
        {main.SameClusterDemandsSpeedButton, main.RunSameClusterDemandsItem,
         "Same &Cluster Demands",
         "Different Cluster Demands|Different demands on Clusters within each Fragment",
         "DifferentDemands.bmp", "Different &Cluster Demands",
         "Same Cluster Demands|Same demands on Clusters within each Fragment", "SameDemands.bmp",
         [&] { return simulation.SameClusterDemands; }, false},
        {main.soSpeedButton, main.RunSelfOrganizationItem, "Disable &Self-Organization",
         "Disable Self-Organization|", "soEnabled.bmp", "Enable &Self-Organization",
         "Enable Self-Organization|", "soDisabled.bmp",
         [&] { return program.Settings.SelfOrganizationEnabled; }, true},
    };
    for (const TCase& toggle : cases) {
      // The flag's starting value is kept so that the second press can be checked as an exact
      // return to it. FlagAfterFirst is the opposite value: AutoDemands, for instance, goes from
      // false to true and back to false.
      const bool initialFlag = toggle.Flag();
      QTest::mouseClick(toggle.Button, Qt::LeftButton);
      QCOMPARE(toggle.Item->text(), toggle.FirstCaption);
      QCOMPARE(toggle.Button->Hint(), toggle.FirstHint);
      QVERIFY(toggle.Button->Down());
      QCOMPARE(toggle.Button->GlyphName(), ":/glyphs/" + toggle.FirstGlyph);
      QCOMPARE(toggle.Flag(), toggle.FlagAfterFirst);
      toggle.Item->trigger();  // the menu item calls the same handler
      QCOMPARE(toggle.Item->text(), toggle.SecondCaption);
      QCOMPARE(toggle.Button->Hint(), toggle.SecondHint);
      QVERIFY(!toggle.Button->Down());
      QCOMPARE(toggle.Button->GlyphName(), ":/glyphs/" + toggle.SecondGlyph);
      QCOMPARE(toggle.Flag(), initialFlag);
    }
    // Self-organization reaches every fragment of the active window.
    main.soSpeedButtonClick();
    // The loop above left self-organization off after its two presses, so the third press just
    // made turns it on. The setting alone is not enough: each fragment carries its own
    // SelfOrganizing flag, and all of them must have followed.
    for (const auto& node : simulation.Network->Nodes()) {
      for (const auto& fragment : node->Fragments()) QVERIFY(fragment->SelfOrganizing);
    }
  }

  // The run button, its hint and glyph and the Start and Stop items always show whether the
  // active window runs; the toggle acts on the active window.
  void RunToggleActsOnTheActiveWindow() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& first = program.Active();
    QTest::mouseClick(main.RunStartSpeedButton, Qt::LeftButton);
    QVERIFY(first.Simulation().IsRunning());
    // Hint and glyph name what the next press does, so a running window shows "Stop|" and a
    // stopped one "Run|". The button's down state tells the present state instead.
    QCOMPARE(main.RunStartSpeedButton->Hint(), QString("Stop|"));
    QVERIFY(main.RunStartSpeedButton->Down());
    QVERIFY(main.RunStopItem->isEnabled());
    QVERIFY(!main.RunStartItem->isEnabled());

    // The new window becomes the active one while the first goes on running. With one window in
    // each state, the checks can tell whether a control follows the active window or merely the
    // last press.
    main.FileNewItemClick();
    TChildForm& second = program.Active();
    QVERIFY(&second != &first);
    // The second window is not running, and the button says so.
    QVERIFY(main.RunStartItem->isEnabled());
    QCOMPARE(main.RunStartSpeedButton->Hint(), QString("Run|"));
    QVERIFY(!main.RunStartSpeedButton->Down());
    QCOMPARE(main.RunStartSpeedButton->GlyphName(), QString(":/glyphs/Run.bmp"));
    main.RunStartItem->trigger();  // the menu item calls the same toggle: one press starts
    QVERIFY(second.Simulation().IsRunning());
    QVERIFY(first.Simulation().IsRunning());
    QVERIFY(main.RunStopItem->isEnabled());
    // The handler behind the Start item is a toggle, so calling it on a running window stops it.
    // Only the second window may stop here, since it is the active one.
    main.RunStartItemClick();
    QVERIFY(!second.Simulation().IsRunning());
    QVERIFY(first.Simulation().IsRunning());
    main.ActivateNetworkWindow(first);
    QVERIFY(!main.RunStartItem->isEnabled());  // the menus follow the active window
    QCOMPARE(main.RunStartSpeedButton->Hint(), QString("Stop|"));
    QVERIFY(main.RunStartSpeedButton->Down());
    QCOMPARE(main.RunStartSpeedButton->GlyphName(), QString(":/glyphs/Stop.bmp"));
  }

  // The automatic stop stops the window that ticks; the run button shows the active window's
  // state whichever window stopped, so one press starts the stopped window again.
  void AutomaticStopStopsTheTickingWindow() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& first = program.Active();
    main.RunStartItemClick();
    main.FileNewItemClick();
    TChildForm& second = program.Active();
    QCOMPARE(main.RunStartSpeedButton->Hint(), QString("Run|"));

    // The ticks are driven by hand while the second window is active. The run reaches its limit at
    // tick 100, so TickCount stands at exactly 100 and the window that ticked is the one that
    // stops.
    program.Tick(first, 100);  // the first window stops itself in the background
    QVERIFY(!first.Simulation().IsRunning());
    QCOMPARE(first.Simulation().TickCount, 100);
    main.ActivateNetworkWindow(first);
    QCOMPARE(main.RunStartSpeedButton->Hint(), QString("Run|"));
    QVERIFY(!main.RunStartSpeedButton->Down());
    QCOMPARE(main.RunStartSpeedButton->GlyphName(), QString(":/glyphs/Run.bmp"));
    QVERIFY(main.RunStartItem->isEnabled());
    QVERIFY(!main.RunStopItem->isEnabled());
    main.RunStartItem->trigger();
    QVERIFY(first.Simulation().IsRunning());

    // A window stopping in the background leaves the active, running window's button down.
    main.ActivateNetworkWindow(second);
    // Now the second window is active and running when the first one stops. A stop handler that
    // reset the button without asking which window is active would pass the checks above but fail
    // here.
    main.RunStartItemClick();
    QVERIFY(second.Simulation().IsRunning());
    // The restarted window again takes 100 ticks to stop, so the automatic stop is not a once-only
    // event.
    program.Tick(first, 100);
    QVERIFY(!first.Simulation().IsRunning());
    QCOMPARE(main.RunStartSpeedButton->Hint(), QString("Stop|"));
    QVERIFY(main.RunStartSpeedButton->Down());

    program.Tick(second, 100);  // the active window stops: the button returns to "Run|"
    QVERIFY(!second.Simulation().IsRunning());
    QCOMPARE(main.RunStartSpeedButton->Hint(), QString("Run|"));
    QVERIFY(!main.RunStartSpeedButton->Down());
    QCOMPARE(main.RunStartSpeedButton->GlyphName(), QString(":/glyphs/Run.bmp"));
    QVERIFY(main.RunStartItem->isEnabled());
    QVERIFY(!main.RunStopItem->isEnabled());
    // Each tick of a running window adds one entry to the history. The second window was started
    // once and ticked 100 times, so it holds 100 entries, with none from the first window's ticks.
    QCOMPARE(NetworkOf(second).ResponseHistory.size(), std::size_t{100});
  }

  // The last status panel takes the rest of the bar; the Edit menu's default submenu is drawn
  // bold like every other default item.
  void StatusBarAndDefaultItemsAreDrawnInFull() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    // Pending layout events are handled first; the panel's position and width are read only after
    // that.
    QApplication::processEvents();
    QLabel* last = main.StatusPanels[3];
    // The panel's right edge is mapped into the main window's coordinates, where it may fall at
    // most 12 pixels short of the window's width. The width check after it rules out a narrow
    // panel that merely sits at the right-hand end.
    const int right = last->mapTo(&main, QPoint(last->width(), 0)).x();
    QVERIFY2(right >= main.width() - 12, QByteArray::number(right));
    QVERIFY(last->width() > 400);
    QCOMPARE(main.EditMenu->defaultAction(), main.EditNetworkMenu->menuAction());
    QVERIFY(main.EditNetworkMenu->menuAction()->font().bold());
  }

  // The status panels show the active window's counts after every activation, close and edit.
  void StatusBarFollowsTheActiveWindow() {
    // The views are installed here because the counts are expected to follow the edits by
    // themselves. ClosingTheLastWindowResetsTheStatusPanels runs without them and writes its count
    // into the panel by hand.
    TProgramFixture program(InstallNetworkWindowViews);
    TMainForm& main = *program.MainForm;
    TChildForm& first = program.Active();
    // The first window gets a seventh node before the second is opened with the default six, so
    // the node count alone tells which window the panel describes.
    main.NetworkAddNodeItemClick();
    main.FileNewItemClick();
    TChildForm& second = program.Active();
    main.WindowTileHorizontalItemClick();
    // The panels are read only after the pending events have been handled; the same step comes
    // before each group of readings below.
    QApplication::processEvents();
    QCOMPARE(main.StatusPanel(0), QString("Nodes = 6"));
    main.ActivateNetworkWindow(first);
    QApplication::processEvents();
    QCOMPARE(main.StatusPanel(0), QString("Nodes = 7"));
    QCOMPARE(main.StatusPanel(1), QString("Links = 6"));
    // The added node changed the first window's design, so closing it asks a question. The answer
    // must be queued before the close command, and Discard lets the window go without saving.
    TModalAnswerer::AnswerNextModal([](QWidget& box) {
      qobject_cast<QMessageBox*>(&box)->button(QMessageBox::Discard)->click();
    });
    main.FileCloseItemClick();
    QVERIFY(!TModalAnswerer::WasForced());
    QApplication::processEvents();
    // Closing the active window activates the remaining one, and the panel must go from seven
    // nodes to six without any further command.
    QCOMPARE(main.ActiveNetworkWindow(), &second);
    QCOMPARE(main.StatusPanel(0), QString("Nodes = 6"));
    main.EditClearItemClick();
    QApplication::processEvents();
    QCOMPARE(main.StatusPanel(0), QString("Nodes = 0"));
    QCOMPARE(main.StatusPanel(1), QString("Links = 0"));
  }

  // The limit is on ids handed out, not on nodes present. The network starts with ids 1 to 6; one
  // node is added as 7, one is deleted, then 8 and 9 are added. That leaves eight nodes, yet
  // adding is over because id 9 is taken.
  void AddNodeIsOfferedForNineIdsPerNetwork() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    main.NetworkAddNodeItemClick();
    QCOMPARE(NetworkOf(window).Nodes().back()->Id, 7);
    QCOMPARE(NetworkOf(window).Nodes().back()->X, 100);
    // Deleting a node in between gives no id back.
    window.Simulation().SelectedNodeIndex = 0;
    // The selection is made by hand: the index in the simulation and the mark on the node are two
    // separate things, and both are set. UpdateMenuItems then has to be called, as no command has
    // run that would enable the Delete item.
    NetworkOf(window).Nodes()[0]->Select(window.Simulation().SelectionColour);
    main.UpdateMenuItems();
    QVERIFY(main.EditDeleteItem->isEnabled());
    main.EditDeleteItemClick();
    QCOMPARE(NetworkOf(window).NodeCount(), 6);
    main.NetworkAddNodeItemClick();
    QVERIFY(main.NetworkAddNodeItem->isEnabled());
    main.NetworkAddNodeItemClick();
    QCOMPARE(NetworkOf(window).Nodes().back()->Id, 9);
    QVERIFY(!main.NetworkAddNodeItem->isEnabled());
    QVERIFY(!main.NetworkAddNodeSpeedButton->isEnabled());
    // This calls the handler directly, past the disabled item and button. The count stays at 8, so
    // the handler checks the limit itself.
    main.NetworkAddNodeItemClick();
    QCOMPARE(NetworkOf(window).NodeCount(), 8);
    // A new network has its own ids, so adding is possible again at once; going back to the full
    // network must disable it again.
    main.FileNewItemClick();
    QVERIFY(main.NetworkAddNodeItem->isEnabled());
    main.ActivateNetworkWindow(window);
    QVERIFY(!main.NetworkAddNodeItem->isEnabled());
  }

  // Delete takes the most specific selection: cluster, then fragment, then node, then link.
  void DeleteRemovesTheMostSpecificSelection() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    TSimulation& simulation = window.Simulation();
    TNetwork& network = NetworkOf(window);
    // Sets the four selection indexes directly, with -1 for no selection, and marks the node if
    // there is one. It neither updates the menus nor marks a link, so a case that selects a link
    // calls Select on it separately.
    const auto selectAll = [&](int node, int link, int fragment, int cluster) {
      simulation.SelectedNodeIndex = node;
      simulation.SelectedLinkIndex = link;
      simulation.SelectedFragmentIndex = fragment;
      simulation.SelectedClusterIndex = cluster;
      if (node >= 0) network.Nodes()[node]->Select(simulation.SelectionColour);
    };

    selectAll(1, 0, 2, 3);
    // The pointer is taken before the deletion and stays valid for the next check because only a
    // cluster is removed. The following delete removes this fragment, after which the pointer must
    // not be used.
    TFragment* fragment = network.Nodes()[1]->Fragments()[2].get();
    main.EditDeleteItemClick();
    QCOMPARE(fragment->Clusters().size(), std::size_t{4});
    QCOMPARE(simulation.SelectedClusterIndex, -1);
    // Deleting the cluster clears only the cluster index. The fragment and node stay selected, so
    // each further press of Delete takes the next wider thing without a new selection.
    QCOMPARE(simulation.SelectedFragmentIndex, 2);
    QCOMPARE(network.Nodes()[1]->Fragments().size(), std::size_t{5});

    main.EditDeleteItemClick();  // now the fragment
    QCOMPARE(network.Nodes()[1]->Fragments().size(), std::size_t{4});
    QCOMPARE(simulation.SelectedFragmentIndex, -1);
    QCOMPARE(simulation.SelectedNodeIndex, 1);

    main.EditDeleteItemClick();  // now the node, with its links
    QCOMPARE(network.NodeCount(), 5);
    QVERIFY(network.FindNode(2) == nullptr);
    // Node 2 had two of the six links, and they go with it, leaving four. Link 0 was selected from
    // the start as well, so its index must also be cleared rather than point at whatever link now
    // stands first.
    QCOMPARE(network.Links().size(), std::size_t{4});
    QCOMPARE(simulation.SelectedNodeIndex, -1);
    QCOMPARE(simulation.SelectedLinkIndex, -1);
    QVERIFY(!main.EditDeleteItem->isEnabled());

    selectAll(-1, 1, -1, -1);
    network.Links()[1]->Select(simulation.SelectionColour);
    // The id is copied before the deletion because the link object goes away. Checking by id
    // matters, as the links behind a removed one move up and index 1 is again occupied.
    const int linkId = network.Links()[1]->Id;
    main.EditDeleteItemClick();
    QCOMPARE(network.Links().size(), std::size_t{3});
    for (const auto& link : network.Links()) QVERIFY(link->Id != linkId);

    // The last cluster of a fragment takes the fragment with it.
    TFragment* lone = network.Nodes()[0]->Fragments()[0].get();
    while (lone->Clusters().size() > 1) lone->RemoveCluster(0);
    // The loop above leaves one cluster, so deleting index 0 empties the fragment and the fragment
    // goes too, from five on this node to four. The pointer `lone` must not be used after the
    // click. Unlike the plain fragment deletion earlier, this also clears the node selection, in
    // the simulation and in the network.
    selectAll(0, -1, 0, 0);
    main.EditDeleteItemClick();
    QCOMPARE(network.Nodes()[0]->Fragments().size(), std::size_t{4});
    QCOMPARE(simulation.SelectedNodeIndex, -1);
    QCOMPARE(simulation.SelectedFragmentIndex, -1);
    QCOMPARE(network.SelectedNode, -1);

    // A stale index deletes nothing.
    selectAll(-1, 42, -1, -1);
    // Only three links are left, so index 42 is far out of range. The handler has to check the
    // index against the list before using it.
    main.EditDeleteItemClick();
    QCOMPARE(network.Links().size(), std::size_t{3});
  }

  // Structural edits end with the model refresh, so the routing tables are current at once.
  void EditsRefreshTheRoutes() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    TNetwork& network = NetworkOf(window);
    // This is the delay before the edit, for comparison. After the deletion the same entry must
    // read Unreachable with no refresh called by the test in between.
    QCOMPARE(network.Delay()[0][1], 10);
    window.Simulation().SelectedNodeIndex = 1;
    network.Nodes()[1]->Select(window.Simulation().SelectionColour);
    main.EditDeleteItemClick();  // node 2 gone: node 1 is cut off
    QCOMPARE(network.Delay()[0][1], TNetwork::Unreachable);
    main.EditClearItemClick();
    QVERIFY(network.IsEmpty());
    QVERIFY(!main.EditClearItem->isEnabled());
    // An empty network can be neither cleared nor saved, so both items go off.
    QVERIFY(!main.FileSaveItem->isEnabled());
    main.NetworkAddNodeItemClick();
    QCOMPARE(network.NodeCount(), 1);
    // Clearing gives no ids back: the six default nodes used 1 to 6, so the first node added to
    // the emptied network gets 7.
    QCOMPARE(network.Nodes()[0]->Id, 7);
  }

  // The per-node track bars edit the selected cluster's demand from their node.
  void NodeTrackBarsEditTheSelectedCluster() {
    TProgramFixture program;
    TChildForm& window = program.Active();
    TSimulation& simulation = window.Simulation();
    TNetwork& network = NetworkOf(window);
    // Bar index 1 belongs to node 2 and to slot 1 of a cluster's Demand and UpdateLevel arrays,
    // the index being one below the node's number.
    TTrackBar* demand = window.DemandTrackBars[1];
    TTrackBar* update = window.UpdateTrackBars[1];

    // Without a selected cluster only the hints change.
    demand->SetPosition(40);
    QCOMPARE(demand->toolTip(), QString("Demand from this Node = 40%"));
    QCOMPARE(update->toolTip(), QString("Update Ratio = 0%"));
    for (const auto& node : network.Nodes()) {
      for (const auto& fragment : node->Fragments()) {
        for (const auto& cluster : fragment->Clusters()) QCOMPARE(cluster->Demand()[1], 0);
      }
    }

    simulation.SelectedNodeIndex = 2;
    simulation.SelectedFragmentIndex = 1;
    simulation.SelectedClusterIndex = 3;
    TCluster& cluster = *simulation.SelectedCluster();
    // Loading the cluster into the bars does not edit it.
    window.ShowNodeDemand(2, 0, 0);
    // The bar still stood at 40 from the step above, so ShowNodeDemand really moved it, to 0. The
    // move came from the program and not from the user, so it must neither write to the cluster
    // nor mark it selected.
    QCOMPARE(demand->Position(), 0);
    QCOMPARE(cluster.Demand()[1], 0);
    QVERIFY(!cluster.Selected);

    // With a cluster selected, each move is written to its arrays at once, and the edit also marks
    // the cluster as selected.
    demand->SetPosition(70);
    update->SetPosition(30);
    QCOMPARE(cluster.Demand()[1], 70);
    QCOMPARE(cluster.UpdateLevel()[1], 30);
    QVERIFY(cluster.Selected);
    QCOMPARE(update->toolTip(), QString("Update Ratio = 30%"));
    const float averageBefore = simulation.SelectedFragment()->AverageDemand;
    QVERIFY(averageBefore > 0);
    demand->SetPosition(0);  // no demand, no updates
    QCOMPARE(update->Position(), 0);
    QCOMPARE(cluster.Demand()[1], 0);
    QCOMPARE(cluster.UpdateLevel()[1], 0);
    // The fragment's average was above zero before the demand was removed. Reading exactly 0 now
    // shows that it is recomputed with the edit and that the fragment held no other demand.
    QCOMPARE(simulation.SelectedFragment()->AverageDemand, 0.0f);

    // Slot 7 in a network of six nodes changes no demand.
    window.DemandTrackBars[6]->SetPosition(55);
    // All nine slots are checked, so a value written to a wrong slot would be found as well as one
    // written to slot 6.
    for (int i = 0; i < 9; ++i) QCOMPARE(cluster.Demand()[i], 0);
  }

  // A hint that changes under the pointer shows in the last status panel at once: a demand bar
  // clicked to a new value, and the Undo button after an undo names the edit now undone next.
  void HintsUnderThePointerFollowTheirChanges() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    TTrackBar* demand = window.DemandTrackBars[1];
    // A node's demand bar is not necessarily shown at start-up, and the pointer can rest only on a
    // visible one.
    demand->show();
    QCursor::setPos(demand->mapToGlobal(demand->rect().center()));
    // The event is sent by hand to make the bar's hint the one on display. No further event
    // follows the change of position, so the new text must reach the panel through the change
    // itself.
    QStatusTipEvent enter(demand->statusTip());
    QApplication::sendEvent(demand, &enter);
    demand->SetPosition(40);
    QCOMPARE(main.StatusPanel(3), QString("Demand from this Node = 40%"));

    main.NetworkAddNodeItemClick();
    main.EditClearItemClick();
    TSpeedButton* undo = main.EditUndoSpeedButton;
    QCursor::setPos(undo->mapToGlobal(undo->rect().center()));
    // Two edits can be undone here, the added node and the clear. Undoing the clear leaves "Undo
    // Add Node" as the next step; undoing that leaves nothing, so the hint under the pointer
    // becomes empty.
    main.EditUndoItemClick();
    QCOMPARE(main.StatusPanel(3), QString("Undo Add Node"));
    main.EditUndoItemClick();
    QCOMPARE(main.StatusPanel(3), QString(""));
  }

  void ClosingTheLastWindowResetsTheStatusPanels() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    // A count is written into the panel by hand so that the return to the plain "Nodes" can be
    // seen.
    main.SetStatusPanel(0, "Nodes = 6");
    main.RunStartItemClick();  // closing a running window is safe
    // Running changes no design, so this window closes without a question and no answer is queued
    // for one.
    program.Active().SubWindow()->close();
    QTest::qWait(0);
    QVERIFY(main.ActiveNetworkWindow() == nullptr);
    QVERIFY(main.NetworkWindows().empty());
    QCOMPARE(main.StatusPanel(0), QString("Nodes"));
    QCOMPARE(main.StatusPanel(1), QString("Links"));
    QCOMPARE(main.StatusPanel(2), QString("No Selection"));
    // Save As and Close stay enabled without a window, so their handlers can really be reached in
    // this state and must cope with having no active window.
    QVERIFY(main.FileSaveAsItem->isEnabled());
    QVERIFY(main.FileCloseItem->isEnabled());
    QVERIFY(!main.RunStartItem->isEnabled());
    QVERIFY(!main.EditMenu->menuAction()->isEnabled());
    QVERIFY(!main.RunStartSpeedButton->isEnabled());
    QVERIFY(main.SameClusterDemandsSpeedButton->isEnabled());
    // Every command without a window does nothing and crashes nothing.
    main.FileCloseItemClick();
    // The handlers are called directly, so disabled items protect none of them; each has to allow
    // for a missing window itself.
    main.FileSaveItemClick();
    main.FileSaveAsItemClick();
    main.FilePrintItemClick();
    main.EditDeleteItemClick();
    main.EditClearItemClick();
    main.NetworkAddNodeItemClick();
    main.NetworkAddLinkItemClick();
    main.OptionsFrequenciesItemClick();
    main.OptionsMigrationRulesItemClick();
    main.RunStartItemClick();
    main.SingleFragmentSpeedButtonClick();
    main.PartitioningSpeedButtonClick();
    main.WindowCascadeItemClick();
    main.WindowTileHorizontalItemClick();
    main.WindowMinimizeAllItemClick();
    main.WindowArrangeIconsItemClick();
    QVERIFY(main.NetworkWindows().empty());
  }

  // A file that is not a design opens no window: one message names the file and the problem.
  void OpeningAFileThatIsNoDesignOpensNoWindow() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& before = program.Active();
    const QString name = QDir::temp().filePath("quorlane-open-test.net");
    QString message;
    // Two dialogs follow each other, so the answers are nested: the one for the message box is
    // queued inside the first, before the file dialog is accepted, because accepting it leads to
    // the message. `message` is captured by reference and is read after FileOpenItemClick has
    // returned.
    TModalAnswerer::AnswerNextModal([name, &message](QWidget& dialog) {
      auto* fileDialog = qobject_cast<QFileDialog*>(&dialog);
      QVERIFY(fileDialog != nullptr);
      QCOMPARE(fileDialog->nameFilters(),
               (QStringList{"Network Designs (*.net)", "All Files (*.*)"}));
      fileDialog->selectFile(name);
      TModalAnswerer::AnswerNextModal([&message](QWidget& box) {
        if (auto* messageBox = qobject_cast<QMessageBox*>(&box)) message = messageBox->text();
        // Escape is sent whatever kind of dialog came up, so an unexpected one is closed too and
        // shows up as an empty message.
        QTest::keyClick(&box, Qt::Key_Escape);
      });
      // QFileDialog::accept is protected, so the call goes through QDialog, where it is public;
      // being virtual, it still runs the file dialog's own version.
      static_cast<QDialog*>(fileDialog)->accept();
    });
    // The file is created empty after the answers are queued but before the command runs, which is
    // early enough, since the dialog looks for it only then.
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    main.FileOpenItemClick();
    QVERIFY(!TModalAnswerer::WasForced());
    QCOMPARE(message, name + ": is not a network design (the file is empty)");
    QCOMPARE(main.NetworkWindows().size(), std::size_t{1});
    // The window that was active before must still be the active one and keep its network, so a
    // failed open leaves the existing design alone.
    QCOMPARE(&program.Active(), &before);
    QVERIFY(before.Simulation().Network);
    QFile::remove(name);
  }

  void OperationKeysInvertSwitchAndButton() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    TSimulation& simulation = window.Simulation();
    // Each key press inverts the simulation's switch and the matching button together, so the two
    // are checked in pairs.
    QTest::keyClicks(&window, "m");
    QVERIFY(simulation.MigrationEnabled);
    QVERIFY(main.MigrationSpeedButton->Down());
    QTest::keyClicks(&window, "m");
    QVERIFY(!simulation.MigrationEnabled);
    QVERIFY(!main.MigrationSpeedButton->Down());
    // Migration is off at this point, so the upper-case M would turn it on if case were ignored;
    // "x" belongs to no operation.
    QTest::keyClicks(&window, "pcrdxM");
    QVERIFY(simulation.PartitioningEnabled && simulation.CombiningEnabled &&
            simulation.ReplicationEnabled && simulation.DestructionEnabled);
    QVERIFY(!simulation.MigrationEnabled);  // upper case and other keys are ignored
    QVERIFY(main.PartitioningSpeedButton->Down());
    // The button undoes what the key switched on, so both act on the same state instead of each
    // keeping its own.
    QTest::mouseClick(main.PartitioningSpeedButton, Qt::LeftButton);
    QVERIFY(!simulation.PartitioningEnabled);
    QVERIFY(!main.PartitioningSpeedButton->Down());
  }

  void ReplicationLevelSetsTheThreshold() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    main.ReplicationLevelTrackBar->SetPosition(30);
    QCOMPARE(main.ReplicationLevelValueLabel->text(), QString("30"));
    QCOMPARE(program.Settings.ReplicationLevel, 30);
    // The threshold is 100 minus the level, so level 30 gives 70. The dialog below works the other
    // way round: a threshold of 35 moves the level to 65.
    QCOMPARE(program.Settings.ReplicationThreshold, 70.0);
    main.UpdateRatioTrackBar->SetPosition(80);
    QCOMPARE(program.Settings.UpdateRatio, 80);
    main.ReplicaSynchronizationTrackBar->SetPosition(5);
    QCOMPARE(main.ReplicaSynchronizationValueLabel->text(), QString("5"));
    QCOMPARE(program.Settings.ReplicaSynchronization, 5);

    // The -1 would survive if the dialog never opened, and the comparison with 70 would then fail.
    int shown = -1;
    TModalAnswerer::AnswerNextModal([&](QWidget&) {
      shown = main.ThresholdsDialog->ReplicationThresholdScrollBar->Position();
      QCOMPARE(main.ThresholdsDialog->ReplicationThresholdValueLabel->text(), QString("70"));
      main.ThresholdsDialog->ReplicationThresholdScrollBar->SetPosition(35);
      // Accepting the dialog carries the new threshold back into the settings, the track bar and
      // its label, all of which are checked after the command returns.
      main.ThresholdsDialog->accept();
    });
    main.OptionsThresholdsItemClick();
    QCOMPARE(shown, 70);
    QCOMPARE(program.Settings.ReplicationThreshold, 35.0);
    QCOMPARE(main.ReplicationLevelTrackBar->Position(), 65);
    QCOMPARE(program.Settings.ReplicationLevel, 65);
    QCOMPARE(main.ReplicationLevelValueLabel->text(), QString("65"));
  }

  void WindowCommandsArrangeTheNetworkWindows() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    main.FileNewItemClick();
    main.FileNewItemClick();
    QCOMPARE(main.NetworkWindows().size(), std::size_t{3});
    // Cascading gives every network window its standard client size, including the first one,
    // which was maximized at the start.
    main.WindowCascadeItemClick();
    for (TChildForm* window : main.NetworkWindows()) {
      QCOMPARE(window->size(), QSize(TChildForm::ClientWidth, TChildForm::ClientHeight));
    }
    // The frame keeps its size whatever its windows do: tiled, with nine nodes, with a
    // routing table, after one of them closed.
    const QSize frame = main.size();
    main.WindowTileVerticalItemClick();
    main.WindowTileHorizontalItemClick();
    QCOMPARE(main.size(), frame);
    for (TChildForm* window : main.NetworkWindows()) {
      QVERIFY(!window->SubWindow()->isMaximized());
      // Horizontal tiling was the last command, so the windows lie one above another and each
      // takes the viewport's full width.
      QCOMPARE(window->SubWindow()->width(), main.MdiArea->viewport()->width());
    }
    TChildForm* large = main.NetworkWindows()[2];
    main.ActivateNetworkWindow(*large);
    // Three additions bring the six default nodes to nine, the most one network's ids allow, and
    // so the largest set of nodes reached by adding.
    for (int i = 0; i < 3; ++i) main.NetworkAddNodeItemClick();
    // The mode is set directly in the model, which tells no view about it, so RepaintViews has to
    // follow before the sizes are read.
    large->Simulation().Network->PathInfoMode = 1;
    large->RepaintViews();
    QApplication::processEvents();
    QCOMPARE(main.size(), frame);
    // The larger layout scrolls inside its window.
    QVERIFY(large->Content->height() > large->Scroller->viewport()->height());
    main.WindowMinimizeAllItemClick();
    for (TChildForm* window : main.NetworkWindows()) QVERIFY(window->SubWindow()->isMinimized());
    main.WindowArrangeIconsItemClick();
    main.WindowMenu->popup(QPoint(0, 0));  // the window list lists the three windows
    int listed = 0;
    for (QAction* item : main.WindowMenu->actions()) {
      // Entries of the window list carry the "windowListItem" property, which tells them from the
      // fixed commands of the menu; separators are left out of the count.
      if (item->property("windowListItem").toBool() && !item->isSeparator()) ++listed;
    }
    main.WindowMenu->hide();
    QCOMPARE(listed, 3);
    // Choosing a minimized window from the list restores and activates it.
    TChildForm* second = main.NetworkWindows()[1];
    main.WindowMenu->popup(QPoint(0, 0));
    for (QAction* item : main.WindowMenu->actions()) {
      // The list numbers its windows from one, so the entry starting with "&2" stands for
      // NetworkWindows()[1], which was minimized above.
      if (item->property("windowListItem").toBool() && item->text().startsWith("&2")) {
        item->trigger();
      }
    }
    main.WindowMenu->hide();
    QVERIFY(!second->SubWindow()->isMinimized());
    QCOMPARE(main.ActiveNetworkWindow(), second);
    QCOMPARE(main.MdiArea->activeSubWindow(), second->SubWindow());
  }

  // The menu shortcuts reach their commands from the keyboard.
  void ShortcutsRunTheirCommands() {
    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    main.activateWindow();
    // Qt runs a shortcut only in the active window, so the key presses have to wait for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    TChildForm& window = program.Active();
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_F9);
    QVERIFY(window.Simulation().IsRunning());
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.Simulation().IsRunning());
    QTest::keyClick(&window, Qt::Key_F5);
    QVERIFY(!window.Simulation().SingleFragment);
    // Ctrl+N adds a node to the active network rather than opening a new one, so the count goes
    // from six to seven.
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(window.Simulation().Network->NodeCount(), 7);
    window.Simulation().SelectedNodeIndex = 6;
    window.Simulation().Network->Nodes()[6]->Select(window.Simulation().SelectionColour);
    // Delete works only while its item is enabled, because a disabled QAction ignores its
    // shortcut. The selection was set directly, so the menus have to be updated before the key is
    // pressed.
    main.UpdateMenuItems();
    QTest::keyClick(&window, Qt::Key_Delete);
    QCOMPARE(window.Simulation().Network->NodeCount(), 6);
    // The edits changed the design: closing asks first, and Discard lets the window go.
    bool asked = false;
    TModalAnswerer::AnswerNextModal([&asked](QWidget& prompt) {
      asked = true;
      qobject_cast<QMessageBox*>(&prompt)->button(QMessageBox::Discard)->click();
    });
    // Adding a node and deleting it again leaves six nodes as before, but the design still counts
    // as changed, so closing asks.
    QTest::keyClick(&window, Qt::Key_F4, Qt::ControlModifier);
    QTest::qWait(0);
    QVERIFY(asked);
    QVERIFY(main.NetworkWindows().empty());
  }

  void AboutBoxShowsTheProgram() {
    TProgramFixture program;
    bool seen = false;
    TModalAnswerer::AnswerNextModal([&](QWidget& dialog) {
      // The result is stored instead of being checked inside the lambda: a failed check would
      // return before the key press and leave the dialog open. `seen` also stays false if no
      // dialog appears.
      seen = dialog.windowTitle() == "About" && dialog.size() == QSize(240, 203);
      QTest::keyClick(&dialog, Qt::Key_Return);
    });
    program.MainForm->HelpAboutItemClick();
    QVERIFY(seen);
    QVERIFY(!TModalAnswerer::WasForced());
  }
};

// Creates the application object and runs the private slots in the order of their declaration. The
// moc file included after it is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(ShellMainFormTest)
#include "shell_main_form_test.moc"
