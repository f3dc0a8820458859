#pragma once

#include <QString>
#include <QToolButton>
#include <functional>

// A flat 25 x 25 tool button. A button with a group index other than 0 toggles: each click
// flips its down state before the click handler runs (every toggle here sits in a group of
// its own that allows all buttons up). The hint is "short|long" (hint_text.h); toggles keep
// their state in the hint and the down state, so both can be read back.
class TSpeedButton : public QToolButton {
  Q_OBJECT

 public:
  TSpeedButton(QWidget* parent, int left, int top, int groupIndex = 0);

  std::function<void()> OnClick;

  void SetHint(const QString& hint);
  const QString& Hint() const { return HintText; }
  void SetDown(bool down);
  bool Down() const { return isChecked(); }
  int GroupIndex() const { return Group; }
  // Loads the glyph from an image resource (":/glyphs/Run.bmp", for instance).
  void LoadGlyph(const QString& resource);
  const QString& GlyphName() const { return Glyph; }

 private:
  QString HintText;
  QString Glyph;
  int Group;
};
