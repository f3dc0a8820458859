// The network view's mouse protocol and paint handler.
#include <QtTest>

#include "model/network.h"
#include "ui/toolkit/named_colours.h"
#include "ui/views/network_details.h"
#include "ui/views/network_view_controller.h"
#include "views_fake_host.h"
#include "views_test_support.h"

using TButton = TMouseButton;

namespace {

// View is built on the base fixture's Simulation and Host, so a test drives the controller here
// and reads the outcome from those two.
struct TNetworkViewFixture : TViewFixture {
  TNetworkViewController View{Simulation, Host};

  // The move comes first, so the pointer already rests on the spot when the press arrives, as with
  // a real mouse.
  void Click(TButton button, int x, int y) {
    View.MouseMove(x, y);
    View.MouseDown(button, x, y);
    View.MouseUp(button, x, y);
  }
  // The toolkit's order for a double click: press, release, double click, press, release.
  void DoubleClick(int x, int y) {
    View.MouseMove(x, y);
    View.MouseDown(TButton::Left, x, y);
    View.MouseUp(TButton::Left, x, y);
    // DblClick sets SkipNextMouseDown in the host's mouse state and the press that follows uses it
    // up, so that press does not select the element again.
    View.DblClick();
    View.MouseDown(TButton::Left, x, y);
    View.MouseUp(TButton::Left, x, y);
  }
  // The index counts from 0 while the captions count from 1: NodePosition(0) is the node shown as
  // "Node = 1".
  TPoint NodePosition(int index) {
    return {Network().Nodes()[index]->X, Network().Nodes()[index]->Y};
  }
};

// An empty point of the default network's view.
constexpr int EmptyX = 5;
constexpr int EmptyY = 150;

}  // namespace

// QtTest runs each private slot as a separate test. Every slot builds its own fixture, so moved
// nodes or changed modes do not carry over to the next one.
class ViewsNetworkViewTest : public QObject {
  Q_OBJECT

 private slots:
  void ClickSelectsANodeOnRelease() {
    TNetworkViewFixture f;
    const TViewMouseState& mouse = f.Host.MouseState();
    QVERIFY(!(mouse.Dragging || mouse.MouseIsDown || mouse.LeftButtonDown ||
              mouse.RightButtonDown || mouse.SkipNextMouseDown));
    f.View.MouseMove(110, 45);
    f.View.MouseDown(TButton::Left, 110, 45);
    // A press already sets the index in the simulation, but the node's own Selected mark waits for
    // the release, because a press may still turn into a drag.
    QCOMPARE(f.Simulation.SelectedNodeIndex, 1);
    QVERIFY(!f.Network().Nodes()[1]->Selected);  // pressing marks nothing yet
    f.View.MouseUp(TButton::Left, 110, 45);
    QVERIFY(f.Network().Nodes()[1]->Selected);
    QCOMPARE(f.Network().Nodes()[1]->SelectionColour, clRed);
    QCOMPARE(f.Simulation.SelectedNodeIndex, 1);
    QCOMPARE(f.Simulation.SelectedFragmentIndex, -1);
    QVERIFY(f.Host.NetworkRepaints >= 1 && f.Host.FragmentsRepaints >= 1);
    // The whole click, press and release together, refreshes the menu exactly once.
    QCOMPARE(f.Host.MenuRefreshes, 1);

    // Paint reports through two channels: drawing goes to the canvas, caption and status texts go
    // to the host. Index 1 is printed as 2 in both.
    TRecordingCanvas canvas;
    f.View.Paint(canvas);
    QCOMPARE(f.Host.NetworkCaption, std::string(NetworkCaptionNode));
    QCOMPARE(f.Host.Status[0], std::string("Nodes = 6"));
    QCOMPARE(f.Host.Status[1], std::string("Links = 6"));
    QCOMPARE(f.Host.Status[2], std::string("Node = 2"));
    QCOMPARE(TextAt(canvas, 12, 0)->Text, std::string("2"));

    // The next press elsewhere clears the selection in the model.
    f.Click(TButton::Left, 72, 45);  // on link 1
    // Link 1 joins the nodes at x = 35 and x = 110, both at y = 45, so x = 72 is its middle and
    // clear of both nodes.
    QVERIFY(!f.Network().Nodes()[1]->Selected);
    QCOMPARE(f.Simulation.SelectedNodeIndex, -1);
    QCOMPARE(f.Simulation.SelectedLinkIndex, 0);
    QVERIFY(f.Network().Links()[0]->Selected);
    f.View.Paint(canvas);
    QCOMPARE(f.Host.NetworkCaption, std::string(NetworkCaptionLink));
    QCOMPARE(f.Host.Status[2], std::string("Link = 1   (1_2)"));
  }

