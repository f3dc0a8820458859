#include "ui/support/random_selection.h"

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"

void SelectRandomly(TSimulation& simulation, const std::function<int(int)>& below) {
  if (!simulation.Network) return;
  TNetwork& network = *simulation.Network;
  network.DeselectAll();
  simulation.SelectedNodeIndex = simulation.SelectedLinkIndex = -1;
  simulation.SelectedFragmentIndex = simulation.SelectedClusterIndex = -1;
  const int kind = below(5);
  if (kind == 0 && !network.Links.empty()) {
    simulation.SelectedLinkIndex = below(static_cast<int>(network.Links.size()));
    network.Links[simulation.SelectedLinkIndex]->Select(simulation.SelectionColour);
  } else if (kind >= 1 && network.NodeCount() > 0) {
    const int nodeIndex = below(network.NodeCount());
    TNode& node = *network.Nodes[nodeIndex];
    simulation.SelectedNodeIndex = nodeIndex;
    node.Select(simulation.SelectionColour);
    if (kind >= 2 && !node.Fragments().empty()) {
      simulation.SelectedFragmentIndex = below(static_cast<int>(node.Fragments().size()));
      TFragment& fragment = *node.Fragments()[simulation.SelectedFragmentIndex];
      fragment.Select(simulation.SelectionColour);
      if (kind >= 3 && !fragment.Clusters.empty()) {
        simulation.SelectedClusterIndex = below(static_cast<int>(fragment.Clusters.size()));
        fragment.Clusters[simulation.SelectedClusterIndex]->Select(simulation.SelectionColour);
      }
    }
  }
}
