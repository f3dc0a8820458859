/*
 * Shows the last recorded decision of the selected fragment: title, outcome, a table of the nodes
 * that demand it, and the four-stage chain of one table row. Refresh is the way in: it asks for
 * the active window, finds the fragment and its record, copies the record and picks the row to
 * show. ShowRecord then writes the texts and table, and ShowChain fills the stage lines and
 * replays before repainting. The paint callbacks run later and read only the stored record, row
 * and replays, so these must be consistent whenever a repaint is requested.
 */
#include "ui/decisions/decision_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "fuzzy/no_value.h"
#include "model/fragment.h"
#include "model/node.h"
#include "simulation/last_decisions.h"
#include "simulation/simulation.h"
#include "ui/decisions/decision_drawing.h"
#include "ui/editors/stage_plot.h"
#include "ui/main/child_form.h"
#include "ui/toolkit/named_colours.h"
#include "ui/toolkit/paint_box.h"
#include "ui/toolkit/system_colours.h"

namespace {

const TFontSpec LabelFont{"MS Sans Serif", 8, clBlack, false, false};

// The order must match both the header labels and the cells array in FillTable, which are filled
// by position.
enum TColumn {
  NodeColumn,
  AttractionColumn,
  SecondColumn,
  ForceColumn,
  RecommendationColumn,
  ScoreColumn,
  CheckColumn,
  AnswerColumn,
  ColumnCount
};

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// Fills the grid for a stage without values; each cell is then labelled "-".
std::array<double, TStageRecord::RuleCount> NoDegrees() {
  std::array<double, TStageRecord::RuleCount> degrees;
  degrees.fill(NoValue);
  return degrees;
}

}  // namespace

