/*
 * Splits the text anew on each paint and draws the parts downwards from the top, one font height
 * apart.
 */
#include "ui/dialogs/spaced_lines_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

TSpacedLinesLabel::TSpacedLinesLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QStringList TSpacedLinesLabel::Lines() const {
  // One or two blanks stay inside a line: "A  B   C" gives "A  B" and "C". The expression is
  // static, so it is built once.
  static const QRegularExpression LineBreak(" {3,}");
  QStringList lines;
  for (const QString& part : text().split(LineBreak)) {
    if (!part.trimmed().isEmpty()) lines << part.trimmed();
  }
  return lines;
}

void TSpacedLinesLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  const int lineHeight = QFontMetrics(font()).height();
  int top = contentsRect().top();
  for (const QString& line : Lines()) {
    painter.drawText(QRect(0, top, width(), lineHeight), Qt::AlignHCenter | Qt::AlignTop, line);
    top += lineHeight;
  }
}
