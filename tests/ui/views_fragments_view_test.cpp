// The fragments and clusters views' mouse protocols and paint handlers.
#include <QtTest>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "ui/toolkit/named_colours.h"
#include "ui/views/clusters_view_controller.h"
#include "ui/views/fragments_drawing.h"
#include "ui/views/fragments_view_controller.h"
#include "views_fake_host.h"
#include "views_test_support.h"

using TButton = TMouseButton;

namespace {

// View and Clusters work on the same Simulation and Host, so a fragment clicked in one view is the
// selection the other one reads. Simulation and Host belong to the base, which is constructed
// before these two members take references to them.
struct TFragmentsViewFixture : TViewFixture {
  TFragmentsViewController View{Simulation, Host};
  TClustersViewController Clusters{Simulation, Host};

  // Both arguments are indices, not ids. The point is worked out from the current model, so take
  // it before a drag that moves the fragment to another node.
  TPoint Centre(int node, int fragment) {
    return FragmentCentre(*Network().Nodes()[node]->Fragments()[fragment], node);
  }
  // The move comes first, as with a real mouse, so that the view's hovered item belongs to the
  // press position. The button stays down: the caller has to send the matching MouseUp.
  void Press(TButton button, TPoint at) {
    View.MouseMove(at.X, at.Y);
    View.MouseDown(button, at.X, at.Y);
  }
  // Two moves are sent between press and release, the first to the midpoint in whole pixels. A
  // drag from x = 90 to x = 280, for example, passes 185.
  void Drag(TButton button, TPoint from, TPoint to) {
    Press(button, from);
    View.MouseMove((from.X + to.X) / 2, (from.Y + to.Y) / 2);
    View.MouseMove(to.X, to.Y);
    View.MouseUp(button, to.X, to.Y);
  }
  // The release comes at the point of the press with no move in between. A move with the button
  // down would make it a drag, as LeftDragOntoBoxFiveMigrates shows.
  void ClickFragment(int node, int fragment) {
    const TPoint at = Centre(node, fragment);
    Press(TButton::Left, at);
    View.MouseUp(TButton::Left, at.X, at.Y);
  }
  // Needs a selected fragment, since the result of SelectedFragment() is dereferenced unchecked:
  // call ClickFragment first. A cluster's X and Y serve directly as view coordinates.
  void ClickCluster(int cluster) {
    const TCluster& c = *Simulation.SelectedFragment()->Clusters()[cluster];
    Clusters.MouseMove(c.X, c.Y);
    Clusters.MouseDown(TButton::Left, c.X, c.Y);
    Clusters.MouseUp(TButton::Left, c.X, c.Y);
  }
  // Counts matches instead of stopping at the first, so a fragment wrongly listed twice on a node
  // gives 2 and fails a comparison with 1.
  int FragmentIdsOn(int node, int id) {
    int count = 0;
    for (const auto& f : Network().Nodes()[node]->Fragments()) count += f->Id == id ? 1 : 0;
    return count;
  }
};

constexpr TPoint BoxFive{280, 220};  // the middle of node index 4's box

}  // namespace

