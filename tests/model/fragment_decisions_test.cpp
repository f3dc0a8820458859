// The network has every new primary fragment's decision models made by the factory it was given,
// and counts each making, replacing and release; the model needs no particular kind of models.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "model/fragment.h"
#include "model/fragment_decisions.h"
#include "model/network.h"
#include "model/node.h"
#include "model/random.h"
#include "model/settings.h"

namespace {

// Models that decide nothing and remember which fragment they were made for.
struct TRecordedDecisions : TFragmentDecisions {
  explicit TRecordedDecisions(TFragment& fragment) : Fragment(&fragment) {}
  int ChooseMigrationTarget() override { return -1; }
  void ChooseReplicationTargets(TReplicationTargets&) override {}
  TFragment* Fragment;
};

// The declaration order matters. Network's constructor already calls the factory, and the factory
// writes to Made through the captured this, so Made and Factory must be constructed before
// Network.
struct FragmentDecisionsTest : ::testing::Test {
  TSimulationSettings Settings;
  TRandom Random;
  std::vector<TFragment*> Made;
  std::shared_ptr<const TDecisionModelFactory> Factory =
      std::make_shared<const TDecisionModelFactory>([this](TFragment& fragment) {
        // Made holds bare pointers that do not keep fragments alive. After a removal an entry may
        // dangle, so the tests only count entries or compare addresses and do not dereference
        // them.
        Made.push_back(&fragment);
        return std::make_unique<TRecordedDecisions>(fragment);
      });
  TNetwork Network{Settings, Random, Factory};

  TFragment& First() { return *Network.Nodes()[0]->Fragments()[0]; }
};

TEST_F(FragmentDecisionsTest, EveryPrimaryOfTheDefaultNetworkHasItsOwnModels) {
  // Six default nodes with five fragments apiece give 30.
  ASSERT_EQ(Made.size(), 30u);
  for (const auto& node : Network.Nodes()) {
    for (const auto& fragment : node->Fragments()) {
      // The cast yields null both for a fragment without models and for models of another type.
      // The assertion then ends the test before the pointer is used.
      const auto* decisions = dynamic_cast<const TRecordedDecisions*>(fragment->Decisions());
      ASSERT_NE(decisions, nullptr);
      EXPECT_EQ(decisions->Fragment, fragment.get());
    }
  }
  EXPECT_EQ(Network.DecisionModelGeneration(), 30u);
}

TEST_F(FragmentDecisionsTest, StampsTellEveryMakingApart) {
  std::set<std::uint64_t> stamps;
  for (const auto& node : Network.Nodes())
    for (const auto& fragment : node->Fragments()) stamps.insert(fragment->DecisionsStamp());
  // A set drops duplicates, so 30 entries prove that no two fragments share a stamp.
  EXPECT_EQ(stamps.size(), 30u);
  TFragment& fragment = First();
  const std::uint64_t before = fragment.DecisionsStamp();
  // A replacement raises the network's generation, and the fragment takes the new value as its
  // stamp. That is why the newest stamp equals the generation.
  fragment.ReplaceDecisions(std::make_unique<TRecordedDecisions>(fragment));
  EXPECT_GT(fragment.DecisionsStamp(), before);
  EXPECT_EQ(fragment.DecisionsStamp(), Network.DecisionModelGeneration());
}

TEST_F(FragmentDecisionsTest, ACopyHasNoModelsAndADestroyedPrimaryCountsItsRelease) {
  TFragment& primary = First();
  TFragment* copy = primary.Replicate(Network.Nodes()[1].get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Decisions(), nullptr);
  EXPECT_EQ(Made.size(), 30u) << "a copy asks the factory for nothing";

  // Read after the copy is made, so that only the two removals are measured. The copy goes first;
  // the primary then has no copy left to pass its role to, and its own release accounts for the
  // whole increase of one.
  const std::uint64_t generation = Network.DecisionModelGeneration();
  Network.Nodes()[1]->RemoveFragment(copy, true);
  EXPECT_EQ(Network.DecisionModelGeneration(), generation) << "a copy released no models";
  Network.Nodes()[0]->RemoveFragment(&primary, true);
  EXPECT_EQ(Network.DecisionModelGeneration(), generation + 1);
}

TEST_F(FragmentDecisionsTest, ReplacingWithNoneCountsOnceAndNoneAgainCountsNothing) {
  TFragment& fragment = First();
  const std::uint64_t generation = Network.DecisionModelGeneration();
  // Going from models to none is a release and counts. The second call finds nothing to release,
  // so the generation must stay put.
  fragment.ReplaceDecisions(nullptr);
  EXPECT_EQ(fragment.Decisions(), nullptr);
  EXPECT_EQ(Network.DecisionModelGeneration(), generation + 1);
  fragment.ReplaceDecisions(nullptr);
  EXPECT_EQ(Network.DecisionModelGeneration(), generation + 1);
}

TEST_F(FragmentDecisionsTest, PartitioningAsksTheFactoryForEachNewFragment) {
  TFragment& fragment = First();
  // Clusters 2 and 3 differ from the first and split off together.
  for (const int k : {2, 3}) {
    // Node 1 has one processor, which leaves the partitioning threshold of 75 unscaled. A
    // difference of 80 from the untouched clusters is enough to split, while clusters 2 and 3
    // remain equal to each other and so share one new fragment.
    fragment.Clusters()[k]->SetDemand(0, 80);
    fragment.Clusters()[k]->UpdateDemand();
  }
  const std::size_t before = Made.size();
  const std::size_t fragments = Network.Nodes()[0]->Fragments().size();
  fragment.Partition();
  const std::size_t added = Network.Nodes()[0]->Fragments().size() - fragments;
  ASSERT_EQ(added, 1u);
  EXPECT_EQ(Made.size() - before, added);
  // The new fragment is appended to its node's list, so the factory's latest call and the last
  // list entry must be the same object.
  EXPECT_EQ(Made.back(), Network.Nodes()[0]->Fragments().back().get());
}

TEST(FragmentDecisionsWithoutFactoryTest, ANetworkWithoutAFactoryMakesFragmentsWithoutModels) {
  TSimulationSettings settings;
  TRandom random;
  // A null factory is a valid argument: construction still fills the nodes with fragments, and the
  // generation stays at 0 because nothing was made.
  TNetwork network(settings, random, nullptr);
  ASSERT_FALSE(network.Nodes().empty());
  for (const auto& node : network.Nodes())
    for (const auto& fragment : node->Fragments()) EXPECT_EQ(fragment->Decisions(), nullptr);
  EXPECT_EQ(network.DecisionModelGeneration(), 0u);
}

}  // namespace
