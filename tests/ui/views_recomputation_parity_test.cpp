// The incremental recomputation against the full one through the real window: two programs, one
// whose networks recompute in full, take the same random stream of mouse drags and drops, clicks,
// double clicks into the node, link and model-editor dialogs (their scroll bars and sliders moved,
// then OK), track-bar moves, Delete, Add Node, the settings dialogs and ticks; after every tick and
// at the end their models must agree in every field.

#include <QAbstractSlider>
#include <QDialog>
#include <QtTest>
#include <map>
#include <random>
#include <string>

#include "model/link.h"
#include "model/node.h"
#include "simulation/model_dump.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/track_bar.h"
#include "views_window_fixture.h"

namespace {

// Answers every modal dialog as soon as it shows: its scroll bars and sliders move to new
// positions, then OK. The positions follow from how often that very dialog has opened, so the
// n-th opening of a program's link dialog gets the same values in both programs.
class TEveryModalAccepter {
 public:
  TEveryModalAccepter() {
    Timer.setInterval(2);
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* dialog = qobject_cast<QDialog*>(modal);
      if (dialog == nullptr) {
        if (modal != nullptr) modal->close();
        return;
      }
      const unsigned opening = Openings[dialog]++;
      unsigned k = 0;
      for (QAbstractSlider* slider : dialog->findChildren<QAbstractSlider*>()) {
        const unsigned span = static_cast<unsigned>(slider->maximum() - slider->minimum()) + 1;
        slider->setValue(slider->minimum() +
                         static_cast<int>((opening * 2654435761u + 97u * ++k) % span));
      }
      Moved += k;
      dialog->accept();
    });
    Timer.start();
  }

  // Sliders moved so far.
  unsigned Moved = 0;

 private:
  QTimer Timer;
  std::map<const QDialog*, unsigned> Openings;
};

// One user action, drawn once and given to both programs alike.
struct TAction {
  int Kind = 0;
  int Box = 0;
  int Button = 0;
  QPoint At;
  int Slot = 0;
  int Position = 0;
  bool UpdateBar = false;
};

}  // namespace

class ViewsRecomputationParityTest : public QObject {
  Q_OBJECT

