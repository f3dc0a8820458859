/*
 * Paints a caption ending in "%" as its trimmed name at the left and the sign at the right edge,
 * and leaves any other caption to the base class's painting.
 */
#include "ui/editors/caption_label.h"

#include <QPainter>

TCaptionLabel::TCaptionLabel(QWidget* parent) : TClickLabel(parent) {}

void TCaptionLabel::paintEvent(QPaintEvent* event) {
  const QString caption = text();
  if (!caption.endsWith(QLatin1Char('%'))) {
    TClickLabel::paintEvent(event);
    return;
  }
  const QString name = caption.left(caption.size() - 1).trimmed();
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  const QRect area = contentsRect();
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, name);
  painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%"));
}
