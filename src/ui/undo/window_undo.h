#pragma once

#include <QString>
#include <QUndoStack>
#include <functional>
#include <optional>

#include "ui/undo/window_snapshot.h"

class TFragment;
class TSimulation;

// The undo history of one network window: a QUndoStack of every edit made in the window since
// it was made, opened or last started running. Edits of the network (add, delete, Clear, the
// node and link dialogs, drags, drops, demand track bars) are recorded as snapshots around the
// edit; the settings dialogs and the model editors push commands of their own. Running the
// simulation is not an edit: Start clears the history, and nothing is recorded while the
// window runs, since the model then moves on by itself.
class TWindowUndo {
 public:
  // `restored` runs after every undo and redo (the window refreshes its menus and views).
  TWindowUndo(TSimulation& simulation, std::function<void()> restored);

  QUndoStack& Stack() { return Commands; }
  const QUndoStack& Stack() const { return Commands; }

  // Whether edits are recorded now: not while the window runs.
  bool IsRecording() const;

  // Records everything between its making and its end as one edit named `text`; scopes inside
  // a scope belong to the outer one. An edit that changed nothing but the selection is not
  // recorded.
  class TScope {
   public:
    TScope(TWindowUndo& undo, const QString& text, int mergeKey = 0);
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

   private:
    TWindowUndo& Undo;
    bool Outer;
  };

  // A pointer gesture that may turn into an edit: the state before the press is kept, and the
  // edit is recorded when the gesture ends as one (a drag that moved something, a drop).
  void BeginGesture();
  void EndGesture(const QString& text);
  void CancelGesture();

  // An edit made by two functions (already done when pushed).
  void PushValueEdit(const QString& text, std::function<void()> undo, std::function<void()> redo,
                     bool displayOnly = false);
  // A change of a fragment's decision models made by `edit`, recorded by the models' parameters
  // before and after; the fragment is found again by its place when undone.
  void RecordModelEdit(const QString& text, const TFragment& fragment,
                       const std::function<void()>& edit);

  void Undo();
  void Redo();
  // Undoes or redoes every edit up to the history's place `index` (0: before the first edit).
  void JumpTo(int index);
  // Forgets the whole history (Start, a new design); the state now counts as saved if it was.
  void Clear();
  // The design was saved: the current place in the history is the saved one.
  void MarkSaved() { Commands.setClean(); }
  // Whether the history stands where the design was last saved, display-only commands aside.
  bool IsAtSavedState() const;

 private:
  void Begin(const QString& text, int mergeKey);
  void End();

  TSimulation& Simulation;
  std::function<void()> Restored;
  QUndoStack Commands;
  int Depth = 0;
  bool Replaying = false;
  QString PendingText;
  int PendingMergeKey = 0;
  std::optional<TWindowSnapshot> PendingBefore;
  std::optional<TWindowSnapshot> GestureBefore;
};
