#pragma once

#include <QString>

#include "ui/toolkit/canvas.h"

class QFrame;
class QLabel;
class QWidget;
class TScrollBar;

// One row of the frequencies and thresholds dialogs: a caption label, a right-aligned value
// label over the caption's gap before its "%", and a 0..100 scroll bar below.
struct TSettingsRow {
  QLabel* Caption;
  QLabel* Value;
  TScrollBar* Bar;
};

struct TSettingsRowLayout {
  int CaptionLeft, CaptionTop, CaptionWidth;
  int ValueLeft, ValueWidth;
  int BarTop, BarWidth;
  int Position;
};

TSettingsRow MakeSettingsRow(QWidget* parent, const QString& caption, TColour captionColour,
                             bool captionBold, TColour valueColour,
                             const TSettingsRowLayout& layout);

// A sunken bevel that groups rows visually.
QFrame* MakeBevel(QWidget* parent, int left, int top, int width, int height);
