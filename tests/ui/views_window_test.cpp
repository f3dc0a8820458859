// The five panels in a real network window: painting, hovering and uncovering never change
// the model; random use of the mouse and keys while the simulation reorganizes its data keeps
// the model whole.
#include <QMdiArea>
#include <QScrollArea>
#include <QtTest>

#include <algorithm>
#include <random>

#include "model/cluster.h"
#include "model/link.h"
#include "model/node.h"
#include "ui/toolkit/recording_canvas.h"
#include "ui/views/large_layout.h"
#include "ui/views/view_colours.h"
#include "views_model_invariants.h"
#include "views_model_snapshot.h"
#include "views_test_support.h"
#include "views_window_fixture.h"

namespace {

// Every cluster of the fragment gets a demand from one node index.
void SetNodeDemand(TFragment& fragment, int nodeIndex, int demand) {
  for (auto& cluster : fragment.Clusters()) {
    cluster->SetDemand(nodeIndex, demand);
    cluster->UpdateDemand();
  }
}

void Hover(TPaintBox* box, int x, int y) {
  QTest::mouseMove(box, QPoint(x, y));
}

// Saves the main window's picture when a folder for screenshots is named.
void SaveScreenshot(QWidget& window, const char* name) {
  const QByteArray folder = qgetenv("QUORLANE_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// Paints all five panels: through the window's repaint and straight into a picture.
void PaintEverything(TWindowFixture& f) {
  f.Window->RepaintViews();
  f.Main->grab();
  for (TPanel panel :
       {TPanel::Network, TPanel::Fragments, TPanel::Clusters, TPanel::Response, TPanel::Resource}) {
    TRecordingCanvas canvas;
    f.Window->PaintBox(panel)->PaintOn(canvas);
  }
}

}  // namespace

class ViewsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void PaintsHoversAndUncoveringNeverChangeTheModel() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    f.EveryOperationOn();
    f.Tick(30);
    if (f.Simulation().IsRunning()) f.Main->RunStartItemClick();
    SaveScreenshot(*f.Main, "running");

    // Nothing selected: the network and fragments views show what the pointer is on.
    const std::string before = ModelSnapshot(f.Simulation());
    for (int round = 0; round < 20; ++round) {
      PaintEverything(f);
      Hover(f.Window->NetworkPaintBox, 35, 45);
      Hover(f.Window->NetworkPaintBox, 72, 45);
      Hover(f.Window->NetworkPaintBox, 5, 150);
      const TPoint fragment = f.FragmentCentreOf(round % 6, 0);
      Hover(f.Window->FragmentsPaintBox, fragment.X, fragment.Y);
      Hover(f.Window->FragmentsPaintBox, 100, 130);
      f.Window->SubWindow()->showMinimized();
      f.Window->SubWindow()->showMaximized();
      f.Main->hide();
      f.Main->show();
    }
    QCOMPARE(ModelSnapshot(f.Simulation()), before);

    // A selected fragment and cluster: the clusters view and the track bars show them.
    const TPoint fragment = f.FragmentCentreOf(1, 2);
    QTest::mouseClick(f.Window->FragmentsPaintBox, Qt::LeftButton, {},
                      QPoint(fragment.X, fragment.Y));
    QCOMPARE(f.Simulation().SelectedFragmentIndex, 2);
    QVERIFY(f.Simulation().SelectedFragment()->Clusters().size() >= 2);
    const TCluster& cluster = *f.Simulation().SelectedFragment()->Clusters()[1];
    QTest::mouseClick(f.Window->ClustersPaintBox, Qt::LeftButton, {}, QPoint(cluster.X, cluster.Y));
    QCOMPARE(f.Simulation().SelectedClusterIndex, 1);
    PaintEverything(f);
    QVERIFY(!f.Window->DemandTrackBars[0]->isHidden());
    QVERIFY(f.Window->DemandTrackBars[6]->isHidden());
    SaveScreenshot(*f.Main, "selected-cluster");
    const std::string selected = ModelSnapshot(f.Simulation());
    for (int round = 0; round < 20; ++round) {
      PaintEverything(f);
      const auto& clusters = f.Simulation().SelectedFragment()->Clusters();
      const TCluster& other = *clusters[round % clusters.size()];
      Hover(f.Window->ClustersPaintBox, other.X, other.Y);
      Hover(f.Window->ClustersPaintBox, 300, 90);
      Hover(f.Window->NetworkPaintBox, 35, 45);
      f.Window->SubWindow()->showMinimized();
      f.Window->SubWindow()->showMaximized();
    }
    QCOMPARE(ModelSnapshot(f.Simulation()), selected);
  }

