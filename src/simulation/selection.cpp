/*
 * Keeps two records of the selection in step: the indices held by the simulation and the marks on
 * the selected objects themselves. The Forget and Restore functions change indices only, the Mark
 * functions colour whatever the indices currently point at, and the Deselect functions clear marks
 * and indices together. Indices therefore have to be set before marking. A fragment index counts
 * within its node and a cluster index within its fragment, so forgetting an outer one forgets the
 * inner ones too.
 */
#include "simulation/selection.h"

#include <cstddef>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"
#include "simulation/simulation.h"

void ClearSelection(TSimulation& simulation) {
  if (simulation.Network) simulation.Network->DeselectAll();
  ForgetSelection(simulation);
}

// Leaves the marks on the objects as they are; ClearSelection removes those as well.
void ForgetSelection(TSimulation& simulation) {
  RestoreSelectionIndices(simulation, {});
}

// The link index is left alone.
void ForgetFragmentSelection(TSimulation& simulation) {
  simulation.SelectedNodeIndex = -1;
  ForgetFragmentAndCluster(simulation);
}

void ForgetFragmentAndCluster(TSimulation& simulation) {
  simulation.SelectedFragmentIndex = -1;
  ForgetCluster(simulation);
}

void ForgetCluster(TSimulation& simulation) {
  simulation.SelectedClusterIndex = -1;
}

void PointAt(TSimulation& simulation, const TSelectionIndices& indices) {
  ClearSelection(simulation);
  RestoreSelectionIndices(simulation, indices);
}

// Neither marks the new cluster nor touches the node and fragment indices, so `fragment` should be
// the one they point at.
void PointAtCluster(TSimulation& simulation, TFragment& fragment, int clusterIndex) {
  fragment.DeselectClusters();
  simulation.SelectedClusterIndex = clusterIndex;
}

void RestoreSelectionIndices(TSimulation& simulation, const TSelectionIndices& indices) {
  simulation.SelectedNodeIndex = indices.Node;
  simulation.SelectedLinkIndex = indices.Link;
  simulation.SelectedFragmentIndex = indices.Fragment;
  simulation.SelectedClusterIndex = indices.Cluster;
}

void RestoreSelection(TSimulation& simulation, const TSelectionIndices& indices,
                      std::uint32_t colour) {
  RestoreSelectionIndices(simulation, indices);
  simulation.SelectionColour = colour;
}

void MarkSelectedNode(TSimulation& simulation) {
  if (TNode* node = simulation.SelectedNode()) node->Select(simulation.SelectionColour);
}

void MarkSelectedLink(TSimulation& simulation) {
  if (TLink* link = simulation.SelectedLink()) link->Select(simulation.SelectionColour);
}

void MarkSelectedFragment(TSimulation& simulation) {
  if (TFragment* fragment = simulation.SelectedFragment()) {
    fragment->Select(simulation.SelectionColour);
  }
}

void MarkSelectedCluster(TSimulation& simulation) {
  if (TCluster* cluster = simulation.SelectedCluster()) cluster->Select(simulation.SelectionColour);
}

void DeselectClusters(TSimulation& simulation, TFragment& fragment) {
  fragment.DeselectClusters();
  ForgetCluster(simulation);
}

void DeselectFragments(TSimulation& simulation, TNode& node) {
  node.DeselectFragments();
  ForgetFragmentAndCluster(simulation);
}

// PointAt must run first: it wipes the old marks, and the two Mark calls find their objects
// through the indices it sets.
void SelectFragment(TSimulation& simulation, int nodeIndex, int fragmentIndex) {
  PointAt(simulation, {.Node = nodeIndex, .Fragment = fragmentIndex});
  MarkSelectedNode(simulation);
  MarkSelectedFragment(simulation);
}

// Translates ids into list positions, and gives nothing when the node does not exist or does not
// hold the fragment.
std::optional<TFragmentPlace> FindFragmentPlace(const TNetwork& network, int nodeId,
                                                int fragmentId) {
  const TNode* node = network.FindNode(nodeId);
  if (node == nullptr) return std::nullopt;
  for (std::size_t k = 0; k < node->Fragments().size(); ++k) {
    if (node->Fragments()[k]->Id == fragmentId) {
      return TFragmentPlace{network.NodeIndex(node), static_cast<int>(k)};
    }
  }
  return std::nullopt;
}

// Call it once the fragment has arrived in `target`, with a network present. It moves both marks
// and indices over from `from`.
void FollowMigratedFragment(TSimulation& simulation, TNode& from, TNode& target,
                            const TFragment* mergedInto) {
  TNetwork& network = *simulation.Network;
  network.SetSelectedNode(target.Index());
  from.Deselect();
  from.SetSelectedFragment(-1);
  target.Select(simulation.SelectionColour);
  const int survivor = target.FragmentIndex(mergedInto);
  // If the fragment merged into one already there, that one is selected; otherwise the last in the
  // list is, index 2 of three. An empty target gives -1, no selection.
  const int selected = survivor >= 0 ? survivor : static_cast<int>(target.Fragments().size()) - 1;
  target.SetSelectedFragment(selected);
  if (selected >= 0) {
    TFragment& fragment = *target.Fragments()[static_cast<std::size_t>(selected)];
    fragment.Select(simulation.SelectionColour);
    if (!fragment.Clusters().empty())
      fragment.Clusters().front()->Select(simulation.SelectionColour);
  }
  simulation.SelectedNodeIndex = target.Index();
  simulation.SelectedFragmentIndex = target.SelectedFragment;
  // The old cluster index is kept if it still finds a cluster under the new node and fragment, so
  // this check has to follow the two assignments.
  if (simulation.SelectedCluster() == nullptr) ForgetCluster(simulation);
}
