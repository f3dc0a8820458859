// The decision view: what it draws of a recorded decision, how it follows the active window's
// selected fragment, and that watching decisions changes no result.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "fuzzy/fuzzy_set.h"
#include "fuzzy/no_value.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/model_dump.h"
#include "simulation/simulation.h"
#include "ui/decisions/decision_drawing.h"
#include "ui/decisions/decision_view.h"
#include "ui/editors/stage_plot.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/support/program_fixture.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/recording_canvas.h"

namespace {

// Every fragment self-organizes with all five operations on generated, different demands.
void StartBusyRun(TProgramFixture& program) {
  // The model switches live on the simulation, but self-organization is switched on in the
  // settings owned by the program, so both have to be set before the run starts.
  TSimulation& simulation = program.Active().Simulation();
  simulation.SingleFragment = false;
  simulation.AutoDemands = true;
  simulation.SameClusterDemands = false;
  program.Settings.SelfOrganizationEnabled = true;
  simulation.EnableSelfOrganization();
  simulation.PartitioningEnabled = simulation.MigrationEnabled = simulation.CombiningEnabled =
      simulation.ReplicationEnabled = simulation.DestructionEnabled = true;
  simulation.StartRun();
}

// A run stops by itself when the tick count reaches a multiple of 100, so it is started again
// whenever it is found stopped. From tick 0, 250 ticks need two restarts, at counts 100 and 200;
// without them the remaining ticks would do nothing.
void Run(TChildForm& window, int ticks) {
  for (int k = 0; k < ticks; ++k) {
    if (!window.Simulation().IsRunning()) window.Simulation().StartRun();
    TProgramFixture::Tick(window);
  }
}

// A click on the fragment: the window's and the model's selection.
void Select(TChildForm& window, const TFragment& fragment) {
  // The fragment must belong to a node of this window's network, since its node is dereferenced.
  // The old selection is cleared first, then the selected indices and the marks on node and
  // fragment are set together so that they agree.
  TSimulation& simulation = window.Simulation();
  TNetwork& network = *simulation.Network;
  network.DeselectAll();
  TNode& node = *fragment.Node();
  simulation.SelectedNodeIndex = network.NodeIndex(&node);
  simulation.SelectedFragmentIndex = fragment.Index();
  node.Select(simulation.SelectionColour);
  node.Fragments()[static_cast<std::size_t>(fragment.Index())]->Select(simulation.SelectionColour);
}

// A primary fragment whose last migration decision had at least two entries, one of them a
// candidate, and the decision.
const TFragment* FragmentWithCandidates(TChildForm& window, const TDecisionRecord*& record) {
  // The record is overwritten for each primary fragment looked at, so it is meaningful only when a
  // fragment is returned. After a null result it may be null or hold a decision that did not
  // qualify.
  for (const auto& node : window.Simulation().Network->Nodes()) {
    for (const auto& fragment : node->Fragments()) {
      if (fragment->IsReplica) continue;
      record = window.Decisions.Last(fragment->Id, TDecisionKind::Migration);
      if (record != nullptr && record->Entries.size() >= 2 && !record->Candidates().empty())
        return fragment.get();
    }
  }
  return nullptr;
}

// A file that cannot be opened gives the same empty result as an empty file, so callers must check
// for emptiness before comparing two results.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the test of the same name.
class DecisionsViewTest : public QObject {
  Q_OBJECT

 private slots:
  void DegreeGridShowsEachRuleByFillAndText() {
    TRecordingCanvas canvas;
    // The nine degrees fill the grid row by row, three to a row. Index 5 is therefore row 1,
    // column 2, which gives the offsets of two cell widths and one cell height checked below.
    PaintFiringDegrees(canvas, {0, 0.25, 0, 0, 1, 0, 0, 0, 0.5});
    const auto cells = canvas.CallsOf(TCanvasCall::TKind::Rectangle);
    QCOMPARE(cells.size(), std::size_t{9});
    // The ends of the scale are fixed colours: degree 0 is white and degree 1 is the full orange.
    // A degree in between is compared with DegreeColour.
    QCOMPARE(cells[0].BrushColour, clWhite);
    QCOMPARE(cells[4].BrushColour, RGB(255, 165, 0));
    QCOMPARE(cells[1].BrushColour, DegreeColour(0.25));
    QCOMPARE(cells[5].X1, DegreeGridLeft + 2 * DegreeCellWidth);
    QCOMPARE(cells[5].Y1, DegreeGridTop + DegreeCellHeight);
    for (const char* text : {"0.25", "1", "0.5", "L", "M", "H"})
      QVERIFY2(canvas.FindText(text) != nullptr, text);
    // A grid for a stage that was not evaluated says so in every cell.
    TRecordingCanvas none;
    std::array<double, 9> missing;
    // NoValue marks a degree that was never computed, which must look different from a computed
    // degree of 0.
    missing.fill(NoValue);
    PaintFiringDegrees(none, missing);
    const std::vector<std::string> texts = none.Texts();
    QCOMPARE(std::count(texts.begin(), texts.end(), std::string("-")), 9);
  }