  void OverlappingNodesPressTheLaterOne() {
    TNetworkViewFixture f;
    // Node index 4 is put one pixel away from node index 0, which stands at (35, 45). The click
    // hits the exact centre of index 0, yet the later node in the list wins.
    f.Network().Nodes()[4]->X = 36;
    f.Network().Nodes()[4]->Y = 46;
    f.Click(TButton::Left, 35, 45);
    QCOMPARE(f.Simulation.SelectedNodeIndex, 4);
  }

  void DraggingANodeStopsAtTheEdgeAndResumes() {
    TNetworkViewFixture f;
    f.View.MouseMove(35, 45);
    f.View.MouseDown(TButton::Left, 35, 45);
    f.View.MouseMove(100, 100);
    // The node takes the pointer's position itself. The extra parentheses keep the comma inside
    // the braces from splitting the macro's arguments.
    QCOMPARE(f.NodePosition(0), (TPoint{100, 100}));
    QVERIFY(f.Host.MouseState().Dragging);
    f.View.MouseMove(1, 50);
    QCOMPARE(f.NodePosition(0), (TPoint{1, 50}));
    // A refused move is refused whole: at (-7, 60) the y value alone would fit, but the node keeps
    // y = 50 as well.
    f.View.MouseMove(0, 50);
    f.View.MouseMove(-7, 60);
    QCOMPARE(f.NodePosition(0), (TPoint{1, 50}));
    f.View.MouseMove(228, 60);   // the view is 228 wide
    f.View.MouseMove(100, 157);  // and 157 high
    QCOMPARE(f.NodePosition(0), (TPoint{1, 50}));
    // The furthest accepted position is one less than the size in each direction, 227 and 156. The
    // refused moves before it did not end the drag.
    f.View.MouseMove(227, 156);
    QCOMPARE(f.NodePosition(0), (TPoint{227, 156}));
    f.View.MouseMove(60, 70);
    QCOMPARE(f.NodePosition(0), (TPoint{60, 70}));
    f.View.MouseUp(TButton::Left, 60, 70);
    // A dragged node does not stay selected.
    QVERIFY(!f.Host.MouseState().Dragging);
    QCOMPARE(f.Simulation.SelectedNodeIndex, -1);
    QVERIFY(!f.Network().Nodes()[0]->Selected);
    // Without a held button the pressed node does not move.
    f.View.MouseMove(35, 45);
    QCOMPARE(f.NodePosition(0), (TPoint{60, 70}));
  }

