// The main window's Migration Rules and Replication Rules commands open the model editors
// on the selected fragment, or on the first fragment of the first node.
#include <QApplication>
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
#include "ui/editors/migration_form.h"
#include "ui/editors/model_editors.h"
#include "ui/editors/replication_form.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"

namespace {

// Runs a command and records which model the editor showed, closing it with Escape.
template <typename TForm, typename TModel>
const TModel* ModelShownBy(TForm& editor, const std::function<void()>& command) {
  const TModel* shown = nullptr;
  bool wasVisible = false;
  // Queued before the command, which returns only once the editor is closed. The zero timer then
  // fires inside the editor's own event loop, reads the model and ends that loop with key code 27,
  // Escape.
  QTimer::singleShot(0, &editor, [&] {
    shown = editor.EditedModel;
    wasVisible = editor.isVisible();
    editor.FormKeyPress(27);
  });
  command();
  // A model counts only if the editor was on screen when the timer ran. A bound but hidden editor
  // gives null, which cannot match a fragment's model.
  return wasVisible ? shown : nullptr;
}

}  // namespace

class EditorsMainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void RulesCommandsOpenTheEditors() {
    TSimulationSettings settings;
    TRandom random;
    TMainForm mainForm(settings, random);
    const TModelEditors editors = InstallModelEditors(mainForm);
    QVERIFY(editors.Migration != nullptr && editors.Replication != nullptr);
    mainForm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainForm));
    TChildForm* window = mainForm.ActiveNetworkWindow();
    QVERIFY(window != nullptr);
    TSimulation& simulation = window->Simulation();
    TNetwork& network = *simulation.Network;

    // Nothing selected: the first fragment of the first node.
    TFragment& first = *network.Nodes()[0]->Fragments()[0];
    // The extra parentheses keep the commas between the template arguments from splitting the
    // macro's own arguments.
    QCOMPARE((ModelShownBy<TMigrationForm, TMigrationFC>(
                 *editors.Migration, [&] { mainForm.OptionsMigrationRulesItemClick(); })),
             MigrationModel(first));
    QCOMPARE((ModelShownBy<TReplicationForm, TReplicationFC>(
                 *editors.Replication, [&] { mainForm.OptionsReplicationRulesItemClick(); })),
             ReplicationModel(first));

    // A selected fragment.
    simulation.SelectedNodeIndex = 2;
    // Node 2 and fragment 3 differ from the 0 and 0 used without a selection, so a command that
    // ignored these indexes would show the wrong model.
    simulation.SelectedFragmentIndex = 3;
    TFragment& selected = *network.Nodes()[2]->Fragments()[3];
    QCOMPARE((ModelShownBy<TMigrationForm, TMigrationFC>(
                 *editors.Migration, [&] { mainForm.OptionsMigrationRulesItemClick(); })),
             MigrationModel(selected));
    QCOMPARE((ModelShownBy<TReplicationForm, TReplicationFC>(
                 *editors.Replication, [&] { mainForm.OptionsReplicationRulesItemClick(); })),
             ReplicationModel(selected));
    // Closed, the editors hold no fragment's model.
    QCOMPARE(editors.Migration->EditedModel, static_cast<TMigrationFC*>(nullptr));
    // At rest the editors differ: migration goes back to null, replication to a model of its own.
    QCOMPARE(editors.Replication->EditedModel, editors.Replication->OwnModel());
  }

  void ClosingTheNetworkWindowUnderTheEditorClosesIt() {
    TSimulationSettings settings;
    TRandom random;
    TMainForm mainForm(settings, random);
    const TModelEditors editors = InstallModelEditors(mainForm);
    mainForm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainForm));
    QVERIFY(mainForm.ActiveNetworkWindow() != nullptr);
    bool closedByItself = false;
    // Runs inside the event loop that the command below starts. A failing check in here leaves
    // just the lambda, so closedByItself carries the outcome to the test body.
    QTimer::singleShot(0, editors.Migration, [&] {
      QVERIFY(editors.Migration->isVisible());
      // Something closes the network window, with its network, while the editor shows one
      // of its fragments.
      mainForm.FileCloseItemClick();
      // Both waits process events, for up to 2000 ms each, so a deferred close of the window or of
      // the editor can take effect.
      QTRY_VERIFY_WITH_TIMEOUT(mainForm.NetworkWindows().empty(), 2000);
      QTRY_VERIFY_WITH_TIMEOUT(!editors.Migration->isVisible(), 2000);
      closedByItself = true;
    });
    // A fallback for an editor that stays open: it ends the command after 4000 ms, and
    // closedByItself, still false, fails the test instead of leaving it hanging.
    QTimer::singleShot(4000, editors.Migration,
                       [&] { editors.Migration->done(QDialog::Rejected); });
    mainForm.OptionsMigrationRulesItemClick();
    QVERIFY(closedByItself);
    QCOMPARE(editors.Migration->EditedModel, static_cast<TMigrationFC*>(nullptr));
    QCOMPARE(editors.Migration->EditedNetwork, static_cast<const TNetwork*>(nullptr));
  }
};

QTEST_MAIN(EditorsMainWindowTest)
#include "editors_main_window_test.moc"