// Builds the whole dialog once; later calls only change texts, rows and plots. The widgets belong
// to the dialog through their Qt parent, so nothing deletes them by hand.
TDecisionView::TDecisionView(std::function<TChildForm*()> activeWindow, QWidget* parent)
    : QDialog(parent), ActiveWindow(std::move(activeWindow)) {
  setObjectName(QStringLiteral("DecisionView"));
  setWindowTitle(QStringLiteral("Decisions"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(false);

  KindComboBox = new QComboBox(this);
  KindComboBox->setObjectName(QStringLiteral("KindComboBox"));
  KindComboBox->addItem(QStringLiteral("Migration"));
  KindComboBox->addItem(QStringLiteral("Replication"));
  auto* kindLabel = new QLabel(QStringLiteral("&Decision:"), this);
  kindLabel->setBuddy(KindComboBox);
  TitleLabel = new QLabel(this);
  TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
  QFont bold = TitleLabel->font();
  bold.setBold(true);
  TitleLabel->setFont(bold);
  OutcomeLabel = new QLabel(this);
  OutcomeLabel->setObjectName(QStringLiteral("OutcomeLabel"));
  OutcomeLabel->setWordWrap(true);
  // Room for two lines is reserved, so the plots below do not shift when an outcome wraps onto a
  // second line.
  OutcomeLabel->setMinimumHeight(2 * OutcomeLabel->fontMetrics().height());

  auto* stages = new QGridLayout;
  for (int s = 0; s < 4; ++s) {
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("Stage%1Caption").arg(s + 1));
    caption->setStyleSheet(QStringLiteral("color: #0000ff"));
    StageCaptions[static_cast<std::size_t>(s)] = caption;
    auto* plot = new TPaintBox(this);
    plot->setObjectName(QStringLiteral("Stage%1PaintBox").arg(s + 1));
    plot->setFixedSize(PlotWidth, PlotHeight);
    plot->SetColour(cl3DLight());
    plot->SetFontSpec(LabelFont);
    // The stage number is captured by value, because the loop variable is gone by the time the box
    // paints.
    plot->OnPaint = [this, s](Canvas& canvas) { PaintPlot(s, canvas); };
    PlotBoxes[static_cast<std::size_t>(s)] = plot;
    auto* values = new QLabel(this);
    values->setObjectName(QStringLiteral("Stage%1Values").arg(s + 1));
    values->setFixedWidth(PlotWidth + 3 * DegreeCellWidth + DegreeGridLeft + 12);
    values->setWordWrap(true);
    // A fixed height of two lines keeps the grid of plots still while the values change.
    values->setFixedHeight(2 * values->fontMetrics().height() + 2);
    values->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StageValueLabels[static_cast<std::size_t>(s)] = values;
    auto* row = new QHBoxLayout;
    row->addWidget(plot);
    // Only the first three stages have rules and so a degree grid; DegreeBoxes has no fourth box
    // to fill.
    if (s < 3) {
      auto* degrees = new TPaintBox(this);
      degrees->setObjectName(QStringLiteral("Stage%1DegreesPaintBox").arg(s + 1));
      degrees->setFixedSize(DegreeGridLeft + 3 * DegreeCellWidth + 2,
                            DegreeGridTop + 3 * DegreeCellHeight + 2);
      degrees->SetColour(clWhite);
      degrees->SetFontSpec(LabelFont);
      degrees->OnPaint = [this, s](Canvas& canvas) { PaintDegrees(s, canvas); };
      DegreeBoxes[static_cast<std::size_t>(s)] = degrees;
      row->addWidget(degrees, 0, Qt::AlignTop);
    } else {
      // An empty gap as wide as a degree grid keeps the last cell as wide as the others.
      row->addSpacing(DegreeGridLeft + 3 * DegreeCellWidth + 2 + row->spacing());
    }
    row->addStretch(1);
    auto* cell = new QVBoxLayout;
    cell->addWidget(caption);
    cell->addLayout(row);
    cell->addWidget(values);
    // Stages 1 and 2 take the upper row, 3 and 4 the lower one.
    stages->addLayout(cell, s / 2, s % 2);
  }

  EntryTable = new QTableWidget(0, ColumnCount, this);
  EntryTable->setObjectName(QStringLiteral("EntryTable"));
  EntryTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  EntryTable->setSelectionMode(QAbstractItemView::SingleSelection);
  EntryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  EntryTable->verticalHeader()->hide();
  EntryTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  EntryTable->horizontalHeader()->setStretchLastSection(true);
  EntryTable->setMinimumHeight(10 * EntryTable->fontMetrics().height());
  auto* tableLabel = new QLabel(QStringLiteral("&Nodes that demand the fragment:"), this);
  tableLabel->setBuddy(EntryTable);

  auto* closeButton = new QPushButton(QStringLiteral("&Close"), this);
  auto* top = new QHBoxLayout;
  top->addWidget(kindLabel);
  top->addWidget(KindComboBox);
  top->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(TitleLabel);
  layout->addWidget(OutcomeLabel);
  layout->addLayout(stages);
  layout->addWidget(tableLabel);
  layout->addWidget(EntryTable, 1);
  layout->addLayout(buttons);

  // activated is sent only for a choice made by the user, so the setCurrentIndex call in ShowKind
  // does not come back here.
  connect(KindComboBox, &QComboBox::activated, this, [this](int index) { ShowKind(index); });
  // The row is -1 when the table loses its current cell. Changes made by FillTable itself are
  // ignored through Filling, so only a move in the finished table selects an entry.
  connect(EntryTable, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (!Filling && row >= 0) ShowEntry(row);
  });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
  // The first fill has to wait until all widgets exist, since it writes to the labels, the table
  // and the boxes.
  Refresh();
}

// Switches between the two kinds of decision; any index other than 1 means migration.
void TDecisionView::ShowKind(int kind) {
  Kind = kind == 1 ? TDecisionKind::Replication : TDecisionKind::Migration;
  if (KindComboBox->currentIndex() != kind) KindComboBox->setCurrentIndex(kind == 1 ? 1 : 0);
  // The row belonged to the other kind's record. Clearing it makes Refresh fall back on
  // FirstShownEntry instead of looking for the same node.
  Entry = -1;
  Refresh();
}

