/*
 * Keeps an editor's own undo stack, in which a step either runs a pair of closures or moves the
 * window's history by one command. Begin empties the stack and must come before steps for another
 * window, since window steps hold a reference to theirs. Undo and Redo do nothing while the window
 * is not recording, and that holds for display steps too.
 */
#include "ui/editors/editor_history.h"

#include <QUndoCommand>
#include <utility>

#include "ui/undo/window_undo.h"

namespace {

class TDisplayChange : public QUndoCommand {
 public:
  TDisplayChange(const QString& text, std::function<void()> undo, std::function<void()> redo)
      : QUndoCommand(text), UndoChange(std::move(undo)), RedoChange(std::move(redo)) {}
  void undo() override { UndoChange(); }
  // QUndoStack::push calls redo() at once, so the first call merely marks the command as pushed.
  void redo() override {
    // Pushed after the change was made.
    if (Pushed) RedoChange();
    Pushed = true;
  }

 private:
  std::function<void()> UndoChange;
  std::function<void()> RedoChange;
  bool Pushed = false;
};

// One command of the window's history, the one that brought it to index After.
class TWindowStep : public QUndoCommand {
 public:
  TWindowStep(const QString& text, TWindowUndo& window, int after)
      : QUndoCommand(text), Window(window), After(after) {}
  // A step that took the window from index 4 to 5 has After 5: it undoes at index 5 and redoes at
  // 4. At any other index the window is left alone.
  void undo() override {
    if (Window.Stack().index() == After) Window.Undo();
  }
  void redo() override {
    if (Pushed && Window.Stack().index() == After - 1) Window.Redo();
    Pushed = true;
  }

 private:
  TWindowUndo& Window;
  int After;
  bool Pushed = false;
};

}  // namespace

void TEditorHistory::Begin(TWindowUndo* window) {
  WindowUndo = window;
  Commands.clear();
}

void TEditorHistory::PushDisplayChange(const QString& text, std::function<void()> undo,
                                       std::function<void()> redo) {
  Commands.push(new TDisplayChange(text, std::move(undo), std::move(redo)));
}

void TEditorHistory::RecordModelChange(const QString& text, const std::function<void()>& record) {
  if (WindowUndo == nullptr) {
    record();
    return;
  }
  // The index alone cannot show whether something was recorded: a stack at its undo limit drops
  // its oldest command on a push, so the index stays while the top command differs.
  const QUndoCommand* topBefore = WindowUndo->Stack().index() > 0
                                      ? WindowUndo->Stack().command(WindowUndo->Stack().index() - 1)
                                      : nullptr;
  const int countBefore = WindowUndo->Stack().index();
  record();
  const int after = WindowUndo->Stack().index();
  // Nothing recorded (the change changed nothing, or the window runs), or merged into the
  // window's step that this history already holds.
  if (after == 0 || (after == countBefore && WindowUndo->Stack().command(after - 1) == topBefore))
    return;
  Commands.push(new TWindowStep(text, *WindowUndo, after));
}

bool TEditorHistory::WindowAllowsSteps() const {
  return WindowUndo == nullptr || WindowUndo->IsRecording();
}

bool TEditorHistory::CanUndo() const {
  return Commands.canUndo() && WindowAllowsSteps();
}

bool TEditorHistory::CanRedo() const {
  return Commands.canRedo() && WindowAllowsSteps();
}

void TEditorHistory::Undo() {
  if (CanUndo()) Commands.undo();
}

void TEditorHistory::Redo() {
  if (CanRedo()) Commands.redo();
}
