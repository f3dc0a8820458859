#pragma once

#include <QString>
#include <QUndoStack>
#include <functional>

class TWindowUndo;

// The undo history of one showing of a model editor. It holds the showing's operator choices,
// which change only the display and so stay here, and one step for each change of the model,
// which the network window's history records: undoing such a step undoes the window's
// command, and only while the window's history still stands right after it.
class TEditorHistory {
 public:
  // Starts a new showing on a window's history (null: no window, operator choices only).
  void Begin(TWindowUndo* window);
  TWindowUndo* Window() const { return WindowUndo; }

  // An operator choice, already made.
  void PushDisplayChange(const QString& text, std::function<void()> undo,
                         std::function<void()> redo);
  // A model change recorded by `record` on the window's history (or simply made without one).
  void RecordModelChange(const QString& text, const std::function<void()>& record);

  bool CanUndo() const;
  bool CanRedo() const;
  QString UndoText() const { return Commands.undoText(); }
  QString RedoText() const { return Commands.redoText(); }
  void Undo();
  void Redo();

  QUndoStack& Stack() { return Commands; }

 private:
  bool WindowAllowsSteps() const;

  TWindowUndo* WindowUndo = nullptr;
  QUndoStack Commands;
};
