/*
 * Runs the two kinds of undo command: one puts back whole window snapshots, the other calls a pair
 * of functions. In both, Done starts true, since the edit was made before the push; undo clears
 * it, and redo acts when it is clear and sets it again.
 */
#include "ui/undo/undo_commands.h"

#include "model/random.h"
#include "simulation/simulation.h"

TSnapshotCommand::TSnapshotCommand(const QString& text, TSimulation& simulation,
                                   TWindowSnapshot before, TWindowSnapshot after, int mergeKey,
                                   std::function<void()> restored)
    : QUndoCommand(text),
      Simulation(simulation),
      Before(std::move(before)),
      After(std::move(after)),
      MergeKey(mergeKey),
      Restored(std::move(restored)) {}

void TSnapshotCommand::Restore(const TWindowSnapshot& to, const TWindowSnapshot& from) {
  RestoreWindowSnapshot(Simulation, to);
  TRandom& random = Simulation.RandomSource;
  // The direction decides the pair: an undo compares with After's state and gives back Before's.
  if (random.GetState() == from.RandomState) random.SetState(to.RandomState);
  if (Restored) Restored();
}

void TSnapshotCommand::undo() {
  Restore(Before, After);
  Done = false;
}

void TSnapshotCommand::redo() {
  if (Done) return;
  Restore(After, Before);
  Done = true;
}

bool TSnapshotCommand::mergeWith(const QUndoCommand* other) {
  const auto* next = dynamic_cast<const TSnapshotCommand*>(other);
  if (next == nullptr || next->MergeKey != MergeKey || &next->Simulation != &Simulation) {
    return false;
  }
  // Before stays, so steps from 10 to 20 and 20 to 30 undo together, from 30 to 10.
  After = next->After;
  return true;
}

TValueCommand::TValueCommand(const QString& text, std::function<void()> undo,
                             std::function<void()> redo, bool displayOnly)
    : QUndoCommand(text),
      UndoEdit(std::move(undo)),
      RedoEdit(std::move(redo)),
      DisplayOnly(displayOnly) {}

void TValueCommand::undo() {
  UndoEdit();
  Done = false;
}

void TValueCommand::redo() {
  if (Done) return;
  RedoEdit();
  Done = true;
}
