// The replication model editor: its own fragment-less model, its captions, the link delay
// held at 50, the Product-based display that matches the decision's stage values, and the
// marker and power-law plots.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QtTest>

#include "decisions/fuzzy_decisions.h"
#include "decisions/replication_fc.h"
#include "ui/editors/plot_panel.h"
#include "ui/editors/replication_form.h"
#include "ui/editors/rule_panel.h"
#include "ui/editors_form_controls.h"
#include "ui/editors_world.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/recording_canvas.h"
#include "ui/toolkit/track_bar.h"

namespace {

using TKind = TCanvasCall::TKind;

// Each call paints one stage on a fresh canvas, so the lines show the form's present state and
// nothing from earlier calls. Filtering by colour loses the order between colours, so callers can
// check counts and positions within one colour only.
std::vector<TCanvasCall> PlotLinesInColour(TReplicationForm& form, int stage, TColour colour) {
  TRecordingCanvas canvas;
  form.PaintPlot(stage, canvas);
  std::vector<TCanvasCall> lines;
  for (const TCanvasCall& call : canvas.CallsOf(TKind::LineTo)) {
    if (call.PenColour == colour) lines.push_back(call);
  }
  return lines;
}

}  // namespace

class EditorsReplicationFormTest : public QObject {
  Q_OBJECT

 private slots:
  // The captions are compared character by character, including the runs of spaces before the
  // percent sign, so a change in padding makes this test fail.
  void WindowHasItsCaptions() {
    TReplicationForm form;
    QCOMPARE(form.windowTitle(), QString("Repilcation Fuzzy Logic Model"));
    QCOMPARE(Child<QWidget>(form, "ClientArea")->size(), QSize(760, 427));
    QCOMPARE(TextOf(form, "Input11Label"),
             QString("Remote Demand                                      %"));
    QCOMPARE(TextOf(form, "Input21Label"),
             QString("Update Level                                           %"));
    QCOMPARE(TextOf(form, "Input22Label"),
             QString("Availability                                                %"));
    QCOMPARE(TextOf(form, "Input31Label"),
             QString("Attraction Force                                        %"));
    QCOMPARE(TextOf(form, "Input32Label"),
             QString("Dampening Force                                     %"));
    QCOMPARE(TextOf(form, "Input41Label"),
             QString("Replication Force                                     %"));
    QCOMPARE(TextOf(form, "Input42Label"),
             QString("Link Delay                                                     %"));
    QCOMPARE(TextOf(form, "A4EquationLabel"), QString("=  Force  *  (LinkDelay  ^    A4  )"));
    QCOMPARE(form.StagePanel(2)->PlotPanel->Caption(), QString("Dampening Force  %"));
    QCOMPARE(form.StagePanel(4)->PlotPanel->Caption(), QString("Replication Recommendation %"));
  }

  void OwnModelIsBoundFromTheStart() {
    TReplicationForm form;
    QVERIFY(form.OwnModel() != nullptr);
    // No Bind call has been made yet, so the form has to start out editing the model it owns,
    // which belongs to no fragment.
    QCOMPARE(form.EditedModel, form.OwnModel());
    // QCOMPARE wants both sides to have the same type, hence the cast of nullptr to TFragment*.
    QCOMPARE(form.OwnModel()->Fragment, static_cast<TFragment*>(nullptr));
    form.RefreshFromModel();
    // The replication defaults, stage 2 as the decisions' worked examples need it.
    std::vector<int> dampening;
    // The chosen indexes are collected in the order of ComboBoxes, so the comparison also depends
    // on that order, not just on the set of choices.
    for (QComboBox* combo : form.RulePanel(2)->ComboBoxes)
      dampening.push_back(combo->currentIndex());
    QCOMPARE(dampening, std::vector<int>({0, 0, 1, 1, 1, 2, 1, 2, 2}));
    std::vector<int> force;
    for (QComboBox* combo : form.RulePanel(3)->ComboBoxes) force.push_back(combo->currentIndex());
    // Index 3 occurs here, so the stage 3 boxes need at least four entries, while the stage 2
    // defaults get by with indexes 0 to 2.
    QCOMPARE(force, std::vector<int>({1, 1, 0, 2, 1, 0, 3, 2, 1}));
    QCOMPARE(TextOf(form, "A4ValueLabel"), QString("0.15"));
    Press(form, "Input21Label", Qt::RightButton);
    // The centre is read from the model itself, not from a label, so the click has to write
    // through to the model.
    QCOMPARE(form.OwnModel()->Centres[TReplicationCentre::UpdateLevel], 30);
  }

