#pragma once

#include <cstddef>

// The fixed facts of the network design file format (*.net): a JSON document whose "format"
// member names it and whose "version" member says which revision of the layout it follows.
// A reader accepts every version up to its own and refuses newer ones.
namespace DesignFormat {
inline constexpr const char* Name = "quorlane-network-design";
inline constexpr int Version = 1;

// Number of entries of every per-node array (node index 0..8), stored in full: entries beyond
// the current number of nodes still carry values that apply again when a node is added.
inline constexpr int NodeSlots = 9;

// Bounds that keep a hostile or damaged file from exhausting memory or time, in reading and in
// running. The work of a tick grows with the clusters and fragments of the network (see
// README.md); the program's own runs stay far below these (self-organizing runs of the nine-node
// design hold under 800 clusters and 80 fragments on a node).
inline constexpr std::size_t MaximumFileSize = 64u * 1024u * 1024u;
inline constexpr int MaximumNesting = 16;
inline constexpr int MaximumFragmentsPerNode = 200;
inline constexpr int MaximumClustersPerFragment = 1000;
inline constexpr int MaximumClusters = 2000;
inline constexpr int MaximumHistoryLength = 10000000;
// No list in a design is longer than a history. Besides its histories (which are read apart),
// a design at the limits above holds under a million objects and lists, under a million object
// members and under three million values, and no object has thirty members.
inline constexpr std::size_t MaximumListLength = MaximumHistoryLength;
inline constexpr long long MaximumContainers = 1000000;
inline constexpr std::size_t MaximumMembersPerObject = 1000;
inline constexpr long long MaximumMembers = 1500000;
inline constexpr long long MaximumValues = 4000000;
}  // namespace DesignFormat
