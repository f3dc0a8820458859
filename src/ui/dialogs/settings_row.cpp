#include "ui/dialogs/settings_row.h"

#include <QFrame>
#include <QLabel>

#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/widget_style.h"

TSettingsRow MakeSettingsRow(QWidget* parent, const QString& caption, TColour captionColour,
                             bool captionBold, TColour valueColour,
                             const TSettingsRowLayout& layout) {
  TSettingsRow row;
  row.Caption =
      MakeLabel(parent, caption, layout.CaptionLeft, layout.CaptionTop, layout.CaptionWidth, 13,
                TFontSpec{"MS Sans Serif", 8, captionColour, captionBold, false});
  row.Value =
      MakeLabel(parent, QString::number(layout.Position), layout.ValueLeft, layout.CaptionTop,
                layout.ValueWidth, 13, TFontSpec{"MS Sans Serif", 8, valueColour, true, false});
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
