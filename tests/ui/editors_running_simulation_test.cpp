// The model editors while a simulation keeps ticking under their modal loop: edits reach the
// fragment's model at once and the next decision uses them; a fragment that the simulation
// destroys while its editor is open closes the editor without touching the lost model.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"
#include "simulation/simulation.h"
#include "ui/editors/editor_launch.h"
#include "ui/editors/migration_form.h"
#include "ui/editors/replication_form.h"
#include "ui/editors/rule_panel.h"
#include "ui/toolkit/track_bar.h"

namespace {

// A running simulation of the default network with generated demands and the operations
// switched on (those that destroy fragments only when asked), ticked by a fast timer that
// also lets every primary fragment decide, as its self-organization does.
class TRunningSimulation {
 public:
  explicit TRunningSimulation(bool destroying = true)
      : Simulation(Settings, Random, FuzzyDecisionModels()) {
    Simulation.NewNetwork();
    Simulation.AutoDemands = true;
    Simulation.SingleFragment = false;
    Simulation.SameClusterDemands = false;
    Simulation.PartitioningEnabled = true;
    Simulation.MigrationEnabled = true;
    Simulation.CombiningEnabled = destroying;
    Simulation.ReplicationEnabled = true;
    Simulation.DestructionEnabled = destroying;
    Settings.SelfOrganizationEnabled = true;
    Simulation.EnableSelfOrganization();
    Simulation.StartRun();
    QObject::connect(&Clock, &QTimer::timeout, [this] { Step(); });
    Clock.start(2);
  }

  void Step() {
    Simulation.Tick();
    ++Ticks;
    for (auto& node : Simulation.Network->Nodes()) {
      for (auto& fragment : node->Fragments()) {
        if (MigrationModel(*fragment)) MigrationModel(*fragment)->ChooseMigrationTarget();
        if (ReplicationModel(*fragment)) {
          TReplicationFC::TTargetList ids;
          ids.fill(-1);
          ReplicationModel(*fragment)->ChooseReplicationTarget(ids);
        }
      }
    }
    // Runs stop every 100 ticks; keep this one going.
    if (!Simulation.IsRunning()) Simulation.StartRun();
  }

  TNetwork& Network() { return *Simulation.Network; }

  TSimulationSettings Settings;
  TRandom Random;
  TSimulation Simulation;
  QTimer Clock;
  int Ticks = 0;
};

void Press(QWidget* widget, Qt::MouseButton button) {
  QTest::mousePress(widget, button, Qt::NoModifier, QPoint(3, 3));
}

// The figures a migration decision stores for its candidates.
std::vector<double> DecisionFigures(TMigrationFC& model) {
  model.ChooseMigrationTarget();
  std::vector<double> figures{static_cast<double>(model.CandidateCount)};
  for (int k = 0; k < model.CandidateCount; ++k) {
    figures.insert(figures.end(), {model.Attraction[k], model.Repulsion[k], model.Force[k],
                                   model.Recommendation[k]});
  }
  return figures;
}

}  // namespace

class EditorsRunningSimulationTest : public QObject {
  Q_OBJECT

 private slots:
  void EditsDuringTheRunReachTheNextDecision() {
    // Neither combining nor replica destruction: the edited fragment stays.
    TRunningSimulation run(false);
    TMigrationForm form;
    TFragment* fragment = run.Network().Nodes()[0]->Fragments()[0].get();
    TMigrationFC* model = MigrationModel(*fragment);
    int ticksWhileOpen = 0;
    int ticksAtOpen = 0;

    QTimer::singleShot(0, &form, [&] {
      ticksAtOpen = run.Ticks;
      QTest::qWait(40);
      // A centre, a rule, the exponent and the display's inputs, all while ticking.
      Press(form.StagePanel(1)->InputLabel[0], Qt::RightButton);
      QComboBox* highLow = form.RulePanel(1)->ComboBoxes[6];
      highLow->setCurrentIndex(0);
      emit highLow->activated(0);
      Press(form.StagePanel(4)->InputLabel[1], Qt::RightButton);
      for (int position = 0; position <= 100; position += 10) {
        form.StagePanel(1)->InputTrackBar[0]->SetPosition(position);
        QTest::qWait(3);
      }
      // Repaints while decisions overwrite the model's display slot.
      form.repaint();
      QTest::qWait(40);
      form.repaint();
      ticksWhileOpen = run.Ticks - ticksAtOpen;
      QTest::keyClick(&form, Qt::Key_Escape);
    });
    QTimer::singleShot(5000, &form, [&] { form.done(QDialog::Rejected); });
    ShowMigrationEditor(form, run.Network(), fragment);
    run.Clock.stop();

    QVERIFY2(ticksWhileOpen > 5, "the simulation kept ticking under the editor");
    // The fragment's model carries the edits and decides with them.
    QCOMPARE(MigrationModel(*fragment), model);
    QCOMPARE(model->Centres[TMigrationCentre::RemoteDemand], 55);
    QCOMPARE(model->RuleTable[6].OutputTerm, 0);
    QVERIFY(std::abs(model->A4 - 0.34) < 1e-9);
    // A model built with the same parameters decides exactly as the edited one.
    TMigrationFC reference(model->Fragment);
    reference.SetCentre(TMigrationCentre::RemoteDemand, 55);
    reference.SetOutputTerm(1, 6, 0);
    reference.SetA4(model->A4);
    QCOMPARE(DecisionFigures(*model), DecisionFigures(reference));
  }

