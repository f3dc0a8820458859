#include "ui/toolkit/speed_button.h"

#include <QIcon>
#include <QPixmap>

#include "ui/toolkit/hint_text.h"

TSpeedButton::TSpeedButton(QWidget* parent, int left, int top, int groupIndex)
    : QToolButton(parent), Group(groupIndex) {
  setGeometry(left, top, 25, 25);
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  setCheckable(groupIndex != 0);
  setIconSize(QSize(16, 16));
  connect(this, &QToolButton::clicked, this, [this] {
    if (OnClick) OnClick();
  });
}

void TSpeedButton::SetHint(const QString& hint) {
  HintText = hint;
  ::SetHint(this, hint);
}

void TSpeedButton::SetDown(bool down) {
  if (isCheckable()) setChecked(down);
}

void TSpeedButton::LoadGlyph(const QString& resource) {
  QPixmap pixmap(resource);
  if (pixmap.isNull()) return;  // a missing glyph leaves the button's picture as it was
  Glyph = resource;
  // Glyph bitmaps use their bottom-left pixel as the transparent colour.
  const QColor transparent = pixmap.toImage().pixelColor(0, pixmap.height() - 1);
  pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
  setIcon(QIcon(pixmap));
}
