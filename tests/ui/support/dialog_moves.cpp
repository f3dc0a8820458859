/*
 * Works through a dialog in passes: scroll bars first, then combo boxes, then the node dialog's
 * own buttons. The passes share one generator, so their order and the number of draws in each
 * decide what a given seed does.
 */
#include "ui/support/dialog_moves.h"

#include <QComboBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include "ui/dialogs/node_dialog.h"
#include "ui/main/main_form.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/up_down.h"

void MoveDialogControls(QWidget& dialog, TMainForm& main, QRandomGenerator& random, int scrollMoves,
                        const std::function<bool()>& changeList) {
  const QList<TScrollBar*> bars = dialog.findChildren<TScrollBar*>();
  for (int i = scrollMoves; i > 0 && !bars.isEmpty(); --i) {
    // The upper bound is exclusive, so positions run from 0 to 100.
    bars[random.bounded(static_cast<int>(bars.size()))]->SetPosition(random.bounded(101));
  }
  for (QComboBox* list : dialog.findChildren<QComboBox*>()) {
    if (list->isEnabled() && list->count() > 0 && changeList()) {
      const int index = random.bounded(list->count());
      list->setCurrentIndex(index);
      // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so handlers
      // connected to it need this.
      emit list->activated(index);
    }
  }
  if (&dialog == main.NodeDialog) {
    for (int i = random.bounded(3); i > 0; --i) {
      if (random.bounded(2) == 0) {
        main.NodeDialog->NumberOfProcessorsUpDown->StepUp();
      } else {
        QTest::mouseClick(main.NodeDialog->AddNewFragmentBitBtn, Qt::LeftButton);
      }
    }
  }
}
