// The network view's picture, its info strip, its routing tables and its hit testing.
#include <QtTest>

#include "ui/toolkit/named_colours.h"
#include "ui/views/link_outline.h"
#include "ui/views/network_details.h"
#include "ui/views/network_drawing.h"
#include "ui/views/network_hit_test.h"
#include "ui/views/routing_table_drawing.h"
#include "views_test_support.h"

using TKind = TCanvasCall::TKind;

// Calls the drawing and hit-testing functions directly on a fixture's network. Tests that need
// exact geometry start from the empty network and set positions and radii themselves, the others
// read the default network of six nodes and six links.
class ViewsNetworkDrawingTest : public QObject {
  Q_OBJECT

 private slots:
  void NodeHitUsesSquaredDistanceBelowRadiusSquaredPlusTwo() {
    // The first argument is a squared distance, the second a radius. For radius 25 the limit is
    // 625 + 2 = 627, itself excluded. With radius 0 the values 0 and 1 still count as hits.
    QVERIFY(IsOnCircle(626, 25));
    QVERIFY(!IsOnCircle(627, 25));
    QVERIFY(IsOnCircle(0, 0));
    QVERIFY(IsOnCircle(1, 0));
    QVERIFY(!IsOnCircle(2, 0));

    TModelFixture model(TNetwork::TContent::Empty);
    TNode* node = model.Network->AddNode(100, 100);
    node->Radius = 25;
    QVERIFY(NodeHitTest(*node, 125, 101));   // 625 + 1 = 626
    QVERIFY(NodeHitTest(*node, 99, 75));     // 1 + 625 = 626
    QVERIFY(!NodeHitTest(*node, 122, 112));  // 484 + 144 = 628 (627 is no sum of two squares)
    QVERIFY(!NodeHitTest(*node, 126, 100));  // 676
  }

  void OverlappingNodesGiveTheLaterOne() {
    TModelFixture model(TNetwork::TContent::Empty);
    model.Network->AddNode(50, 50);
    model.Network->AddNode(60, 50);
    model.Network->AddNode(150, 50);
    for (auto& node : model.Network->Nodes()) node->Radius = 20;
    // The point lies 5 pixels from both centres, well within radius 20, and the higher index wins.
    QCOMPARE(NodeUnder(*model.Network, 55, 50), 1);
    // 15 pixels from the first centre but 25 from the second, so only the first is hit.
    QCOMPARE(NodeUnder(*model.Network, 35, 50), 0);
    // 40 and 50 pixels from the nearest two centres, both beyond the radius: -1 stands for no
    // node.
    QCOMPARE(NodeUnder(*model.Network, 100, 50), -1);
  }

  void DiagonalLinkOutlineAndHitTest() {
    TModelFixture model(TNetwork::TContent::Empty);
    TNode* a = model.Network->AddNode(20, 20);
    TNode* b = model.Network->AddNode(120, 120);
    a->Radius = 10;
    b->Radius = 10;
    TLink* link = model.Network->AddLink(a, b);
    link->SetCapacity(100);  // half-width 5
    // Corner 0, for example: the rim lies 10 pixels along the diagonal from (20, 20), at about
    // 27.07 in both axes. Five pixels to the side add 3.54 to x and take 3.54 from y, giving
    // (30.6, 23.5), cut to (30, 23).
    const std::array<TPoint, 4> c = LinkOutline(*link);
    // The band runs from rim to rim along the diagonal, 5 pixels to either side.
    QCOMPARE(c[0], (TPoint{30, 23}));
    QCOMPARE(c[1], (TPoint{116, 109}));
    QCOMPARE(c[2], (TPoint{109, 116}));
    QCOMPARE(c[3], (TPoint{23, 30}));

    QVERIFY(LinkHitTest(*link, 70, 70));
    // Between these corners the band holds points whose x and y differ by less than about 7. Here
    // the difference is 3, while (79, 70) below has 9 and misses.
    QVERIFY(LinkHitTest(*link, 72, 69));
    QVERIFY(LinkHitTest(*link, 30, 30));
    // Inside the bounding box but off the band.
    QVERIFY(!LinkHitTest(*link, 40, 100));
    QVERIFY(!LinkHitTest(*link, 100, 40));
    QVERIFY(!LinkHitTest(*link, 79, 70));
    // Outside the bounding box, whose right and bottom edges are excluded.
    QVERIFY(!LinkHitTest(*link, 10, 10));
    QVERIFY(!LinkHitTest(*link, 116, 116));

    QCOMPARE(LinkUnder(*model.Network, 70, 70), 0);
    QCOMPARE(LinkUnder(*model.Network, 40, 100), -1);
  }