  void RecommendationPlotMarksTheInput() {
    TRecordingCanvas canvas;
    PaintRecommendationPlot(canvas, 1.0, 37.5);
    const auto lines = canvas.CallsOf(TCanvasCall::TKind::LineTo);
    // The marker is drawn last, over the curve, so it is the final line. Input 37.5 puts it at x
    // 75, and equal x at both ends makes it vertical.
    QCOMPARE(lines.size(), std::size_t{101});
    QCOMPARE(lines.front().PenColour, clBlack);
    QCOMPARE(lines.back().PenColour, clRed);
    QCOMPARE(lines.back().X1, 75);
    QCOMPARE(lines.back().X2, 75);
  }

  void TextsSayWhatCameOfADecision_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("entries");  // 0 none, 1 weak only, 2 a loaded candidate, 3 scored
    QTest::addColumn<int>("done");     // node migrated to or copied onto, -1 none
    QTest::addColumn<QString>("outcome");
    QTest::newRow("moved") << 0 << 3 << 4 << "Migrated to node 4.";
    QTest::newRow("nobody") << 0 << 0 << -1 << "Stayed: no other node demands it.";
    QTest::newRow("weak") << 0 << 1 << -1
                          << "Stayed: no node attracts it enough (attraction below 33).";
    QTest::newRow("loaded") << 0 << 2 << -1
                            << "Stayed: every candidate node is too loaded or too small.";
    QTest::newRow("below") << 0 << 3 << -1 << "Stayed: no recommendation reached the threshold 50.";
    QTest::newRow("copied") << 1 << 3 << 4 << "Copies made on node 4.";
    QTest::newRow("no copy") << 1 << 3 << -1 << "No copy: no score reached the threshold 50.";
  }
  void TextsSayWhatCameOfADecision() {
    QFETCH(int, kind);
    QFETCH(int, entries);
    QFETCH(int, done);
    QFETCH(QString, outcome);
    TDecisionRecord record;
    record.Kind = kind == 0 ? TDecisionKind::Migration : TDecisionKind::Replication;
    record.Threshold = 50;
    record.NodeId = 1;
    record.FragmentId = 12;
    record.Tick = 30;
    if (entries > 0) {
      TEntryRecord entry;
      entry.NodeId = 4;
      // Entry kinds 2 and 3 are both candidates and differ only in the check. Kind 1 also carries
      // Scored, but as it is no candidate the outcome must report weak attraction.
      entry.Candidate = entries >= 2;
      entry.Check = entries == 2 ? TCandidateCheck::Loaded : TCandidateCheck::Scored;
      entry.Chosen = entry.Done = done == 4;
      record.Entries.push_back(entry);
    }
    // The migration and replication results are both filled in, so the outcome text has to choose
    // by the record's kind. Row "copied" has kind 1 and done 4, and must speak of copies although
    // MigratedTo is 4 as well.
    if (done != -1) {
      record.Target = record.MigratedTo = done;
      record.Targets = record.ReplicatedTo = {done};
    }
    QCOMPARE(QString::fromStdString(DecisionOutcome(record)), outcome);
    QCOMPARE(QString::fromStdString(DecisionTitle(record)),
             QString("%1 decision of fragment 12 on node 1 at tick 30")
                 .arg(kind == 0 ? "Migration" : "Replication"));
  }

