#pragma once

#include <cstdint>
#include <optional>

class TFragment;
class TNetwork;
class TNode;
class TSimulation;

// A window's selection is held twice: as the four indices of TSimulation, which the window's
// views and commands read, and as flags on the network's elements (Selected and the selection
// colour, the network's selected node and link, a node's selected fragment, a fragment's
// selected cluster), which the drawings and the single-fragment cycle read. Outside the model
// these functions are the only writers of either, so the two are changed in one known order.
//
// The indices are set when a view is pressed, the flags when it is released: a press that
// becomes a drag never marks anything.

// Where a selection points: indices into the network's nodes and links, the selected node's
// fragments and the selected fragment's clusters; -1 is none.
struct TSelectionIndices {
  int Node = -1;
  int Link = -1;
  int Fragment = -1;
  int Cluster = -1;
};

// Nothing selected: every flag of the network cleared (when there is one), then all four
// indices none.
void ClearSelection(TSimulation& simulation);
// All four indices none; the flags stay as they are.
void ForgetSelection(TSimulation& simulation);
// The node, fragment and cluster indices none; the link index and the flags stay.
void ForgetFragmentSelection(TSimulation& simulation);
// The fragment and cluster indices none.
void ForgetFragmentAndCluster(TSimulation& simulation);
// The cluster index none.
void ForgetCluster(TSimulation& simulation);

// A press on an element: the selection is cleared, then the indices point at it.
void PointAt(TSimulation& simulation, const TSelectionIndices& indices);
// A press in the clusters view: the fragment's clusters deselected, then the cluster index is
// the one given (-1 for none).
void PointAtCluster(TSimulation& simulation, TFragment& fragment, int clusterIndex);
// The indices as an undo step holds them, flags untouched.
void RestoreSelectionIndices(TSimulation& simulation, const TSelectionIndices& indices);
// The indices and the selection colour as a saved design holds them, flags untouched (the
// design brings its elements' flags itself).
void RestoreSelection(TSimulation& simulation, const TSelectionIndices& indices,
                      std::uint32_t colour);

// The release: the element the indices name takes the selection colour (nothing when they name
// none).
void MarkSelectedNode(TSimulation& simulation);
void MarkSelectedLink(TSimulation& simulation);
void MarkSelectedFragment(TSimulation& simulation);
void MarkSelectedCluster(TSimulation& simulation);

// The fragment's clusters deselected and the cluster index none.
void DeselectClusters(TSimulation& simulation, TFragment& fragment);
// The node's fragments (and their clusters) deselected, the fragment and cluster indices none.
void DeselectFragments(TSimulation& simulation, TNode& node);

// A click on a fragment in the fragments view: the press clears everything and points at the
// node and fragment, the release selects the node and then the fragment.
void SelectFragment(TSimulation& simulation, int nodeIndex, int fragmentIndex);
// Where the fragment with the given id sits on the node with the given id: the node and
// fragment indices, or nothing when either is missing.
struct TFragmentPlace {
  int NodeIndex;
  int FragmentIndex;
};
std::optional<TFragmentPlace> FindFragmentPlace(const TNetwork& network, int nodeId,
                                                int fragmentId);

// The fragment that just migrated from `from` to `target` becomes the selection, in the model
// and in the indices. That is the target's last fragment, unless the migrated fragment was
// merged on arrival: then it is the fragment it was merged into, which carries its clusters
// and id.
void FollowMigratedFragment(TSimulation& simulation, TNode& from, TNode& target,
                            const TFragment* mergedInto);
