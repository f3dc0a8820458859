#pragma once

#include <QPicture>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/toolkit/canvas.h"
#include "ui/toolkit/mouse_input.h"

// A control with no look of its own: whatever its paint handler draws on the canvas.
// The canvas starts each paint with the box's colour as brush and the box's font.
//
// Mouse handlers receive positions in the box's pixels. A double click with the left
// button arrives as OnDblClick followed by an OnMouseDown whose shift state has Double set
// (the second press); a left press released inside the box also gives OnClick, before
// OnMouseUp. Moves are reported with or without a button held.
//
// The paint handler runs only for a full redraw: after Repaint, a resize or a change of colour
// or font. Any other paint (an uncovering, the screen showing transient details) shows the
// picture the handler drew last, so whatever else the handler sets (captions, status texts)
// is left as the mouse handlers made it since.
//
// Transient details: a mouse handler may call DrawTransient to draw over the current
// picture at once (a hover display, for instance). What it draws is captured when it is
// called, so it may read model objects that go away later, and it stays on screen until the
// next Repaint, which redraws the whole picture from the paint handler alone.
class TPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit TPaintBox(QWidget* parent = nullptr);

  std::function<void(Canvas&)> OnPaint;
  std::function<void(TMouseButton, TShiftState, int, int)> OnMouseDown;
  std::function<void(TShiftState, int, int)> OnMouseMove;
  std::function<void(TMouseButton, TShiftState, int, int)> OnMouseUp;
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  // The wheel turned by whole notches at a position (positive: away from the user).
  std::function<void(int, int, int)> OnWheel;

  // The box's colour: its background and the canvas's starting brush.
  void SetColour(TColour colour);
  TColour Colour() const { return BoxColour; }
  // The canvas's starting font.
  void SetFontSpec(const TFontSpec& font);
  const TFontSpec& FontSpec() const { return BoxFont; }

  // Drops the transient details and redraws the whole picture at the next paint.
  void Repaint();
  // Draws over the current picture until the next Repaint (see above).
  void DrawTransient(const std::function<void(Canvas&)>& draw);
  // Drops the transient details drawn so far and draws new ones over the current picture.
  void ReplaceTransient(const std::function<void(Canvas&)>& draw);
  bool HasTransientDetails() const { return !Transients.empty(); }

  // Runs the paint handler on another canvas, set up as for a paint on screen (tests
  // record a repaint this way).
  void PaintOn(Canvas& canvas) const;

  void SetCursorShape(TCursorShape shape);

  // The picture's point shown at the box's top-left corner (0, 0 unless set): the paint
  // handler draws, and the mouse handlers get positions, in the picture's coordinates, so a
  // picture reaching to negative coordinates can be shown whole.
  void SetOrigin(QPoint origin);
  QPoint Origin() const { return PictureOrigin; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  TColour BoxColour = 0xFFFFFF;
  TFontSpec BoxFont;
  QPixmap Picture;  // what the paint handler drew last
  bool PictureStale = true;
  std::vector<QPicture> Transients;
  bool LeftPressed = false;
  QPoint PictureOrigin;
  int WheelAngle = 0;  // eighths of a degree not yet a whole notch
};