  void FragmentDestroyedUnderItsEditorClosesIt() {
    TRunningSimulation run;
    TMigrationForm migration;
    TReplicationForm replication;
    const int last = run.Network().NodeCount() - 1;
    TFragment* fragment = run.Network().Nodes()[last]->Fragments()[0].get();
    // Its own self-organization would move, merge or copy it before the node goes.
    fragment->SetSelfOrganizing(false);
    bool closedByItself = false;
    QTimer::singleShot(30, &migration, [&] {
      // The simulation loses the node with its fragments while the editor shows one of them.
      run.Network().RemoveNode(last);
      // No tick may make a new fragment in the freed place while the editors look for it.
      run.Clock.stop();
      QTest::qWait(300);
      closedByItself = !migration.isVisible();
      if (!closedByItself) migration.done(QDialog::Rejected);
    });
    bool replicationShown = false;
    QTimer::singleShot(500, &replication, [&] {
      replicationShown = replication.isVisible();
      if (replicationShown) replication.done(QDialog::Rejected);
    });
    ShowFragmentEditors(migration, replication, run.Network(), fragment);
    QVERIFY(closedByItself);
    QCOMPARE(migration.EditedModel, static_cast<TMigrationFC*>(nullptr));
    // The fragment is gone, so the replication editor does not open on it.
    QVERIFY(!replicationShown);
    QCOMPARE(replication.EditedModel, replication.OwnModel());
  }

  void ReplicationEditorFollowsItsFragmentWhileTicking() {
    TRunningSimulation run(false);
    TReplicationForm form;
    TFragment* fragment = run.Network().Nodes()[1]->Fragments()[0].get();
    TReplicationFC* model = ReplicationModel(*fragment);
    QString linkDelay;
    QTimer::singleShot(0, &form, [&] {
      QTest::qWait(30);
      Press(form.StagePanel(2)->InputLabel[0], Qt::RightButton);
      form.StagePanel(2)->InputTrackBar[1]->SetPosition(70);
      QTest::qWait(30);
      linkDelay = form.StagePanel(4)->InputValueLabel[1]->text();
      form.FormKeyPress(27);
    });
    QTimer::singleShot(5000, &form, [&] { form.done(QDialog::Rejected); });
    ShowReplicationEditor(form, run.Network(), fragment);
    run.Clock.stop();
    QCOMPARE(linkDelay, QString("50"));
    QCOMPARE(ReplicationModel(*fragment), model);
    QCOMPARE(model->Centres[TReplicationCentre::UpdateLevel], 30);
  }

  void FragmentAloneFindsItsNetwork() {
    TRunningSimulation run(false);
    run.Clock.stop();
    TMigrationForm migration;
    TReplicationForm replication;
    TFragment& fragment = *run.Network().Nodes()[2]->Fragments()[1];
    const TMigrationFC* shownMigration = nullptr;
    const TReplicationFC* shownReplication = nullptr;
    QTimer::singleShot(0, &migration, [&] {
      shownMigration = migration.EditedModel;
      QCOMPARE(migration.EditedNetwork, &run.Network());
      migration.FormKeyPress(27);
    });
    ShowMigrationEditor(migration, fragment);
    QTimer::singleShot(0, &replication, [&] {
      shownReplication = replication.EditedModel;
      replication.FormKeyPress(27);
    });
    ShowReplicationEditor(replication, fragment);
    QCOMPARE(shownMigration, MigrationModel(fragment));
    QCOMPARE(shownReplication, ReplicationModel(fragment));
  }

  void NothingOpensForAFragmentThatIsGoneOrAReplica() {
    TRunningSimulation run;
    run.Clock.stop();
    TMigrationForm migration;
    TReplicationForm replication;
    bool opened = false;
    QTimer::singleShot(0, &migration, [&] {
      opened = true;
      migration.done(QDialog::Rejected);
    });
    TFragment stranger(run.Network().Nodes()[0].get());
    ShowFragmentEditors(migration, replication, run.Network(), &stranger);
    ShowFragmentEditors(migration, replication, run.Network(), nullptr);
    // A replica carries no models of its own.
    TNode& far = *run.Network().Nodes()[3];
    run.Network().Nodes()[0]->Fragments()[0]->Replicate(&far);
    TFragment* replica = far.Fragments().back().get();
    QVERIFY(replica->IsReplica);
    ShowFragmentEditors(migration, replication, run.Network(), replica);
    QVERIFY(!opened);
  }
};

QTEST_MAIN(EditorsRunningSimulationTest)
#include "editors_running_simulation_test.moc"
