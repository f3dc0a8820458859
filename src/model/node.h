#pragma once

#include <memory>
#include <vector>

#include "model/colour.h"
#include "model/network_membership.h"

class TNetwork;
class TLink;
class TFragment;

// A site of the network: processors and storage that hold fragments.
class TNode {
 public:
  static constexpr int InitialFragments = 5;

  // Makes a node of `network` with five new fragments; only a network makes nodes. It does not
  // append itself to the network's Nodes (TNetwork::AddNode does).
  TNode(TNetwork* network, int x, int y, TNetworkMembership);
  TNode(const TNode&) = delete;
  TNode& operator=(const TNode&) = delete;
  // Destroys the fragments one by one through the fragment destructor; the links belong to the
  // network and must have been detached before.
  virtual ~TNode();

  int FragmentCounter = 0;
  int BoxLeft = 0;
  int BoxTop = 0;
  int Id = 0;
  int X = 0;
  int Y = 0;
  int Processors = 1;
  float ProcessorUtilization = 0;
  float StorageUtilization = 0;
  int Capacity = 10;
  int Radius = 2;
  float Utilization = 0;
  TColour Colour = RGB(255, 255, 255);
  bool Selected = false;
  TColour SelectionColour = RGB(255, 255, 255);
  int SelectedFragment = -1;
  int Connectivity = 0;
  // The network the node belongs to (not owned), fixed when it is made.
  TNetwork* Network() const { return FNetwork; }
  void JoinNetwork(TNetwork* network, TNetworkMembership) { FNetwork = network; }
  // The links ending here, in attachment order (not owned); a link joining the node to itself
  // is listed twice. The link attaches and detaches itself; the caller recomputes the
  // connectivity.
  const std::vector<TLink*>& Links() const { return FLinks; }
  void AttachLink(TLink* link) { FLinks.push_back(link); }
  // Takes the first entry of `link` off the list; nothing when it is not there.
  void DetachLink(const TLink* link);
  // The fragments stored here, in fragments-view order.
  const std::vector<std::unique_ptr<TFragment>>& Fragments() const { return FFragments; }
  // Where the network last found this node in its list; TNetwork::NodeIndex looks there first.
  mutable int IndexHint = -1;

  void SetProcessors(int processors) { Processors = processors; }
  // The capacities the node's utilization and capacity are computed from.
  int ProcessorCapacity() const { return FProcessorCapacity; }
  int StorageCapacity() const { return FStorageCapacity; }
  void SetProcessorCapacity(int capacity) { FProcessorCapacity = capacity; }
  void SetStorageCapacity(int capacity) { FStorageCapacity = capacity; }

  void UpdateCapacity();
  float UpdateUtilization();
  int UpdateConnectivity();
  void UpdateBox();

  // Takes ownership of f and stores it in the next fragments-view slot; null does nothing.
  void AddFragment(std::unique_ptr<TFragment> fragment);
  // Appends a fragment read back from a design as it was saved: no new place in the view and no
  // recomputation.
  void RestoreFragment(std::unique_ptr<TFragment> fragment);
  // Takes the fragment at index out. With destroy it is destroyed and null is returned;
  // otherwise the caller gets it (its Node still names this node). A missing index gives null.
  std::unique_ptr<TFragment> RemoveFragment(int index, bool destroy);
  // The same for a fragment given by pointer; null when it is not on this node.
  std::unique_ptr<TFragment> RemoveFragment(TFragment* fragment, bool destroy);
  // Destroys every fragment, one RemoveFragment(0, true) at a time.
  void RemoveAllFragments();
  // Position of fragment in Fragments, or -1.
  int FragmentIndex(const TFragment* fragment) const;
  // This node's index in its network, or -1 while it is not in the network's Nodes.
  int Index() const;

  void Select(TColour colour);
  void Deselect();
  void DeselectFragments();
  void SetSelectedFragment(int index) { SelectedFragment = index; }

 private:
  void ComputeUtilization();
  // Tells the network's link loads that the fragment list changed.
  void FragmentsChanged();

  TNetwork* FNetwork = nullptr;
  int FProcessorCapacity = 100;
  int FStorageCapacity = 100;
  std::vector<TLink*> FLinks;
  std::vector<std::unique_ptr<TFragment>> FFragments;
  // What the utilization was last computed from: the capacities and the size and average demand
  // of each fragment stored here, in order; and the colour it gave (route computations may have
  // painted the node since).
  struct TUtilizationMemo {
    struct TEntry {
      int Size;
      float AverageDemand;
    };
    bool Valid = false;
    int StorageCapacity = 0;
    int ProcessorCapacity = 0;
    std::vector<TEntry> Entries;
    TColour Colour = 0;
  };
  bool SameUtilizationInputs() const;
  // Records the inputs and the colour of the utilization just computed.
  void RememberUtilizationInputs();
  TUtilizationMemo UtilizationMemo;
};