 private slots:
  void WindowEditsAgreeWithTheFullRecomputation() {
    TWindowFixture full;
    TWindowFixture incremental;
    full.Simulation().Recomputation = TRecomputation::Full;
    full.Network().SetRecomputation(TRecomputation::Full);
    for (TWindowFixture* f : {&full, &incremental}) {
      f->Window->MainTimer->stop();
      f->EveryOperationOn();
      TSimulation& s = f->Simulation();
      s.Frequencies[TFrequency::SelfOrganization] = 20;
      s.Frequencies[TFrequency::Partitioning] = s.Frequencies[TFrequency::Migration] =
          s.Frequencies[TFrequency::Combining] = 20;
      s.Frequencies[TFrequency::Replication] = s.Frequencies[TFrequency::Destruction] = 20;
    }
    QCOMPARE(DumpModel(incremental.Simulation()), DumpModel(full.Simulation()));
    TEveryModalAccepter accepter;

    std::mt19937 chance(20261224);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(chance); };
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton};
    bool pressed = false;
    TAction press;
    int ticks = 0;
    constexpr int Actions = 900;
    for (int a = 0; a < Actions; ++a) {
      TAction action;
      action.Kind = pick(40);
      action.Box = pressed ? press.Box : pick(3);
      action.Button = pressed ? press.Button : pick(3);
      TPaintBox* sample = Boxes(full)[action.Box];
      action.At = QPoint(pick(sample->width()), pick(sample->height()));
      action.Slot = pick(9);
      action.Position = pick(101);
      action.UpdateBar = pick(2) == 0;
      for (TWindowFixture* f : {&full, &incremental}) Apply(*f, action, pressed, buttons);
      if (pressed && action.Kind < 8) {
        pressed = false;
      } else if (!pressed && action.Kind < 10) {
        pressed = true;
        press = action;
      }
      if (a % 30 == 29) {
        full.Tick(1);
        incremental.Tick(1);
        ++ticks;
        QCOMPARE(DumpModel(incremental.Simulation()), DumpModel(full.Simulation()));
      }
    }
    QCOMPARE(DumpModel(incremental.Simulation()), DumpModel(full.Simulation()));
    QVERIFY(ticks >= Actions / 30);
    QVERIFY(accepter.Moved > 0);  // dialogs opened and were edited
  }

 private:
  // One action on one program; `pressed` tells whether a mouse button is held down.
  static void Apply(TWindowFixture& f, const TAction& action, bool pressed,
                    const Qt::MouseButton (&buttons)[3]) {
    TPaintBox* box = Boxes(f)[action.Box];
    const Qt::MouseButton button = buttons[action.Button];
    if (pressed && action.Kind < 8) {
      QTest::mouseRelease(box, button, {}, action.At);
    } else if (!pressed && action.Kind < 10) {
      QTest::mousePress(box, button, {}, action.At);
    } else if (!pressed && action.Kind == 10) {
      DoubleClick(box, action.At);
    } else if (!pressed && action.Kind == 11) {
      TTrackBar* bar = action.UpdateBar ? f.Window->UpdateTrackBars[action.Slot]
                                        : f.Window->DemandTrackBars[action.Slot];
      if (!bar->isHidden()) bar->SetPosition(action.Position);
    } else if (!pressed && action.Kind == 12 && action.Position < 10) {
      f.Main->EditDeleteItemClick();
    } else if (!pressed && action.Kind == 13 && action.Position < 10) {
      f.Main->NetworkAddNodeItemClick();
    } else if (!pressed && action.Kind == 14 && action.Position < 5) {
      if (action.Slot % 2 == 0)
        f.Main->OptionsFrequenciesItemClick();
      else
        f.Main->OptionsThresholdsItemClick();
    } else if (!pressed && action.Kind >= 15 && action.Kind <= 17) {
      DoubleClickOn(f, action);
    } else {
      QTest::mouseMove(box, action.At);
    }
  }

  // A double click on a node, the middle of a link or a fragment: the node and link dialogs and
  // the two model editors.
  static void DoubleClickOn(TWindowFixture& f, const TAction& action) {
    TNetwork& network = f.Network();
    if (network.Nodes().empty()) return;
    if (action.Kind == 15) {
      const TNode& node = *network.Nodes()[action.Slot % network.Nodes().size()];
      DoubleClick(f.Window->NetworkPaintBox, QPoint(node.X, node.Y));
    } else if (action.Kind == 16 && !network.Links().empty()) {
      const TLink& link = *network.Links()[action.Slot % network.Links().size()];
      if (link.NodeA() == nullptr || link.NodeB() == nullptr) return;
      DoubleClick(f.Window->NetworkPaintBox, QPoint((link.NodeA()->X + link.NodeB()->X) / 2,
                                                    (link.NodeA()->Y + link.NodeB()->Y) / 2));
    } else if (action.Kind == 17) {
      const int node = action.Slot % static_cast<int>(network.Nodes().size());
      const auto fragments = static_cast<int>(network.Nodes()[node]->Fragments().size());
      if (fragments == 0) return;
      const TPoint at = f.FragmentCentreOf(node, action.Position % fragments);
      DoubleClick(f.Window->FragmentsPaintBox, QPoint(at.X, at.Y));
    }
  }

  static std::array<TPaintBox*, 3> Boxes(TWindowFixture& f) {
    return {f.Window->NetworkPaintBox, f.Window->FragmentsPaintBox, f.Window->ClustersPaintBox};
  }
};

QTEST_MAIN(ViewsRecomputationParityTest)
#include "views_recomputation_parity_test.moc"
