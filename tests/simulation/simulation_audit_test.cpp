#include <algorithm>

#include "simulation_fixture.h"

namespace {

// A window that notes, when the menus refresh, the demand of one fragment from node index 0.
class TDemandAtMenusWindow : public TSimulationWindow {
 public:
  explicit TDemandAtMenusWindow(const TFragment& fragment) : Fragment(fragment) {}
  void AutomaticStop() override {}
  void RefreshMenus() override { DemandAtMenus.push_back(Fragment.NodeDemand()[0]); }
  void RepaintViews() override {}

  const TFragment& Fragment;
  std::vector<float> DemandAtMenus;
};

// Replays the draws that seeding one fragment in the first tick makes in manual mode with the
// same demand for every cluster: per node a demand, an update level and the seed test.
struct TManualSeedDraws {
  int Demand = 0;
  bool Seeded = false;
};

std::vector<TManualSeedDraws> ReplayManualSeeding(TRandom& random, int nodes) {
  std::vector<TManualSeedDraws> draws;
  for (int i = 0; i < nodes; ++i) {
    TManualSeedDraws draw;
    draw.Demand = random.Random(75) + 25;
    random.Random(10);
    const int r = random.Random(nodes);
    draw.Seeded = random.Random(r) == 0;
    draws.push_back(draw);
  }
  return draws;
}

class SimulationAuditTest : public SimulationTest {};

TEST_F(SimulationAuditTest, TickSamplesBeforeTheModelRefreshWhichComesBeforeTheMenus) {
  // The window's fragment gets demand written behind the model's back; nothing generates.
  Simulation.SelectedNodeIndex = 3;
  Simulation.SelectedFragmentIndex = 0;
  TFragment& fragment = FragmentAt(3, 0);
  for (const auto& cluster : fragment.Clusters()) cluster->SetDemand(0, 100);
  TDemandAtMenusWindow window(fragment);
  Simulation.StartRun();

  Simulation.Tick(window);
  // The refresh recomputed the fragment before the menus refreshed, but after the samples,
  // which still saw no demand anywhere.
  ASSERT_EQ(window.DemandAtMenus.size(), 1u);
  EXPECT_FLOAT_EQ(window.DemandAtMenus[0], 100.0f);
  EXPECT_EQ(Network().SlowestResponse, 0);

  // The next tick samples the refreshed fragment: node 1 reads it over a delay of 125 or more.
  Simulation.Tick(window);
  EXPECT_GE(Network().SlowestResponse, 125 / 6);
  EXPECT_EQ(Network().FastestResponse, 0);
}

TEST_F(SimulationAuditTest, MultiFragmentWalkSkipsCopiesAndLeavesDemandOnTheNearestCopy) {
  Simulation.SingleFragment = false;
  TFragment& primary = FragmentAt(0, 0);                       // fragment 10 on node 1
  TFragment& copy = *primary.Replicate(&NodeAt(2));            // its copy on node 3
  TFragment& other = *FragmentAt(4, 1).Replicate(&NodeAt(0));  // a copy of 51 on node 1

  // Only the thirty primaries draw, in the order of the walk.
  TRandom reference;
  reference.SetState(Random.GetState());
  std::vector<std::vector<TManualSeedDraws>> draws;
  for (int f = 0; f < 30; ++f) draws.push_back(ReplayManualSeeding(reference, 6));

  Simulation.StartRun();
  Simulation.Tick();
  EXPECT_EQ(Random.GetState(), reference.GetState());

  // Each node's demand on fragment 10 sits on the copy nearest to that node, and only there.
  for (int i = 0; i < 6; ++i) {
    const TManualSeedDraws& draw = draws[0][static_cast<std::size_t>(i)];
    const int expected = draw.Seeded ? draw.Demand : 0;
    TFragment* nearest = primary.NearestCopy(&NodeAt(i));
    TFragment* away = nearest == &primary ? &copy : &primary;
    for (std::size_t c = 0; c < primary.Clusters().size(); ++c) {
      EXPECT_EQ(nearest->Clusters()[c]->Demand()[i], expected) << "node index " << i;
      EXPECT_EQ(away->Clusters()[c]->Demand()[i], 0) << "node index " << i;
    }
  }
  // The copy of 51 on node 1 carries demand only from the nodes it is nearest to.
  for (int i = 0; i < 6; ++i) {
    if (FragmentAt(4, 1).NearestCopy(&NodeAt(i)) != &other) {
      EXPECT_EQ(other.Clusters()[0]->Demand()[i], 0) << "node index " << i;
    }
  }
}

TEST_F(SimulationAuditTest, SingleFragmentGeneratesForASelectedCopyAlone) {
  TFragment& primary = FragmentAt(0, 0);
  TFragment& copy = *primary.Replicate(&NodeAt(2));
  // A click on the copy (the last fragment of node 3).
  SelectFragment(2, static_cast<int>(NodeAt(2).Fragments().size()) - 1);
  Simulation.AutoDemands = true;

  // Per node: demand, update level, step, seed test, for this fragment only.
  TRandom reference;
  reference.SetState(Random.GetState());
  std::vector<int> demand;
  std::vector<bool> seeded;
  for (int i = 0; i < 6; ++i) {
    demand.push_back(reference.Random(75) + 25);
    reference.Random(10);
    reference.Random(100);
    const int r = reference.Random(6);
    seeded.push_back(reference.Random(r) == 0);
  }
  ASSERT_NE(std::count(seeded.begin(), seeded.end(), true), 0);

  Simulation.StartRun();
  Simulation.Tick();
  EXPECT_EQ(Random.GetState(), reference.GetState());
  for (int i = 0; i < 6; ++i) {
    for (std::size_t c = 0; c < copy.Clusters().size(); ++c) {
      EXPECT_EQ(copy.Clusters()[c]->Demand()[i],
                seeded[static_cast<std::size_t>(i)] ? demand[static_cast<std::size_t>(i)] : 0);
      EXPECT_EQ(primary.Clusters()[c]->Demand()[i], 0) << "no exchange with the primary";
    }
  }
}

}  // namespace
