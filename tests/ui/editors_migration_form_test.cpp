// The migration model editor: its window, the operator strip and menus, the rule tables,
// centre and exponent clicks, and what the display changes in the model and what it does not.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QtTest>

#include "decisions/fuzzy_decisions.h"
#include "decisions/migration_fc.h"
#include "fuzzy/fuzzy_codes.h"
#include "fuzzy/fuzzy_set.h"
#include "fuzzy/fuzzy_variable.h"
#include "ui/editors/migration_form.h"
#include "ui/editors/plot_panel.h"
#include "ui/editors/replication_form.h"
#include "ui/editors/rule_panel.h"
#include "ui/editors_form_controls.h"
#include "ui/editors_world.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/recording_canvas.h"
#include "ui/toolkit/track_bar.h"

namespace {

using TKind = TCanvasCall::TKind;

QAction* MenuItem(QWidget& form, const char* name) {
  return Child<QAction>(form, name);
}

// The lines one plot draws, in drawing order.
std::vector<TCanvasCall> PlotLines(TMigrationForm& form, int stage) {
  // The recording canvas keeps the drawing calls, so a plot can be checked by coordinates instead
  // of pixels. Curves and the result marker both arrive as lines; the tests tell them apart by pen
  // colour.
  TRecordingCanvas canvas;
  form.PaintPlot(stage, canvas);
  return canvas.CallsOf(TKind::LineTo);
}

// Lines compared by their ends and colour.
bool SameLines(const std::vector<TCanvasCall>& a, const std::vector<TCanvasCall>& b) {
  // The four-iterator form also compares the lengths, so plots with different numbers of lines are
  // unequal and neither list is read past its end. Order counts: the same lines drawn in another
  // order do not match.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const TCanvasCall& x, const TCanvasCall& y) {
                      return x.X1 == y.X1 && x.Y1 == y.Y1 && x.X2 == y.X2 && x.Y2 == y.Y2 &&
                             x.PenColour == y.PenColour;
                    });
}

// Keeps the drawing order, which FirstZeroX relies on when several curves share one colour.
std::vector<TCanvasCall> LinesInColour(const std::vector<TCanvasCall>& lines, TColour colour) {
  std::vector<TCanvasCall> result;
  for (const TCanvasCall& line : lines) {
    if (line.PenColour == colour) result.push_back(line);
  }
  return result;
}

// Where a falling "Low" curve (100 segments) first reaches membership 0.
int FirstZeroX(const std::vector<TCanvasCall>& curve) {
  // The y coordinate 104 is membership 0, at the bottom of the plot, and x runs at two pixels per
  // unit: a centre of 50 gives 100. Low is drawn first in its colour, so the scan stops inside it
  // before it reaches Medium or High. A curve that never touches the bottom gives -1.
  for (const TCanvasCall& line : curve) {
    if (line.Y2 == 104) return line.X2;
  }
  return -1;
}

std::vector<int> ComboIndexes(TMigrationForm& form, int stage) {
  std::vector<int> indexes;
  // The lists stand in rule order, three to a row, so position 6 is the third row's first entry,
  // "H && L".
  for (QComboBox* combo : form.RulePanel(stage)->ComboBoxes)
    indexes.push_back(combo->currentIndex());
  return indexes;
}

// A user's choice in a rule list: the list shows the item and reports the activation.
void ChooseRule(QComboBox* combo, int index) {
  // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
  // the signal is sent by hand. It is sent even when the index is the one already shown.
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

void SetInputs(TMigrationForm& form, int remoteDemand, int localDemand, int localLoad,
               int remoteLoad) {
  // Only the inputs of stages 1 and 2 are set here, because the later stages take theirs from
  // earlier results. Moving a bar also recomputes the display, so the callers read labels and
  // plots straight afterwards without a refresh.
  form.StagePanel(1)->InputTrackBar[0]->SetPosition(remoteDemand);
  form.StagePanel(1)->InputTrackBar[1]->SetPosition(localDemand);
  form.StagePanel(2)->InputTrackBar[0]->SetPosition(localLoad);
  form.StagePanel(2)->InputTrackBar[1]->SetPosition(remoteLoad);
}

// The figures a migration decision leaves in its model.
struct TDecision {
  int Target;
  int CandidateCount;
  std::vector<double> Attraction, Repulsion, Force, Recommendation;
  // The doubles are compared exactly, without a tolerance. That works because the two decisions
  // compared come from the same calculation on equal worlds, and it lets even a tiny leak from the
  // editor show up.
  bool operator==(const TDecision&) const = default;
};

TDecision Decide(TMigrationFC& model) {
  TDecision decision;
  // Has to come first: choosing the target fills the count and the arrays that are read below.
  decision.Target = model.ChooseMigrationTarget();
  decision.CandidateCount = model.CandidateCount;
  // Copies just the entries the count covers. Anything beyond it in the model's arrays is not part
  // of this decision and could make equal decisions look different.
  for (int k = 0; k < model.CandidateCount; ++k) {
    decision.Attraction.push_back(model.Attraction[k]);
    decision.Repulsion.push_back(model.Repulsion[k]);
    decision.Force.push_back(model.Force[k]);
    decision.Recommendation.push_back(model.Recommendation[k]);
  }
  return decision;
}

// Fragment 0 of node index 0, strongly demanded by node index 3 and hardly at home.
TFragment& DemandedFragment(TEditorsWorld& world) {
  // The lopsided demand, 80 away against 20 at home, is there to make the decision find at least
  // one candidate; the tests check that count before they rely on a comparison.
  TFragment& fragment = world.FragmentAt(0, 0);
  TEditorsWorld::SetDemand(fragment, 0, 20);
  TEditorsWorld::SetDemand(fragment, 3, 80);
  return fragment;
}

// Stage 1 of a model for one input pair, with the decision's codes.
double AttractionOf(TMigrationFC& model) {
  // Inputs and operators are fixed here and do not come from a form, so two results for one model
  // can differ only through its terms or rules.
  return model.EvaluateAttraction(
      0, 80, 20,
      TFuzzyOperators{Aggregation::Zadeh, Correlation::Truncate, AlphaCut::Strong,
                      Composition::BoundedSum, Defuzzification::NearEdge});
}

}  // namespace

