// Everything a network can hold is in reach of the pointer and readable: nodes below or beside
// the network view and the routing table below them scroll into view, a node box with more
// fragments than it shows pages through them, long fragment ids fit between their neighbours;
// the six-node default network looks as it always did.
#include <QtTest/qtestspontaneevent.h>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/recording_canvas.h"
#include "ui/views/fragment_box_rows.h"
#include "ui/views/fragments_drawing.h"
#include "ui/views/fragments_hit_test.h"
#include "ui/views/fragments_view_controller.h"
#include "ui/views/interactive_panel_view.h"
#include "ui/views/routing_table_drawing.h"
#include "views_window_fixture.h"

namespace {

TFragmentsViewController& FragmentsController(TChildForm& window) {
  auto* view = dynamic_cast<TInteractivePanelView<TFragmentsViewController>*>(
      window.View(TPanel::Fragments));
  if (view == nullptr) qFatal("no fragments view");
  return view->ViewController();
}

// Moves every fragment of the network to the node at index 0, as self-organization can.
void GatherFragmentsOnFirstNode(TNetwork& network) {
  TNode& first = *network.Nodes()[0];
  for (std::size_t i = 1; i < network.Nodes().size(); ++i) {
    TNode& node = *network.Nodes()[i];
    while (!node.Fragments().empty()) first.AddFragment(node.RemoveFragment(0, false));
  }
}

}  // namespace

class ViewsReachTest : public QObject {
  Q_OBJECT

