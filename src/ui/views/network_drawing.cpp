/*
 * Paints the network picture from the model: links first, then nodes over them, then the routing
 * table if a mode is set. The info strip is only blanked here, so a caller that wants details in
 * it must draw them afterwards.
 */
#include "ui/views/network_drawing.h"

#include <cmath>
#include <string>
#include <vector>

#include "model/network.h"
#include "ui/views/link_outline.h"
#include "ui/views/routing_table_drawing.h"
#include "ui/views/view_text.h"

void DrawNetwork(const TNetwork& network, Canvas& canvas, const TViewPalette& palette) {
  FillBand(canvas, palette.InfoBk, 0, 0, 800, 15);
  if (network.Nodes().empty() && network.Links().empty()) return;
  for (const auto& link : network.Links()) DrawLink(*link, network.PathInfoMode, canvas, palette);
  for (const auto& node : network.Nodes()) DrawNode(*node, canvas);
  if (network.PathInfoMode != 0) DrawRoutingTable(network, canvas, palette);
}

void DrawNode(const TNode& node, Canvas& canvas) {
  canvas.SetPen(node.SelectionColour);
  canvas.SetBrush(node.Colour);
  canvas.Ellipse(node.X - node.Radius, node.Y - node.Radius, node.X + node.Radius,
                 node.Y + node.Radius);

  // A selected node's text takes the selection colour whatever its load; otherwise a utilization
  // above 19 switches the text to white.
  TColour text = clFuchsia;
  if (node.Selected) {
    text = node.SelectionColour;
  } else if (node.Utilization > 19) {
    text = clWhite;
  }
  canvas.SetFont(ViewFont("NewCareer", 14, text));
  // Read after SetFont, since the offsets that roughly centre the id scale with the font: at size
  // 14, a centre of (100,100) puts the text at (95,90).
  const int s = canvas.Font().Size;
  canvas.TextOut(static_cast<int>(std::trunc(node.X - 0.3 * s)),
                 static_cast<int>(std::trunc(node.Y - 0.7 * s)), std::to_string(node.Id));

  canvas.SetFont(ViewFont("NewCareer", 6, text));
  int digits = 1;
  // Counts decimal digits to shift the text 2 pixels left for each: 12 processors give 2 digits
  // and a shift of 4. Values below 1 skip the logarithm, which has no finite result for 0.
  if (node.Processors >= 1) {
    digits = static_cast<int>(std::floor(std::log10(static_cast<double>(node.Processors)) + 1));
  }
  canvas.TextOut(node.X - 2 * digits, node.Y + 9, std::to_string(node.Processors));
}

void DrawLink(const TLink& link, int pathInfoMode, Canvas& canvas, const TViewPalette& palette) {
  canvas.SetPen(link.SelectionColour);
  canvas.SetBrush(link.Colour);
  const std::array<TPoint, 4> corners = LinkOutline(link);
  canvas.Polygon(std::vector<TPoint>(corners.begin(), corners.end()));

  // The label sits at the middle of the band's first long side, 5 pixels to the left: corners
  // (20,47) and (80,47) place it at (45,47).
  const int labelX = corners[0].X + (corners[1].X - corners[0].X) / 2 - 5;
  const int labelY = corners[0].Y + (corners[1].Y - corners[0].Y) / 2;
  canvas.SetBrush(palette.Light3D);
  TColour text = pathInfoMode != 0 ? clGreen : clBlue;
  if (link.Selected) text = link.SelectionColour;
  canvas.SetFont(PaintBoxFont(text));
  canvas.TextOut(labelX, labelY, std::to_string(pathInfoMode != 0 ? link.Delay() : link.Id));
}
