// The fragments and clusters views' pictures, the fragment hit test and the drop targets.
#include <QtTest>

#include "model/cluster.h"
#include "model/fragment.h"
#include "ui/toolkit/named_colours.h"
#include "ui/views/clusters_drawing.h"
#include "ui/views/fragments_drawing.h"
#include "ui/views/fragments_hit_test.h"
#include "views_test_support.h"

using TKind = TCanvasCall::TKind;

// Qt runs each private slot as a test. The drawing tests compare calls recorded on a canvas, so
// coordinates, colours and call order are checked without looking at pixels. Tests that need a
// model build their own, so they can change fragments and clusters freely.
class ViewsFragmentsDrawingTest : public QObject {
  Q_OBJECT

 private slots:
  // Boxes lie three to a row, 185 apart across and 142 apart down, starting at y 15. Index 4 is
  // column 1 of row 1, which gives (185, 15 + 142) = (185, 157).
  void NodeBoxesFollowTheNodeIndex() {
    QCOMPARE(NodeBoxOrigin(0), (TPoint{0, 15}));
    QCOMPARE(NodeBoxOrigin(4), (TPoint{185, 157}));
    QCOMPARE(NodeBoxOrigin(8), (TPoint{370, 299}));

    TModelFixture model;
    const TNode& node = *model.Network->Nodes()[4];
    TRecordingCanvas canvas;
    DrawNodeBox(node, 4, canvas);
    // The rectangle must be the first call recorded. It starts one unit inside the origin and ends
    // one unit before the next box: 369 against 370 across, 298 against 299 down.
    const TCanvasCall box = canvas.Calls()[0];
    QCOMPARE(box.Kind, TKind::Rectangle);
    QCOMPARE(box.X1, 186);
    QCOMPARE(box.Y1, 158);
    QCOMPARE(box.X2, 369);
    QCOMPARE(box.Y2, 298);
    QCOMPARE(box.PenColour, RGB(255, 192, 255));
    QCOMPARE(box.BrushColour, RGB(255, 240, 255));
    // The label sits at the box origin plus (167, 108), that is (352, 265), and reads 5 for the
    // node at index 4.
    const TCanvasCall* id = TextAt(canvas, 185 + 167, 157 + 108);
    QCOMPARE(id->Text, std::string("5"));
    QCOMPARE(id->Font.Name, std::string("New Times Romans"));
    QCOMPARE(id->Font.Size, 20);
    QCOMPARE(id->Font.Colour, clFuchsia);
    QCOMPARE(canvas.CallsOf(TKind::Ellipse).size(), std::size_t{5});
  }

  // Node index 1 has its box origin at (185, 15), so this fragment's centre is (278, 35), the base
  // of the coordinates checked below. The circle has to be recorded before the label, as the calls
  // are read by index.
  void FragmentCircleAndLabel() {
    TModelFixture model;
    TFragment& fragment = *model.Network->Nodes()[1]->Fragments()[2];
    // The third fragment of a box sits at (23 + 70, 20) inside it.
    QCOMPARE(FragmentCentre(fragment, 1), (TPoint{185 + 93, 15 + 20}));
    TRecordingCanvas canvas;
    DrawFragment(fragment, 1, canvas);
    const TCanvasCall circle = canvas.Calls()[0];
    QCOMPARE(circle.X1, 278 - fragment.Radius);
    QCOMPARE(circle.Y2, 35 + fragment.Radius);
    QCOMPARE(circle.PenColour, fragment.Colour);
    const TCanvasCall label = canvas.Calls()[1];
    QCOMPARE(label.Text, std::to_string(fragment.Id));
    QCOMPARE(label.X1, 278 - 6);
    QCOMPARE(label.Y1, 35 - 7);
    QCOMPARE(label.Font.Colour, clBlack);
    QCOMPARE(label.Font.Name, std::string("NewCareer"));

    fragment.IsReplica = true;
    TRecordingCanvas replica;
    DrawFragment(fragment, 1, replica);
    QCOMPARE(replica.Calls()[1].Font.Colour, clGray);
    // The replica flag is cleared first, so the silver label can come only from the response time.
    fragment.IsReplica = false;
    fragment.AverageResponseTime = 67;
    TRecordingCanvas slow;
    DrawFragment(fragment, 1, slow);
    QCOMPARE(slow.Calls()[1].Font.Colour, clSilver);
    // The slow response time is still set here, so red has to win over silver.
    fragment.Select(clRed);
    TRecordingCanvas selected;
    DrawFragment(fragment, 1, selected);
    QCOMPARE(selected.Calls()[0].PenColour, clRed);
    QCOMPARE(selected.Calls()[1].Font.Colour, clRed);
  }