// Brings the view up to date with the active window and can be called again at any time. The steps
// depend on their order: the node in view is read from the old record before the new one replaces
// it, and the row is looked up only after that.
void TDecisionView::Refresh() {
  TChildForm* window = ActiveWindow ? ActiveWindow() : nullptr;
  const TLastDecisions* decisions = window != nullptr ? &window->Decisions : nullptr;
  // A fragment id has meaning only within its own window, so another window, or none, starts
  // without a remembered fragment.
  if (window != Followed) {
    Followed = window;
    FragmentId = -1;
    ShowsCopy = false;
  }
  if (window != nullptr) {
    // The selected fragment; while the self-organization has cleared the selection, the one
    // shown last.
    if (const TFragment* selected = window->Simulation().SelectedFragment()) {
      FragmentId = selected->Id;
      ShowsCopy = selected->IsReplica;
      // -1 stands for a selected fragment that is on no node.
      CopyNode = selected->Node() != nullptr ? selected->Node()->Id : -1;
    }
  }
  const TDecisionRecord* found =
      decisions != nullptr && FragmentId >= 0 ? decisions->Last(FragmentId, Kind) : nullptr;
  // Tick, fragment and kind together identify a decision. When all three match, the stored copy is
  // kept and the assignment below is skipped.
  const bool same = found != nullptr && HasRecord && found->Tick == Record.Tick &&
                    found->FragmentId == Record.FragmentId && found->Kind == Record.Kind;
  // The row is remembered by node id, because a newer decision may list its nodes differently.
  // With nodes 2, 4, 7 and row 1 in view, node 4 is sought; if the new record lists 4, 9, the view
  // moves to row 0.
  int shownNode = -1;
  if (HasRecord && Entry >= 0 && Entry < static_cast<int>(Record.Entries.size()))
    shownNode = Record.Entries[static_cast<std::size_t>(Entry)].NodeId;
  HasRecord = found != nullptr;
  // The record is copied, so later painting does not depend on the window's own store of
  // decisions.
  if (found != nullptr && !same) Record = *found;
  // The same node's chain stays in view when the decision is a newer one.
  Entry = -1;
  if (HasRecord) {
    for (int i = 0; i < static_cast<int>(Record.Entries.size()); ++i)
      if (Record.Entries[static_cast<std::size_t>(i)].NodeId == shownNode) Entry = i;
    if (Entry < 0) Entry = FirstShownEntry(Record);
  }
  ShowRecord();
}

// Shows another row's chain. Title, outcome and table stay as they are, because they belong to the
// whole decision; an index outside the record is ignored.
void TDecisionView::ShowEntry(int index) {
  if (!HasRecord || index < 0 || index >= static_cast<int>(Record.Entries.size())) return;
  Entry = index;
  ShowChain();
}

// Tells three states apart: no fragment known, a fragment without a record of this kind, and a
// record to show. The table and chain are refreshed in all three, which clears what an earlier
// record left there.
void TDecisionView::ShowRecord() {
  const char* kind = Kind == TDecisionKind::Migration ? "migration" : "replication";
  if (FragmentId < 0) {
    TitleLabel->setText(QStringLiteral("No fragment selected"));
    OutcomeLabel->setText(
        QStringLiteral("Select a fragment to see its last %1 decision.").arg(QLatin1String(kind)));
  } else if (!HasRecord) {
    TitleLabel->setText(QStringLiteral("Fragment %1").arg(FragmentId));
    OutcomeLabel->setText(QStringLiteral("No %1 decision of this fragment has been seen yet: "
                                         "they are recorded while the window runs with "
                                         "self-organization on.")
                              .arg(QLatin1String(kind)));
  } else {
    TitleLabel->setText(Text(DecisionTitle(Record)));
    QString outcome = Text(DecisionOutcome(Record));
    // Without this note the title would seem wrong, as it names the node of the primary copy and
    // not the one selected.
    if (ShowsCopy)
      outcome += QStringLiteral(
                     " (The selected fragment is a copy on node %1: the copies of a "
                     "fragment decide nothing; this is its primary copy's decision.)")
                     .arg(CopyNode);
    OutcomeLabel->setText(outcome);
  }
  setWindowTitle(FragmentId < 0 ? QStringLiteral("Decisions")
                                : QStringLiteral("Decisions of Fragment %1").arg(FragmentId));
  for (int s = 0; s < 4; ++s) {
    const TStageNames names = StageNamesOf(Kind, s);
    // The last percent sign has no digit after it, so arg leaves it in the text: the third
    // migration stage reads "3  Migration Force %".
    StageCaptions[static_cast<std::size_t>(s)]->setText(
        QStringLiteral("%1  %2 %").arg(s + 1).arg(QLatin1String(names.Output)));
  }
  FillTable();
  ShowChain();
}

