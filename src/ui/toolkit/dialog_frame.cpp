#include "ui/toolkit/dialog_frame.h"

#include "ui/toolkit/window_manager.h"

#include <QApplication>
#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// The size the window manager's frame adds to a window: the window's own once it is framed,
// otherwise that of another framed top-level window of the program.
QMargins FrameMargins(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  if (frame != client) {
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
  }
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == window || !other->isVisible()) continue;
    const QRect otherFrame = other->frameGeometry();
    const QRect otherClient = other->geometry();
    if (otherFrame != otherClient) {
      return {otherClient.left() - otherFrame.left(), otherClient.top() - otherFrame.top(),
              otherFrame.right() - otherClient.right(), otherFrame.bottom() - otherClient.bottom()};
    }
  }
  return {};
}

// Before each showing (the native window exists and is not mapped yet): tells the window
// manager the frame, and with `centred` places the window.
class TFixedFrameOnShow : public QObject {
 public:
  TFixedFrameOnShow(QWidget* window, bool centred) : QObject(window), Centred(centred) {
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      auto* window = static_cast<QWidget*>(watched);
      DeclareWindowTypes(window, FixedDialogWindowTypes(RunningWindowManagerName()));
      if (Centred) CentreOnScreen(window);
    }
    return false;
  }

 private:
  bool Centred;
};

}  // namespace

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) return;
  // The manager's own word on the frame where it gives it: Qt's may not be known yet, even
  // for a window that is framed already.
  const QMargins margins = ManagerFrameExtents(window).value_or(FrameMargins(window));
  QRect frame(QPoint(0, 0), window->size().grownBy(margins));
  frame.moveCenter(screen->availableGeometry().center());
  // The client area is placed, inside where the frame will be: a move would place the frame
  // only where Qt already knows it, and Qt may or may not know it again when a hidden window
  // shows once more.
  const QPoint client = frame.topLeft() + QPoint(margins.left(), margins.top());
  window->setGeometry(QRect(client, window->size()));
  QWindow* native = window->windowHandle();
  if (native != nullptr && !native->isVisible()) PlaceUnmappedWindow(window, client);
}

void UseFixedDialogFrame(QWidget* dialog, bool centred) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  new TFixedFrameOnShow(dialog, centred);
}