  void DraggingALinkMovesBothEndsOrNeither() {
    TNetworkViewFixture f;
    f.View.MouseMove(72, 45);
    f.View.MouseDown(TButton::Left, 72, 45);
    QCOMPARE(f.Simulation.SelectedLinkIndex, 0);
    // A link moves by the pointer's delta: 80 - 72 = 8, so the ends go from x = 35 to 43 and from
    // 110 to 118.
    f.View.MouseMove(80, 45);
    QCOMPARE(f.NodePosition(0), (TPoint{43, 45}));
    QCOMPARE(f.NodePosition(1), (TPoint{118, 45}));
    f.View.MouseMove(80, 60);
    QCOMPARE(f.NodePosition(0), (TPoint{43, 60}));
    // Node 1 would land on x = 0: neither end moves.
    f.View.MouseMove(37, 60);
    // The delta is 37 - 80 = -43, and 43 - 43 = 0 is outside. The other end would land on 75,
    // which is allowed, but moving it alone would change the link's shape.
    QCOMPARE(f.NodePosition(0), (TPoint{43, 60}));
    QCOMPARE(f.NodePosition(1), (TPoint{118, 60}));
    // The next delta is measured from the new pointer position.
    f.View.MouseMove(47, 60);
    // 47 - 37 = 10 gives 53 and 128. Measured from the last accepted position, 80, the delta would
    // be -33 and the first end would land on 10.
    QCOMPARE(f.NodePosition(0), (TPoint{53, 60}));
    QCOMPARE(f.NodePosition(1), (TPoint{128, 60}));
    QCOMPARE(f.View.LastPointer(), (TPoint{47, 60}));
    f.View.MouseUp(TButton::Left, 47, 60);
    QCOMPARE(f.Simulation.SelectedLinkIndex, -1);
    QVERIFY(!f.Network().Links()[0]->Selected);
  }

  void RightClicksCycleTheTableModes() {
    TNetworkViewFixture f;
    // The mode starts at 0. The fifth click shows that the cycle goes on after wrapping from 3 to
    // 0.
    const int expectedModes[] = {1, 2, 3, 0, 1};
    for (int mode : expectedModes) {
      f.Click(TButton::Right, EmptyX, EmptyY);
      QCOMPARE(f.Network().PathInfoMode, mode);
      QCOMPARE(f.Host.NetworkGroupBoxHeight, mode == 0 ? 189 : 473);
    }
    // A left click keeps the mode and only clears the selection.
    f.Click(TButton::Left, 110, 45);
    QVERIFY(f.Network().Nodes()[1]->Selected);
    f.Click(TButton::Left, EmptyX, EmptyY);
    QCOMPARE(f.Network().PathInfoMode, 1);
    QCOMPARE(f.Host.NetworkGroupBoxHeight, 473);
    QVERIFY(!f.Network().Nodes()[1]->Selected);
    QCOMPARE(f.Simulation.SelectedNodeIndex, -1);
    // A middle click neither.
    f.Click(TButton::Middle, EmptyX, EmptyY);
    QCOMPARE(f.Network().PathInfoMode, 1);
  }

  void DoubleClickOpensTheDialogOnceAndLeavesNothingSelected() {
    TNetworkViewFixture f;
    f.DoubleClick(110, 125);
    QCOMPARE(f.Host.Dialogs, std::vector<std::string>{"node 5"});
    QCOMPARE(f.Simulation.SelectedNodeIndex, -1);
    QVERIFY(!f.Network().Nodes()[4]->Selected);
    QVERIFY(!f.Host.MouseState().SkipNextMouseDown);

    // The host collects dialogs in a list, so it is emptied to let the next comparison prove that
    // exactly one more opened.
    f.Host.Dialogs.clear();
    f.DoubleClick(72, 45);
    QCOMPARE(f.Host.Dialogs, std::vector<std::string>{"link 1"});
    QCOMPARE(f.Simulation.SelectedLinkIndex, -1);
    QVERIFY(!f.Network().Links()[0]->Selected);

    f.Host.Dialogs.clear();
    f.DoubleClick(EmptyX, EmptyY);
    QVERIFY(f.Host.Dialogs.empty());
  }

