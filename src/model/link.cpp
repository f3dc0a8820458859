#include "model/link.h"

#include <algorithm>
#include <cstring>

#include "model/colour_ramps.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"

namespace {

void Detach(TNode* node, const TLink* link) {
  if (node == nullptr) return;
  auto found = std::find(node->Links.begin(), node->Links.end(), link);
  if (found != node->Links.end()) node->Links.erase(found);
  node->UpdateConnectivity();
}

}  // namespace

TLink::TLink(TNetwork* network, TNode* a, TNode* b) : Network(network) {
  if (Network != nullptr) Id = ++Network->LinkIdCounter;
  NodeA = a;
  if (a != nullptr) a->Links.push_back(this);
  NodeB = b;
  if (b != nullptr) b->Links.push_back(this);
  if (a != nullptr) a->UpdateConnectivity();
  if (b != nullptr) b->UpdateConnectivity();

  TRandom* random = Network != nullptr ? Network->RandomSource : nullptr;
  const bool local = random != nullptr ? random->Random(2) != 0 : true;
  if (local) {
    Type = LAN;
    SetDelay((random != nullptr ? random->Random(9) : 0) + 1);
  } else {
    Type = WAN;
    SetDelay(random->Random(40) + 10);
  }
  SetCapacity(100);
  Selected = false;
  SetUtilization(0);
}

TLink::~TLink() {
  Deselect();
  // A link joining a node to itself sits twice in that node's list; each call removes one.
  Detach(NodeA, this);
  Detach(NodeB, this);
}

void TLink::SetDelay(int delay) {
  BaseDelay = static_cast<float>(delay);
  Delay = delay;
}

int TLink::BaseDelayValue() const {
  return static_cast<int>(BaseDelay);
}

void TLink::SetCapacity(int capacity) {
  Capacity = capacity;
  Width = capacity / 20;
}

void TLink::SetUtilization(float utilization) {
  Utilization = utilization;
  if (Network == nullptr || !Network->Incremental()) {
    DeriveDelayAndColour(utilization);
    Memo.Valid = false;
  } else if (Memo.Valid && std::memcmp(&Memo.Utilization, &utilization, sizeof(float)) == 0 &&
             std::memcmp(&Memo.BaseDelay, &BaseDelay, sizeof(float)) == 0) {
    Delay = Memo.Delay;
    Colour = Memo.Colour;
  } else {
    DeriveDelayAndColour(utilization);
    Memo = {true, utilization, BaseDelay, Delay, Colour};
  }
  if (!Selected) SelectionColour = Colour;
}

void TLink::DeriveDelayAndColour(float utilization) {
  const long double u = utilization;
  const long double base = BaseDelay;
  if (u < 50) {
    Delay = static_cast<int>(base);
  } else {
    // A loaded link is slower in proportion to its load.
    const long double delay = base + 0.01 * u * base;
    Delay = delay < 2147483647.0L ? static_cast<int>(delay) : OverloadedDelay;
  }
  if (u > 100) Delay = OverloadedDelay;
  Colour = LinkUtilizationColour(u);
}

void TLink::Select(TColour colour) {
  if (Network != nullptr) Network->SetSelectedLink(Network->LinkIndex(this));
  SelectionColour = colour;
  Selected = true;
}

void TLink::Deselect() {
  if (!Selected) return;
  if (Network != nullptr) Network->SetSelectedLink(-1);
  SelectionColour = Colour;
  Selected = false;
}
