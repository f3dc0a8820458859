/*
 * Holds the fragments of a network site and derives its utilization, colour and box position.
 * AddFragment and RemoveFragment change the list first, then tell the network through
 * FragmentsChanged, then refresh the utilization. In an incremental network that refresh computes
 * only when the capacities, fragment sizes or demands differ from the memo. Colour follows the
 * utilization, and SelectionColour follows Colour except while the node is selected.
 */
#include "model/node.h"

#include <algorithm>
#include <cstring>

#include "model/colour_ramps.h"
#include "model/fragment.h"
#include "model/network.h"

TNode::TNode(TNetwork* network, int x, int y, TNetworkMembership) : X(x), Y(y), FNetwork(network) {
  FragmentCounter = 0;
  if (FNetwork != nullptr) Id = ++FNetwork->NodeIdCounter;
  // Until the network lists this node, Index gives -1, so these fragments are laid out in a box at
  // left 0, top 15.
  for (int i = 0; i < InitialFragments; ++i) AddFragment(std::make_unique<TFragment>(this));
  DeselectFragments();
  UpdateConnectivity();
  UpdateCapacity();
  UpdateUtilization();
}

// Each fragment leaves the list before its destructor runs, so the recomputations a destroyed
// replica triggers on its copies never meet a fragment that is half gone.
TNode::~TNode() {
  FLinks.clear();
  while (!FFragments.empty()) {
    std::unique_ptr<TFragment> fragment = std::move(FFragments.front());
    FFragments.erase(FFragments.begin());
    FragmentsChanged();
    fragment.reset();
  }
}

void TNode::UpdateCapacity() {
  // Storage weighs 40% and processors 60%, cut to a whole number: storage 50 and processor 101
  // give 80.6, so Capacity is 80 and Radius 20. The floor of 10 keeps Radius at 2 or more.
  const int combined = static_cast<int>(0.4 * static_cast<long double>(FStorageCapacity) +
                                        0.6 * static_cast<long double>(FProcessorCapacity));
  Capacity = combined > 10 ? combined : 10;
  Radius = Capacity / 4;
  UpdateUtilization();
}

float TNode::UpdateUtilization() {
  if (FNetwork != nullptr && FNetwork->Incremental()) {
    if (SameUtilizationInputs()) {
      // The figures are those the computation would write; the colour may have been painted
      // over by a route computation since.
      Colour = UtilizationMemo.Colour;
      if (!Selected) SelectionColour = Colour;
      return Utilization;
    }
    ComputeUtilization();
    RememberUtilizationInputs();
  } else {
    ComputeUtilization();
    // This run recorded no inputs, so a later incremental call must compute in full before it can
    // skip anything.
    UtilizationMemo.Valid = false;
  }
  return Utilization;
}

void TNode::ComputeUtilization() {
  int sizeSum = 0;
  for (const auto& fragment : FFragments) sizeSum += fragment->Size();
  // Whole-number division drops the remainder at both steps: sizes totalling 257 make a load of
  // 25, which on a capacity of 40 is 62%.
  const int storageLoad = sizeSum / 10;
  if (FStorageCapacity > 0)
    StorageUtilization = static_cast<float>(storageLoad * 100 / FStorageCapacity);

  int acc = 0;
  // AverageDemand counts as a percentage of the size. The sum is cut to a whole number after each
  // fragment, so two fragments of size 15 at demand 50 give 7, then 14, not 15.
  for (const auto& fragment : FFragments)
    acc = static_cast<int>(acc + static_cast<long double>(fragment->Size()) *
                                     fragment->AverageDemand * 0.01);
  const int processorLoad = acc / 10;
  if (FProcessorCapacity > 0)
    ProcessorUtilization = static_cast<float>(processorLoad * 100 / FProcessorCapacity);

  Utilization = static_cast<float>(0.4 * static_cast<long double>(StorageUtilization) +
                                   0.6 * static_cast<long double>(ProcessorUtilization));

  Colour = NodeUtilizationColour(Utilization);
  if (!Selected) SelectionColour = Colour;
}

bool TNode::SameUtilizationInputs() const {
  const TUtilizationMemo& memo = UtilizationMemo;
  // A zero capacity keeps the utilization it had, whatever that was: such a node is always
  // computed in full.
  if (!memo.Valid || FStorageCapacity <= 0 || FProcessorCapacity <= 0) return false;
  if (FStorageCapacity != memo.StorageCapacity || FProcessorCapacity != memo.ProcessorCapacity)
    return false;
  if (FFragments.size() != memo.Entries.size()) return false;
  for (std::size_t k = 0; k < memo.Entries.size(); ++k) {
    const TFragment& fragment = *FFragments[k];
    if (fragment.Size() != memo.Entries[k].Size) return false;
    // Compares bits, not values: an unchanged NaN still counts as the same, and 0 against -0
    // merely causes a recomputation.
    if (std::memcmp(&fragment.AverageDemand, &memo.Entries[k].AverageDemand, sizeof(float)) != 0)
      return false;
  }
  return true;
}