  void FragmentDetailsAndDemandTable() {
    TModelFixture model;
    TFragment& fragment = *model.Network->Nodes()[0]->Fragments()[0];
    // Every cluster gets the same figures, so the table is expected to show 60, 50 and 30
    // unchanged. UpdateDemand comes after the setters so that it works from the new values.
    for (auto& cluster : fragment.Clusters()) {
      cluster->SetDemand(1, 60);
      cluster->SetUpdateLevel(1, 50);
      cluster->SetDemand(3, 30);
      cluster->UpdateDemand();
    }
    TRecordingCanvas canvas;
    DrawFragmentDetails(fragment, canvas, TViewPalette{});
    QCOMPARE(TextAt(canvas, 140, 0)->Text, std::to_string(fragment.Size()));
    // The cast drops the fraction: an average of 22.5 would be expected as 22.
    QCOMPARE(TextAt(canvas, 185, 0)->Text,
             std::to_string(static_cast<int>(fragment.AverageDemand)));
    QCOMPARE(TextAt(canvas, 405, 0)->Text, std::string("0"));
    QCOMPARE(TextAt(canvas, 140, 0)->Font.Colour, clTeal);
    const TCanvasCall* header = TextAt(canvas, 400, 320);
    QCOMPARE(header->Text, std::string("Node  Demand  UpdateRatio"));
    QCOMPARE(header->Font.Colour, clBlack);
    QCOMPARE(header->BrushColour, clWhite);
    // Only node indices 1 and 3 were given demand, hence two entries. Their rows are 15 apart from
    // y 340, and nodes are numbered from 1, so the indices appear as 2 and 4.
    QCOMPARE(fragment.DemandEntries.size(), std::size_t{2});
    QCOMPARE(TextAt(canvas, 410, 340)->Text, std::string("2"));
    QCOMPARE(TextAt(canvas, 450, 340)->Text, std::string("60"));
    QCOMPARE(TextAt(canvas, 500, 340)->Text, std::string("50"));
    QCOMPARE(TextAt(canvas, 410, 355)->Text, std::string("4"));
    QCOMPARE(TextAt(canvas, 450, 355)->Text, std::string("30"));
    QCOMPARE(TextAt(canvas, 450, 355)->Font.Colour, clTeal);
  }

  void FragmentHitTestTopmostFirst() {
    TModelFixture model;
    const TFragment& fragment = *model.Network->Nodes()[2]->Fragments()[1];
    const TPoint c = FragmentCentre(fragment, 2);
    QCOMPARE(FragmentUnder(*model.Network, c.X, c.Y), (TFragmentHit{2, 1}));
    // This point is inside box 0, yet it must miss because no fragment circle covers it.
    QVERIFY(FragmentUnder(*model.Network, 100, 130).IsNone());
    // A fragment placed over another one wins because it comes later.
    model.Network->Nodes()[2]->Fragments()[4]->OffsetX = fragment.OffsetX;
    model.Network->Nodes()[2]->Fragments()[4]->OffsetY = fragment.OffsetY;
    QCOMPARE(FragmentUnder(*model.Network, c.X, c.Y), (TFragmentHit{2, 4}));
  }

  void DropTargetsOfAFourNodeNetwork() {
    struct TCase {
      int X, Y, Expected;
    };
    // Targets count along rows of three. The close pairs pin the borders: a column ends between x
    // 184 and 186, a row between y 152 and 154. (280, 220) is column 1 of row 1, index 4, which
    // four nodes do not reach, so -1 is expected.
    const TCase cases[] = {
        {90, 80, 0},   {280, 80, 1},   {460, 80, 2}, {90, 220, 3}, {280, 220, -1}, {460, 220, -1},
        {90, 360, -1}, {280, 360, -1}, {184, 80, 0}, {186, 80, 1}, {90, 152, 0},   {90, 154, 3},
    };
    for (const TCase& c : cases) {
      QCOMPARE(DropTargetAt(4, 557, 431, c.X, c.Y), c.Expected);
    }
    // With nine nodes every cell is filled: (460, 360) is column 2 of row 2, so 2 * 3 + 2 = 8.
    // With no nodes even the first cell gives -1.
    QCOMPARE(DropTargetAt(9, 557, 431, 460, 360), 8);
    QCOMPARE(DropTargetAt(9, 557, 431, 280, 220), 4);
    QCOMPARE(DropTargetAt(0, 557, 431, 90, 80), -1);
  }

