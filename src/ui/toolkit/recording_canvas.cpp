/*
 * Keeps the current pen, brush, font and pen position as plain values and, for each drawing call,
 * appends a record to one list. The drawing methods get their record from Begin, which copies the
 * state in force, so a later SetPen or SetBrush leaves earlier records unchanged. Setting state or
 * moving the pen adds no record. The queries scan the list from the front, which is why their
 * results come in drawing order.
 */
#include "ui/toolkit/recording_canvas.h"

TRecordingCanvas::TRecordingCanvas(int charWidth, int lineHeight)
    : CharWidth(charWidth), LineHeight(lineHeight) {}

void TRecordingCanvas::SetPen(TColour colour, int width, TPenStyle style) {
  PenColour = colour;
  // The width is kept as given, even below 1, whereas TPainterCanvas raises such a width to 1.
  PenWidth = width;
  PenStyle = style;
}

void TRecordingCanvas::SetBrush(TColour colour, TBrushStyle style) {
  BrushColour = colour;
  BrushStyle = style;
}

TCanvasCall TRecordingCanvas::Begin(TCanvasCall::TKind kind) const {
  TCanvasCall call;
  call.Kind = kind;
  call.PenColour = PenColour;
  call.PenWidth = PenWidth;
  call.PenStyle = PenStyle;
  call.BrushColour = BrushColour;
  call.BrushStyle = BrushStyle;
  call.Font = CurrentFont;
  return call;
}

void TRecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  TCanvasCall call = Begin(TCanvasCall::TKind::Rectangle);
  call.X1 = x1, call.Y1 = y1, call.X2 = x2, call.Y2 = y2;
  RecordedCalls.push_back(std::move(call));
}

void TRecordingCanvas::FillRect(int x1, int y1, int x2, int y2) {
  TCanvasCall call = Begin(TCanvasCall::TKind::FillRect);
  call.X1 = x1, call.Y1 = y1, call.X2 = x2, call.Y2 = y2;
  RecordedCalls.push_back(std::move(call));
}

void TRecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  TCanvasCall call = Begin(TCanvasCall::TKind::Ellipse);
  call.X1 = x1, call.Y1 = y1, call.X2 = x2, call.Y2 = y2;
  RecordedCalls.push_back(std::move(call));
}

void TRecordingCanvas::Polygon(const std::vector<TPoint>& points) {
  TCanvasCall call = Begin(TCanvasCall::TKind::Polygon);
  // An empty point list is recorded too, although TPainterCanvas draws nothing for one.
  call.Points = points;
  RecordedCalls.push_back(std::move(call));
}

void TRecordingCanvas::LineTo(int x, int y) {
  TCanvasCall call = Begin(TCanvasCall::TKind::LineTo);
  // The start must be read before PenPosition moves below: after MoveTo(2, 3), LineTo(10, 3)
  // records 2, 3 to 10, 3, and the next LineTo starts at 10, 3.
  call.X1 = PenPosition.X, call.Y1 = PenPosition.Y, call.X2 = x, call.Y2 = y;
  RecordedCalls.push_back(std::move(call));
  PenPosition = {x, y};
}

void TRecordingCanvas::TextOut(int x, int y, const std::string& text) {
  TCanvasCall call = Begin(TCanvasCall::TKind::TextOut);
  call.X1 = x, call.Y1 = y;
  // The far corner comes from the fixed metrics: with the defaults 6 and 13, "Run" at 10, 20 ends
  // at 28, 33.
  call.X2 = x + TextWidth(text), call.Y2 = y + LineHeight;
  call.Text = text;
  RecordedCalls.push_back(std::move(call));
}

int TRecordingCanvas::TextWidth(const std::string& text) {
  return static_cast<int>(text.size()) * CharWidth;
}

int TRecordingCanvas::TextHeight(const std::string&) {
  return LineHeight;
}

std::vector<TCanvasCall> TRecordingCanvas::CallsOf(TCanvasCall::TKind kind) const {
  std::vector<TCanvasCall> result;
  for (const TCanvasCall& call : RecordedCalls) {
    if (call.Kind == kind) result.push_back(call);
  }
  return result;
}

std::vector<std::string> TRecordingCanvas::Texts() const {
  std::vector<std::string> result;
  for (const TCanvasCall& call : RecordedCalls) {
    if (call.Kind == TCanvasCall::TKind::TextOut) result.push_back(call.Text);
  }
  return result;
}

// The pointer refers into RecordedCalls, so a further drawing call or Clear can invalidate it.
const TCanvasCall* TRecordingCanvas::FindText(const std::string& text) const {
  for (const TCanvasCall& call : RecordedCalls) {
    if (call.Kind == TCanvasCall::TKind::TextOut && call.Text == text) return &call;
  }
  return nullptr;
}