  void HoverPrintsTheElementUnderThePointer() {
    TNetworkViewFixture f;
    f.View.MouseMove(35, 45);
    QCOMPARE(f.Host.NetworkCaption, std::string(NetworkCaptionNode));
    QCOMPARE(f.Host.Status[2], std::string("Node = 1"));
    QCOMPARE(TextAt(f.Host.NetworkOverlay, 12, 0)->Text, std::string("1"));
    // The number of recorded overlay calls stands in for "redrawn": any new drawing would raise
    // it.
    const std::size_t drawn = f.Host.NetworkOverlay.Calls().size();
    f.View.MouseMove(36, 46);  // the same node: nothing is redrawn
    QCOMPARE(f.Host.NetworkOverlay.Calls().size(), drawn);
    // From node 1 (index 0) straight onto link 1 (index 0).
    f.View.MouseMove(72, 45);
    // Both elements have index 0, so a change of hover must be noticed by kind as well as by
    // index.
    QCOMPARE(f.Host.NetworkCaption, std::string(NetworkCaptionLink));
    QCOMPARE(f.Host.Status[2], std::string("Link = 1   (1_2)"));
    QCOMPARE(TextAt(f.Host.NetworkOverlay, 145, 0)->Text, std::string("LAN"));
    QCOMPARE(f.View.HoveredItem().Kind, TNetworkViewController::THoveredItem::TKind::Link);
    f.View.MouseMove(EmptyX, EmptyY);
    QCOMPARE(f.Host.NetworkCaption, std::string(NetworkCaptionNone));
    QCOMPARE(f.Host.Status[2], std::string(""));
    // Leaving an element ends with a rectangle, with no text drawn after it.
    QCOMPARE(f.Host.NetworkOverlay.Calls().back().Kind, TCanvasCall::TKind::Rectangle);
    QCOMPARE(f.View.HoveredItem().Kind, TNetworkViewController::THoveredItem::TKind::None);
    // While an element is pressed the hover display is off.
    f.View.MouseDown(TButton::Left, 35, 45);
    // The node was clicked without a drag and so stays selected. That keeps the hover display off
    // even though the button is up at the next move.
    f.Host.NetworkOverlay.Clear();
    f.View.MouseUp(TButton::Left, 35, 45);
    f.View.MouseMove(110, 45);
    QVERIFY(f.Host.NetworkOverlay.Calls().empty());
  }

  void UnusableNetworkOnlyKeepsTheBookkeeping() {
    TNetworkViewFixture f;
    f.Network().Clear();
    f.View.MouseDown(TButton::Left, 35, 45);
    QVERIFY(f.Host.MouseState().MouseIsDown);
    QCOMPARE(f.Simulation.SelectedNodeIndex, -1);
    f.View.MouseMove(50, 50);
    // On an empty network a right release still clears MouseIsDown, but it does not advance the
    // table mode.
    f.View.MouseUp(TButton::Right, 50, 50);
    QVERIFY(!f.Host.MouseState().MouseIsDown);
    QCOMPARE(f.Network().PathInfoMode, 0);
    f.View.DblClick();
    QVERIFY(f.Host.MouseState().SkipNextMouseDown);
    QVERIFY(f.Host.Dialogs.empty());
    TRecordingCanvas canvas;
    f.View.Paint(canvas);
    QCOMPARE(canvas.Calls().size(), std::size_t{1});
    QCOMPARE(f.Host.Status[0], std::string("Nodes = 0"));
    QCOMPARE(f.Host.Status[1], std::string("Links = 0"));

    // With no network object at all Paint makes no canvas call, whereas the emptied network above
    // still got one.
    f.Simulation.Network.reset();
    TRecordingCanvas none;
    f.View.Paint(none);
    QVERIFY(none.Calls().empty());
    f.View.MouseDown(TButton::Left, 35, 45);  // the skipped press of the double click
    QVERIFY(!f.Host.MouseState().SkipNextMouseDown);
    // No check follows: these calls only have to return without a network.
    f.View.MouseMove(1, 1);
    f.View.MouseUp(TButton::Left, 1, 1);
  }

  void AStaleSelectionCountsAsNone() {
    TNetworkViewFixture f;
    // The default network has six nodes, so index 17 points at none of them.
    f.Simulation.SelectedNodeIndex = 17;
    TRecordingCanvas canvas;
    f.View.Paint(canvas);
    QCOMPARE(f.Host.NetworkCaption, std::string(NetworkCaptionNone));
    f.View.MouseMove(35, 45);  // hovering works: nothing is really pressed
    QCOMPARE(f.Host.Status[2], std::string("Node = 1"));
  }
};

QTEST_MAIN(ViewsNetworkViewTest)
#include "views_network_view_test.moc"
