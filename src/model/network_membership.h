#pragma once

class TNetwork;

// Only a network makes nodes and links, and only a network points one at itself after it is made
// (TNetwork::MakeRestoredNode and MakeRestoredLink), so a node's or link's network is always the
// network that holds it or is about to.
class TNetworkMembership {
  friend class TNetwork;
  TNetworkMembership() = default;
};
