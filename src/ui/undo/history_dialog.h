#pragma once

#include <QDialog>

class QListWidget;
class TWindowUndo;

// Edit > History...: the edits of a network window, oldest first, under a first line for the
// state before them. The line of the current state is selected; choosing another line (a
// click, the arrow keys) undoes or redoes every edit up to it at once, so the window shows
// that state. The list follows the history while it is open.
class THistoryDialog : public QDialog {
  Q_OBJECT

 public:
  THistoryDialog(TWindowUndo& undo, QWidget* parent);

  QListWidget* List = nullptr;
  // The text of the first line.
  static QString StartText() { return QStringLiteral("<the design as it was at the start>"); }

 private:
  void Fill();
  void Choose(int row);

  TWindowUndo& Undo;
  bool Filling = false;
};
