/*
 * Checks that a network written as text and built again is the same network, in its text and in
 * how it behaves afterwards. The network's own section is wrapped in fixed program and simulation
 * sections, so that it passes through the formatter, the parser and the builder. Equality is
 * judged mainly on the formatted text, with radii, owners and link order compared directly. One
 * test reopens a default network; the other changes it first, reopens it, and then makes the same
 * further changes to both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "decisions/fuzzy_decisions.h"
#include "design/network_builder.h"
#include "design/network_writer.h"
#include "design/parser.h"
#include "design/text.h"
#include "model/cluster.h"
#include "model/fragment.h"
#include "model/network.h"
#include "model/random.h"
#include "model/settings.h"

namespace {

// Serves as the equality test: two networks count as equal when all that the writer puts out
// agrees. What the writer leaves out has to be compared separately, as the first test does with
// the owner pointers.
std::string NetworkText(const TNetwork& network) {
  return TDesignText::Format(TDesignNetworkWriter::ToJson(network));
}

// Reads the network back through the whole file format: JSON text, parser, builder.
std::unique_ptr<TNetwork> Reopen(const TNetwork& network, const TSimulationSettings& settings,
                                 TRandom& random) {
  // ordered_json keeps members in the order they are added, where plain nlohmann::json sorts them
  // by name.
  nlohmann::ordered_json document;
  document["format"] = "quorlane-network-design";
  document["version"] = 1;
  // These values just have to be accepted: the replication threshold must be 100 -
  // replication_level, here 50. They do not reach the rebuilt network, which gets the caller's
  // settings.
  document["program"] = {{"partitioning_threshold", 75},
                         {"migration_threshold", 50},
                         {"combining_threshold", 50},
                         {"replication_threshold", 50},
                         {"destruction_threshold", 5},
                         {"replication_level", 50},
                         {"update_ratio", 50},
                         {"replica_synchronization", 50},
                         {"self_organization_enabled", false},
                         {"partition_turn", false},
                         {"random_state", "1"}};
  // The activity history must have exactly 1000 entries; 999 are refused.
  document["simulation"] = {{"auto_demands", false},
                            {"single_fragment", true},
                            {"same_cluster_demands", true},
                            {"frequencies",
                             {{"self_organization", 10},
                              {"partitioning", 5},
                              {"migration", 10},
                              {"combining", 5},
                              {"replication", 3},
                              {"destruction", 10}}},
                            {"operations",
                             {{"partitioning", false},
                              {"migration", false},
                              {"combining", false},
                              {"replication", false},
                              {"destruction", false}}},
                            {"tick_count", 1000},
                            {"operation_count", 0},
                            {"activity_history", std::vector<int>(1000, 0)},
                            {"selected_node_index", -1},
                            {"selected_link_index", -1},
                            {"selected_fragment_index", -1},
                            {"selected_cluster_index", -1},
                            {"selection_colour", 255}};
  document["network"] = TDesignNetworkWriter::ToJson(network);
  const TDesign design = TDesignParser::ParseText(TDesignText::Format(document));
  return TDesignNetworkBuilder::Build(*design.Network, settings, random, FuzzyDecisionModels());
}

// Gives every cluster of the fragment the same demand and update level from one node. UpdateDemand
// comes last, when both values are in place. The fragment is not asked for new statistics here;
// that is a separate call to UpdateStatistics.
void SetDemand(TFragment& fragment, int node, int demand, int update) {
  for (auto& cluster : fragment.Clusters()) {
    cluster->SetDemand(static_cast<std::size_t>(node), demand);
    cluster->SetUpdateLevel(static_cast<std::size_t>(node), update);
    cluster->UpdateDemand();
  }
}

// A copy of fragment on node, linked into its group, and both copies' statistics recomputed.
TFragment* Replicate(TFragment& fragment, TNode& node) {
  TFragment* replica = fragment.AttachCopy(&node);
  replica->UpdateStatistics();
  fragment.UpdateStatistics();
  return replica;
}

// GoogleTest makes a new fixture object for each test, so no settings or draws carry over. The
// members outlive the networks that are local to a test body and were given references to them.
class DesignNetworkRoundTrip : public ::testing::Test {
 protected:
  TSimulationSettings Settings;
  TRandom Random;
};

TEST_F(DesignNetworkRoundTrip, DefaultNetworkReadsBackUnchanged) {
  TNetwork network(Settings, Random, FuzzyDecisionModels());
  network.UpdateLinkUtilizations();
  // A generator of its own, not the one the network was made with: after the build its state is
  // compared with that of a new TRandom, which shows any draw.
  TRandom other;
  const auto reopened = Reopen(network, Settings, other);
  EXPECT_EQ(NetworkText(*reopened), NetworkText(network));
  EXPECT_EQ(other.GetState(), TRandom().GetState()) << "building must draw nothing";
  for (std::size_t i = 0; i < network.Nodes().size(); ++i) {
    EXPECT_EQ(reopened->Nodes()[i]->Radius, network.Nodes()[i]->Radius);
    // The owner must be the reopened network itself. A pointer to the original would go unnoticed
    // in the text.
    EXPECT_EQ(reopened->Nodes()[i]->Network(), reopened.get());
    // Fatal on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(reopened->Nodes()[i]->Links().size(), network.Nodes()[i]->Links().size());
    for (std::size_t k = 0; k < network.Nodes()[i]->Links().size(); ++k) {
      EXPECT_EQ(reopened->Nodes()[i]->Links()[k]->Id, network.Nodes()[i]->Links()[k]->Id);
    }
    for (std::size_t f = 0; f < network.Nodes()[i]->Fragments().size(); ++f) {
      const TFragment& original = *network.Nodes()[i]->Fragments()[f];
      const TFragment& copy = *reopened->Nodes()[i]->Fragments()[f];
      EXPECT_EQ(copy.Size(), original.Size());
      EXPECT_EQ(copy.Radius, original.Radius);
      EXPECT_EQ(copy.Node(), reopened->Nodes()[i].get());
      for (std::size_t c = 0; c < original.Clusters().size(); ++c) {
        EXPECT_EQ(copy.Clusters()[c]->Radius, original.Clusters()[c]->Radius);
        EXPECT_EQ(copy.Clusters()[c]->Fragment(), &copy);
      }
    }
  }
  for (std::size_t k = 0; k < network.Links().size(); ++k) {
    EXPECT_EQ(reopened->Links()[k]->Width, network.Links()[k]->Width);
    EXPECT_EQ(reopened->Links()[k]->Network(), reopened.get());
  }
}

// Replicas, a removed node and link, an added node, stale per-node entries beyond the node
// count, and a selection: the reopened network answers every later change exactly like the
// original.
TEST_F(DesignNetworkRoundTrip, ChangedNetworkContinuesLikeTheOriginal) {
  TNetwork network(Settings, Random, FuzzyDecisionModels());
  // Demand is set from nodes 0 and 5, the same two that receive copies of this fragment below.
  SetDemand(*network.Nodes()[3]->Fragments()[1], 0, 80, 30);
  SetDemand(*network.Nodes()[3]->Fragments()[1], 5, 40, 10);
  SetDemand(*network.Nodes()[0]->Fragments()[0], 5, 90, 70);
  Replicate(*network.Nodes()[3]->Fragments()[1], *network.Nodes()[0]);
  Replicate(*network.Nodes()[3]->Fragments()[1], *network.Nodes()[5]);
  network.RemoveNode(2);
  network.RemoveLink(0);
  network.AddNode(60, 60);
  network.AddLink(network.Nodes()[0].get(), network.Nodes()[5].get());
  network.UpdateLinkUtilizations();
  network.Nodes()[1]->Select(255);
  network.Nodes()[1]->Fragments()[2]->Select(255);

  const auto reopened = Reopen(network, Settings, Random);
  // Fatal, since a difference at the start would make the comparison after the further changes
  // meaningless.
  ASSERT_EQ(NetworkText(*reopened), NetworkText(network));

  // Both networks get the same steps, so a wrong link or leftover value that the text did not show
  // can surface in the results. They share Settings and Random: a step added here that draws
  // numbers would give each network different ones.
  for (TNetwork* net : {&network, reopened.get()}) {
    SetDemand(*net->Nodes()[2]->Fragments()[1], 1, 55, 20);
    SetDemand(*net->Nodes()[0]->Fragments()[5], 4, 35, 90);
    net->RemoveNode(4);
    net->UpdateLinkUtilizations();
    net->Nodes()[2]->Fragments()[1]->UpdateStatistics();
  }
  EXPECT_EQ(NetworkText(*reopened), NetworkText(network));
}

}  // namespace