  void HorizontalLinkBandAndLaterLinkWins() {
    TModelFixture model(TNetwork::TContent::Empty);
    TNode* a = model.Network->AddNode(20, 50);
    TNode* b = model.Network->AddNode(120, 50);
    a->Radius = 10;
    b->Radius = 10;
    // Two links may join the same pair of nodes. The first is the wider one, so it sticks out on
    // both sides of the second.
    model.Network->AddLink(a, b)->SetCapacity(100);
    model.Network->AddLink(a, b)->SetCapacity(60);
    const std::array<TPoint, 4> c = LinkOutline(*model.Network->Links()[0]);
    // The ends lie on the rims, 20 + 10 = 30 and 120 - 10 = 110, and the edges 5 pixels above and
    // below y = 50.
    QCOMPARE(c[0], (TPoint{30, 45}));
    QCOMPARE(c[1], (TPoint{110, 45}));
    QCOMPARE(c[2], (TPoint{110, 55}));
    QCOMPARE(c[3], (TPoint{30, 55}));
    // The top edge belongs to the band, the bottom edge does not; a point on the left edge
    // crosses both upright edges and so lies outside, the right edge is cut by the box.
    QVERIFY(LinkHitTest(*model.Network->Links()[0], 31, 45));
    QVERIFY(!LinkHitTest(*model.Network->Links()[0], 30, 45));
    QVERIFY(!LinkHitTest(*model.Network->Links()[0], 30, 50));
    QVERIFY(!LinkHitTest(*model.Network->Links()[0], 110, 50));
    QVERIFY(!LinkHitTest(*model.Network->Links()[0], 50, 55));
    // On the centre line both bands are hit and the later link wins. At y = 46 the narrower second
    // band is missed, which leaves the first.
    QCOMPARE(LinkUnder(*model.Network, 50, 50), 1);
    QCOMPARE(LinkUnder(*model.Network, 50, 46), 0);
  }

  void EmptyNetworkDrawsOnlyTheBlankStrip() {
    TModelFixture model(TNetwork::TContent::Empty);
    TRecordingCanvas canvas;
    DrawNetwork(*model.Network, canvas, TViewPalette{});
    // The strip is drawn even when there is nothing to show, which wipes out the text of an
    // earlier info strip.
    QCOMPARE(canvas.Calls().size(), std::size_t{1});
    const TCanvasCall& strip = canvas.Calls()[0];
    QCOMPARE(strip.Kind, TKind::Rectangle);
    QCOMPARE(strip.X2, 800);
    QCOMPARE(strip.Y2, 15);
    QCOMPARE(strip.BrushColour, TViewPalette{}.InfoBk);
    // Pen and brush have the same colour, so the strip shows no border.
    QCOMPARE(strip.PenColour, TViewPalette{}.InfoBk);
  }

  void DefaultNetworkDrawsLinksUnderNodes() {
    TModelFixture model;
    TRecordingCanvas canvas;
    DrawNetwork(*model.Network, canvas, TViewPalette{});
    QCOMPARE(canvas.CallsOf(TKind::Polygon).size(), std::size_t{6});
    QCOMPARE(canvas.CallsOf(TKind::Ellipse).size(), std::size_t{6});
    // The last link is drawn before the first node, so the circles cover whatever part of a link
    // reaches into them.
    QVERIFY(LastIndexOf(canvas, TKind::Polygon) < FirstIndexOf(canvas, TKind::Ellipse));

    // Node 1 at (35, 45), radius 22, one processor: id at (35 - 4.2, 45 - 9.8).
    const TNode& node = *model.Network->Nodes()[0];
    const TCanvasCall circle = canvas.CallsOf(TKind::Ellipse)[0];
    QCOMPARE(circle.X1, 35 - node.Radius);
    QCOMPARE(circle.Y2, 45 + node.Radius);
    QCOMPARE(circle.BrushColour, node.Colour);
    // Text positions are cut to whole pixels: 30.8 becomes 30 and 35.2 becomes 35.
    const TCanvasCall* id = TextAt(canvas, 30, 35);
    QVERIFY(id != nullptr);
    QCOMPARE(id->Text, std::string("1"));
    QCOMPARE(id->Font.Name, std::string("NewCareer"));
    QCOMPARE(id->Font.Size, 14);
    QCOMPARE(id->BrushColour, node.Colour);
    // The processor count stands 9 pixels below the centre and moves 2 pixels left for each digit:
    // 35 - 2 = 33 for one digit, 8 pixels for the four digits of node 6.
    const TCanvasCall* processors = TextAt(canvas, 33, 54);
    QVERIFY(processors != nullptr);
    QCOMPARE(processors->Text, std::string("1"));
    QCOMPARE(processors->Font.Size, 6);
    // Node 6 has 1024 processors: four digits, 8 pixels to the left.
    QCOMPARE(TextAt(canvas, 185 - 8, 125 + 9)->Text, std::string("1024"));

    // Link ids in blue on the light face while no table is shown.
    const TCanvasCall* linkLabel = canvas.FindText("6");
    // Node 6 writes the same text as its id. The blue font below confirms that the link's label
    // was found.
    QVERIFY(linkLabel != nullptr);
    QCOMPARE(linkLabel->Font.Colour, clBlue);
    QCOMPARE(linkLabel->BrushColour, TViewPalette{}.Light3D);
  }

