#include "ui/toolkit/hint_text.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QStatusTipEvent>
#include <QWidget>

QString ShortHint(const QString& hint) {
  const auto bar = hint.indexOf(QLatin1Char('|'));
  return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString& hint) {
  const auto bar = hint.indexOf(QLatin1Char('|'));
  return bar < 0 ? hint : hint.mid(bar + 1);
}

namespace {

// The pointer rests on the widget (or on one of its children), so the status bar shows the
// hint the widget had when the pointer came.
bool PointerRestsOn(const QWidget* widget) {
  if (!widget->isVisible()) return false;
  if (widget->underMouse()) return true;
  const QWidget* under = QApplication::widgetAt(QCursor::pos());
  return under != nullptr && (under == widget || widget->isAncestorOf(under));
}

}  // namespace

void SetHint(QWidget* widget, const QString& hint) {
  const QString tip = LongHint(hint);
  const bool changed = widget->statusTip() != tip;
  widget->setToolTip(ShortHint(hint));
  widget->setStatusTip(tip);
  // A hint that changes under the pointer (a track bar's value, the edit Undo would take back)
  // replaces the old one in the status bar at once.
  if (changed && PointerRestsOn(widget)) {
    QStatusTipEvent event(tip);
    QApplication::sendEvent(widget, &event);
  }
}

void SetHint(QAction* action, const QString& hint) {
  action->setToolTip(ShortHint(hint));
  action->setStatusTip(LongHint(hint));
}