  void HoverReachesTheStatusBar() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    QTest::mouseMove(f.Window->NetworkPaintBox, QPoint(110, 125));
    QCOMPARE(f.Main->StatusPanel(2), QString("Node = 5"));
    QCOMPARE(f.Window->NetworkLabel->text(),
             QString("   Id    Capacity     Utilization    Fragments"));
    QTest::mouseMove(f.Window->NetworkPaintBox, QPoint(5, 150));
    QCOMPARE(f.Main->StatusPanel(2), QString(""));
    QVERIFY(f.Window->NetworkPaintBox->HasTransientDetails());
    f.Window->RepaintViews();
    QVERIFY(!f.Window->NetworkPaintBox->HasTransientDetails());
  }

  // The screen shows hover details through a paint of its own; that paint keeps the caption
  // and the status text the hover wrote, for nodes, links and clusters alike.
  void HoverDetailsOutliveTheirOwnRedraw() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    f.Main->grab();
    const auto settle = [&] {
      QApplication::processEvents();
      f.Main->grab();
    };
    const auto hover = [&](TPaintBox* box, int x, int y) {
      QTest::mouseMove(box, QPoint(x, y));
      settle();
    };
    const QString nodeCaption = "   Id    Capacity     Utilization    Fragments";
    const QString linkCaption = "   Id    Capacity     Utilization     Type     Delay";
    TNetwork& network = f.Network();
    for (int node : {4, 1}) {  // a second hover replaces the first one's details
      hover(f.Window->NetworkPaintBox, network.Nodes()[node]->X, network.Nodes()[node]->Y);
      QCOMPARE(f.Window->NetworkLabel->text(), nodeCaption);
      QCOMPARE(f.Main->StatusPanel(2), QString("Node = %1").arg(network.Nodes()[node]->Id));
    }
    const TLink& link = *network.Links()[0];
    hover(f.Window->NetworkPaintBox, (link.NodeA()->X + link.NodeB()->X) / 2,
          (link.NodeA()->Y + link.NodeB()->Y) / 2);
    QCOMPARE(f.Window->NetworkLabel->text(), linkCaption);
    QCOMPARE(
        f.Main->StatusPanel(2),
        QString("Link = %1   (%2_%3)").arg(link.Id).arg(link.NodeA()->Id).arg(link.NodeB()->Id));
    hover(f.Window->NetworkPaintBox, 5, 150);
    QCOMPARE(f.Window->NetworkLabel->text(), QString("   Id    Capacity     Utilization"));
    QCOMPARE(f.Main->StatusPanel(2), QString(""));

    // A fragment selected by a click shows its clusters; resting on one names it.
    const TPoint centre = f.FragmentCentreOf(1, 0);
    QTest::mouseClick(f.Window->FragmentsPaintBox, Qt::LeftButton, {}, QPoint(centre.X, centre.Y));
    settle();
    const TCluster& cluster = *network.Nodes()[1]->Fragments()[0]->Clusters()[0];
    hover(f.Window->ClustersPaintBox, cluster.X, cluster.Y);
    QCOMPARE(f.Main->StatusPanel(2), QString("Cluster = %1").arg(cluster.Id));
  }

  // Nine nodes: the third row of boxes with its ids and track bars, a fragment's demand table
  // with an entry per node, the clusters panel and the routing table's nine columns are all in
  // view, none over another; back at six nodes the standard layout returns.
  void NineNodesShowEverythingTheViewsDraw() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    TChildForm& w = *f.Window;
    QCOMPARE(w.FragmentsGroupBox->geometry(), QRect(234, 0, 561, 461));
    QCOMPARE(w.ClustersGroupBox->geometry(), QRect(237, 326, 369, 130));
    const QSize frameSize = f.Main->size();
    for (int i = 0; i < 3; ++i) f.Main->NetworkAddNodeItemClick();
    QCOMPARE(f.Network().Nodes().size(), std::size_t{9});
    QApplication::processEvents();

    // The ninth box whole, with its id, inside the fragments view, and the frame shows it.
    const TPoint box9 = NodeBoxOrigin(8);
    TRecordingCanvas canvas(7, 31);  // a 20-point face is about 31 pixels high
    DrawNodeBox(*f.Network().Nodes()[8], 8, canvas);
    const TCanvasCall* id = canvas.FindText("9");
    QVERIFY(id != nullptr);
    const int paintHeight = w.FragmentsPaintBox->height();
    QVERIFY2(id->Y1 + 31 <= paintHeight, QByteArray::number(paintHeight));
    QVERIFY(box9.Y + 141 <= paintHeight);
    const QRect bars = w.UpdateTrackBars[8]->geometry();
    QVERIFY(bars.bottom() < w.FragmentsGroupBox->height() - 2);
    // The window scrolls to all of it; the frame keeps its size.
    QVERIFY(w.Content->height() > w.FragmentsGroupBox->geometry().bottom());
    QCOMPARE(w.Scroller->widget(), w.Content);
    QCOMPARE(f.Main->size(), frameSize);

    // A fragment with demand from all nine nodes: its table lies below the grid, whole.
    TFragment& fragment = *f.Network().Nodes()[8]->Fragments()[0];
    for (int node = 0; node < 9; ++node) SetNodeDemand(fragment, node, 40 + node);
    QCOMPARE(fragment.DemandEntries.size(), std::size_t{9});
    TRecordingCanvas details;
    DrawFragmentDetails(fragment, details, TViewPalette{},
                        DemandTableTop(f.Network().Nodes().size()));
    int lowest = 0;
    for (const TCanvasCall& text : details.CallsOf(TCanvasCall::TKind::TextOut)) {
      if (text.Y1 < 15) continue;  // the info strip
      QVERIFY2(text.Y1 >= box9.Y + 142, text.Text.c_str());
      lowest = std::max(lowest, text.Y1 + 13);
    }
    QVERIFY2(lowest <= paintHeight, QByteArray::number(lowest));
    // The clusters panel lies below the grid too, beside the table.
    const QRect clusters = w.ClustersGroupBox->geometry();
    const QPoint gridBottom = w.FragmentsPaintBox->mapTo(&w, QPoint(0, box9.Y + 142));
    QVERIFY(clusters.top() >= gridBottom.y());
    QVERIFY(clusters.right() < w.FragmentsPaintBox->mapTo(&w, QPoint(400, 0)).x());
    QVERIFY(clusters.bottom() <= w.FragmentsGroupBox->geometry().bottom());

    // The routing table's nine columns fit the network view; nothing covers the fragments.
    QTest::mouseClick(w.NetworkPaintBox, Qt::RightButton, {}, QPoint(5, 150));
    QCOMPARE(f.Network().PathInfoMode, 1);
    QCOMPARE(w.NetworkGroupBox->height(), 473);
    QVERIFY2(w.NetworkPaintBox->width() >= 20 + 35 * 8 + 8 * 8 + 8,  // nine ids in a cell
             QByteArray::number(w.NetworkPaintBox->width()));
    const int networkRight =
        w.NetworkScroller->mapTo(&w, QPoint(w.NetworkScroller->width(), 0)).x();
    QVERIFY(networkRight <= w.FragmentsPaintBox->mapTo(&w, QPoint(0, 0)).x());
    QCOMPARE(f.Main->size(), frameSize);
    for (int click = 0; click < 3; ++click) {
      QTest::mouseClick(w.NetworkPaintBox, Qt::RightButton, {}, QPoint(5, 150));
    }
    QCOMPARE(f.Network().PathInfoMode, 0);
    QCOMPARE(w.NetworkGroupBox->geometry(), QRect(-1, 0, 232, 189));

    // Six nodes again: the standard layout.
    for (int i = 0; i < 3; ++i) {
      f.Simulation().SelectedNodeIndex = 6;
      f.Main->EditDeleteItemClick();
    }
    QCOMPARE(f.Network().Nodes().size(), std::size_t{6});
    QCOMPARE(w.FragmentsGroupBox->geometry(), QRect(234, 0, 561, 461));
    QCOMPARE(w.ClustersGroupBox->geometry(), QRect(237, 326, 369, 130));
    QCOMPARE(f.Main->size().width(), TMainForm::ClientWidth);
  }

  void OnlyTheActiveWindowWritesTheStatusBar() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    TChildForm* first = f.Window;
    f.Main->FileNewItemClick();
    TChildForm* second = f.Main->ActiveNetworkWindow();
    QVERIFY(second != nullptr && second != first);
    second->MainTimer->stop();
    second->Simulation().Network->RemoveNode(5);
    second->RefreshAfterEdit();
    f.Main->grab();
    QCOMPARE(f.Main->StatusPanel(0), QString("Nodes = 5"));
    // The window in the background paints and hovers without touching the status bar.
    QTest::mouseMove(first->NetworkPaintBox, QPoint(110, 125));
    TRecordingCanvas canvas;
    first->NetworkPaintBox->PaintOn(canvas);
    QCOMPARE(f.Main->StatusPanel(0), QString("Nodes = 5"));
    QCOMPARE(f.Main->StatusPanel(2), QString(""));
    QTest::mouseMove(second->NetworkPaintBox, QPoint(110, 125));
    QCOMPARE(f.Main->StatusPanel(2), QString("Node = 5"));
  }

  void RightClicksGrowTheNetworkPanelAndHideTheClusters() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    QTest::mouseClick(f.Window->NetworkPaintBox, Qt::RightButton, {}, QPoint(5, 150));
    QCOMPARE(f.Network().PathInfoMode, 1);
    QCOMPARE(f.Window->NetworkGroupBox->height(), 473);
    QCOMPARE(f.Window->NetworkPaintBox->height(), 443);
    SaveScreenshot(*f.Main, "delay-table");
    for (int i = 0; i < 3; ++i) {
      QTest::mouseClick(f.Window->NetworkPaintBox, Qt::RightButton, {}, QPoint(5, 150));
    }
    QCOMPARE(f.Network().PathInfoMode, 0);
    QCOMPARE(f.Window->NetworkGroupBox->height(), 189);
    QCOMPARE(f.Window->NetworkPaintBox->height(), 159);

    QTest::mouseClick(f.Window->FragmentsPaintBox, Qt::RightButton, {}, QPoint(100, 130));
    QVERIFY(f.Window->ClustersGroupBox->isHidden());
    QTest::mouseClick(f.Window->FragmentsPaintBox, Qt::RightButton, {}, QPoint(100, 130));
    QVERIFY(!f.Window->ClustersGroupBox->isHidden());
  }

  void DeletingANodeShowsCurrentRoutesAtOnce() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    f.Network().PathInfoMode = 1;
    QTest::mouseClick(f.Window->NetworkPaintBox, Qt::LeftButton, {}, QPoint(110, 45));
    QCOMPARE(f.Simulation().SelectedNodeIndex, 1);
    f.Main->EditDeleteItemClick();
    QCOMPARE(f.Network().Nodes().size(), std::size_t{5});
    TRecordingCanvas canvas;
    f.Window->NetworkPaintBox->PaintOn(canvas);
    // Node 1 lost its only link: every other node is out of reach.
    QCOMPARE(TextAt(canvas, 20, 220)->Text, std::string("0"));
    for (int j = 1; j < 5; ++j) QVERIFY(TextAt(canvas, 20 + 35 * j, 220) == nullptr);
    // Node 3 (now position 1) reaches node 5 (position 3) over link 6, delay 15.
    QCOMPARE(TextAt(canvas, 20 + 35 * 3, 245)->Text, std::string("15"));
  }

  void ShowingAClusterOnTheBarsNeverEditsIt() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    TFragment& fragment = *f.Network().Nodes()[2]->Fragments()[0];
    for (int k = 0; k < 2; ++k) {
      TCluster& cluster = *fragment.Clusters()[k];
      for (int i = 0; i < 6; ++i) {
        cluster.SetDemand(i, k == 0 ? 10 * i : 0);  // cluster 1 has no demand at all
        cluster.SetUpdateLevel(i, k == 0 ? 0 : 40 + i);
      }
      cluster.UpdateDemand();
    }
    f.Simulation().RefreshModel();
    const auto demand0 = fragment.Clusters()[0]->Demand();
    const auto update1 = fragment.Clusters()[1]->UpdateLevel();
    const TPoint at = f.FragmentCentreOf(2, 0);
    QTest::mouseClick(f.Window->FragmentsPaintBox, Qt::LeftButton, {}, QPoint(at.X, at.Y));
    for (int k : {0, 1, 0}) {
      const TCluster& cluster = *fragment.Clusters()[k];
      QTest::mouseClick(f.Window->ClustersPaintBox, Qt::LeftButton, {},
                        QPoint(cluster.X, cluster.Y));
      QCOMPARE(f.Simulation().SelectedClusterIndex, k);
      f.Main->grab();  // the panels paint and load the bars
      for (int slot = 0; slot < 6; ++slot) {
        QVERIFY(!f.Window->DemandTrackBars[slot]->isHidden());
        QCOMPARE(f.Window->DemandTrackBars[slot]->Position(), cluster.Demand()[slot]);
        QCOMPARE(f.Window->UpdateTrackBars[slot]->Position(), cluster.UpdateLevel()[slot]);
      }
      QVERIFY(f.Window->DemandTrackBars[6]->isHidden());
      QCOMPARE(fragment.Clusters()[0]->Demand(), demand0);
      QCOMPARE(fragment.Clusters()[1]->UpdateLevel(), update1);
    }
    // A move of a bar by the user does edit the selected cluster.
    f.Window->DemandTrackBars[3]->SetPosition(77);
    QCOMPARE(fragment.Clusters()[0]->Demand()[3], 77);
    // A click on empty space of the clusters view hides all eighteen at 0.
    QTest::mouseClick(f.Window->ClustersPaintBox, Qt::LeftButton, {}, QPoint(340, 90));
    f.Main->grab();
    for (int slot = 0; slot < 9; ++slot) {
      QVERIFY(f.Window->DemandTrackBars[slot]->isHidden());
      QCOMPARE(f.Window->DemandTrackBars[slot]->Position(), 0);
      QCOMPARE(f.Window->UpdateTrackBars[slot]->Position(), 0);
    }
    QCOMPARE(fragment.Clusters()[1]->UpdateLevel(), update1);
  }

  void DoubleClicksOpenTheDialogs() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    TEveryModalAnswerer answerer;
    DoubleClick(f.Window->NetworkPaintBox, QPoint(110, 45));
    QCOMPARE(answerer.Answered, 1);
    QCOMPARE(f.Simulation().SelectedNodeIndex, -1);
    QVERIFY(!f.Network().Nodes()[1]->Selected);
  }

  void FragmentDoubleClickOpensBothEditors() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    TEveryModalAnswerer answerer;
    const TPoint at = f.FragmentCentreOf(3, 1);
    DoubleClick(f.Window->FragmentsPaintBox, QPoint(at.X, at.Y));
    QCOMPARE(answerer.Answered, 2);  // the migration editor, then the replication editor
    QCOMPARE(f.Simulation().SelectedFragmentIndex, -1);
    QVERIFY(!f.Network().Nodes()[3]->Fragments()[1]->Selected);
  }

  void RandomUseWhileTheDataReorganizes() {
    TWindowFixture f;
    f.Window->MainTimer->stop();
    f.EveryOperationOn();
    TSimulation& s = f.Simulation();
    // A self-organization cycle every fifth tick, every operation in every cycle; the tick
    // recomputes the whole model for every cluster it touches, so the ticks are few.
    s.Frequencies[TFrequency::SelfOrganization] = 20;
    s.Frequencies[TFrequency::Partitioning] = s.Frequencies[TFrequency::Migration] =
        s.Frequencies[TFrequency::Combining] = 20;
    s.Frequencies[TFrequency::Replication] = s.Frequencies[TFrequency::Destruction] = 20;
    TEveryModalAnswerer answerer;

    std::mt19937 chance(20261222);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(chance); };
    TPaintBox* boxes[] = {f.Window->NetworkPaintBox, f.Window->FragmentsPaintBox,
                          f.Window->ClustersPaintBox};
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                       Qt::MiddleButton};
    const int keys[] = {Qt::Key_P, Qt::Key_M,      Qt::Key_C,      Qt::Key_R,
                        Qt::Key_D, Qt::Key_Escape, Qt::Key_Delete, Qt::Key_A};
    TPaintBox* pressedBox = nullptr;
    Qt::MouseButton pressedButton = Qt::NoButton;
    constexpr int Events = 3000;
    for (int event = 0; event < Events; ++event) {
      TPaintBox* box = pressedBox != nullptr ? pressedBox : boxes[pick(3)];
      // Mostly inside the box, now and then just outside it.
      const QPoint at(pick(box->width() + 40) - 20, pick(box->height() + 40) - 20);
      const int action = pick(20);
      if (pressedBox != nullptr && action < 4) {
        QTest::mouseRelease(pressedBox, pressedButton, {}, at);
        pressedBox = nullptr;
      } else if (pressedBox == nullptr && action < 5) {
        pressedButton = buttons[pick(4)];
        QTest::mousePress(box, pressedButton, {}, at);
        pressedBox = box;
      } else if (pressedBox == nullptr && action == 5) {
        DoubleClick(box, at);
      } else if (pressedBox == nullptr && action == 6) {
        QTest::keyClick(f.Window, static_cast<Qt::Key>(keys[pick(8)]));
      } else if (pressedBox == nullptr && action == 7 && pick(40) == 0) {
        f.Main->EditDeleteItemClick();
      } else if (pressedBox == nullptr && action == 7 && pick(40) == 0) {
        f.Main->NetworkAddNodeItemClick();
      } else {
        QTest::mouseMove(box, at);
      }
      if (event % 75 == 0) f.Tick(1);
      if (event % 500 == 0) {
        const std::vector<std::string> broken = BrokenInvariants(s);
        QVERIFY2(broken.empty(), broken.empty() ? "" : broken.front().c_str());
      }
    }
    if (pressedBox != nullptr) QTest::mouseRelease(pressedBox, pressedButton);
    const std::vector<std::string> broken = BrokenInvariants(s);
    QVERIFY2(broken.empty(), broken.empty() ? "" : broken.front().c_str());
    QVERIFY(s.TickCount >= Events / 75);
    QVERIFY(answerer.Answered > 0);  // double clicks opened dialogs, and they were answered
    PaintEverything(f);
    SaveScreenshot(*f.Main, "after-random-use");
  }
};

QTEST_MAIN(ViewsWindowTest)
#include "views_window_test.moc"