void TDecisionView::FillTable() {
  // Changing the row count or the current cell makes the table report a new current cell. Without
  // this flag that report would reach ShowEntry and could overwrite Entry before it is used below.
  Filling = true;
  const TStageNames second = StageNamesOf(Kind, 1);
  EntryTable->setHorizontalHeaderLabels({QStringLiteral("Node"), QStringLiteral("Attraction"),
                                         QLatin1String(second.Output), QStringLiteral("Force"),
                                         QStringLiteral("Recommendation"), QStringLiteral("Score"),
                                         QStringLiteral("Check"), QStringLiteral("Answer")});
  const int rows = HasRecord ? static_cast<int>(Record.Entries.size()) : 0;
  EntryTable->setRowCount(rows);
  const bool migration = Kind == TDecisionKind::Migration;
  for (int row = 0; row < rows; ++row) {
    const TEntryRecord& entry = Record.Entries[static_cast<std::size_t>(row)];
    // A candidate turned down as loaded or too small has no score to show, so its cell gets a
    // dash.
    const bool scored = entry.Candidate && entry.Check == TCandidateCheck::Scored;
    // For an entry that is no candidate, replication can still show the second stage, which is
    // shared by the whole decision. Migration works it out per candidate and has nothing to show.
    const double secondOutput = entry.Candidate ? entry.Second.Output
                                : migration     ? NoValue
                                                : Record.SharedSecond.Output;
    QString answer;
    if (entry.Chosen) answer = QStringLiteral("chosen");
    // Together the two parts read "chosen, migrated" or "chosen, copied"; "chosen" alone means the
    // choice was not carried out on that node.
    if (entry.Done) answer += migration ? QStringLiteral(", migrated") : QStringLiteral(", copied");
    const QString cells[ColumnCount] = {
        QString::number(entry.NodeId),
        Text(ViewNumber(entry.Attraction.Output)),
        Text(ViewNumber(secondOutput)),
        Text(entry.Candidate ? ViewNumber(entry.Force.Output) : "-"),
        Text(entry.Candidate ? ViewNumber(entry.Recommendation) : "-"),
        Text(scored ? ViewNumber(entry.Score) : "-"),
        Text(EntryCheckText(entry)),
        answer};
    for (int column = 0; column < ColumnCount; ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      // Numbers line up on the right, while the two text columns keep the default alignment.
      if (column != CheckColumn && column != AnswerColumn)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The table takes ownership of the item and deletes it when it is replaced or its row is
      // removed.
      EntryTable->setItem(row, column, item);
    }
  }
  // The row in view is marked while Filling is still set; the caller shows its chain afterwards,
  // so that happens once.
  if (Entry >= 0 && Entry < rows) EntryTable->setCurrentCell(Entry, 0);
  Filling = false;
}

// Finds the recorded values of stage 0..2 for the row in view, or null where the chain did not get
// that far. The pointer leads into Record and must not be kept beyond the next Refresh, which may
// replace the record.
const TStageRecord* TDecisionView::StageValues(int stage) const {
  if (!HasRecord || Entry < 0 || Entry >= static_cast<int>(Record.Entries.size())) {
    // Replication's stage 2 belongs to the decision, whatever the entries.
    return HasRecord && stage == 1 && Kind == TDecisionKind::Replication ? &Record.SharedSecond
                                                                         : nullptr;
  }
  const TEntryRecord& entry = Record.Entries[static_cast<std::size_t>(Entry)];
  switch (stage) {
    case 0:
      return &entry.Attraction;
    case 1:
      if (Kind == TDecisionKind::Replication) return &Record.SharedSecond;
      // An entry that did not become a candidate ends after the attraction stage, so the stages
      // after it have no values of its own.
      return entry.Candidate ? &entry.Second : nullptr;
    case 2:
      return entry.Candidate ? &entry.Force : nullptr;
    default:
      // The fourth stage is no rule stage; ShowChain and PaintPlot read its figures straight from
      // the entry.
      return nullptr;
  }
}

