// The incremental recomputation against the full one through the real window: two programs, one
// whose networks recompute in full, take the same random stream of mouse drags and drops, clicks,
// double clicks into the node, link and model-editor dialogs (answered with OK), track-bar moves,
// Delete, Add Node, the settings dialogs and ticks; after every tick and at the end their models
// must agree in every field.

#include <QDialog>
#include <QtTest>
#include <random>
#include <string>

#include "simulation/model_dump.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/track_bar.h"
#include "views_window_fixture.h"

namespace {

// Accepts every modal dialog as soon as it shows, as a click on OK would.
class TEveryModalAccepter {
 public:
  TEveryModalAccepter() {
    Timer.setInterval(2);
    QObject::connect(&Timer, &QTimer::timeout, [] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->accept();
      else if (modal != nullptr)
        modal->close();
    });
    Timer.start();
  }

 private:
  QTimer Timer;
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
    full.Network().Recomputation = TRecomputation::Full;
    for (TWindowFixture* f : {&full, &incremental}) {
      f->Window->MainTimer->stop();
      f->EveryOperationOn();
      TSimulation& s = f->Simulation();
      s.SelfOrganizationFrequency = 20;
      s.PartitioningFrequency = s.MigrationFrequency = s.CombiningFrequency = 20;
      s.ReplicationFrequency = s.DestructionFrequency = 20;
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
    } else {
      QTest::mouseMove(box, action.At);
    }
  }

  static std::array<TPaintBox*, 3> Boxes(TWindowFixture& f) {
    return {f.Window->NetworkPaintBox, f.Window->FragmentsPaintBox, f.Window->ClustersPaintBox};
  }
};

QTEST_MAIN(ViewsRecomputationParityTest)
#include "views_recomputation_parity_test.moc"
