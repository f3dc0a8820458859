#pragma once

#include <string>
#include <vector>

class TNetwork;
class TSimulation;

// Checks the invariants that every change of the model must keep, and describes each one that
// is broken (an empty list when the model is sound). Usable from any test framework:
// - every fragment's Node is the node that holds it, and every cluster names its fragment;
// - every copy named in a Replicas list is a fragment that still lives on a node of the
//   network (no destroyed or detached fragment is reachable), carries the same id and cluster
//   ids, and the copies form a complete group with at most one primary;
// - the demand of one node on one cluster sits on at most one copy;
// - every selection index of the model names an existing element or is -1.
std::vector<std::string> CheckModelInvariants(const TNetwork& network);

// The same for the window's network, plus the window's own four selection indices.
std::vector<std::string> CheckModelInvariants(const TSimulation& simulation);
