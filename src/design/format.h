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

// Bounds that keep a hostile or damaged file from exhausting memory or time.
inline constexpr std::size_t MaximumFileSize = 64u * 1024u * 1024u;
inline constexpr int MaximumNesting = 16;
inline constexpr int MaximumFragmentsPerNode = 1000;
inline constexpr int MaximumClustersPerFragment = 1000;
inline constexpr int MaximumClusters = 100000;
inline constexpr int MaximumHistoryLength = 10000000;
// No list in a design is longer than a history, and even the largest design the program makes
// holds well under a million objects and lists.
inline constexpr std::size_t MaximumListLength = MaximumHistoryLength;
inline constexpr long long MaximumContainers = 4000000;
}  // namespace DesignFormat