// The slots build their own forms and worlds, so an edit in one cannot reach the next. A world is
// declared before the form bound to it, so the form is destroyed first, while the model it points
// to still exists.
class EditorsMigrationFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Needs no world, as everything checked here is in place before a model is bound.
  void WindowHasItsCaptionsHintsAndLayout() {
    TMigrationForm form;
    QCOMPARE(form.windowTitle(), QString("Migration Fuzzy Logic Model"));
    QCOMPARE(Child<QWidget>(form, "ClientArea")->size(), QSize(758, 426));
    QCOMPARE(TextOf(form, "Input11Label"),
             QString("Remote Demand                                      %"));
    QCOMPARE(TextOf(form, "Input12Label"),
             QString("Local Demand                                          %"));
    QCOMPARE(TextOf(form, "Input21Label"),
             QString("Local Load                                               %"));
    QCOMPARE(TextOf(form, "Input22Label"),
             QString("Remote Load                                           %"));
    QCOMPARE(TextOf(form, "Input31Label"),
             QString("Remote Attraction                                    %"));
    QCOMPARE(TextOf(form, "Input32Label"),
             QString("Local Repulsion                                       %"));
    QCOMPARE(TextOf(form, "Input41Label"),
             QString("Migration Force                                        %"));
    QCOMPARE(TextOf(form, "Input42Label"),
             QString("Mobility                                                     %"));
    QCOMPARE(TextOf(form, "A4EquationLabel"), QString("=  Force  *  (Mobility  ^    A4  )"));
    // This is the text before any refresh. A refresh formats the number itself and writes "1" for
    // the same exponent, as PowerLawFollowsTheExponent expects.
    QCOMPARE(TextOf(form, "A4ValueLabel"), QString("1.0"));
    QCOMPARE(form.StagePanel(1)->PlotPanel->Caption(), QString("Remote Attraction   %"));
    QCOMPARE(form.StagePanel(4)->PlotPanel->Caption(), QString("Migration Recommendation %"));
    for (const char* name : {"Input11ValueLabel", "Output1ValueLabel", "Output4ValueLabel"}) {
      QCOMPARE(TextOf(form, name), QString("0"));
    }

    const QString shift = "left/right click to shift shape function";
    for (const char* name : {"Input11Label", "Input12ValueLabel", "Input21Label", "Input32Label",
                             "Output1ValueLabel", "Output3ValueLabel", "Input41ValueLabel"}) {
      QCOMPARE(Child<QWidget>(form, name)->toolTip(), shift);
    }
    QCOMPARE(Child<QWidget>(form, "Input42Label")->toolTip(),
             QString("left/right click to adjust algorithm"));
    QCOMPARE(Child<QWidget>(form, "Input42ValueLabel")->toolTip(),
             QString("left/right click to adjust algorithm"));
    // The force input is the exception: its value label carries the shift hint, as the list above
    // checks, while its caption has none.
    QVERIFY(Child<QWidget>(form, "Input41Label")->toolTip().isEmpty());
    QCOMPARE(Child<QWidget>(form, "PaintBox1")->toolTip(), QString("double click to edit rules"));

    QCOMPARE(Child<QWidget>(form, "Panel1")->geometry(), QRect(0, 24, 253, 201));
    QCOMPARE(Child<QWidget>(form, "Panel4")->geometry(), QRect(506, 192, 253, 201));
    QCOMPARE(Child<QWidget>(form, "PaintBox3")->size(), QSize(201, 104));
    QCOMPARE(Child<QWidget>(form, "Panel333")->geometry(), QRect(374, 124, 132, 200));
    // The inputs of stages 3 and 4 are displays of values computed elsewhere, so their bars are
    // disabled, while a stage 2 input stays open to the user.
    QVERIFY(!Child<QWidget>(form, "Input31TrackBar")->isEnabled());
    QVERIFY(!Child<QWidget>(form, "Input42TrackBar")->isEnabled());
    QVERIFY(Child<QWidget>(form, "Input22TrackBar")->isEnabled());
  }

  void FreshEditorShowsDefaultOperatorsAndRuleTables() {
    TEditorsWorld world;
    TMigrationForm form;
    TFragment& fragment = world.FragmentAt(0, 0);
    form.Bind(MigrationModel(fragment), world.Network.get());
    form.RefreshFromModel();

    // The display starts with Product, whereas AttractionOf passes Zadeh for a decision. The
    // operators shown here and those used to decide are separate settings.
    QCOMPARE(TextOf(form, "AggregationLabel"), QString("Product"));
    QCOMPARE(TextOf(form, "CorrelationLabel"), QString("Truncate"));
    QCOMPARE(TextOf(form, "AlphaCutLabel"), QString("Strong"));
    QCOMPARE(TextOf(form, "CompositionLabel"), QString("BoundSum"));
    QCOMPARE(TextOf(form, "DefuzzificationLabel"), QString("NearEdge"));
    for (const char* name : {"AggregationProduct", "CorrelationTruncate", "AlphaCutStrong",
                             "CompositionBoundedSum", "DefuzzificationNearEdge"}) {
      QVERIFY2(MenuItem(form, name)->isChecked(), name);
    }
    int checked = 0;
    // Counts the checked actions of the whole form. Five menus with one mark each give 5, so a
    // second mark in any menu would show up as 6.
    for (QAction* action : form.findChildren<QAction*>()) checked += action->isChecked() ? 1 : 0;
    QCOMPARE(checked, 5);
    QCOMPARE(MenuItem(form, "AggregationZadeh")->text(),
             QString("&Zadeh     (AND=Minimum,OR=Maximum)"));
    QCOMPARE(form.OperatorMenu(4)->title(), QString("&Defuzzification"));

    // Rows L, M, H of the first input; L, M, H of the second in each row.
    const std::vector<int> demandTable = {0, 0, 0, 1, 0, 0, 2, 1, 0};
    // An entry's position is three times the row plus the column. Position 6 is row H, column L,
    // and holds 2, High: strong demand from the first input against little from the second gives
    // the strongest output.
    QCOMPARE(ComboIndexes(form, 1), demandTable);
    QCOMPARE(ComboIndexes(form, 2), demandTable);
    // Stage 3 chooses among five output terms, so its entries run from 0 to 4 instead of 0 to 2.
    // The last one, H with H, is 4, VeryHigh.
    QCOMPARE(ComboIndexes(form, 3), std::vector<int>({0, 1, 2, 1, 2, 2, 2, 3, 4}));
    QCOMPARE(form.RulePanel(1)->ComboBoxes[6]->currentText(), QString("High"));
    QCOMPARE(form.RulePanel(3)->ComboBoxes[8]->currentText(), QString("VeryHigh"));
    QCOMPARE(form.RulePanel(1)->RuleLabels[6]->text(), QString("H  &&  L"));
    QCOMPARE(form.RulePanel(1)->RuleLabels[0]->text(), QString("L   &&  L"));
    QCOMPARE(form.RulePanel(3)->ComboBoxes[0]->count(), 5);
    QCOMPARE(form.RulePanel(2)->ComboBoxes[0]->count(), 3);

    // The exponent and the mobility of the fragment (size 100 gives 100 e^-1, about 36.8).
    QCOMPARE(TextOf(form, "A4ValueLabel"), QString("0.33"));
    // The cast drops the fraction, so a size factor of about 36.8 has to appear as 36 on both the
    // bar and the label.
    const int mobility = static_cast<int>(fragment.SizeFactor());
    QCOMPARE(Child<TTrackBar>(form, "Input42TrackBar")->Position(), mobility);
    QCOMPARE(TextOf(form, "Input42ValueLabel"), QString::number(mobility));
  }

  void RightClicksMoveRemoteDemandCentreUpToNinety() {
    TEditorsWorld world;
    TMigrationForm form;
    TMigrationFC& model = *MigrationModel(world.FragmentAt(0, 0));
    form.Bind(&model, world.Network.get());
    form.RefreshFromModel();
    QCOMPARE(FirstZeroX(LinesInColour(PlotLines(form, 1), clGreen)), 100);

    std::vector<TCanvasCall> previous = LinesInColour(PlotLines(form, 1), clGreen);
    // Eight clicks take the centre from 50 to 90. The ninth would give 95 and is held at 90, so it
    // tests the upper limit.
    for (int click = 1; click <= 9; ++click) {
      Press(form, "Input11Label", Qt::RightButton);
      const int expected = std::min(90, 50 + 5 * click);
      QCOMPARE(model.Centres[TMigrationCentre::RemoteDemand], expected);
      const std::vector<TCanvasCall> curves = LinesInColour(PlotLines(form, 1), clGreen);
      // Low, Medium and High of Remote Demand: Low reaches 0 at the centre.
      QCOMPARE(curves.size(), std::size_t{300});
      // With two pixels per unit, the first click moves the centre to 55 and the zero point to
      // 110.
      QCOMPARE(FirstZeroX(curves), 2 * expected);
      // False only for the ninth click, where the held value equals the one before. The plot then
      // has to be identical to the previous one, and different after every earlier click.
      const bool moved = expected != std::min(90, 50 + 5 * (click - 1));
      QCOMPARE(!SameLines(curves, previous), moved);
      previous = curves;
    }
    QCOMPARE(model.Centres[TMigrationCentre::RemoteDemand], 90);
    // The local demand's terms stayed where they were.
    QCOMPARE(model.Centres[TMigrationCentre::LocalDemand], 50);
    // The local demand's curves share this plot but are drawn in teal, so the colour filter shows
    // that they did not move with the green ones.
    QCOMPARE(FirstZeroX(LinesInColour(PlotLines(form, 1), clTeal)), 100);

    // Left clicks lower it by 5 down to 10; other buttons and the value label behave alike.
    for (int click = 0; click < 20; ++click) Press(form, "Input11ValueLabel", Qt::LeftButton);
    // Sixteen of the twenty clicks bring the centre from 90 down to 10, and the other four must
    // leave it at that lower limit.
    QCOMPARE(model.Centres[TMigrationCentre::RemoteDemand], 10);
    Press(form, "Input11Label", Qt::MiddleButton);
    QCOMPARE(model.Centres[TMigrationCentre::RemoteDemand], 10);
  }

  // Fragments of equal centres share their terms; a centre moved in the editor is one
  // fragment's own, and the other fragment's model and plot stay as they were.
  void EditingOneFragmentLeavesTheOthersModel() {
    TEditorsWorld world;
    TMigrationForm form;
    TMigrationFC& edited = *MigrationModel(world.FragmentAt(0, 0));
    TMigrationFC& other = *MigrationModel(world.FragmentAt(0, 1));
    const TVariable* otherRemoteDemand = other.AttractionController->Inputs[0];
    // Compares addresses: before the edit both models point to the same variable object. Without
    // this sharing the rest of the test would prove nothing about separating them.
    QCOMPARE(edited.AttractionController->Inputs[0], otherRemoteDemand);
    // Taken before the edit, so that the comparison further down reveals a change written into the
    // shared terms themselves.
    const auto otherLow = otherRemoteDemand->Sets[0]->Samples;
    const double before = AttractionOf(other);

    form.Bind(&edited, world.Network.get());
    form.RefreshFromModel();
    // One click up and one click down, from 50 each, on an input and on an output: the expected
    // centres are 55 and 45.
    Press(form, "Input11Label", Qt::RightButton);
    Press(form, "Output1ValueLabel", Qt::LeftButton);
    QCOMPARE(edited.Centres[TMigrationCentre::RemoteDemand], 55);
    QCOMPARE(edited.Centres[TMigrationCentre::RemoteAttraction], 45);
    QCOMPARE(FirstZeroX(LinesInColour(PlotLines(form, 1), clGreen)), 110);

    QCOMPARE(other.Centres[TMigrationCentre::RemoteDemand], 50);
    QCOMPARE(other.Centres[TMigrationCentre::RemoteAttraction], 50);
    // The other model still points to the very object it had at the start, so the edited model is
    // the one that moved to terms of its own.
    QCOMPARE(other.AttractionController->Inputs[0], otherRemoteDemand);
    QVERIFY(otherRemoteDemand->Sets[0]->Samples == otherLow);
    QCOMPARE(AttractionOf(other), before);
    // Binding the same form to the other fragment must redraw from that fragment's terms: Low
    // reaches zero at 100 again, not at the 110 of the edit.
    form.Bind(&other, world.Network.get());
    form.RefreshFromModel();
    QCOMPARE(FirstZeroX(LinesInColour(PlotLines(form, 1), clGreen)), 100);
  }

  void LabelsShiftTheirOwnCentres() {
    TEditorsWorld world;
    TMigrationForm form;
    TMigrationFC& model = *MigrationModel(world.FragmentAt(0, 0));
    form.Bind(&model, world.Network.get());
    form.RefreshFromModel();
    Press(form, "Input12ValueLabel", Qt::RightButton);
    QCOMPARE(model.Centres[TMigrationCentre::LocalDemand], 55);
    Press(form, "Input21Label", Qt::LeftButton);
    // The load centres and the force centre start at 75, unlike the demands at 50: one click down
    // gives 70 here and one click up gives 80 for RemoteLoad.
    QCOMPARE(model.Centres[TMigrationCentre::LocalLoad], 70);
    Press(form, "Input22Label", Qt::RightButton);
    QCOMPARE(model.Centres[TMigrationCentre::RemoteLoad], 80);
    // A stage output and the input that receives it share one centre.
    Press(form, "Output1ValueLabel", Qt::RightButton);
    Press(form, "Input31Label", Qt::RightButton);
    // Two clicks through two different labels add up, 50 to 55 to 60. With separate centres for
    // output and input, each would have stopped at 55.
    QCOMPARE(model.Centres[TMigrationCentre::RemoteAttraction], 60);
    Press(form, "Input32ValueLabel", Qt::LeftButton);
    Press(form, "Output2ValueLabel", Qt::LeftButton);
    QCOMPARE(model.Centres[TMigrationCentre::LocalRepulsion], 40);
    Press(form, "Input41Label", Qt::RightButton);
    Press(form, "Output3ValueLabel", Qt::RightButton);
    // Again one shared centre: 75 plus two steps of 5 is 85.
    QCOMPARE(model.Centres[TMigrationCentre::MigrationForce], 85);
    QCOMPARE(model.Centres[TMigrationCentre::RemoteDemand], 50);
  }

  // Qt Test runs the slot of the same name once per row. The rows show two step sizes, 0.1 from an
  // exponent of 1.0 upwards and 0.01 below it, with a lower limit of 0.01.
  void MobilityClicksAdjustTheExponent_data() {
    QTest::addColumn<double>("a4");
    QTest::addColumn<int>("button");
    // The button travels as a plain int and is cast back to Qt::MouseButton when it is pressed.
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("caption");
    QTest::newRow("0.33 left") << 0.33 << int(Qt::LeftButton) << 0.32 << "0.32";
    // The step depends on the value before the click: 1.05 loses 0.1 although the result, 0.95,
    // lies in the range of small steps.
    QTest::newRow("1.05 left") << 1.05 << int(Qt::LeftButton) << 0.95 << "0.95";
    QTest::newRow("0.01 left stays") << 0.01 << int(Qt::LeftButton) << 0.01 << "0.01";
    // A full step would give 0.005, so the result is raised to the limit of 0.01 instead of the
    // click being ignored.
    QTest::newRow("0.015 left floors") << 0.015 << int(Qt::LeftButton) << 0.01 << "0.01";
    QTest::newRow("0.33 right") << 0.33 << int(Qt::RightButton) << 0.34 << "0.34";
    QTest::newRow("1.0 right") << 1.0 << int(Qt::RightButton) << 1.1 << "1.1";
    QTest::newRow("1.0 left") << 1.0 << int(Qt::LeftButton) << 0.9 << "0.9";
    // The small step still applies at 0.99 and lands on 1.0, and the caption is "1" because the
    // formatting drops trailing zeros.
    QTest::newRow("0.99 right") << 0.99 << int(Qt::RightButton) << 1.0 << "1";
    QTest::newRow("middle does nothing") << 0.33 << int(Qt::MiddleButton) << 0.33 << "0.33";
  }
  void MobilityClicksAdjustTheExponent() {
    QFETCH(double, a4);
    QFETCH(int, button);
    QFETCH(double, expected);
    QFETCH(QString, caption);
    // The caption "Mobility" and the number beside it adjust the exponent alike.
    for (const char* label : {"Input42Label", "Input42ValueLabel"}) {
      // Built anew for each label, so the second press starts from the row's exponent and from
      // untouched centres.
      TEditorsWorld world;
      TMigrationForm form;
      TMigrationFC& model = *MigrationModel(world.FragmentAt(0, 0));
      model.SetA4(a4);
      form.Bind(&model, world.Network.get());
      form.RefreshFromModel();
      Press(form, label, static_cast<Qt::MouseButton>(button));
      // Compared with a tolerance, since sums such as 0.33 + 0.01 are not exact in binary floating
      // point.
      QVERIFY2(std::abs(model.A4 - expected) < 1e-9, label);
      QCOMPARE(TextOf(form, "A4ValueLabel"), caption);
      // No term centre moved.
      QCOMPARE(model.Centres[TMigrationCentre::LocalRepulsion], 50);
    }
  }

  void OperatorChoiceChangesDisplayButNotDecisions() {
    // Two identical worlds: the editor works on the first only.
    TEditorsWorld edited;
    // The control world gets the same demands and no editor. Its model shows what the edited one
    // would have decided if nobody had touched the operators.
    TEditorsWorld control;
    TMigrationFC& model = *MigrationModel(DemandedFragment(edited));
    TMigrationFC& untouched = *MigrationModel(DemandedFragment(control));
    TMigrationForm form;
    form.Bind(&model, edited.Network.get());
    SetInputs(form, 80, 20, 90, 10);
    const QString productOutput = TextOf(form, "Output1ValueLabel");
    const auto productPlot = PlotLines(form, 1);

    // Triggering the action takes the same route as a user's pick in the menu, including the strip
    // label, the check mark and the recomputed plot.
    MenuItem(form, "AggregationMean")->trigger();
    QCOMPARE(form.Choices().Aggregation, 1);
    QCOMPARE(TextOf(form, "AggregationLabel"), QString("Mean"));
    QVERIFY(MenuItem(form, "AggregationMean")->isChecked());
    QVERIFY(!MenuItem(form, "AggregationProduct")->isChecked());
    QVERIFY(TextOf(form, "Output1ValueLabel") != productOutput);
    QVERIFY(!SameLines(PlotLines(form, 1), productPlot));

    const TDecision decision = Decide(model);
    // Guards the comparison below: two decisions without candidates would be equal whatever the
    // operators did.
    QVERIFY(decision.CandidateCount > 0);
    QCOMPARE(decision, Decide(untouched));

    // The display's evaluation does not leak into the model's parameters either.
    QCOMPARE(model.RuleTable, untouched.RuleTable);
    QCOMPARE(model.A4, untouched.A4);
  }

  void EveryOperatorItemWritesItsStripLabel() {
    TEditorsWorld world;
    TMigrationForm form;
    form.Bind(MigrationModel(world.FragmentAt(0, 0)), world.Network.get());
    struct TItem {
      const char* Action;
      const char* Strip;
      const char* Text;
    };
    // Several entries belong to one menu, and a later pick replaces an earlier one. The last entry
    // of a menu therefore fixes the code expected after the loop: Zadeh, listed after BoundSum,
    // leaves Aggregation at 0.
    const TItem items[] = {{"AggregationMeanSquare", "AggregationLabel", "Mean^2"},
                           {"AggregationMeanRoot", "AggregationLabel", "Mean^.5"},
                           {"AggregationBoundedSum", "AggregationLabel", "BoundSum"},
                           {"AggregationZadeh", "AggregationLabel", "Zadeh"},
                           {"CorrelationScale", "CorrelationLabel", "Scale"},
                           {"AlphaCutWeak", "AlphaCutLabel", "Weak"},
                           {"CompositionProduct", "CompositionLabel", "Product"},
                           {"CompositionMeanRoot", "CompositionLabel", "Mean^.5"},
                           {"DefuzzificationCentroid", "DefuzzificationLabel", "Centroid"},
                           {"DefuzzificationMaximumHeight", "DefuzzificationLabel", "Maximum"},
                           {"DefuzzificationFarEdge", "DefuzzificationLabel", "FarEdge"}};
    for (const TItem& item : items) {
      MenuItem(form, item.Action)->trigger();
      QCOMPARE(TextOf(form, item.Strip), QString(item.Text));
      QVERIFY(MenuItem(form, item.Action)->isChecked());
    }
    QCOMPARE(form.Choices().Aggregation, 0);
    QCOMPARE(form.Choices().Correlation, 1);
    QCOMPARE(form.Choices().AlphaCut, 1);
    QCOMPARE(form.Choices().Composition, 3);
    QCOMPARE(form.Choices().Defuzzification, 3);
    // Named handlers choose the same way.
    form.ChooseOperator(3, Composition::Zadeh);
    QCOMPARE(TextOf(form, "CompositionLabel"), QString("Zadeh"));
    QVERIFY(MenuItem(form, "CompositionZadeh")->isChecked());
    QVERIFY(!MenuItem(form, "CompositionMeanRoot")->isChecked());
    // Choosing the current item again keeps it the one checked item of its menu.
    MenuItem(form, "CompositionZadeh")->trigger();
    // Outside an exclusive group, triggering a checked checkable action would clear its mark and
    // leave the menu with none.
    QVERIFY(MenuItem(form, "CompositionZadeh")->isChecked());
    int checked = 0;
    for (QAction* action : form.OperatorMenu(3)->actions()) checked += action->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    QCOMPARE(form.Choices().Composition, 0);
  }

  void RuleListChangesDisplayAndLaterDecisions() {
    TEditorsWorld edited;
    TEditorsWorld control;
    TMigrationFC& model = *MigrationModel(DemandedFragment(edited));
    TMigrationFC& untouched = *MigrationModel(DemandedFragment(control));
    TMigrationForm form;
    form.Bind(&model, edited.Network.get());
    SetInputs(form, 100, 0, 0, 0);
    // At 100 and 0, High and Low are fully met and the other terms are not, so "H && L" alone
    // decides the output. That is why changing this single rule can swing the result from 100 to
    // 0.
    QCOMPARE(TextOf(form, "Output1ValueLabel"), QString("100"));
    const auto before = PlotLines(form, 1);
    // The baseline: before the edit both models decide alike, so a later difference comes from the
    // rule.
    QCOMPARE(Decide(model), Decide(untouched));

    // "H  &&  L" of stage 1, from "High" to "Low".
    QComboBox* highLow = form.RulePanel(1)->ComboBoxes[6];
    QCOMPARE(highLow->objectName(), QString("ComboBox17"));
    ChooseRule(highLow, 0);
    // List 6 of stage 1 is entry 6 of the shared table, as stage 1 fills entries 0 to 8.
    QCOMPARE(model.RuleTable[6].OutputTerm, 0);
    QCOMPARE(TextOf(form, "Output1ValueLabel"), QString("0"));
    QVERIFY(!SameLines(PlotLines(form, 1), before));
    // The other entries are written back unchanged.
    for (int k = 0; k < 27; ++k) {
      if (k != 6) QCOMPARE(model.RuleTable[k], untouched.RuleTable[k]);
    }

    // The simulation's next decision sees the new rule: high remote and low local demand no
    // longer attract, so the strongly demanding node is no candidate any more.
    const TDecision withDefault = Decide(untouched);
    const TDecision withEdit = Decide(model);
    // There must be a candidate to lose, or the next check could not hold.
    QVERIFY(withDefault.CandidateCount > 0);
    QVERIFY(withEdit.CandidateCount < withDefault.CandidateCount);
    // The same inputs as on the bars above, but evaluated directly with operators given here, so
    // the difference between 0 and 100 lies in the model's table and not in the form's choices.
    QCOMPARE(model.EvaluateAttraction(1, 100, 0, TFuzzyOperators{0, 0, 0, 5, 2}), 0.0);
    QCOMPARE(untouched.EvaluateAttraction(1, 100, 0, TFuzzyOperators{0, 0, 0, 5, 2}), 100.0);
  }

  void StageThreeListsWriteTheForceTable() {
    TEditorsWorld world;
    TMigrationForm form;
    TMigrationFC& model = *MigrationModel(world.FragmentAt(0, 0));
    form.Bind(&model, world.Network.get());
    form.RefreshFromModel();
    ChooseRule(form.RulePanel(3)->ComboBoxes[0], 4);
    // Stage 3 starts at entry 18, after two tables of nine, so its list 0 writes there.
    QCOMPARE(model.RuleTable[18].OutputTerm, 4);
    ChooseRule(form.RulePanel(2)->ComboBoxes[8], 2);
    // Stage 2 starts at entry 9, so its list 8 writes entry 17, the last before stage 3.
    QCOMPARE(model.RuleTable[17].OutputTerm, 2);
    // Loading the lists from the model writes nothing back.
    model.SetOutputTerm(1, 0, 1);
    // The model was changed without the form, so list 0 is out of date at this point. A refresh
    // that wrote the lists back before loading them would put the old 0 into entry 0; the 1 found
    // below rules that out.
    form.RefreshFromModel();
    QCOMPARE(form.RulePanel(1)->ComboBoxes[0]->currentIndex(), 1);
    QCOMPARE(model.RuleTable[0].OutputTerm, 1);
    QCOMPARE(model.RuleTable[18].OutputTerm, 4);
  }

  void PlotClicksToggleRulePanels() {
    TEditorsWorld world;
    TMigrationForm form;
    form.Bind(MigrationModel(world.FragmentAt(0, 0)), world.Network.get());
    form.RefreshFromModel();
    // A child counts as visible only if its window is shown, so without this the checks on the
    // panels would fail whatever the clicks did.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* panel = Child<QWidget>(form, "Panel111");
    QVERIFY(!panel->isVisible());
    QTest::mouseClick(Child<QWidget>(form, "PaintBox1"), Qt::LeftButton, {}, QPoint(20, 50));
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->geometry(), QRect(120, 24, 132, 200));
    // It lies over the right part of its stage panel, above the plot and the output.
    QWidget* client = Child<QWidget>(form, "ClientArea");
    // childAt returns the topmost visible child at a point, so this tests the stacking order and
    // not just the position. Both points lie inside the panel's rectangle, x from 120 to 251 and y
    // from 24 to 223. The hit may be the panel or a control on it.
    for (const QPoint at : {QPoint(130, 120), QPoint(240, 116)}) {
      QWidget* shown = client->childAt(at);
      QVERIFY(shown == panel || panel->isAncestorOf(shown));
    }
    QTest::mouseClick(Child<QWidget>(form, "PaintBox1"), Qt::LeftButton, {}, QPoint(20, 50));
    QVERIFY(!panel->isVisible());
    // A double click toggles once.
    // A double click as the window system delivers it: press, release, press, double click,
    // release.
    QWidget* box = Child<QWidget>(form, "PaintBox2");
    // Panel222 starts hidden and must end up visible. If the double click toggled it a second
    // time, it would be hidden again.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(20, 50));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(20, 50));
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(20, 50));
    QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(20, 50));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(20, 50));
    QVERIFY(Child<QWidget>(form, "Panel222")->isVisible());
    // The first stage's panel was closed by the second click above and must not react to a click
    // on another plot.
    QVERIFY(!panel->isVisible());
    form.ToggleRulePanel(3);
    QVERIFY(Child<QWidget>(form, "Panel333")->isVisible());
    // The last plot has no rule panel.
    QTest::mouseClick(Child<QWidget>(form, "PaintBox4"), Qt::LeftButton, {}, QPoint(20, 50));
    QVERIFY(Child<QWidget>(form, "Panel333")->isVisible());
    form.hide();
  }

  void EscapeClosesTheWindow() {
    TEditorsWorld world;
    TMigrationForm form;
    TMigrationFC* model = MigrationModel(world.FragmentAt(0, 0));
    form.Bind(model, world.Network.get());
    form.RefreshFromModel();
    bool closedByEscape = false;
    // Queued before exec, which blocks until the window closes; the lambda then runs inside the
    // dialog's event loop.
    QTimer::singleShot(0, &form, [&] {
      QVERIFY(form.isVisible());
      // The key goes to a track bar and not to the form, because Escape has to close the window
      // from whichever control has the focus. The click is delivered at once, so the next line can
      // already read the visibility.
      QTest::keyClick(form.StagePanel(1)->InputTrackBar[0], Qt::Key_Escape);
      closedByEscape = !form.isVisible();
    });
    // Ends exec after two seconds if Escape did nothing. closedByEscape is then still false, and
    // the test fails instead of hanging.
    QTimer::singleShot(2000, &form, [&] { form.done(QDialog::Accepted); });
    form.exec();
    QVERIFY(closedByEscape);
    // The window lets go of the fragment's model once it is closed.
    QCOMPARE(form.EditedModel, static_cast<TMigrationFC*>(nullptr));
  }

  // One Escape closes either editor once the operator menus opened from the keyboard are
  // closed again (the menu bar then keeps the focus), and while a rule list has the focus.
  void OneEscapeClosesAfterKeyboardMenusAndOnRuleLists() {
    struct TCase {
      const char* Name;
      std::vector<Qt::Key> Menus;  // Alt+key, then Escape, for each
      bool RuleListFocus;
    };
    const TCase cases[] = {
        {"Alt+G Esc Alt+D Esc", {Qt::Key_G, Qt::Key_D}, false},
        {"Alt+G Esc", {Qt::Key_G}, false},
        {"rule list", {}, true},
        {"rule list after Alt+G Esc", {Qt::Key_G}, true},
    };
    TEditorsWorld world;
    TMigrationForm migration;
    migration.Bind(MigrationModel(world.FragmentAt(0, 0)), world.Network.get());
    TReplicationForm replication;
    replication.Bind(ReplicationModel(world.FragmentAt(0, 0)), world.Network.get());
    // The two editors run through the same cases by way of their common base class, so the
    // keyboard handling is tested for both alike.
    for (TFuzzyModelForm* form :
         {static_cast<TFuzzyModelForm*>(&migration), static_cast<TFuzzyModelForm*>(&replication)}) {
      for (const TCase& test : cases) {
        form->RefreshFromModel();
        bool closedAtOnce = false;
        QTimer::singleShot(0, form, [&] {
          // Keyboard focus and popup menus depend on an active window, so the keys wait until the
          // window system has activated this one.
          QVERIFY(QTest::qWaitForWindowActive(form));
          const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            // Sends the key where the window system would: to an open popup first, otherwise to
            // the control with the focus. Sent straight to the form, the key would skip the menu
            // bar or rule list this test is about.
            QWidget* target = QApplication::activePopupWidget();
            if (target == nullptr) target = QApplication::focusWidget();
            QVERIFY(target != nullptr);
            QTest::keyClick(target, key, modifiers);
          };
          for (Qt::Key menu : test.Menus) {
            press(menu, Qt::AltModifier);
            QVERIFY(QApplication::activePopupWidget() != nullptr);
            press(Qt::Key_Escape);
            QVERIFY(QApplication::activePopupWidget() == nullptr);
          }
          if (test.RuleListFocus) {
            // The panel has to be open first, since a hidden list cannot take the focus.
            form->ToggleRulePanel(1);
            form->RulePanel(1)->ComboBoxes[4]->setFocus();
            QCOMPARE(QApplication::focusWidget(), form->RulePanel(1)->ComboBoxes[4]);
          }
          QVERIFY(form->isVisible());
          // The single Escape under test. The ones before it only closed menus, and the line above
          // makes sure that none of them closed the window.
          press(Qt::Key_Escape);
          closedAtOnce = !form->isVisible();
        });
        // The fallback ends the dialog with Accepted, while Escape ends it with Rejected, so the
        // result checked below also tells which of the two closed it.
        QTimer::singleShot(3000, form, [&] { form->done(QDialog::Accepted); });
        form->exec();
        QVERIFY2(closedAtOnce, (form->windowTitle() + ": " + test.Name).toUtf8());
        QCOMPARE(form->result(), int(QDialog::Rejected));
        // An open panel stays open when the window closes. It is toggled back here, or the next
        // rule list case would hide it instead of opening it.
        if (test.RuleListFocus) form->ToggleRulePanel(1);
      }
    }
  }

  void StageValuesAreCarriedAlongTheChain() {
    TEditorsWorld world;
    TMigrationForm form;
    TMigrationFC& model = *MigrationModel(world.FragmentAt(0, 0));
    form.Bind(&model, world.Network.get());
    SetInputs(form, 80, 20, 90, 10);
    QCOMPARE(TextOf(form, "Input11ValueLabel"), QString("80"));
    QCOMPARE(TextOf(form, "Input22ValueLabel"), QString("10"));
    const QString attraction = TextOf(form, "Output1ValueLabel");
    const QString repulsion = TextOf(form, "Output2ValueLabel");
    // The display leaves its results in entry 0 of the model's arrays. The label shows the value
    // with the fraction cut off, not rounded: 73.9 would read 73.
    QCOMPARE(attraction, QString::number(static_cast<int>(model.Attraction[0])));
    QCOMPARE(repulsion, QString::number(static_cast<int>(model.Repulsion[0])));
    QCOMPARE(TextOf(form, "Input31ValueLabel"), attraction);
    QCOMPARE(TextOf(form, "Input32ValueLabel"), repulsion);
    // The disabled bars follow the results too, at the same whole number as the label.
    QCOMPARE(Child<TTrackBar>(form, "Input31TrackBar")->Position(), attraction.toInt());
    QCOMPARE(Child<TTrackBar>(form, "Input32TrackBar")->Position(), repulsion.toInt());
    const QString force = TextOf(form, "Output3ValueLabel");
    QCOMPARE(force, QString::number(static_cast<int>(model.Force[0])));
    QCOMPARE(TextOf(form, "Input41ValueLabel"), force);
    QCOMPARE(Child<TTrackBar>(form, "Input41TrackBar")->Position(), force.toInt());
    QCOMPARE(TextOf(form, "Output4ValueLabel"),
             QString::number(static_cast<int>(model.Recommendation[0])));

    // Moving the remote demand moves the later stages' inputs in the same refresh.
    form.StagePanel(1)->InputTrackBar[0]->SetPosition(100);
    // Read right after the bar moved, with no refresh in between: one change has to run through
    // all stages at once, or the later inputs would still show the old results.
    QCOMPARE(TextOf(form, "Input31ValueLabel"), TextOf(form, "Output1ValueLabel"));
    QCOMPARE(TextOf(form, "Input41ValueLabel"), TextOf(form, "Output3ValueLabel"));
    QVERIFY(TextOf(form, "Output1ValueLabel") != attraction);

    // The red marker stands at the crisp result.
    const auto markers = LinesInColour(PlotLines(form, 1), clRed);
    QCOMPARE(markers.size(), std::size_t{1});
    // The marker uses the scale of the curves, two pixels per unit, so a result of 60 would stand
    // at x = 120.
    QCOMPARE(markers[0].X1, 2 * TextOf(form, "Output1ValueLabel").toInt());
  }

  void PowerLawFollowsTheExponent() {
    TEditorsWorld world;
    TMigrationForm form;
    TMigrationFC& model = *MigrationModel(world.FragmentAt(0, 0));
    model.SetA4(1.0);
    form.Bind(&model, world.Network.get());
    form.RefreshFromModel();
    QCOMPARE(TextOf(form, "A4ValueLabel"), QString("1"));
    const auto lines = PlotLines(form, 4);
    // The lines are not filtered by colour here, so exactly 100 also means that this plot draws no
    // marker line beside its curve.
    QCOMPARE(lines.size(), std::size_t{100});
    // With an exponent of 1 the power law is a straight line, from the bottom left corner at y =
    // 104 to the top right at y = 4, where the curve has climbed 100 pixels.
    QCOMPARE(TPoint(lines.front().X1, lines.front().Y1), TPoint(0, 104));
    QCOMPARE(TPoint(lines.back().X2, lines.back().Y2), TPoint(201, 4));
  }

  void UnboundEditorDoesNothing() {
    TMigrationForm form;
    // No model has been bound, so this and the presses below have to return without reaching
    // through a null pointer.
    form.RefreshFromModel();
    Press(form, "Input11Label", Qt::RightButton);
    Press(form, "Input42Label", Qt::RightButton);
    ChooseRule(form.RulePanel(1)->ComboBoxes[0], 2);
    TRecordingCanvas canvas;
    for (int stage = 1; stage <= 4; ++stage) form.PaintPlot(stage, canvas);
    // Looks at every recorded call and not just at lines, so an unbound plot may not even draw a
    // frame or text.
    QVERIFY(canvas.Calls().empty());
    QCOMPARE(TextOf(form, "Output1ValueLabel"), QString("0"));
  }
};

// Supplies main with a QApplication and runs the private slots. The .moc include below is needed
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(EditorsMigrationFormTest)
#include "editors_migration_form_test.moc"