 private slots:
  void TheDefaultNetworkLooksAsBefore() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    TChildForm& w = *f.Window;
    QCOMPARE(w.NetworkPaintBox->size(), QSize(228, 157));
    QCOMPARE(w.NetworkPaintBox->Origin(), QPoint(0, 0));
    QCOMPARE(w.NetworkScroller->verticalScrollBar()->isVisible(), false);
    QCOMPARE(RoutingTableTop(f.Network()), 180);
    for (const auto& node : f.Network().Nodes()) QVERIFY(!TFragmentBoxRows::IsPaged(*node));
    QVERIFY(w.Scroller->verticalScrollBar()->maximum() == 0);
  }

  // Nodes below the view (as in the nine-node benchmark design, at y = 205) and left of it are
  // in the picture, which scrolls; a press there selects them; the routing table lies below.
  void NodesOutsideTheViewAreReachable() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    TChildForm& w = *f.Window;
    for (int i = 0; i < 3; ++i) f.Main->NetworkAddNodeItemClick();
    TNetwork& network = f.Network();
    network.Nodes()[6]->X = 35;
    network.Nodes()[7]->X = 110;
    network.Nodes()[8]->X = -40;
    for (int i = 6; i < 9; ++i) network.Nodes()[i]->Y = 205;
    w.RefreshAfterEdit();
    QApplication::processEvents();
    const QRect picture(w.NetworkPaintBox->Origin(), w.NetworkPaintBox->size());
    for (const auto& node : network.Nodes()) {
      QVERIFY2(picture.contains(node->X - node->Radius, node->Y - node->Radius) &&
                   picture.contains(node->X + node->Radius, node->Y + node->Radius),
               qPrintable(QString::number(node->Id)));
    }
    QVERIFY(w.NetworkScroller->verticalScrollBar()->maximum() > 0);
    // A click on node 9 (left of the view's own area) selects it.
    const QPoint at =
        QPoint(network.Nodes()[8]->X, network.Nodes()[8]->Y) - w.NetworkPaintBox->Origin();
    QTest::mouseClick(w.NetworkPaintBox, Qt::LeftButton, {}, at);
    QCOMPARE(f.Simulation().SelectedNodeIndex, 8);
    QCOMPARE(f.Main->StatusPanel(2), QString("Node = 9"));
    // The routing table starts below the lowest node and is in the picture too.
    QTest::mouseClick(w.NetworkPaintBox, Qt::RightButton, {},
                      QPoint(200, 5) - w.NetworkPaintBox->Origin());
    QCOMPARE(network.PathInfoMode, 1);
    QVERIFY(RoutingTableTop(network) > 205 + network.Nodes()[6]->Radius);
    const TPoint table = RoutingTableExtent(network);
    const QRect grown(w.NetworkPaintBox->Origin(), w.NetworkPaintBox->size());
    QVERIFY(grown.contains(table.X - 1, table.Y - 1));
  }

  // A node with more fragments than its box shows pages through them; every fragment can be
  // brought into view and picked, and none is drawn outside the box.
  void EveryFragmentOfABusyNodeIsReachable() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    TChildForm& w = *f.Window;
    TNetwork& network = f.Network();
    GatherFragmentsOnFirstNode(network);
    w.RefreshAfterEdit();
    TNode& node = *network.Nodes()[0];
    QCOMPARE(node.Fragments().size(), std::size_t{30});
    QVERIFY(TFragmentBoxRows::IsPaged(node));
    TFragmentsViewController& view = FragmentsController(w);

    TRecordingCanvas canvas;
    DrawNodeBox(node, 0, canvas, &view.BoxRows());
    QCOMPARE(canvas.CallsOf(TCanvasCall::TKind::Ellipse).size(), std::size_t{15});
    for (const TCanvasCall& circle : canvas.CallsOf(TCanvasCall::TKind::Ellipse)) {
      QVERIFY(circle.Y2 <= 15 + TFragmentBoxRows::PagerTop);
    }
    QVERIFY(canvas.FindText("\u25B2 rows 1-3 of 6 \u25BC") != nullptr);

    std::vector<bool> reached(node.Fragments().size(), false);
    for (int page = 0; page < 4; ++page) {
      for (std::size_t k = 0; k < node.Fragments().size(); ++k) {
        const TFragment& fragment = *node.Fragments()[k];
        if (!view.BoxRows().Shows(fragment, node, 0)) continue;
        const TPoint c = FragmentCentre(fragment, 0, &view.BoxRows());
        if (FragmentUnder(network, c.X, c.Y, &view.BoxRows()) == TFragmentHit{0, int(k)}) {
          reached[k] = true;
        }
      }
      // The wheel over the box, turned towards the user, shows the next rows.
      QWheelEvent wheel(QPointF(60, 60), w.FragmentsPaintBox->mapToGlobal(QPointF(60, 60)),
                        QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                        false);
      QApplication::sendEvent(w.FragmentsPaintBox, &wheel);
    }
    QVERIFY(std::all_of(reached.begin(), reached.end(), [](bool b) { return b; }));
    // The pager's left half goes back to earlier rows.
    QCOMPARE(view.BoxRows().FirstRow(node, 0), 3);
    QTest::mouseClick(w.FragmentsPaintBox, Qt::LeftButton, {}, QPoint(20, 15 + 125));
    QCOMPARE(view.BoxRows().FirstRow(node, 0), 2);
    QCOMPARE(f.Simulation().SelectedFragmentIndex, -1);
  }

  // A six-digit id is printed smaller, centred on its circle.
  // A nine-node window shows its columns whole in the window's width (it scrolls only up and
  // down, also with a routing table), and a wheel turn over the network view scrolls that view
  // alone, to its end and no further: the window's surface stays where it was.
  void NineNodeWindowScrollsOnlyUpAndDown() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    TChildForm& w = *f.Window;
    for (int i = 0; i < 3; ++i) f.Main->NetworkAddNodeItemClick();
    TNetwork& network = f.Network();
    for (int i = 6; i < 9; ++i) {
      network.Nodes()[i]->X = 35 + 75 * (i - 6);
      network.Nodes()[i]->Y = 205;
    }
    for (const int mode : {0, 1}) {
      network.PathInfoMode = mode;
      w.RefreshAfterEdit();
      QApplication::processEvents();
      QVERIFY2(w.Scroller->verticalScrollBar()->maximum() > 0, qPrintable(QString::number(mode)));
      QVERIFY2(w.Scroller->horizontalScrollBar()->maximum() == 0,
               qPrintable(QString("mode %1: content %2 in %3")
                              .arg(mode)
                              .arg(w.Content->width())
                              .arg(w.Scroller->viewport()->width())));
    }
    // The third column of boxes is whole in view.
    const QPoint boxRight = w.FragmentsPaintBox->mapTo(w.Content, QPoint(370 + 184, 0));
    QVERIFY2(boxRight.x() <= w.Scroller->viewport()->width(),
             qPrintable(QString::number(boxRight.x())));

    QScrollBar* view = w.NetworkScroller->verticalScrollBar();
    QScrollBar* surface = w.Scroller->verticalScrollBar();
    QVERIFY(view->maximum() > 0);
    // A turn as the window system reports it (spontaneous, so it goes on to the parents that
    // leave it), where the picture leaves it to its view.
    const auto turn = [&] {
      const QPointF at(20, 20);
      QWheelEvent wheel(at, w.NetworkScroller->viewport()->mapToGlobal(at), QPoint(),
                        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QSpontaneKeyEvent::setSpontaneous(&wheel);
      QApplication::sendEvent(w.NetworkScroller->viewport(), &wheel);
    };
    view->setValue(0);
    turn();
    QVERIFY(view->value() > 0);
    for (int notch = 0; notch < 20; ++notch) turn();
    QCOMPARE(view->value(), view->maximum());
    QCOMPARE(surface->value(), 0);
  }

  void LongIdsArePrintedToFit() {
    TWindowFixture f;
    TFragment& fragment = *f.Network().Nodes()[0]->Fragments()[0];
    fragment.Id = 123456;
    TRecordingCanvas canvas(7, 13);
    DrawFragment(fragment, 0, canvas);
    const TCanvasCall* id = canvas.FindText("123456");
    QVERIFY(id != nullptr);
    QVERIFY(id->Font.Size < 10);
    fragment.Id = 12;
    TRecordingCanvas shortId(7, 13);
    DrawFragment(fragment, 0, shortId);
    QCOMPARE(shortId.FindText("12")->Font.Size, 10);
  }
};

QTEST_MAIN(ViewsReachTest)
#include "views_reach_test.moc"
