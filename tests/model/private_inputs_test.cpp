// What the caches are computed from is read through const accessors and written only by its
// owner: each check below stops compiling once a write from outside becomes possible again.
#include <memory>
#include <type_traits>

#include "model/cluster.h"
#include "model/fragment.h"
#include "model/link.h"
#include "model/network.h"
#include "model/node.h"

namespace {

// clang-format off
template <typename N> constexpr bool NetworkWritable =
    requires(N& n, std::unique_ptr<TNode> node) { n.Nodes().push_back(std::move(node)); } ||
    requires(N& n, std::unique_ptr<TLink> link) { n.Links().push_back(std::move(link)); } ||
    requires(N& n) { n.Delay()[0][0] = 0; } ||
    requires(N& n) { n.FNodes; } ||
    requires(N& n) { n.FLinks; } ||
    requires(N& n) { n.FDelay; } ||
    requires(N& n) { n.FRecomputation; };

template <typename N> constexpr bool NodeWritable =
    requires(N& n) { n.FNetwork; } ||
    requires(N& n, TNetwork* network) { n.JoinNetwork(network, {}); } ||
    requires(N& n) { n.FStorageCapacity; } ||
    requires(N& n) { n.FProcessorCapacity; } ||
    requires(N& n) { n.FLinks; } ||
    requires(N& n) { n.FFragments; };

template <typename L> constexpr bool LinkWritable =
    requires(L& l) { l.FNetwork; } ||
    requires(L& l, TNetwork* network) { l.JoinNetwork(network, {}); } ||
    requires(L& l) { l.FCapacity; } ||
    requires(L& l) { l.FDelay; } ||
    requires(L& l) { l.FNodeA; };

template <typename F> constexpr bool FragmentWritable =
    requires(F& f, std::unique_ptr<TCluster> c) { f.Clusters().push_back(std::move(c)); } ||
    requires(F& f) { f.FClusters; } ||
    requires(F& f) { f.FSize; } ||
    requires(F& f) { f.NodeDemand()[0] = 0; } ||
    requires(F& f) { f.FNodeDemand; } ||
    requires(F& f, TNode* node) { f.PlaceOn(node, {}); };

template <typename C> constexpr bool ClusterWritable =
    requires(C& c) { c.FFragment; } ||
    requires(C& c, TFragment* fragment) { c.PlaceIn(fragment, {}); } ||
    requires(C& c) { c.FSize; } ||
    requires(C& c) { c.FDemand; };
// clang-format on

// Only a network makes nodes and links or points them at itself, only a node places a fragment,
// only a fragment takes in a cluster.
static_assert(!std::is_default_constructible_v<TNetworkMembership>);
static_assert(!std::is_default_constructible_v<TFragmentPlacement>);
static_assert(!std::is_default_constructible_v<TClusterPlacement>);
static_assert(!NetworkWritable<TNetwork>);
static_assert(!NodeWritable<TNode>);
static_assert(!LinkWritable<TLink>);
static_assert(!FragmentWritable<TFragment>);
static_assert(!ClusterWritable<TCluster>);

}  // namespace