  void NodeAndLinkLabelColours() {
    TModelFixture model;
    TNode& node = *model.Network->Nodes()[1];
    TRecordingCanvas plain;
    DrawNode(node, plain);
    // Call 0 is the circle and call 1 the id. The id turns white above a utilization of 19, and
    // since the default value is not fixed here, both cases are allowed for.
    QCOMPARE(plain.Calls()[1].Font.Colour, node.Utilization > 19 ? clWhite : clFuchsia);
    QCOMPARE(plain.Calls()[0].PenColour, node.Colour);

    node.Select(clRed);
    TRecordingCanvas selected;
    DrawNode(node, selected);
    QCOMPARE(selected.Calls()[0].PenColour, clRed);
    QCOMPARE(selected.Calls()[1].Font.Colour, clRed);

    // Deselected first, because the selection colour takes the place of the white that is to be
    // seen at a utilization of 20.
    node.Deselect();
    node.Utilization = 20;
    TRecordingCanvas loaded;
    DrawNode(node, loaded);
    QCOMPARE(loaded.Calls()[1].Font.Colour, clWhite);

    TLink& link = *model.Network->Links()[0];
    TRecordingCanvas table;
    // The second argument is the table mode: with 1 the label is the link's delay in green, with 0
    // it is the id.
    DrawLink(link, 1, table, TViewPalette{});
    QCOMPARE(table.Calls()[1].Text, std::to_string(link.Delay()));
    QCOMPARE(table.Calls()[1].Font.Colour, clGreen);
    const std::array<TPoint, 4> c = LinkOutline(link);
    // The label stands halfway along the edge from corner 0 to corner 1, moved 5 pixels to the
    // left.
    QCOMPARE(table.Calls()[1].X1, c[0].X + (c[1].X - c[0].X) / 2 - 5);
    QCOMPARE(table.Calls()[1].Y1, c[0].Y + (c[1].Y - c[0].Y) / 2);
    link.Select(clRed);
    TRecordingCanvas selectedLink;
    DrawLink(link, 0, selectedLink, TViewPalette{});
    QCOMPARE(selectedLink.Calls()[0].PenColour, clRed);
    QCOMPARE(selectedLink.Calls()[1].Font.Colour, clRed);
    QCOMPARE(selectedLink.Calls()[1].Text, std::to_string(link.Id));
  }

  void InfoStripsOfNodeAndLink() {
    TModelFixture model;
    TNode& node = *model.Network->Nodes()[3];
    // The fraction is cut off and not rounded, so the strip must show 42 and not 43.
    node.Utilization = 42.9f;
    TRecordingCanvas canvas;
    DrawNodeDetails(node, canvas, TViewPalette{});
    QCOMPARE(canvas.Calls()[0].X2, 800);
    QCOMPARE(TextAt(canvas, 12, 0)->Text, std::string("4"));
    QCOMPARE(TextAt(canvas, 43, 0)->Text, std::string("65"));
    QCOMPARE(TextAt(canvas, 100, 0)->Text, std::string("42"));
    QCOMPARE(TextAt(canvas, 165, 0)->Text, std::string("5"));
    QCOMPARE(TextAt(canvas, 12, 0)->Font.Colour, clFuchsia);
    QCOMPARE(TextAt(canvas, 12, 0)->BrushColour, TViewPalette{}.InfoBk);

    TLink& link = *model.Network->Links()[1];
    TRecordingCanvas linkCanvas;
    DrawLinkDetails(link, linkCanvas, TViewPalette{});
    // A link's strip is 300 pixels wide, against 800 for a node's.
    QCOMPARE(linkCanvas.Calls()[0].X2, 300);
    QCOMPARE(TextAt(linkCanvas, 10, 0)->Text, std::string("2"));
    QCOMPARE(TextAt(linkCanvas, 42, 0)->Text, std::string("90"));
    QCOMPARE(TextAt(linkCanvas, 145, 0)->Text, std::string("WAN"));
    QCOMPARE(TextAt(linkCanvas, 192, 0)->Text, std::to_string(link.Delay()));
    QCOMPARE(TextAt(linkCanvas, 10, 0)->Font.Colour, clBlue);
    // The brackets hold the ids of the two end nodes, here 2 and 3.
    QCOMPARE(LinkStatusText(link), std::string("Link = 2   (2_3)"));
    QCOMPARE(NodeStatusText(node), std::string("Node = 4"));
  }