  void LinkDelayShowsFiftyWhateverTheFragment() {
    // The world is declared before the form, so it is destroyed after it. The form can therefore
    // never outlive the fragment models and the network it was bound to.
    TEditorsWorld world;
    TReplicationForm form;
    // Fragments of different sizes: the link delay does not depend on them.
    TFragment& small = world.FragmentAt(0, 0);
    while (small.Clusters().size() > 1) small.RemoveCluster(1);
    // The loop above has removed clusters at index 1 until only the first is left. The size is
    // updated after that and before the form sees the fragment.
    small.UpdateSize();
    for (TFragment* fragment : {&small, &world.FragmentAt(2, 1)}) {
      form.Bind(ReplicationModel(*fragment), world.Network.get());
      // Binding and refreshing are separate calls, so the controls are read only after the refresh
      // that follows each Bind.
      form.RefreshFromModel();
      QCOMPARE(Child<TTrackBar>(form, "Input42TrackBar")->Position(), 50);
      QCOMPARE(TextOf(form, "Input42ValueLabel"), QString("50"));
    }
    // Binding null does not leave the form without a model: it falls back to its own one, and a
    // refresh still shows a link delay of 50.
    form.Bind(nullptr, nullptr);
    QCOMPARE(form.EditedModel, form.OwnModel());
    form.RefreshFromModel();
    QCOMPARE(TextOf(form, "Input42ValueLabel"), QString("50"));
  }

  // The first four columns are the track bar positions of stages 1 and 2, the last two the
  // whole-number results expected from these stages.
  void DisplayMatchesTheDecisionStages_data() {
    QTest::addColumn<int>("remoteDemand");
    QTest::addColumn<int>("localDemand");
    QTest::addColumn<int>("updateLevel");
    QTest::addColumn<int>("availability");
    QTest::addColumn<int>("attraction");
    QTest::addColumn<int>("dampening");
    QTest::newRow("80/20, 25/40") << 80 << 20 << 25 << 40 << 67 << 50;
    QTest::newRow("100/0, 80/10") << 100 << 0 << 80 << 10 << 50 << 62;
    QTest::newRow("50/50, 10/90") << 50 << 50 << 10 << 90 << 50 << 70;
    // Both stage 2 inputs at zero give a dampening of 0, so this row also puts that stage's marker
    // on the left edge, at x 0.
    QTest::newRow("30/70, 0/0") << 30 << 70 << 0 << 0 << 25 << 0;
  }
  void DisplayMatchesTheDecisionStages() {
    QFETCH(int, remoteDemand);
    QFETCH(int, localDemand);
    QFETCH(int, updateLevel);
    QFETCH(int, availability);
    QFETCH(int, attraction);
    QFETCH(int, dampening);
    // The editor's starting operators are the decision's own.
    TReplicationForm form;
    // Moving the track bars is the only trigger here. There is no refresh call, so each
    // SetPosition has to recompute the results and pass them on to the later stages.
    form.StagePanel(1)->InputTrackBar[0]->SetPosition(remoteDemand);
    form.StagePanel(1)->InputTrackBar[1]->SetPosition(localDemand);
    form.StagePanel(2)->InputTrackBar[0]->SetPosition(updateLevel);
    form.StagePanel(2)->InputTrackBar[1]->SetPosition(availability);
    QCOMPARE(TextOf(form, "Output1ValueLabel"), QString::number(attraction));
    QCOMPARE(TextOf(form, "Output2ValueLabel"), QString::number(dampening));
    // The results of stages 1 and 2 are the two inputs of stage 3, so the same numbers must appear
    // there too.
    QCOMPARE(TextOf(form, "Input31ValueLabel"), QString::number(attraction));
    QCOMPARE(TextOf(form, "Input32ValueLabel"), QString::number(dampening));
    // The red markers stand at the stage results, 2 pixels per percent.
    const auto first = PlotLinesInColour(form, 1, clRed);
    QCOMPARE(first.size(), std::size_t{1});
    // In the first row an attraction of 67 puts the marker at x 134. Equal x at both ends means
    // that the line is vertical.
    QCOMPARE(first[0].X1, 2 * attraction);
    QCOMPARE(first[0].X2, 2 * attraction);
    QCOMPARE(first[0].Y1, 0);
    QCOMPARE(first[0].Y2, 100);
    QCOMPARE(PlotLinesInColour(form, 2, clRed)[0].X1, 2 * dampening);
    // Stage 4: force times 0.5 ^ A4.
    const int force = TextOf(form, "Output3ValueLabel").toInt();
    QCOMPARE(TextOf(form, "Input41ValueLabel"), QString::number(force));
    // 0.5 is the link delay of 50 percent and 0.15 the starting exponent. The factor is about
    // 0.901, so a force of 50 would give 45.06, shown as 45.
    const double recommendation = std::pow(0.5, 0.15) * force;
    // The label shows the value cut to a whole number. The tiny addition keeps a product that
    // should be whole from dropping by one when it lands just below it.
    QCOMPARE(TextOf(form, "Output4ValueLabel"),
             QString::number(static_cast<int>(recommendation + 1e-9)));
  }

