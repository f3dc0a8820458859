// A double click on a fragment in a real network window opens the migration editor and, once
// it is closed, the replication editor, both on that fragment's own models, while the window
// keeps ticking.
#include <QApplication>
#include <QTimer>
#include <QtTest>

#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "decisions/replication_fc.h"
#include "ui/editors/migration_form.h"
#include "ui/editors/model_editors.h"
#include "ui/editors/replication_form.h"
#include "ui/views_window_fixture.h"

namespace {

// Closes whichever editor is shown, recording the order and the models they showed.
class TEditorWatcher {
 public:
  explicit TEditorWatcher(const TModelEditors& editors) : Editors(editors) {
    Timer.setInterval(10);
    QObject::connect(&Timer, &QTimer::timeout, [this] { Look(); });
    Timer.start();
  }

  std::vector<QString> Shown;
  const TMigrationFC* Migration = nullptr;
  const TReplicationFC* Replication = nullptr;
  int TicksWhileOpen = 0;
  std::function<int()> TickCount;

 private:
  void Look() {
    if (Editors.Migration->isVisible()) {
      Shown.push_back("migration");
      Migration = Editors.Migration->EditedModel;
      WaitForTicks();
      Editors.Migration->FormKeyPress(27);
    } else if (Editors.Replication->isVisible()) {
      Shown.push_back("replication");
      Replication = Editors.Replication->EditedModel;
      Editors.Replication->FormKeyPress(27);
    }
  }

  void WaitForTicks() {
    if (!TickCount) return;
    const int before = TickCount();
    QTest::qWait(600);
    TicksWhileOpen = TickCount() - before;
  }

  const TModelEditors& Editors;
  QTimer Timer;
};

}  // namespace

class EditorsFragmentDoubleClickTest : public QObject {
  Q_OBJECT

 private slots:
  void DoubleClickOpensBothEditorsOnTheFragment() {
    TWindowFixture fixture;
    const TModelEditors editors = InstallModelEditors(*fixture.Main);
    TFragment& fragment = *fixture.Network().Nodes()[1]->Fragments()[2];
    // The window runs on its own timer while the editors are open.
    fixture.Main->RunStartItemClick();
    QVERIFY(fixture.Simulation().IsRunning());
    TEditorWatcher watcher(editors);
    watcher.TickCount = [&] { return fixture.Simulation().TickCount; };

    const TPoint centre = fixture.FragmentCentreOf(1, 2);
    DoubleClick(fixture.Window->FragmentsPaintBox, QPoint(centre.X, centre.Y));

    QCOMPARE(watcher.Shown, std::vector<QString>({"migration", "replication"}));
    QCOMPARE(watcher.Migration, MigrationModel(fragment));
    QCOMPARE(watcher.Replication, ReplicationModel(fragment));
    QVERIFY2(watcher.TicksWhileOpen >= 1, "the network window kept ticking under the editor");
    // Afterwards nothing is selected and the editors hold no fragment's model.
    QCOMPARE(fixture.Simulation().SelectedFragmentIndex, -1);
    QCOMPARE(editors.Migration->EditedModel, static_cast<TMigrationFC*>(nullptr));
    QCOMPARE(editors.Replication->EditedModel, editors.Replication->OwnModel());
  }
};

QTEST_MAIN(EditorsFragmentDoubleClickTest)
#include "editors_fragment_double_click_test.moc"
