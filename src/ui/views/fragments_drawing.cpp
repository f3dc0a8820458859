/*
 * Paints the node boxes, the fragments' circles and the selected or hovered fragment's figures.
 * Positions run from NodeBoxOrigin through FragmentCentre, and the hit tests use the same two
 * functions, so what is drawn and what can be clicked stay in step. A null `rows` means unscrolled
 * boxes: no fragment is left out, nothing is shifted and no pager is printed.
 */
#include "ui/views/fragments_drawing.h"

#include <string>

#include "model/fragment.h"
#include "model/network.h"
#include "model/node.h"
#include "ui/views/fragment_box_rows.h"
#include "ui/views/view_text.h"

namespace {
constexpr TColour BoxPen = RGB(255, 192, 255);
constexpr TColour BoxFill = RGB(255, 240, 255);
}  // namespace

TPoint NodeBoxOrigin(int nodeIndex) {
  static constexpr int Lefts[3] = {0, 185, 370};
  static constexpr int Tops[3] = {15, 157, 299};
  if (nodeIndex < 0) nodeIndex = 0;
  // Index 4 gives column 1, row 1, hence (185, 157). The second % 3 keeps the lookup inside the
  // table for indexes past 8: index 9 falls on the first box again.
  return {Lefts[nodeIndex % 3], Tops[(nodeIndex / 3) % 3]};
}

TPoint FragmentCentre(const TFragment& fragment, int nodeIndex, const TFragmentBoxRows* rows) {
  const TPoint box = NodeBoxOrigin(nodeIndex);
  // A fragment without a node has no box to be scrolled in and keeps its own place. With first row
  // 2 the shift is 70, so a fragment at offset 90 is drawn at 20, where the top row stands.
  const int shift =
      rows != nullptr && fragment.Node() != nullptr ? rows->Shift(*fragment.Node(), nodeIndex) : 0;
  return {box.X + fragment.OffsetX, box.Y + fragment.OffsetY - shift};
}

void DrawNodeBox(const TNode& node, int nodeIndex, Canvas& canvas, const TFragmentBoxRows* rows) {
  const TPoint box = NodeBoxOrigin(nodeIndex);
  canvas.SetPen(BoxPen);
  canvas.SetBrush(BoxFill);
  canvas.Rectangle(box.X + 1, box.Y + 1, box.X + 184, box.Y + 141);
  canvas.SetFont(ViewFont("New Times Romans", 20, clFuchsia));
  canvas.TextOut(box.X + 167, box.Y + 108, std::to_string(node.Id));
  // Drawn in list order, so a later fragment covers an earlier one. FragmentUnder searches
  // backwards to match; change both orders together.
  for (const auto& fragment : node.Fragments()) {
    if (rows == nullptr || rows->Shows(*fragment, node, nodeIndex)) {
      DrawFragment(*fragment, nodeIndex, canvas, rows);
    }
  }
  if (rows == nullptr) return;
  const std::string pager = rows->PagerText(node, nodeIndex);
  if (pager.empty()) return;
  canvas.SetBrush(BoxFill);
  canvas.SetFont(ViewFont("MS Sans Serif", 8, clPurple));
  canvas.TextOut(box.X + 6, box.Y + TFragmentBoxRows::PagerTop + 8, pager);
}

void DrawFragment(const TFragment& fragment, int nodeIndex, Canvas& canvas,
                  const TFragmentBoxRows* rows) {
  const TPoint c = FragmentCentre(fragment, nodeIndex, rows);
  const int r = fragment.Radius;
  canvas.SetPen(fragment.Selected ? fragment.SelectionColour : fragment.Colour);
  canvas.SetBrush(fragment.Colour);
  canvas.Ellipse(c.X - r, c.Y - r, c.X + r, c.Y + r);

  TColour text = clBlack;
  // The order sets the priority: selection hides the replica colour, and that hides the one for
  // slow responses.
  if (fragment.Selected) {
    text = fragment.SelectionColour;
  } else if (fragment.IsReplica) {
    text = clGray;
  } else if (fragment.AverageResponseTime > 66) {
    text = clSilver;
  }
  canvas.SetFont(ViewFont("NewCareer", 10, text));
  const int s = canvas.Font().Size;
  const std::string id = std::to_string(fragment.Id);
  // Fragments stand 35 pixels apart: a longer id (five or six digits after many partitions)
  // is printed smaller, centred on the circle.
  constexpr int Room = 33;
  // Ids of up to three characters skip the measuring and keep the fixed offset at the end of the
  // function.
  if (id.size() > 3 && canvas.TextWidth(id) > Room) {
    int size = s;
    // Goes down one size at a time until the id fits or size 5 is reached, where it is printed
    // even if still too wide.
    while (size > 5 && canvas.TextWidth(id) > Room)
      canvas.SetFont(ViewFont("NewCareer", --size, text));
    canvas.TextOut(c.X - canvas.TextWidth(id) / 2, c.Y - canvas.TextHeight(id) / 2, id);
    return;
  }
  // Sets the text's top left corner from the font size instead of measuring it: at size 10 it
  // starts 6 pixels left of the centre and 7 above.
  canvas.TextOut(c.X - (6 * s) / 10, c.Y - (7 * s) / 10, id);
}

void DrawFragmentDetails(const TFragment& fragment, Canvas& canvas, const TViewPalette& palette,
                         int tableTop) {
  FillBand(canvas, palette.InfoBk, 0, 0, 800, 15);
  canvas.SetFont(PaintBoxFont(clTeal));
  canvas.SetBrush(palette.InfoBk);
  TextOutNumber(canvas, 140, 0, fragment.Size());
  // These casts cut off any fraction and do not round: 12.9 prints as 12.
  TextOutNumber(canvas, 185, 0, static_cast<long long>(fragment.AverageDemand));
  TextOutNumber(canvas, 255, 0, static_cast<long long>(fragment.UpdateRatio));
  TextOutNumber(canvas, 335, 0, static_cast<long long>(fragment.AverageResponseTime));
  TextOutNumber(canvas, 405, 0, static_cast<long long>(fragment.Replicas().size()));

  // Cleared first because this also runs as a hover overlay, on top of the table of the fragment
  // shown before.
  FillBand(canvas, clWhite, 400, tableTop, 600, tableTop + 200);
  canvas.SetFont(PaintBoxFont(clBlack));
  canvas.TextOut(400, tableTop + 20, "Node  Demand  UpdateRatio");
  canvas.SetFont(PaintBoxFont(clTeal));
  int m = 0;
  for (const auto& entry : fragment.DemandEntries) {
    const int y = tableTop + 40 + 15 * m;
    TextOutNumber(canvas, 410, y, entry.NodeId);
    TextOutNumber(canvas, 450, y, static_cast<long long>(entry.Demand));
    TextOutNumber(canvas, 500, y, static_cast<long long>(entry.UpdateRatio));
    ++m;
  }
}
