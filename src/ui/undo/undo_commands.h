#pragma once

#include <QUndoCommand>
#include <functional>

#include "ui/undo/window_snapshot.h"

class TSimulation;

// The commands on a network window's undo stack. Each is pushed after its edit was made, so the
// first redo, which the stack runs on push, does nothing.

// An edit of the window's network or selection, undone and redone by restoring the snapshots
// taken before and after it. The program's random state goes back (or forward) with it only
// while nothing else has drawn from it since, so no other window's draws are replayed.
class TSnapshotCommand : public QUndoCommand {
 public:
  // Edits with the same merge key (a track bar dragged on one cluster) merge into one command;
  // 0 never merges.
  TSnapshotCommand(const QString& text, TSimulation& simulation, TWindowSnapshot before,
                   TWindowSnapshot after, int mergeKey, std::function<void()> restored);

  void undo() override;
  void redo() override;
  int id() const override { return MergeKey == 0 ? -1 : 1; }
  bool mergeWith(const QUndoCommand* other) override;

 private:
  void Restore(const TWindowSnapshot& to, const TWindowSnapshot& from);

  TSimulation& Simulation;
  TWindowSnapshot Before;
  TWindowSnapshot After;
  int MergeKey;
  std::function<void()> Restored;
  bool Done = true;
};

// An edit undone and redone by two functions: the frequencies, the thresholds, a decision
// model's parameters, an editor's operator choice. A display-only command changes nothing a
// design holds (the editors' operator choices), so it never counts as an unsaved change.
class TValueCommand : public QUndoCommand {
 public:
  TValueCommand(const QString& text, std::function<void()> undo, std::function<void()> redo,
                bool displayOnly = false);

  void undo() override;
  void redo() override;
  bool IsDisplayOnly() const { return DisplayOnly; }

 private:
  std::function<void()> UndoEdit;
  std::function<void()> RedoEdit;
  bool DisplayOnly;
  bool Done = true;
};
