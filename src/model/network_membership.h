#pragma once

class TNetwork;

// Only a network points a node or link at itself after it is made (TNetwork::MakeRestoredNode
// and MakeRestoredLink); the constructors take the network they are made in.
class TNetworkMembership {
  friend class TNetwork;
  TNetworkMembership() = default;
};
