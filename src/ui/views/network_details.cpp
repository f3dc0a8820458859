/*
 * Prints the figures of one node or link into the info strip at the top of the network view, and
 * builds the matching status texts. Each strip is filled before its figures are printed, so
 * earlier ones do not show through.
 */
#include "ui/views/network_details.h"

#include "model/network.h"
#include "ui/views/view_text.h"

void DrawNodeDetails(const TNode& node, Canvas& canvas, const TViewPalette& palette) {
  FillBand(canvas, palette.InfoBk, 0, 0, 800, 15);
  canvas.SetFont(PaintBoxFont(clFuchsia));
  canvas.SetBrush(palette.InfoBk);
  TextOutNumber(canvas, 12, 0, node.Id);
  TextOutNumber(canvas, 43, 0, node.Capacity);
  // The cast drops any fraction, so the strip shows whole units.
  TextOutNumber(canvas, 100, 0, static_cast<long long>(node.Utilization));
  TextOutNumber(canvas, 165, 0, static_cast<long long>(node.Fragments().size()));
}

void DrawLinkDetails(const TLink& link, Canvas& canvas, const TViewPalette& palette) {
  FillBand(canvas, palette.InfoBk, 0, 0, 300, 15);
  canvas.SetFont(PaintBoxFont(clBlue));
  canvas.SetBrush(palette.InfoBk);
  TextOutNumber(canvas, 10, 0, link.Id);
  TextOutNumber(canvas, 42, 0, link.Capacity());
  TextOutNumber(canvas, 98, 0, static_cast<long long>(link.Utilization));
  // Type 0 reads as LAN, and every other value as WAN.
  canvas.TextOut(145, 0, link.Type == 0 ? "LAN" : "WAN");
  TextOutNumber(canvas, 192, 0, link.Delay());
}

std::string NodeStatusText(const TNode& node) {
  return "Node = " + std::to_string(node.Id);
}

// An end without a node is left blank rather than dereferenced: link 4 with only node 2 as its
// first end reads "Link = 4   (2_)".
std::string LinkStatusText(const TLink& link) {
  const std::string a = link.NodeA() != nullptr ? std::to_string(link.NodeA()->Id) : "";
  const std::string b = link.NodeB() != nullptr ? std::to_string(link.NodeB()->Id) : "";
  return "Link = " + std::to_string(link.Id) + "   (" + a + "_" + b + ")";
}