// Rebuilds everything that depends on the row in view. It must run after each change of Entry or
// Record, because the plots draw from the replays stored here.
void TDecisionView::ShowChain() {
  for (int s = 0; s < 3; ++s) {
    const TStageRecord* values = StageValues(s);
    // A stage without values gets an empty replay, so the result of the row shown before does not
    // stay in its plot.
    Replays[static_cast<std::size_t>(s)] =
        values != nullptr ? ReplayStage(Record, s, *values) : TStageReplay{};
    StageValueLabels[static_cast<std::size_t>(s)]->setText(
        values != nullptr ? Text(StageValuesText(Kind, s, *values)) : QString());
  }
  const TEntryRecord* entry =
      HasRecord && Entry >= 0 && Entry < static_cast<int>(Record.Entries.size())
          ? &Record.Entries[static_cast<std::size_t>(Entry)]
          : nullptr;
  if (entry != nullptr && entry->Candidate) {
    const TStageNames names = StageNamesOf(Kind, 3);
    // Passing all texts in a single arg call replaces the markers in one pass, so a percent sign
    // inside an inserted text is not taken for another marker.
    StageValueLabels[3]->setText(
        QStringLiteral("%1 %2, %3 %4 -> %5 %6 (A4 %7)")
            .arg(QLatin1String(names.First), Text(ViewNumber(entry->Force.Output)),
                 QLatin1String(names.Second), Text(ViewNumber(entry->Stage4Input)),
                 QLatin1String(names.Output), Text(ViewNumber(entry->Recommendation)),
                 Text(A4Caption(Record.A4))));
  } else {
    StageValueLabels[3]->setText(QString());
  }
  // Repainting comes last, when record, row and replays agree again.
  for (TPaintBox* box : PlotBoxes) box->Repaint();
  for (TPaintBox* box : DegreeBoxes) box->Repaint();
}

void TDecisionView::PaintPlot(int stage, Canvas& canvas) const {
  // Without a record there are no variables or exponent to draw, so the box keeps just its
  // background.
  if (!HasRecord) return;
  if (stage == 3) {
    const TEntryRecord* entry = Entry >= 0 && Entry < static_cast<int>(Record.Entries.size())
                                    ? &Record.Entries[static_cast<std::size_t>(Entry)]
                                    : nullptr;
    // The curve depends on the decision's exponent alone and is drawn for any record; the marker
    // needs a candidate, which has an input to the stage.
    if (entry != nullptr && entry->Candidate)
      PaintRecommendationPlot(canvas, Record.A4, entry->Stage4Input);
    else
      PaintPowerLaw(canvas, Record.A4);
    return;
  }
  // The variables come from the record, so a stage without values still has its inputs and output
  // to plot.
  const std::array<const TVariable*, 3> variables = Record.StageVariables(stage);
  const TStageReplay& replay = Replays[static_cast<std::size_t>(stage)];
  TStagePlot plot;
  plot.FirstInput = variables[0];
  plot.SecondInput = variables[1];
  plot.Output = variables[2];
  // The plot only borrows this pointer; the replay keeps ownership and outlives the drawing call.
  plot.Result = replay.Composed.get();
  plot.Value = replay.Output;
  PaintStagePlot(canvas, plot);
}

// Reads the recorded degrees, not the replayed ones. Without values the grid is still drawn, with
// a dash in each cell.
void TDecisionView::PaintDegrees(int stage, Canvas& canvas) const {
  const TStageRecord* values = StageValues(stage);
  PaintFiringDegrees(canvas, values != nullptr ? values->Degrees : NoDegrees());
}