  void DelayTableLeavesUnreachableCellsEmpty() {
    TModelFixture model(TNetwork::TContent::Empty);
    TNode* a = model.Network->AddNode(30, 30);
    TNode* b = model.Network->AddNode(90, 30);
    // The third node gets no link, so it can be reached from itself only.
    model.Network->AddNode(150, 30);
    model.Network->AddLink(a, b)->SetDelay(7);
    // The table is drawn from computed paths, so they have to be worked out after the last link
    // and its delay are set.
    model.Network->ComputeShortestPaths();
    model.Network->PathInfoMode = 1;
    TRecordingCanvas canvas;
    DrawRoutingTable(*model.Network, canvas, TViewPalette{});
    // Columns are 35 pixels apart from x = 20 and rows 25 pixels apart from y = 220. Row 3, column
    // 3 is therefore at (20 + 70, 220 + 50) = (90, 270).
    QCOMPARE(TextAt(canvas, 20, 220)->Text, std::string("0"));
    QCOMPARE(TextAt(canvas, 55, 220)->Text, std::string("7"));
    QCOMPARE(TextAt(canvas, 55, 220)->Font.Colour, clGreen);
    QVERIFY(TextAt(canvas, 90, 220) == nullptr);  // node 1 -> node 3: unreachable
    QVERIFY(TextAt(canvas, 20, 270) == nullptr);  // node 3 -> node 1
    QCOMPARE(TextAt(canvas, 90, 270)->Text, std::string("0"));
    // Headers number positions in grey, the title in black.
    QCOMPARE(TextAt(canvas, 90, 200)->Text, std::string("3"));
    QCOMPARE(TextAt(canvas, 2, 270)->Text, std::string("3"));
    QCOMPARE(TextAt(canvas, 2, 270)->Font.Colour, clGray);
    QCOMPARE(TextAt(canvas, 20, 180)->Text, std::string("Shortest Path's Delay"));
    QCOMPARE(TextAt(canvas, 20, 180)->Font.Colour, clBlack);
  }

  void NodeAndLinkTablesOfTheDefaultNetwork() {
    TModelFixture model;
    model.Network->PathInfoMode = 2;
    TRecordingCanvas nodes;
    DrawRoutingTable(*model.Network, nodes, TViewPalette{});
    // Node 1 -> node 4 passes nodes 2, 3 and 5, each 8 pixels further right.
    const int x = 20 + 35 * 3;
    // Column 4 begins at x = 20 + 105 = 125, and the nodes of the path follow in travelling order.
    QCOMPARE(TextAt(nodes, x, 220)->Text, std::string("2"));
    QCOMPARE(TextAt(nodes, x + 8, 220)->Text, std::string("3"));
    QCOMPARE(TextAt(nodes, x + 16, 220)->Text, std::string("5"));
    QCOMPARE(TextAt(nodes, x, 220)->Font.Colour, clFuchsia);
    QVERIFY(TextAt(nodes, 20 + 35, 220) == nullptr);  // neighbours: no intermediate node
    QCOMPARE(TextAt(nodes, 20, 180)->Text, std::string("Intermediate Nodes on Shortest Path"));

    // Changing the mode needs no new path computation, since both tables read the same computed
    // paths.
    model.Network->PathInfoMode = 3;
    TRecordingCanvas links;
    DrawRoutingTable(*model.Network, links, TViewPalette{});
    // The path 1, 2, 3, 5, 4 has three nodes in between but four links, so this cell holds one
    // entry more than in mode 2.
    QCOMPARE(TextAt(links, x, 220)->Text, std::string("1"));
    QCOMPARE(TextAt(links, x + 8, 220)->Text, std::string("2"));
    QCOMPARE(TextAt(links, x + 16, 220)->Text, std::string("6"));
    QCOMPARE(TextAt(links, x + 24, 220)->Text, std::string("5"));
    QCOMPARE(TextAt(links, x, 220)->Font.Colour, clBlue);
    QCOMPARE(TextAt(links, 20, 180)->Text, std::string("Intermediate Links on Shortest Path"));

    // A network without links has nothing in mode 2: no title.
    TModelFixture lonely(TNetwork::TContent::Empty);
    lonely.Network->AddNode(10, 10);
    lonely.Network->AddNode(50, 10);
    lonely.Network->ComputeShortestPaths();
    lonely.Network->PathInfoMode = 2;
    TRecordingCanvas none;
    DrawRoutingTable(*lonely.Network, none, TViewPalette{});
    // The title has a fixed place, so finding no text there shows that it was left out.
    QVERIFY(TextAt(none, 20, 180) == nullptr);
  }
};

QTEST_MAIN(ViewsNetworkDrawingTest)
#include "views_network_drawing_test.moc"