void TNode::RememberUtilizationInputs() {
  TUtilizationMemo& memo = UtilizationMemo;
  memo.StorageCapacity = FStorageCapacity;
  memo.ProcessorCapacity = FProcessorCapacity;
  memo.Entries.clear();
  for (const auto& fragment : FFragments)
    memo.Entries.push_back({fragment->Size(), fragment->AverageDemand});
  memo.Colour = Colour;
  memo.Valid = true;
}

void TNode::FragmentsChanged() {
  if (FNetwork != nullptr) FNetwork->DerivedFigures().LinkLoadInputsChanged(Index(), -1);
}

int TNode::UpdateConnectivity() {
  const int n = FNetwork != nullptr ? FNetwork->NodeCount() : 0;
  // Percentage of the other nodes: 3 links among 5 nodes give 300 / 4 = 75. A lone node gets 0
  // instead of a division by zero.
  Connectivity = n - 1 == 0 ? 0 : static_cast<int>(FLinks.size()) * 100 / (n - 1);
  return Connectivity;
}

void TNode::UpdateBox() {
  const int i = Index();
  // A node that is not (yet) in the network's list has index -1: the column keeps its value and
  // the row is the first.
  switch (i % 3) {
    case 0:
      BoxLeft = 0;
      break;
    case 1:
      BoxLeft = 185;
      break;
    case 2:
      BoxLeft = 370;
      break;
    default:
      break;
  }
  switch (i / 3) {
    case 0:
      BoxTop = 15;
      break;
    case 1:
      BoxTop = 157;
      break;
    case 2:
      BoxTop = 299;
      break;
    default:
      break;
  }
}

void TNode::AddFragment(std::unique_ptr<TFragment> fragment) {
  if (!fragment) return;
  const int k = static_cast<int>(FFragments.size());
  const int column = k % 5;
  const int row = k / 5;
  fragment->PlaceOn(this, {});
  UpdateBox();
  // Slots run five to a row, 35 apart: with 7 fragments already stored, the new one gets column 2,
  // row 1, which is BoxLeft + 93, BoxTop + 55. UpdateBox has to run first because the box depends
  // on the node's current index.
  fragment->SetPosition(BoxLeft + column * 35 + 23, BoxTop + row * 35 + 20);
  FFragments.push_back(std::move(fragment));
  FragmentsChanged();
  DeselectFragments();
  UpdateUtilization();
}

void TNode::RestoreFragment(std::unique_ptr<TFragment> fragment) {
  if (!fragment) return;
  fragment->PlaceOn(this, {});
  FFragments.push_back(std::move(fragment));
}

std::unique_ptr<TFragment> TNode::RemoveFragment(int index, bool destroy) {
  if (index < 0 || index >= static_cast<int>(FFragments.size())) return nullptr;
  // Each later fragment takes the offset of the one before it, which closes the gap in the view.
  // Working from the back reads each predecessor's offset before it is overwritten.
  for (int j = static_cast<int>(FFragments.size()) - 1; j > index; --j) {
    FFragments[j]->OffsetX = FFragments[j - 1]->OffsetX;
    FFragments[j]->OffsetY = FFragments[j - 1]->OffsetY;
  }
  std::unique_ptr<TFragment> fragment = std::move(FFragments[index]);
  FFragments.erase(FFragments.begin() + index);
  FragmentsChanged();
  if (index == SelectedFragment) SelectedFragment = -1;
  UpdateUtilization();
  if (destroy) {
    fragment.reset();
    return nullptr;
  }
  return fragment;
}

void TNode::RemoveAllFragments() {
  while (!FFragments.empty()) RemoveFragment(0, true);
}

std::unique_ptr<TFragment> TNode::RemoveFragment(TFragment* fragment, bool destroy) {
  const int index = FragmentIndex(fragment);
  if (index < 0) return nullptr;
  return RemoveFragment(index, destroy);
}

void TNode::DetachLink(const TLink* link) {
  auto found = std::find(FLinks.begin(), FLinks.end(), link);
  if (found != FLinks.end()) FLinks.erase(found);
}

int TNode::FragmentIndex(const TFragment* fragment) const {
  if (fragment == nullptr) return -1;
  for (std::size_t i = 0; i < FFragments.size(); ++i)
    if (FFragments[i].get() == fragment) return static_cast<int>(i);
  return -1;
}

int TNode::Index() const {
  return FNetwork != nullptr ? FNetwork->NodeIndex(this) : -1;
}

void TNode::Select(TColour colour) {
  if (FNetwork != nullptr) FNetwork->SetSelectedNode(Index());
  SelectionColour = colour;
  Selected = true;
}

void TNode::Deselect() {
  // Without this check, deselecting an unselected node would still pass -1 to the network,
  // whichever node is selected there.
  if (!Selected) return;
  Selected = false;
  SelectionColour = Colour;
  if (FNetwork != nullptr) FNetwork->SetSelectedNode(-1);
  DeselectFragments();
}

void TNode::DeselectFragments() {
  for (auto& fragment : FFragments) fragment->Deselect();
}
