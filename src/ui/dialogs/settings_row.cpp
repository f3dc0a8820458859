#include "ui/dialogs/settings_row.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/widget_style.h"

namespace {

// A caption whose text ends in spaces and "%": the spaces make room for the value label, and
// the "%" belongs right after the value. The caption keeps its text as it stands; it draws the
// words on the left and the "%" just after the value label, whatever the face's widths.
class TPercentCaption : public QLabel {
 public:
  TPercentCaption(const QString& text, QWidget* parent, int percentLeft)
      : QLabel(text, parent), PercentLeft(percentLeft) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QString words = text();
    const bool hasPercent = words.endsWith('%');
    if (hasPercent) words.chop(1);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, words.trimmed());
    if (hasPercent) {
      painter.drawText(QRect(PercentLeft, area.top(), area.width() - PercentLeft, area.height()),
                       Qt::AlignLeft | Qt::AlignTop, "%");
    }
  }

 private:
  int PercentLeft;
};

}  // namespace

TSettingsRow MakeSettingsRow(QWidget* parent, const QString& caption, TColour captionColour,
                             bool captionBold, TColour valueColour,
                             const TSettingsRowLayout& layout) {
  TSettingsRow row;
  const int valueRight = layout.ValueLeft + layout.ValueWidth;
  const int percentLeft = valueRight + 2 - layout.CaptionLeft;
  row.Caption = new TPercentCaption(caption, parent, percentLeft);
  // Wide enough for the "%" after the value in this face.
  row.Caption->setGeometry(layout.CaptionLeft, layout.CaptionTop,
                           std::max(layout.CaptionWidth, percentLeft + 10), 13);
  SetWidgetFont(row.Caption, TFontSpec{"MS Sans Serif", 8, captionColour, captionBold, false});
  // The value label keeps its right edge; it reaches further left than its nominal width so
  // "100" in bold fits in this face.
  constexpr int ValueRoom = 24;
  const int valueWidth = std::max(layout.ValueWidth, ValueRoom);
  row.Value = MakeLabel(parent, QString::number(layout.Position), valueRight - valueWidth,
                        layout.CaptionTop, valueWidth, 13,
                        TFontSpec{"MS Sans Serif", 8, valueColour, true, false});
  row.Value->setAlignment(Qt::AlignRight | Qt::AlignTop);
  row.Bar = new TScrollBar(parent, 0, 100, layout.Position);
  row.Bar->setGeometry(layout.CaptionLeft, layout.BarTop, layout.BarWidth, 16);
  row.Caption->setBuddy(row.Bar);
  return row;
}

QFrame* MakeBevel(QWidget* parent, int left, int top, int width, int height) {
  auto* bevel = new QFrame(parent);
  bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  bevel->setGeometry(left, top, width, height);
  bevel->lower();
  return bevel;
}
