#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "decisions/decision_record.h"
#include "decisions/decision_replay.h"
#include "ui/toolkit/canvas.h"

class QComboBox;
class QLabel;
class QTableWidget;
class TChildForm;
class TPaintBox;

// Why did it do that? The last migration or replication decision of the selected fragment of
// the active network window: when and where it decided, what came of it, each stage's inputs
// and result on the model editors' stage plots with its rules' firing degrees, and every
// demand entry of another node with its attraction, the rest of its chain when it became a
// candidate, its checks, score and whether it was chosen. A row of the table shows that node's
// chain in the plots. The window follows the active network window, refreshes with its views
// and keeps showing the last fragment while the self-organization has cleared the selection.
// It only reads what the window's decision store recorded; the model is never touched.
class TDecisionView : public QDialog {
  Q_OBJECT

 public:
  // `activeWindow` answers the network window to follow (null: none), asked at every refresh.
  explicit TDecisionView(std::function<TChildForm*()> activeWindow, QWidget* parent = nullptr);

  // Reads the followed window's selection and its recorded decisions again.
  void Refresh();
  // Shows the migration (0) or the replication (1) decision.
  void ShowKind(int kind);
  // Shows the chain of entry `index` of the shown decision.
  void ShowEntry(int index);

  // The fragment shown (-1: none yet), its decision shown (null: none recorded) and the entry
  // whose chain the plots show (-1: none).
  int ShownFragment() const { return FragmentId; }
  const TDecisionRecord* ShownRecord() const { return HasRecord ? &Record : nullptr; }
  int ShownEntry() const { return Entry; }
  // The stage replays the plots draw (stage 0..2).
  const TStageReplay& Replay(int stage) const { return Replays[static_cast<std::size_t>(stage)]; }

  QComboBox* KindComboBox = nullptr;
  QLabel* TitleLabel = nullptr;
  QLabel* OutcomeLabel = nullptr;
  std::array<QLabel*, 4> StageCaptions{};
  std::array<TPaintBox*, 4> PlotBoxes{};
  std::array<TPaintBox*, 3> DegreeBoxes{};
  std::array<QLabel*, 4> StageValueLabels{};
  QTableWidget* EntryTable = nullptr;

  // Drawing of one plot and one degree grid, also for tests.
  void PaintPlot(int stage, Canvas& canvas) const;
  void PaintDegrees(int stage, Canvas& canvas) const;

 private:
  void ShowRecord();
  void FillTable();
  void ShowChain();
  // The recorded values of stage 0..2 of the shown entry, or null where nothing was computed.
  const TStageRecord* StageValues(int stage) const;

  std::function<TChildForm*()> ActiveWindow;
  const TChildForm* Followed = nullptr;  // compared only, never read
  TDecisionKind Kind = TDecisionKind::Migration;
  int FragmentId = -1;
  // The selected fragment is a copy (copies decide nothing; the primary copy's decisions
  // carry the same id), and the node it is on.
  bool ShowsCopy = false;
  int CopyNode = -1;
  bool HasRecord = false;
  TDecisionRecord Record;
  int Entry = -1;
  std::array<TStageReplay, 3> Replays;
  bool Filling = false;
};