  void ViewShowsTheSelectedFragmentsLastDecisions() {
    TProgramFixture program;
    TChildForm& window = program.Active();
    StartBusyRun(program);
    Run(window, 60);
    const TDecisionRecord* record = nullptr;
    const TFragment* fragment = FragmentWithCandidates(window, record);
    QVERIFY(fragment != nullptr);
    // The decision is copied so that the expected values do not depend on what the window's
    // decision store does later.
    const TDecisionRecord expected = *record;
    // With the run stopped, no further tick can record a newer decision while the view is being
    // compared with the copy.
    window.Simulation().StopRun();
    Select(window, *fragment);

    program.MainForm->OptionsDecisionsItemClick();
    TDecisionView* view = program.MainForm->findChild<TDecisionView*>();
    QVERIFY(view != nullptr && view->isVisible());
    QCOMPARE(view->ShownFragment(), fragment->Id);
    QVERIFY(view->ShownRecord() != nullptr);
    QCOMPARE(view->TitleLabel->text().toStdString(), DecisionTitle(expected));
    QCOMPARE(view->OutcomeLabel->text().toStdString(), DecisionOutcome(expected));
    QCOMPARE(view->EntryTable->rowCount(), static_cast<int>(expected.Entries.size()));
    QCOMPARE(view->ShownEntry(), FirstShownEntry(expected));
    QCOMPARE(view->EntryTable->currentRow(), view->ShownEntry());

    // The plots show the shown entry's chain as the decision computed it.
    const TEntryRecord& shown = expected.Entries[static_cast<std::size_t>(view->ShownEntry())];
    // Stage 0 of the replayed chain is the attraction, so its output must equal the one stored in
    // the shown entry.
    QCOMPARE(view->Replay(0).Output, shown.Attraction.Output);
    QCOMPARE(view->StageValueLabels[0]->text().toStdString(),
             StageValuesText(TDecisionKind::Migration, 0, shown.Attraction));
    TRecordingCanvas plot;
    view->PlotBoxes[0]->PaintOn(plot);
    const auto lines = plot.CallsOf(TCanvasCall::TKind::LineTo);
    QVERIFY(!lines.empty());
    // As in the recommendation plot, the last line is the red marker, here placed by the
    // attraction output on a 0 to 100 scale.
    QCOMPARE(lines.back().PenColour, clRed);
    QCOMPARE(lines.back().X1, MarkerX(shown.Attraction.Output, 0, 100));

    // Another row shows that node's chain.
    const int other = view->ShownEntry() == 0 ? 1 : 0;
    // The other row is sure to exist, because the fragment was picked for having at least two
    // entries.
    view->EntryTable->setCurrentCell(other, 0);
    QCOMPARE(view->ShownEntry(), other);
    QCOMPARE(view->Replay(0).Output,
             expected.Entries[static_cast<std::size_t>(other)].Attraction.Output);

    // The replication decision of the same fragment.
    view->ShowKind(1);
    QCOMPARE(view->KindComboBox->currentIndex(), 1);
    const TDecisionRecord* replication =
        window.Decisions.Last(fragment->Id, TDecisionKind::Replication);
    // The fragment was picked by its migration decision alone, so it may have no replication
    // decision. Stage 1 is compared with SharedSecond, which the record holds once and not per
    // entry.
    if (replication != nullptr) {
      QCOMPARE(view->ShownRecord()->Kind, TDecisionKind::Replication);
      QCOMPARE(view->Replay(1).Output, replication->SharedSecond.Output);
    }

    // While nothing is selected the view keeps the fragment it showed.
    window.Simulation().Network->DeselectAll();
    // The index is cleared along with the marks in the network, and the menu update then lets the
    // view follow the changed selection.
    window.Simulation().SelectedFragmentIndex = -1;
    program.MainForm->UpdateMenuItems();
    QCOMPARE(view->ShownFragment(), fragment->Id);
    view->close();
  }

  void ViewWithoutSelectionOrDecisionsSaysSo() {
    TProgramFixture program;
    program.MainForm->OptionsDecisionsItemClick();
    TDecisionView* view = program.MainForm->findChild<TDecisionView*>();
    QVERIFY(view != nullptr);
    QCOMPARE(view->TitleLabel->text(), QString("No fragment selected"));
    QCOMPARE(view->EntryTable->rowCount(), 0);
    TChildForm& window = program.Active();
    Select(window, *window.Simulation().Network->Nodes()[0]->Fragments()[0]);
    // Select changes only the window and the model, so this update is needed for the open view to
    // notice. No tick has run yet, so the fragment has no decision to show.
    program.MainForm->UpdateMenuItems();
    QVERIFY(view->ShownRecord() == nullptr);
    QVERIFY(view->OutcomeLabel->text().startsWith("No migration decision of this fragment"));
    TRecordingCanvas plot;
    view->PlotBoxes[0]->PaintOn(plot);
    QVERIFY(plot.Calls().empty());
  }

  // Two programs do the same; one shows the decision view all along: their models and saved
  // designs are the same, byte for byte.
  void WatchingDecisionsChangesNoResult() {
    QTemporaryDir folder;
    QByteArray designs[2];
    std::string models[2];
    for (int watched = 0; watched < 2; ++watched) {
      // A fresh program in each pass keeps the first run's settings, random numbers and model out
      // of the second, which the comparison at the end depends on.
      TProgramFixture program;
      TChildForm& window = program.Active();
      StartBusyRun(program);
      if (watched == 1) {
        // Only the watched pass selects a fragment, so the final comparison covers the selection
        // as well as the open view.
        Select(window, *window.Simulation().Network->Nodes()[1]->Fragments()[0]);
        program.MainForm->OptionsDecisionsItemClick();
      }
      Run(window, 250);
      models[watched] = DumpModel(window.Simulation());
      const QString path = folder.filePath(QString("run%1.net").arg(watched));
      QVERIFY(window.SaveNetworkAs(path));
      designs[watched] = FileBytes(path);
      if (watched == 1) {
        // The view must still be open after the last tick, or the pass would not have been watched
        // throughout.
        TDecisionView* view = program.MainForm->findChild<TDecisionView*>();
        QVERIFY(view != nullptr && view->isVisible());
      }
    }
    // Two unreadable files would both come back empty and compare equal, so the first is checked
    // for content.
    QVERIFY(!designs[0].isEmpty());
    QCOMPARE(designs[1], designs[0]);
    QVERIFY(models[1] == models[0]);
  }
};

// The test class is declared in this source file, so its generated meta-object code has to be
// included here, after the class.
QTEST_MAIN(DecisionsViewTest)
#include "decisions_view_test.moc"
