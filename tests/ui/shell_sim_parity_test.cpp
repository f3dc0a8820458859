// A network window and the headless runner, given the same settings and actions, produce the
// same histories: the window's commands and repaints add nothing to the model's computations.
#include <QProcess>
#include <QtTest>
#include <vector>

#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/support/program_fixture.h"

namespace {

struct TTraceRow {
  int Response = 0;
  int Resource = 0;
  int Fragments = 0;
  int Replicas = 0;
};

// Waits for a quorlane-sim run and reads its per-tick trace.
std::vector<TTraceRow> RunnerTrace(QProcess& runner) {
  // The runner may have finished already while the window's ticks ran the event loop;
  // waiting on a finished process reports failure, so wait only while it still runs.
  if (runner.state() != QProcess::NotRunning) runner.waitForFinished(600000);
  if (runner.state() != QProcess::NotRunning || runner.exitStatus() != QProcess::NormalExit ||
      runner.exitCode() != 0)
    return {};
  std::vector<TTraceRow> rows;
  const QList<QByteArray> lines = runner.readAllStandardOutput().split('\n');
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QList<QByteArray> cells = lines[i].split(',');
    if (cells.size() < 6) continue;
    rows.push_back({cells[1].toInt(), cells[2].toInt(), cells[4].toInt(), cells[5].toInt()});
  }
  return rows;
}

std::pair<int, int> CountFragments(const TNetwork& network) {
  int fragments = 0;
  int replicas = 0;
  for (const auto& node : network.Nodes()) {
    for (const auto& fragment : node->Fragments()) {
      ++fragments;
      if (fragment->IsReplica) ++replicas;
    }
  }
  return {fragments, replicas};
}

}  // namespace

class ShellSimParityTest : public QObject {
  Q_OBJECT

 private slots:
  void WindowAndRunnerGiveTheSameHistories() {
    constexpr int Ticks = 250;
    // The runner works alongside the window.
    QProcess runner;
    runner.start(QUORLANE_SIM_PATH,
                 {"--ticks", QString::number(Ticks), "--demands", "auto", "--fragments", "multi",
                  "--self-organization", "on", "--operations", "pmcrd", "--trace", "-"});
    QVERIFY(runner.waitForStarted());

    TProgramFixture program;
    TMainForm& main = *program.MainForm;
    TChildForm& window = program.Active();
    main.RunSingleFragmentItem->trigger();
    main.RunDemandsItem->trigger();
    main.RunSelfOrganizationItem->trigger();
    QTest::keyClicks(&window, "pmcrd");
    TSimulation& simulation = window.Simulation();
    QVERIFY(!simulation.SingleFragment && simulation.AutoDemands);
    QVERIFY(simulation.PartitioningEnabled && simulation.MigrationEnabled &&
            simulation.CombiningEnabled && simulation.ReplicationEnabled &&
            simulation.DestructionEnabled);
    // The window's own timer stays out of it: the test drives the handler itself.
    window.MainTimer->stop();
    main.RunStartItemClick();

    int restarts = 0;
    std::vector<TTraceRow> seen;
    for (int tick = 0; tick < Ticks; ++tick) {
      window.MainTimerTimer();
      QCOMPARE(simulation.TickCount, tick + 1);
      const TNetwork& network = *simulation.Network;
      const auto [fragments, replicas] = CountFragments(network);
      seen.push_back(
          {network.ResponseHistory.back(), network.ResourceHistory.back(), fragments, replicas});
      if (!simulation.IsRunning()) {
        // Pressed at once after the automatic stop, as the runner does; a repaint between
        // ticks, as the screen would make, changes nothing.
        window.RepaintViews();
        QTest::qWait(0);
        main.RunStartItemClick();
        ++restarts;
      }
    }
    QCOMPARE(restarts, Ticks / 100);
    QCOMPARE(static_cast<int>(simulation.Network->ResponseHistory.size()), Ticks);

    const std::vector<TTraceRow> expected = RunnerTrace(runner);
    QCOMPARE(static_cast<int>(expected.size()), Ticks);
    int replicasMade = 0;
    for (int tick = 0; tick < Ticks; ++tick) {
      QCOMPARE(seen[tick].Response, expected[tick].Response);
      QCOMPARE(seen[tick].Resource, expected[tick].Resource);
      QCOMPARE(seen[tick].Fragments, expected[tick].Fragments);
      QCOMPARE(seen[tick].Replicas, expected[tick].Replicas);
      replicasMade = std::max(replicasMade, seen[tick].Replicas);
    }
    // The run did reorganize the data, so the comparison covers the operations too.
    QVERIFY(replicasMade > 0);
  }
};

QTEST_MAIN(ShellSimParityTest)
#include "shell_sim_parity_test.moc"
