#pragma once

class TLink;
class TNetwork;
class TNode;
class TSimulation;

// The edits of a window's network that the desktop program's commands and views make and the
// headless runners make the same way: each changes the network and the window's selection in
// the order the window does. The caller records the edit for undo and refreshes the model and
// the views afterwards.

// What Delete takes away: the selected cluster, else the selected fragment, else the selected
// node, else the selected link.
enum class TDeletion { None, Cluster, Fragment, Node, Link };
TDeletion DeletionOf(const TSimulation& simulation);

// Deletes what DeletionOf names and answers it (None: nothing changed). A fragment whose last
// cluster goes goes with it; deleting a node or link clears the selection, a fragment or a
// cluster deselects only its own level.
TDeletion DeleteSelection(TSimulation& simulation);

// Whether a node can be added: ids and the per-node tables end at TNetwork::MaxNodes nodes.
bool CanAddNode(const TSimulation& simulation);
// A new node at (100, 100), then nothing selected. Null when none can be added (then nothing
// changed).
TNode* AddNode(TSimulation& simulation);

// A new link's choices: its ends as node indices, then its type, delay and capacity.
struct TNewLink {
  int NodeAIndex = -1;
  int NodeBIndex = -1;
  int Type = 0;
  int Delay = 0;
  int Capacity = 0;
};
// A link between two different nodes that exist, with the given type, delay and capacity;
// null (and nothing changed) for an incomplete choice.
TLink* AddLink(TNetwork& network, const TNewLink& choice);

// The most a saved design holds, which the edits that make fragments keep to: fragments on one
// node, and clusters in the whole network (copies' included).
struct TDesignCapacity {
  int FragmentsPerNode = 0;
  int Clusters = 0;
};
// What stops the next new fragment on a node: nothing, the node's ten fragment ids (id * 10 +
// 0..9; more would take the next node's ids), the design's fragments on a node or its clusters.
enum class TFragmentLimit { None, Ids, FragmentsOnNode, ClustersInNetwork };
// How many new fragments fit on the node, and what stops the one after them.
struct TFragmentRoom {
  int Count = 0;
  TFragmentLimit Limit = TFragmentLimit::None;
};
TFragmentRoom FragmentRoom(const TNode& node, const TDesignCapacity& capacity);
// Up to `count` new fragments on the node, each with its initial clusters, as long as there is
// room (self-organization may have used some while the dialog was open); then the node's
// utilization is brought up to date. Answers how many were made and, when fewer than asked,
// what stopped the next.
TFragmentRoom AddFragments(TNode& node, int count, const TDesignCapacity& capacity);

// Every node and link gone, the histories emptied, nothing selected.
void ClearNetwork(TSimulation& simulation);

// Manual demand entry from node index i for the window's selected cluster: when a cluster is
// selected, entry i of its demand and update level are set (only if the network has more than
// i nodes), the cluster recomputes and is selected. Returns whether a cluster was selected;
// the caller then runs RefreshModel and repaints.
bool ChangeDemand(TSimulation& simulation, int i, int demand, int updateLevel);
