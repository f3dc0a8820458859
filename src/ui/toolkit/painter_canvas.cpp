#include "ui/toolkit/painter_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <cstdlib>

#include "ui/toolkit/colour_conversion.h"
#include "ui/toolkit/font_fallback.h"

namespace {

Qt::PenStyle ToQtPenStyle(TPenStyle style) {
  switch (style) {
    case TPenStyle::Solid:
      return Qt::SolidLine;
    case TPenStyle::Dash:
      return Qt::DashLine;
    case TPenStyle::Dot:
      return Qt::DotLine;
    case TPenStyle::DashDot:
      return Qt::DashDotLine;
    case TPenStyle::Clear:
      return Qt::NoPen;
  }
  return Qt::SolidLine;
}

// Bounding boxes have exclusive right and bottom edges; Qt's rectangles are inclusive.
QRect BoxOf(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

// A quotient rounded to the nearest integer, halves away from zero.
int RoundedQuotient(int numerator, int denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const int half = denominator / 2;
  return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

// The last pixel a line from one point to another covers when it stops one pixel short of its
// end: one step back along the longer axis, the other coordinate on the line there.
TPoint PixelBeforeEnd(TPoint from, TPoint to) {
  const int dx = to.X - from.X;
  const int dy = to.Y - from.Y;
  if (std::abs(dx) >= std::abs(dy)) {
    const int x = to.X - (dx > 0 ? 1 : -1);
    return {x, from.Y + RoundedQuotient((x - from.X) * dy, dx)};
  }
  const int y = to.Y - (dy > 0 ? 1 : -1);
  return {from.X + RoundedQuotient((y - from.Y) * dx, dy), y};
}

}  // namespace

TPainterCanvas::TPainterCanvas(QPainter& painter) : Painter(painter) {
  Pen = QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  Pen.setCosmetic(true);
  QtFont = ToQFont(FontSpec);
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setRenderHint(QPainter::TextAntialiasing, true);
  ApplyPen();
  ApplyBrush();
  Painter.setFont(QtFont);
}

void TPainterCanvas::SetPen(TColour colour, int width, TPenStyle style) {
  Pen.setColor(ToQColor(colour));
  Pen.setWidth(width < 1 ? 1 : width);
  Pen.setStyle(ToQtPenStyle(style));
  ApplyPen();
}

void TPainterCanvas::SetBrush(TColour colour, TBrushStyle style) {
  BrushColour = colour;
  BrushClear = style == TBrushStyle::Clear;
  ApplyBrush();
}

void TPainterCanvas::SetFont(const TFontSpec& font) {
  FontSpec = font;
  QtFont = ToQFont(font);
  Painter.setFont(QtFont);
}

void TPainterCanvas::ApplyPen() {
  Painter.setPen(Pen);
}

void TPainterCanvas::ApplyBrush() {
  Painter.setBrush(BrushClear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(BrushColour)));
}

void TPainterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  const QRect box = BoxOf(x1, y1, x2, y2);
  if (!BrushClear) Painter.fillRect(box, ToQColor(BrushColour));
  if (Pen.style() != Qt::NoPen) {
    Painter.save();
    Painter.setBrush(Qt::NoBrush);
    // A wide pen stays inside the box, as the rectangle's outline does on the desktop.
    const int inset = (Pen.width() - 1) / 2;
    Painter.drawRect(box.adjusted(inset, inset, -inset - 1, -inset - 1));
    Painter.restore();
  }
}

void TPainterCanvas::FillRect(int x1, int y1, int x2, int y2) {
  if (!BrushClear) Painter.fillRect(BoxOf(x1, y1, x2, y2), ToQColor(BrushColour));
}

void TPainterCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const QRect box = BoxOf(x1, y1, x2, y2);
  Painter.drawEllipse(box.adjusted(0, 0, -1, -1));
}

void TPainterCanvas::Polygon(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  QPolygon polygon;
  for (const TPoint& point : points) polygon << QPoint(point.X, point.Y);
  Painter.drawPolygon(polygon, Qt::OddEvenFill);
}

void TPainterCanvas::MoveTo(int x, int y) {
  PenPosition = {x, y};
}

void TPainterCanvas::LineTo(int x, int y) {
  // The end point itself is not drawn, so a line to the pen position draws nothing and lines
  // drawn end to end cover their shared points once.
  // Drawn larger than on screen (an export), a left-out pixel would be a gap between segments:
  // lines then run to their end points, and the scaled pen covers the joints.
  const TPoint end{x, y};
  if (Pen.style() != Qt::NoPen && !(end == PenPosition)) {
    if (Painter.deviceTransform().type() > QTransform::TxTranslate) {
      Painter.drawLine(PenPosition.X, PenPosition.Y, end.X, end.Y);
    } else {
      const TPoint last = PixelBeforeEnd(PenPosition, end);
      Painter.drawLine(PenPosition.X, PenPosition.Y, last.X, last.Y);
    }
  }
  PenPosition = end;
}

void TPainterCanvas::TextOut(int x, int y, const std::string& text) {
  const QString qtext = QString::fromStdString(text);
  const QFontMetrics metrics(QtFont, Painter.device());
  if (!BrushClear) {
    Painter.fillRect(QRect(x, y, metrics.horizontalAdvance(qtext), metrics.height()),
                     ToQColor(BrushColour));
  }
  Painter.save();
  Painter.setPen(ToQColor(FontSpec.Colour));
  Painter.drawText(QPoint(x, y + metrics.ascent()), qtext);
  Painter.restore();
}

int TPainterCanvas::TextWidth(const std::string& text) {
  return QFontMetrics(QtFont, Painter.device()).horizontalAdvance(QString::fromStdString(text));
}

int TPainterCanvas::TextHeight(const std::string&) {
  return QFontMetrics(QtFont, Painter.device()).height();
}
