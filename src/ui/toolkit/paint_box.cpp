/*
 * Shows a cached picture with recorded transient drawings on top, and passes mouse input on to
 * handlers. Changes only mark the picture stale and ask for an update; paintEvent then runs the
 * paint handler through PaintOn and keeps the result. PictureOrigin ties both directions together:
 * it is subtracted when drawing and added to mouse positions, so handlers work in picture
 * coordinates throughout. Handlers that are not set are skipped.
 */
#include "ui/toolkit/paint_box.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

#include "ui/toolkit/colour_conversion.h"
#include "ui/toolkit/painter_canvas.h"

namespace {

TShiftState ShiftStateOf(const QMouseEvent& event, bool isDouble = false) {
  TShiftState state;
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  state.Shift = modifiers.testFlag(Qt::ShiftModifier);
  state.Alt = modifiers.testFlag(Qt::AltModifier);
  state.Ctrl = modifiers.testFlag(Qt::ControlModifier);
  // These are the buttons held after the event: on a release the released button is already
  // missing, so handlers learn it from their button argument.
  const Qt::MouseButtons buttons = event.buttons();
  state.Left = buttons.testFlag(Qt::LeftButton);
  state.Right = buttons.testFlag(Qt::RightButton);
  state.Middle = buttons.testFlag(Qt::MiddleButton);
  state.Double = isDouble;
  return state;
}

// Returns false for other buttons, such as side buttons, and leaves the output unset; the callers
// then drop the event.
bool ButtonOf(const QMouseEvent& event, TMouseButton& button) {
  switch (event.button()) {
    case Qt::LeftButton:
      button = TMouseButton::Left;
      return true;
    case Qt::RightButton:
      button = TMouseButton::Right;
      return true;
    case Qt::MiddleButton:
      button = TMouseButton::Middle;
      return true;
    default:
      return false;
  }
}

}  // namespace

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt reports moves only while a button is held.
  setMouseTracking(true);
  setAutoFillBackground(true);
  SetColour(BoxColour);
}

void TPaintBox::SetColour(TColour colour) {
  BoxColour = colour;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(colour));
  setPalette(palette);
  // Only the picture goes stale; transient drawings stay as they were recorded.
  PictureStale = true;
  update();
}

void TPaintBox::SetFontSpec(const TFontSpec& font) {
  BoxFont = font;
  PictureStale = true;
  update();
}

void TPaintBox::Repaint() {
  Transients.clear();
  PictureStale = true;
  update();
}

void TPaintBox::SetOrigin(QPoint origin) {
  // An unchanged origin must not reach Repaint, which would drop the transient drawings.
  if (origin == PictureOrigin) return;
  PictureOrigin = origin;
  Repaint();
}

void TPaintBox::DrawTransient(const std::function<void(Canvas&)>& draw) {
  QPicture picture;
  {
    // The painter must end before the picture is moved into the list, hence the inner block. The
    // origin shift is recorded with the drawing, which stays valid because a new origin clears the
    // list.
    QPainter painter(&picture);
    painter.translate(-PictureOrigin);
    TPainterCanvas canvas(painter);
    canvas.SetBrush(BoxColour);
    canvas.SetFont(BoxFont);
    draw(canvas);
  }
  Transients.push_back(std::move(picture));
  update();
}

void TPaintBox::ReplaceTransient(const std::function<void(Canvas&)>& draw) {
  Transients.clear();
  DrawTransient(draw);
}

// Applies no origin shift itself; paintEvent translates its painter beforehand.
void TPaintBox::PaintOn(Canvas& canvas) const {
  canvas.SetBrush(BoxColour);
  canvas.SetFont(BoxFont);
  if (OnPaint) OnPaint(canvas);
}

void TPaintBox::SetCursorShape(TCursorShape shape) {
  switch (shape) {
    case TCursorShape::Default:
      unsetCursor();
      break;
    case TCursorShape::Drag:
      setCursor(Qt::DragMoveCursor);
      break;
    case TCursorShape::MultiDrag:
      setCursor(Qt::DragCopyCursor);
      break;
    case TCursorShape::NoDrop:
      setCursor(Qt::ForbiddenCursor);
      break;
  }
}

void TPaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Drawn somewhere else than the screen at its own scale (an export to a vector file or a
  // larger image), the picture is drawn afresh in the target's own terms.
  const QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
      painter.deviceTransform().type() > QTransform::TxTranslate) {
    {
      painter.save();
      painter.translate(-PictureOrigin);
      TPainterCanvas canvas(painter);
      PaintOn(canvas);
      // The transient drawings already contain the origin shift, so it is undone before they are
      // played back.
      painter.restore();
    }
    for (const QPicture& picture : Transients) painter.drawPicture(0, 0, picture);
    return;
  }
  const qreal ratio = devicePixelRatioF();
  // The image is sized in device pixels: a 100 x 50 box at ratio 1.5 needs 150 x 75. A change of
  // ratio therefore also forces a redraw.
  if (PictureStale || Picture.size() != size() * ratio) {
    // The full picture is drawn once into an image of the box, on the box's colour, and shown
    // from there until the next full redraw.
    QPixmap picture(size() * ratio);
    picture.setDevicePixelRatio(ratio);
    // A box that fills nothing lets its parent show through (a plot over its panel's caption).
    picture.fill(autoFillBackground() ? ToQColor(BoxColour) : QColor(Qt::transparent));
    {
      QPainter recorder(&picture);
      recorder.translate(-PictureOrigin);
      TPainterCanvas canvas(recorder);
      PaintOn(canvas);
    }
    Picture = std::move(picture);
    PictureStale = false;
  }
  painter.drawPixmap(0, 0, Picture);
  for (const QPicture& picture : Transients) painter.drawPicture(0, 0, picture);
}

void TPaintBox::resizeEvent(QResizeEvent* event) {
  PictureStale = true;
  QWidget::resizeEvent(event);
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  TMouseButton button;
  if (!ButtonOf(*event, button)) return;
  if (button == TMouseButton::Left) LeftPressed = true;
  const QPoint at = event->position().toPoint() + PictureOrigin;
  if (OnMouseDown) OnMouseDown(button, ShiftStateOf(*event), at.x(), at.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint() + PictureOrigin;
  if (OnMouseMove) OnMouseMove(ShiftStateOf(*event), at.x(), at.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  TMouseButton button;
  if (!ButtonOf(*event, button)) return;
  const QPoint at = event->position().toPoint() + PictureOrigin;
  // Only a plain press sets LeftPressed, so the release that ends a double click gives no second
  // OnClick. A release outside the box clears it too, without a click.
  if (button == TMouseButton::Left && LeftPressed) {
    LeftPressed = false;
    // The shift is taken off again because rect() is in the box's own coordinates.
    if (rect().contains(at - PictureOrigin) && OnClick) OnClick();
  }
  if (OnMouseUp) OnMouseUp(button, ShiftStateOf(*event), at.x(), at.y());
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
  TMouseButton button;
  if (!ButtonOf(*event, button)) return;
  const QPoint at = event->position().toPoint() + PictureOrigin;
  if (button == TMouseButton::Left && OnDblClick) OnDblClick();
  if (OnMouseDown) OnMouseDown(button, ShiftStateOf(*event, true), at.x(), at.y());
}

void TPaintBox::wheelEvent(QWheelEvent* event) {
  // Fine wheels send parts of a notch, which add up here; 120 is one notch. Three turns of 50 give
  // 150: one step, with 30 kept. Division truncates towards zero, so -150 gives -1 and keeps -30.
  WheelAngle += event->angleDelta().y();
  const int steps = WheelAngle / 120;
  WheelAngle -= steps * 120;
  const QPoint at = event->position().toPoint() + PictureOrigin;
  if (steps != 0 && OnWheel) {
    OnWheel(at.x(), at.y(), steps);
    event->accept();
    return;
  }
  // With a handler set, a partial notch is kept for later and not passed to the base class.
  if (!OnWheel) QWidget::wheelEvent(event);
}