  void StageResultOfFiftyPutsTheMarkerInTheMiddle() {
    TReplicationForm form;
    // Only the first input is moved. The second stays at its starting position, and the expected
    // stage result is 50.
    form.StagePanel(1)->InputTrackBar[0]->SetPosition(100);
    QCOMPARE(TextOf(form, "Output1ValueLabel"), QString("50"));
    const auto markers = PlotLinesInColour(form, 1, clRed);
    QCOMPARE(markers.size(), std::size_t{1});
    QCOMPARE(TPoint(markers[0].X1, markers[0].Y1), TPoint(100, 0));
    // The blue composed result is drawn before the marker, over the terms.
    QCOMPARE(PlotLinesInColour(form, 1, clBlue).size(), std::size_t{100});
    QCOMPARE(PlotLinesInColour(form, 1, clGreen).size(), std::size_t{300});
    QCOMPARE(PlotLinesInColour(form, 1, clTeal).size(), std::size_t{300});
  }

  void PowerLawAndExponentClicks() {
    TReplicationForm form;
    // SetA4 is called on the model directly, so the form needs a refresh before its label and
    // curve are checked.
    form.OwnModel()->SetA4(1.0);
    form.RefreshFromModel();
    QCOMPARE(TextOf(form, "A4ValueLabel"), QString("1"));
    const auto curve = PlotLinesInColour(form, 4, clBlack);
    QCOMPARE(curve.size(), std::size_t{100});
    QCOMPARE(TPoint(curve.front().X1, curve.front().Y1), TPoint(0, 104));
    QCOMPARE(TPoint(curve.back().X2, curve.back().Y2), TPoint(201, 4));
    // A right click adds 0.1 to the exponent and a left click takes 0.1 away, on the caption as
    // well as on the value label: 1 goes to 1.1, then over 1.0 to 0.9.
    Press(form, "Input42Label", Qt::RightButton);
    QCOMPARE(TextOf(form, "A4ValueLabel"), QString("1.1"));
    Press(form, "Input42ValueLabel", Qt::LeftButton);
    Press(form, "Input42ValueLabel", Qt::LeftButton);
    QCOMPARE(TextOf(form, "A4ValueLabel"), QString("0.9"));
    // Steps of 0.1 have no exact binary form, so the stored exponent is compared with a tolerance,
    // although its caption is exact.
    QVERIFY(std::abs(form.OwnModel()->A4 - 0.9) < 1e-9);
  }

  void ClosingReturnsToTheOwnModel() {
    TEditorsWorld world;
    TReplicationForm form;
    TFragment& fragment = world.FragmentAt(1, 0);
    form.Bind(ReplicationModel(fragment), world.Network.get());
    form.RefreshFromModel();
    // exec blocks until the dialog closes, so the key press is queued beforehand and delivered by
    // the dialog's own event loop. Key 27 is Escape. If it did not close the form, exec would not
    // return and the test would hang.
    QTimer::singleShot(0, &form, [&] { form.FormKeyPress(27); });
    form.exec();
    // Closing has to drop both the bound model and the network, so that the form keeps no pointer
    // to the world's objects afterwards.
    QCOMPARE(form.EditedModel, form.OwnModel());
    QCOMPARE(form.EditedNetwork, static_cast<const TNetwork*>(nullptr));
  }
};

QTEST_MAIN(EditorsReplicationFormTest)
#include "editors_replication_form_test.moc"
