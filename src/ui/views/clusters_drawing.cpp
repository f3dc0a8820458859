/*
 * Paints a fragment's clusters as circles with their ids, and writes one cluster's figures into
 * the strip along the top. DrawClusterDetails has to come after the picture, since DrawCluster
 * blanks that strip.
 */
#include "ui/views/clusters_drawing.h"

#include <cmath>

#include "model/fragment.h"
#include "ui/views/view_text.h"

void DrawClusters(const TFragment& fragment, Canvas& canvas, const TViewPalette& palette) {
  for (const auto& cluster : fragment.Clusters()) DrawCluster(*cluster, canvas, palette);
}

void DrawCluster(const TCluster& cluster, Canvas& canvas, const TViewPalette& palette) {
  const int r = cluster.Radius;
  canvas.SetPen(cluster.Selected ? cluster.SelectionColour : cluster.Colour);
  canvas.SetBrush(cluster.Colour);
  canvas.Ellipse(cluster.X - r, cluster.Y - r, cluster.X + r, cluster.Y + r);

  // Selection wins over demand; when unselected, a demand of 50 still gives black and 51 gives
  // white.
  TColour text = clBlack;
  if (cluster.Selected) {
    text = cluster.SelectionColour;
  } else if (cluster.AverageDemand > 50) {
    text = clWhite;
  }
  canvas.SetFont(ViewFont("NewCareer", 8, text));
  const int s = canvas.Font().Size;
  // Shifts the id up and left of the centre by the font size: at 100, 100 with size 8 it starts at
  // 92, 93.
  canvas.TextOut(static_cast<int>(std::trunc(cluster.X - 1.0 * s)),
                 static_cast<int>(std::trunc(cluster.Y - 0.8 * s)), std::to_string(cluster.Id));

  // Comes last, to cover a circle that reaches into the strip.
  FillBand(canvas, palette.InfoBk, 0, 0, 800, 15);
}

void DrawClusterDetails(const TCluster& cluster, Canvas& canvas, const TViewPalette& palette) {
  FillBand(canvas, palette.InfoBk, 0, 0, 800, 15);
  canvas.SetFont(PaintBoxFont(clOlive));
  canvas.SetBrush(palette.InfoBk);
  TextOutNumber(canvas, 15, 0, cluster.Size());
  TextOutNumber(canvas, 65, 0, cluster.AverageDemand);
  TextOutNumber(canvas, 130, 0, cluster.UpdatePercent);
}

std::string ClusterMessageText(const TCluster& cluster) {
  return "Id = " + std::to_string(cluster.Id) + "     " +
         "Size = " + std::to_string(cluster.Size()) + "%" + "     " +
         "Demand = " + std::to_string(cluster.AverageDemand) + "%";
}
