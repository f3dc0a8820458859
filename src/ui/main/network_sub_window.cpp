#include "ui/main/network_sub_window.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

TNetworkSubWindow::TNetworkSubWindow(QWidget* content) {
  // Closing hides the frame; the main window deletes it once no dialog is open, so a dialog
  // shown for this window never returns into a window that is gone.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWidget(content);
  setOption(QMdiSubWindow::RubberBandResize, false);
  // The frame is fixed: drop the system menu's size command. Ctrl+F4 belongs to the main
  // window's Close item, so the frame's own close command gives up that shortcut.
  if (QMenu* menu = systemMenu()) {
    for (QAction* action : menu->actions()) {
      if (action->text().remove('&').startsWith("Size")) action->setVisible(false);
      if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4)) action->setShortcut({});
    }
  }
}

bool TNetworkSubWindow::OnBorder(const QPoint& position) const {
  if (isMaximized() || isMinimized() || widget() == nullptr) return false;
  const QRect content = widget()->geometry();
  // Below the caption bar and outside the content: the frame's edges.
  return position.y() >= content.top() && !content.contains(position);
}

void TNetworkSubWindow::mousePressEvent(QMouseEvent* event) {
  if (OnBorder(event->position().toPoint())) {
    event->accept();
    return;
  }
  QMdiSubWindow::mousePressEvent(event);
}

void TNetworkSubWindow::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton && OnBorder(event->position().toPoint())) {
    unsetCursor();
    event->accept();
    return;
  }
  QMdiSubWindow::mouseMoveEvent(event);
}
