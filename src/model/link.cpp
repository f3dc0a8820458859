/*
 * Ties a link to its two end nodes and turns its load into a delay and a colour. Making or
 * destroying a link updates both ends' link lists and then their connectivity. SetDelay stores the
 * unloaded delay, and SetUtilization derives the current one from it, so a new base delay shows
 * the load's effect only after the next SetUtilization.
 */
#include "model/link.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "model/colour_ramps.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"

namespace {

void Detach(TNode* node, const TLink* link) {
  if (node == nullptr) return;
  node->DetachLink(link);
  node->UpdateConnectivity();
}

}  // namespace

TLink::TLink(TNetwork* network, TNode* a, TNode* b, TNetworkMembership) : FNetwork(network) {
  if (FNetwork != nullptr) Id = ++FNetwork->LinkIdCounter;
  FNodeA = a;
  if (a != nullptr) a->AttachLink(this);
  FNodeB = b;
  if (b != nullptr) b->AttachLink(this);
  if (a != nullptr) a->UpdateConnectivity();
  if (b != nullptr) b->UpdateConnectivity();

  TRandom* random = FNetwork != nullptr ? FNetwork->RandomSource : nullptr;
  const bool local = random != nullptr ? random->Random(2) != 0 : true;
  if (local) {
    Type = LAN;
    SetDelay((random != nullptr ? random->Random(9) : 0) + 1);
  } else {
    Type = WAN;
    // Reached only with a random source, since without one the link is LAN with delay 1; the delay
    // is 10 plus the draw.
    SetDelay(random->Random(40) + 10);
  }
  SetCapacity(100);
  Selected = false;
  SetUtilization(0);
}

TLink::~TLink() {
  Deselect();
  // A link joining a node to itself sits twice in that node's list; each call removes one.
  Detach(FNodeA, this);
  Detach(FNodeB, this);
}

void TLink::Restore(TNode* a, TNode* b, int delay, float baseDelay) {
  FNodeA = a;
  FNodeB = b;
  FDelay = delay;
  FBaseDelay = baseDelay;
}

void TLink::SetDelay(int delay) {
  FBaseDelay = static_cast<float>(delay);
  FDelay = delay;
}

int TLink::BaseDelayValue() const {
  return static_cast<int>(FBaseDelay);
}

void TLink::SetCapacity(int capacity) {
  FCapacity = capacity;
  Width = capacity / 20;
}

void TLink::SetUtilization(float utilization) {
  Utilization = utilization;
  if (FNetwork == nullptr || !FNetwork->Incremental()) {
    DeriveDelayAndColour(utilization);
    Memo[0].Valid = Memo[1].Valid = false;
  } else {
    // Compares bits, not values: 0 and -0 count as different loads, while a NaN matches an
    // identical NaN.
    const auto same = [&](const TDerivedMemo& memo) {
      return memo.Valid && std::memcmp(&memo.Utilization, &utilization, sizeof(float)) == 0 &&
             std::memcmp(&memo.BaseDelay, &FBaseDelay, sizeof(float)) == 0;
    };
    if (!same(Memo[0])) {
      if (same(Memo[1])) {
        // The entry found moves to the front, so a later miss overwrites the less recently used
        // one.
        std::swap(Memo[0], Memo[1]);
      } else {
        DeriveDelayAndColour(utilization);
        Memo[1] = Memo[0];
        Memo[0] = {true, utilization, FBaseDelay, FDelay, Colour};
      }
    }
    FDelay = Memo[0].Delay;
    Colour = Memo[0].Colour;
  }
  if (!Selected) SelectionColour = Colour;
}

void TLink::DeriveDelayAndColour(float utilization) {
  const long double u = utilization;
  const long double base = FBaseDelay;
  // With base delay 20, a load of 49 leaves 20, 80 gives 20 + 0.01 * 80 * 20 = 36, and anything
  // above 100 gives 999.
  if (u < 50) {
    FDelay = static_cast<int>(base);
  } else {
    // A loaded link is slower in proportion to its load.
    const long double delay = base + 0.01 * u * base;
    // The bound keeps the cast within int; a NaN fails the comparison and also gives
    // OverloadedDelay.
    FDelay = delay < 2147483647.0L ? static_cast<int>(delay) : OverloadedDelay;
  }
  if (u > 100) FDelay = OverloadedDelay;
  Colour = LinkUtilizationColour(u);
}

void TLink::Select(TColour colour) {
  if (FNetwork != nullptr) FNetwork->SetSelectedLink(FNetwork->LinkIndex(this));
  SelectionColour = colour;
  Selected = true;
}

void TLink::Deselect() {
  if (!Selected) return;
  if (FNetwork != nullptr) FNetwork->SetSelectedLink(-1);
  SelectionColour = Colour;
  Selected = false;
}
