#pragma once

#include "ui/editors/click_label.h"

// The caption of a stage input: a name padded with blanks so that its closing "%" stands
// just right of the value label laid over the caption. The blanks only line up in the
// window's original face, so the name is drawn at the left and the "%" at the right edge,
// whatever face stands in for it. The text itself stays as given.
class TCaptionLabel : public TClickLabel {
  Q_OBJECT

 public:
  explicit TCaptionLabel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
