/*
 * Chooses a selection kind at random and walks down from node to fragment to cluster. When a level
 * is empty the walk stops, so the selection stays on the level above. Each item is pointed at
 * before it is marked, because the marking calls receive only the simulation.
 */
#include "ui/support/random_selection.h"

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/selection.h"
#include "simulation/simulation.h"

void SelectRandomly(TSimulation& simulation, const std::function<int(int)>& below) {
  if (!simulation.Network) return;
  const TNetwork& network = *simulation.Network;
  ClearSelection(simulation);
  // Clusters take both 3 and 4, so they are drawn twice as often as the other kinds; 0 without
  // links leaves nothing selected.
  const int kind = below(5);
  if (kind == 0 && !network.Links().empty()) {
    PointAt(simulation, {.Link = below(static_cast<int>(network.Links().size()))});
    MarkSelectedLink(simulation);
  } else if (kind >= 1 && network.NodeCount() > 0) {
    const int nodeIndex = below(network.NodeCount());
    const TNode& node = *network.Nodes()[nodeIndex];
    PointAt(simulation, {.Node = nodeIndex});
    MarkSelectedNode(simulation);
    if (kind >= 2 && !node.Fragments().empty()) {
      const int fragmentIndex = below(static_cast<int>(node.Fragments().size()));
      RestoreSelectionIndices(simulation, {.Node = nodeIndex, .Fragment = fragmentIndex});
      MarkSelectedFragment(simulation);
      TFragment& fragment = *node.Fragments()[fragmentIndex];
      if (kind >= 3 && !fragment.Clusters().empty()) {
        PointAtCluster(simulation, fragment, below(static_cast<int>(fragment.Clusters().size())));
        MarkSelectedCluster(simulation);
      }
    }
  }
}
