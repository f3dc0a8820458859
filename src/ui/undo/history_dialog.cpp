/*
 * Shows an undo history as a list and moves the window to the row that gets chosen. Row 0 is the
 * start and row i + 1 is command i, so a row number equals the stack index after that command.
 * Choosing a row calls JumpTo, whose index change comes back through the stack's signals and
 * rebuilds the list.
 */
#include "ui/undo/history_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/toolkit/dialog_frame.h"
#include "ui/undo/window_undo.h"

THistoryDialog::THistoryDialog(TWindowUndo& undo, QWidget* parent) : QDialog(parent), Undo(undo) {
  setWindowTitle(QStringLiteral("History"));
  UseFixedDialogFrame(this);
  setModal(true);
  auto* label = new QLabel(QStringLiteral("&Edits, oldest first (choose one to go back or forward "
                                          "to it):"),
                           this);
  List = new QListWidget(this);
  List->setObjectName(QStringLiteral("HistoryList"));
  List->setMinimumSize(320, 240);
  label->setBuddy(List);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(List, 1);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(List, &QListWidget::currentRowChanged, this, [this](int row) { Choose(row); });
  connect(&Undo.Stack(), &QUndoStack::indexChanged, this, [this] { Fill(); });
  connect(&Undo.Stack(), &QUndoStack::cleanChanged, this, [this] { Fill(); });
  Fill();
  // The arrow keys move through the edits at once.
  List->setFocus();
}

void THistoryDialog::Fill() {
  // Clearing and selecting emit currentRowChanged, which reaches Choose; the flag keeps a rebuild
  // from being taken for a choice.
  Filling = true;
  List->clear();
  const QUndoStack& stack = Undo.Stack();
  List->addItem(StartText());
  for (int i = 0; i < stack.count(); ++i) List->addItem(stack.text(i));
  // The state the design was saved in is marked.
  if (stack.cleanIndex() >= 0 && stack.cleanIndex() <= stack.count()) {
    QListWidgetItem* saved = List->item(stack.cleanIndex());
    saved->setText(saved->text() + QStringLiteral("   (saved)"));
  }
  List->setCurrentRow(stack.index());
  List->setEnabled(Undo.IsRecording());
  Filling = false;
}

void THistoryDialog::Choose(int row) {
  if (Filling || row < 0) return;
  Undo.JumpTo(row);
  // Needed when JumpTo declined and no signal came: the selection returns to the stack's real
  // index.
  Fill();
}