// Qt Test runs the private slots as test functions. Each of them builds its own fixture, so no
// selection, cursor or mouse state carries over and their order does not matter.
class ViewsFragmentsViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Sends press, move and release one by one instead of calling Drag, because the mouse state, the
  // drop target and the cursor have to be looked at in between.
  void LeftDragOntoBoxFiveMigrates() {
    TFragmentsViewFixture f;
    // The id is kept because the migration takes the fragment out of node 0's list, after which
    // index 1 no longer names it.
    const int id = f.Network().Nodes()[0]->Fragments()[1]->Id;
    const TPoint from = f.Centre(0, 1);
    f.Press(TButton::Left, from);
    QCOMPARE(f.Simulation.SelectedNodeIndex, 0);
    QCOMPARE(f.Simulation.SelectedFragmentIndex, 1);
    QVERIFY(f.Host.MouseState().LeftButtonDown);
    f.View.MouseMove(BoxFive.X, BoxFive.Y);
    QVERIFY(f.Host.MouseState().Dragging);
    QCOMPARE(f.View.DropTargetNodeIndex(), 4);
    QCOMPARE(f.Host.Cursor, TCursorShape::Drag);
    f.View.MouseUp(TButton::Left, BoxFive.X, BoxFive.Y);
    QCOMPARE(f.FragmentIdsOn(0, id), 0);
    QCOMPARE(f.FragmentIdsOn(4, id), 1);
    // Both nodes start with five fragments, so one migration gives 5 - 1 = 4 and 5 + 1 = 6.
    QCOMPARE(f.Network().Nodes()[0]->Fragments().size(), std::size_t{4});
    QCOMPARE(f.Network().Nodes()[4]->Fragments().size(), std::size_t{6});
    QCOMPARE(f.Host.Cursor, TCursorShape::Default);
    // A migration ends with nothing selected: the old pair of indices would name another fragment
    // or none.
    QCOMPARE(f.Simulation.SelectedNodeIndex, -1);
    QCOMPARE(f.Simulation.SelectedFragmentIndex, -1);
    QCOMPARE(f.View.DropTargetNodeIndex(), -1);
    QVERIFY(!f.Host.MouseState().Dragging);
  }

  void RightDragOntoBoxFiveReplicates() {
    TFragmentsViewFixture f;
    const int id = f.Network().Nodes()[0]->Fragments()[1]->Id;
    f.Press(TButton::Right, f.Centre(0, 1));
    QVERIFY(f.Host.MouseState().RightButtonDown);
    f.View.MouseMove(BoxFive.X, BoxFive.Y);
    QCOMPARE(f.Host.Cursor, TCursorShape::MultiDrag);
    f.View.MouseUp(TButton::Right, BoxFive.X, BoxFive.Y);
    // The copy carries the id of its original, so the id is now found once on each of the two
    // nodes.
    QCOMPARE(f.FragmentIdsOn(0, id), 1);
    QCOMPARE(f.FragmentIdsOn(4, id), 1);
    // Relies on a new replica being added at the end of the target node's list.
    const TFragment& copy = *f.Network().Nodes()[4]->Fragments().back();
    QVERIFY(copy.IsReplica);
    // A fragment's list of copies leaves out the fragment itself, so in a group of two each member
    // lists exactly one.
    QCOMPARE(copy.Replicas().size(), std::size_t{1});
    QCOMPARE(f.Network().Nodes()[0]->Fragments()[1]->Replicas().size(), std::size_t{1});
  }

  void DropsWithoutATargetChangeNothing() {
    TFragmentsViewFixture f;
    // Over box 5 and then out of the view: no drop.
    const TPoint from = f.Centre(0, 0);
    f.Press(TButton::Left, from);
    // Passing over box five sets a drop target. The next move has to clear it again, or the
    // release outside the view would still migrate the fragment.
    f.View.MouseMove(BoxFive.X, BoxFive.Y);
    f.View.MouseMove(600, 220);
    QCOMPARE(f.Host.Cursor, TCursorShape::NoDrop);
    QCOMPARE(f.View.DropTargetNodeIndex(), -1);
    f.View.MouseUp(TButton::Left, 600, 220);
    QCOMPARE(f.Network().Nodes()[0]->Fragments().size(), std::size_t{5});
    QCOMPARE(f.Network().Nodes()[4]->Fragments().size(), std::size_t{5});
    // The fragment stays the current one, not marked selected.
    QCOMPARE(f.Simulation.SelectedNodeIndex, 0);
    QCOMPARE(f.Simulation.SelectedFragmentIndex, 0);
    QVERIFY(!f.Network().Nodes()[0]->Fragments()[0]->Selected);

    // The middle button neither migrates nor replicates.
    f.Drag(TButton::Middle, f.Centre(0, 0), BoxFive);
    // Node 4 still has its first five: neither the abandoned left drag nor the middle drag added
    // one.
    QCOMPARE(f.Network().Nodes()[4]->Fragments().size(), std::size_t{5});
    QCOMPARE(f.Host.Cursor, TCursorShape::Default);
  }

  void EmptyCellsOfAFourNodeNetworkTakeNoDrop() {
    TFragmentsViewFixture f;
    f.Network().RemoveNode(5);
    f.Network().RemoveNode(4);
    f.Simulation.RefreshModel();
    QCOMPARE(f.Network().Nodes().size(), std::size_t{4});
    // The boxes stand three to a row, so these points are the cells of node indices 4, 5, 6 and 8,
    // while the four nodes left use 0 to 3.
    const TPoint emptyCells[] = {{280, 220}, {460, 220}, {90, 360}, {460, 360}};
    for (const TPoint& cell : emptyCells) {
      // The fragment is picked up anew in each round. Its position stays valid because no round
      // may move it.
      f.Press(TButton::Left, f.Centre(0, 2));
      f.View.MouseMove(cell.X, cell.Y);
      QCOMPARE(f.Host.Cursor, TCursorShape::NoDrop);
      f.View.MouseUp(TButton::Left, cell.X, cell.Y);
      // Looks at all four nodes, so that a drop landing in a wrong box is caught as well as one
      // that removes the fragment from node 0.
      for (int n = 0; n < 4; ++n)
        QCOMPARE(f.Network().Nodes()[n]->Fragments().size(), std::size_t{5});
    }
    // The fourth node's box, first of the second row, takes it.
    f.Drag(TButton::Left, f.Centre(0, 2), {90, 220});
    QCOMPARE(f.Network().Nodes()[3]->Fragments().size(), std::size_t{6});
  }

  void ClickSelectsFragmentAndNode() {
    TFragmentsViewFixture f;
    f.ClickFragment(2, 3);
    // The reference stays usable for the whole test, since the clicks below change only the
    // selection and the panel, not the list of fragments.
    const TFragment& fragment = *f.Network().Nodes()[2]->Fragments()[3];
    QVERIFY(fragment.Selected);
    QVERIFY(f.Network().Nodes()[2]->Selected);
    QCOMPARE(f.Simulation.SelectedNodeIndex, 2);
    QCOMPARE(f.Simulation.SelectedFragmentIndex, 3);
    TRecordingCanvas canvas;
    f.View.Paint(canvas);
    // Without a selected cluster the paint ends with a blank selection panel.
    QCOMPARE(f.Host.Status[2], std::string(""));
    QCOMPARE(TextAt(canvas, 140, 0)->Text, std::to_string(fragment.Size()));
    for (const auto& bar : f.Host.Bars) QVERIFY(!bar.Visible);
    // A click on empty space deselects; the right button also hides the clusters panel.
    f.View.MouseMove(100, 130);
    // This first right click does two things at once: it clears the selection and hides the
    // clusters panel.
    f.View.MouseDown(TButton::Right, 100, 130);
    f.View.MouseUp(TButton::Right, 100, 130);
    QVERIFY(!fragment.Selected);
    QCOMPARE(f.Simulation.SelectedNodeIndex, -1);
    QVERIFY(!f.Host.ClustersPanelVisible);
    // With nothing left to deselect, a second right click brings the panel back, so the button
    // works as a switch. The pointer has not moved, so no MouseMove is needed.
    f.View.MouseDown(TButton::Right, 100, 130);
    f.View.MouseUp(TButton::Right, 100, 130);
    QVERIFY(f.Host.ClustersPanelVisible);
    // The left button on the same empty spot leaves the panel as it is.
    f.View.MouseDown(TButton::Left, 100, 130);
    f.View.MouseUp(TButton::Left, 100, 130);
    QVERIFY(f.Host.ClustersPanelVisible);
  }

  void HoverShowsFiguresAndClusters() {
    TFragmentsViewFixture f;
    const TPoint first = f.Centre(0, 2);
    f.View.MouseMove(first.X, first.Y);
    const TFragment& a = *f.Network().Nodes()[0]->Fragments()[2];
    QCOMPARE(f.Host.Status[2], "Fragment = " + std::to_string(a.Id));
    // Hovering alone fills the clusters overlay, without any selection. The five ellipses are the
    // fragment's five clusters.
    QCOMPARE(f.Host.ClustersOverlay.CallsOf(TCanvasCall::TKind::Ellipse).size(), std::size_t{5});
    // Fragment 2 of another node prints that fragment's figures.
    const TPoint second = f.Centre(3, 2);
    // Only the node changes between the two hovers, the fragment index is 2 both times. A view
    // that compared just the fragment index would keep showing the first one's figures.
    f.View.MouseMove(second.X, second.Y);
    const TFragment& b = *f.Network().Nodes()[3]->Fragments()[2];
    QCOMPARE(f.Host.Status[2], "Fragment = " + std::to_string(b.Id));
    // The hit names the node index first, then the fragment index. The outer parentheses keep the
    // comma inside the braces from splitting the macro's arguments.
    QCOMPARE(f.View.HoveredItem(), (TFragmentHit{3, 2}));
    f.View.MouseMove(100, 130);
    QCOMPARE(f.Host.Status[2], std::string(""));
    QVERIFY(f.Host.ClustersOverlay.Calls().empty());
    QVERIFY(f.View.HoveredItem().IsNone());
  }

  void SelectedClusterLoadsTheBarsWithoutEditingIt() {
    TFragmentsViewFixture f;
    f.ClickFragment(1, 0);
    TCluster& cluster = *f.Simulation.SelectedFragment()->Clusters()[2];
    // Gives each slot its own values, demand 5, 15, ..., 55 and update level 90, 80, ..., 40, so
    // that bars filled from the wrong slot or with the two figures swapped do not match.
    for (int i = 0; i < 6; ++i) {
      cluster.SetDemand(i, 10 * i + 5);
      cluster.SetUpdateLevel(i, 90 - 10 * i);
    }
    // Both calls run before the copies below are taken, so whatever they change is already in
    // them.
    cluster.UpdateDemand();
    f.Simulation.RefreshModel();
    // These are copies, not references: a reference would follow any change to the cluster, and
    // the comparisons at the end would prove nothing.
    const std::array<int, 9> demand = cluster.Demand();
    const std::array<int, 9> update = cluster.UpdateLevel();
    // Bars that held another cluster's values before.
    f.Host.ShowNodeBars(0, 77, 66);
    f.ClickCluster(2);
    QCOMPARE(f.Simulation.SelectedClusterIndex, 2);
    QVERIFY(cluster.Selected);
    TRecordingCanvas canvas;
    f.View.Paint(canvas);
    QCOMPARE(f.Host.Status[2], "Cluster = " + std::to_string(cluster.Id));
    for (int k = 0; k < 6; ++k) {
      QVERIFY(f.Host.Bars[k].Visible);
      QCOMPARE(f.Host.Bars[k].Demand, demand[k]);
      QCOMPARE(f.Host.Bars[k].UpdateLevel, update[k]);
    }
    // There are nine bars but one slot per node, so with six nodes the bars 6, 7 and 8 stay
    // hidden.
    for (int k = 6; k < 9; ++k) QVERIFY(!f.Host.Bars[k].Visible);
    QCOMPARE(cluster.Demand(), demand);
    QCOMPARE(cluster.UpdateLevel(), update);

    // Clicking empty space in the clusters view hides them again.
    f.Clusters.MouseMove(300, 90);
    f.Clusters.MouseDown(TButton::Left, 300, 90);
    f.Clusters.MouseUp(TButton::Left, 300, 90);
    QCOMPARE(f.Simulation.SelectedClusterIndex, -1);
    QVERIFY(!cluster.Selected);
    // After the deselecting click the test paints only the clusters view, so the bars have to be
    // cleared without another View.Paint.
    TRecordingCanvas clusters;
    f.Clusters.Paint(clusters);
    // Hidden is not enough: the demand has to be back at 0, so that no old value is left behind in
    // a bar.
    for (const auto& bar : f.Host.Bars) QVERIFY(!bar.Visible && bar.Demand == 0);
  }

  void BarsOfOnlyAsManySlotsAsNodes() {
    TFragmentsViewFixture f;
    f.Network().RemoveNode(5);
    f.Network().RemoveNode(4);
    f.Network().RemoveNode(3);
    f.Simulation.RefreshModel();
    f.ClickFragment(2, 0);
    f.ClickCluster(0);
    TRecordingCanvas canvas;
    f.View.Paint(canvas);
    // Three nodes are left, so bars 0, 1 and 2 are visible and 3 to 8 are not.
    for (int k = 0; k < 9; ++k) QCOMPARE(f.Host.Bars[k].Visible, k < 3);
  }

  void ClustersViewPaintsTheSelectedFragment() {
    TFragmentsViewFixture f;
    TRecordingCanvas empty;
    f.Clusters.Paint(empty);
    QCOMPARE(empty.Calls().size(), std::size_t{2});  // blank strip and background only
    QCOMPARE(empty.Calls()[1].BrushColour, RGB(240, 255, 255));
    f.Clusters.MouseDown(TButton::Left, 20, 35);  // no fragment selected: nothing
    f.Clusters.MouseUp(TButton::Left, 20, 35);
    QCOMPARE(f.Simulation.SelectedClusterIndex, -1);

    f.ClickFragment(0, 0);
    TRecordingCanvas canvas;
    f.Clusters.Paint(canvas);
    QCOMPARE(canvas.CallsOf(TCanvasCall::TKind::Ellipse).size(), std::size_t{5});
    f.ClickCluster(1);
    // A fresh canvas for each paint, so that counts and text lookups see the calls of that paint
    // alone.
    TRecordingCanvas selected;
    f.Clusters.Paint(selected);
    const TCluster& cluster = *f.Simulation.SelectedCluster();
    QCOMPARE(TextAt(selected, 15, 0)->Text, std::to_string(cluster.Size()));
    QCOMPARE(f.Host.Status[2], "Cluster = " + std::to_string(cluster.Id));
  }

  void ClusterHoverAndDrag() {
    TFragmentsViewFixture f;
    f.ClickFragment(0, 0);
    const TCluster& c3 = *f.Simulation.SelectedFragment()->Clusters()[3];
    f.Clusters.MouseMove(c3.X, c3.Y);
    QCOMPARE(f.Host.Status[2], "Cluster = " + std::to_string(c3.Id));
    QCOMPARE(TextAt(f.Host.ClustersOverlay, 15, 0)->Text, std::to_string(c3.Size()));
    f.Clusters.MouseMove(300, 90);
    QCOMPARE(f.Host.Status[2], std::string(""));
    // A cluster pressed and moved is not selected on release.
    f.Clusters.MouseMove(c3.X, c3.Y);
    f.Clusters.MouseDown(TButton::Left, c3.X, c3.Y);
    // Five pixels with the button held are enough to turn the press into a drag, and a drag does
    // not select.
    f.Clusters.MouseMove(c3.X + 5, c3.Y);
    QVERIFY(f.Host.MouseState().Dragging);
    f.Clusters.MouseUp(TButton::Left, c3.X + 5, c3.Y);
    QCOMPARE(f.Simulation.SelectedClusterIndex, -1);
    QVERIFY(!c3.Selected);
    QVERIFY(!f.Host.MouseState().Dragging);
  }

  void ClusterDoubleClickShowsItsFigures() {
    TFragmentsViewFixture f;
    f.ClickFragment(0, 0);
    TCluster& cluster = *f.Simulation.SelectedFragment()->Clusters()[0];
    f.Clusters.MouseMove(cluster.X, cluster.Y);
    f.Clusters.MouseDown(TButton::Left, cluster.X, cluster.Y);
    f.Clusters.MouseUp(TButton::Left, cluster.X, cluster.Y);
    // The double-click message arrives between the first release and the second press. The second
    // press and release must neither select the cluster again nor open another dialog.
    f.Clusters.DblClick();
    f.Clusters.MouseDown(TButton::Left, cluster.X, cluster.Y);
    f.Clusters.MouseUp(TButton::Left, cluster.X, cluster.Y);
    QCOMPARE(f.Host.Dialogs.size(), std::size_t{1});
    QCOMPARE(f.Host.Dialogs[0], "Id = " + std::to_string(cluster.Id) + "     Size = 100%     " +
                                    "Demand = " + std::to_string(cluster.AverageDemand) + "%");
    QCOMPARE(f.Simulation.SelectedClusterIndex, -1);
    QVERIFY(!cluster.Selected);
  }

  void DoubleClickOpensBothEditorsOnTheFragment() {
    TFragmentsViewFixture f;
    const TPoint at = f.Centre(1, 4);
    const int id = f.Network().Nodes()[1]->Fragments()[4]->Id;
    f.Press(TButton::Left, at);
    f.View.MouseUp(TButton::Left, at.X, at.Y);
    f.View.DblClick();
    f.View.MouseDown(TButton::Left, at.X, at.Y);
    f.View.MouseUp(TButton::Left, at.X, at.Y);
    // The order matters: the migration editor opens first, then the replication editor, both for
    // the same fragment.
    const std::vector<std::string> expected = {"migration " + std::to_string(id),
                                               "replication " + std::to_string(id)};
    QCOMPARE(f.Host.Dialogs, expected);
    QCOMPARE(f.Simulation.SelectedFragmentIndex, -1);
    QVERIFY(!f.Network().Nodes()[1]->Fragments()[4]->Selected);
  }

  void EditorsSkipAFragmentThatWentAway() {
    TFragmentsViewFixture f;
    f.ClickFragment(1, 4);
    // The hook removes the fragment and clears its index while the first editor is open. The view
    // has to look at the selection again afterwards, so only one dialog is recorded instead of
    // two.
    f.Host.DuringMigrationEditor = [&] {
      f.Network().Nodes()[1]->RemoveFragment(4, true);
      f.Simulation.SelectedFragmentIndex = -1;
    };
    f.View.DblClick();
    QCOMPARE(f.Host.Dialogs.size(), std::size_t{1});
    QCOMPARE(f.Simulation.SelectedNodeIndex, -1);
  }

  void PaintAndPressWithoutNodes() {
    TFragmentsViewFixture f;
    f.Network().Clear();
    TRecordingCanvas canvas;
    f.View.Paint(canvas);
    QCOMPARE(canvas.Calls().size(), std::size_t{1});
    // Pressed without a move before it and with no node to hit: the press must find nothing and
    // leave the selection at -1.
    f.View.MouseDown(TButton::Left, 50, 50);
    QCOMPARE(f.Simulation.SelectedFragmentIndex, -1);
    f.View.MouseUp(TButton::Left, 50, 50);
  }
};

// Q_OBJECT stands in a .cpp file here, so the code moc generates has to be included below the
// class for the test to link.
QTEST_MAIN(ViewsFragmentsViewTest)
#include "views_fragments_view_test.moc"