  void ElevenClustersInTwoRows() {
    TModelFixture model;
    TFragment& fragment = *model.Network->Nodes()[0]->Fragments()[0];
    // Tops the fragment up to one more than a row of ten. The loop only adds, so the fixture must
    // start with at most eleven clusters.
    while (fragment.Clusters().size() < 11)
      fragment.AddCluster(std::make_unique<TCluster>(&fragment));
    TRecordingCanvas canvas;
    DrawClusters(fragment, canvas, TViewPalette{});
    const std::vector<TCanvasCall> circles = canvas.CallsOf(TKind::Ellipse);
    QCOMPARE(circles.size(), std::size_t{11});
    // Bounds are the centre minus a radius of 16, and centres are 35 apart. The tenth is at x 20 +
    // 9 * 35 = 335; the eleventh wraps to x 20 with y 70.
    QCOMPARE(circles[0].X1, 20 - 16);
    QCOMPARE(circles[0].Y1, 35 - 16);
    QCOMPARE(circles[9].X1, 20 + 315 - 16);
    QCOMPARE(circles[9].Y1, 35 - 16);
    QCOMPARE(circles[10].X1, 20 - 16);
    QCOMPARE(circles[10].Y1, 70 - 16);
    // Label at (X - 8, trunc(Y - 6.4)); every cluster leaves the strip blank after it.
    const TCluster& last = *fragment.Clusters()[10];
    // For the eleventh cluster, 20 - 8 = 12 and 70 - 6.4 = 63.6, truncated to 63.
    QCOMPARE(TextAt(canvas, 12, 63)->Text, std::to_string(last.Id));
    QCOMPARE(canvas.CallsOf(TKind::Rectangle).size(), std::size_t{11});
    QCOMPARE(canvas.Calls().back().Kind, TKind::Rectangle);
  }

  void ClusterLabelsAndDetails() {
    TModelFixture model;
    TFragment& fragment = *model.Network->Nodes()[0]->Fragments()[0];
    TCluster& cluster = *fragment.Clusters()[0];
    TRecordingCanvas plain;
    DrawCluster(cluster, plain, TViewPalette{});
    QCOMPARE(plain.Calls()[1].Font.Colour, clBlack);
    QCOMPARE(plain.Calls()[1].Font.Size, 8);
    // The same cluster is drawn again with demand from six nodes and a full update level, which
    // must turn its label from black to white.
    for (int i = 0; i < 6; ++i) cluster.SetDemand(i, 60);
    cluster.SetUpdateLevel(0, 100);
    cluster.UpdateDemand();
    TRecordingCanvas busy;
    DrawCluster(cluster, busy, TViewPalette{});
    QCOMPARE(busy.Calls()[1].Font.Colour, clWhite);
    // The demand is still high, so red has to win over white.
    cluster.Select(clRed);
    TRecordingCanvas selected;
    DrawCluster(cluster, selected, TViewPalette{});
    QCOMPARE(selected.Calls()[0].PenColour, clRed);
    QCOMPARE(selected.Calls()[1].Font.Colour, clRed);

    TRecordingCanvas details;
    DrawClusterDetails(cluster, details, TViewPalette{});
    QCOMPARE(TextAt(details, 15, 0)->Text, std::string("100"));
    QCOMPARE(TextAt(details, 65, 0)->Text, std::string("60"));
    QCOMPARE(TextAt(details, 130, 0)->Text, std::to_string(cluster.UpdatePercent));
    QCOMPARE(TextAt(details, 65, 0)->Font.Colour, clOlive);

    // Id and demand are written directly, with no UpdateDemand afterwards, so the message is built
    // from known numbers. The size is left as the fixture made it.
    cluster.Id = 123;
    cluster.AverageDemand = 40;
    QCOMPARE(ClusterMessageText(cluster), std::string("Id = 123     Size = 100%     Demand = 40%"));
  }
};

// Supplies main() and runs the slots. The .moc include after it is needed because the Q_OBJECT
// class is defined in a source file, not a header.
QTEST_MAIN(ViewsFragmentsDrawingTest)
#include "views_fragments_drawing_test.moc"
