/*
 * Checks a link's derived values and its place in the network. Utilization drives delay and
 * colour, and selection is stored both on the link and as an index in the network. The later tests
 * add and remove links and verify that the end nodes' link lists and connectivity follow,
 * including for parallel links and a link whose two ends are the same node.
 */
#include <gtest/gtest.h>

#include "model/colour_ramps.h"
#include "model_test_support.h"

namespace {

// One step of load on a link, with the delay expected from its base delay.
struct LoadCase {
  float Utilization;
  int BaseDelay;
  int Delay;
};

// Below 50 the base delay applies unchanged. From 50 to 100 inclusive it is multiplied by 1 +
// utilization / 100 and truncated, so 15 at 65 gives 24.75 and then 24. Anything above 100 gives
// 999, whatever the base.
TEST(LinkTest, LoadSlowsTheLinkDown) {
  TModelFixture model;
  TLink& link = *model.Network->Links()[0];
  const LoadCase cases[] = {
      {0, 10, 10},   {49.9f, 10, 10},   {50, 10, 15},     {65, 10, 16},  // 16.5 truncated
      {100, 10, 20}, {100.5f, 10, 999}, {1e30f, 10, 999}, {65, 15, 24},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.Utilization);
    // The link is reused for all rows, so the base delay is set again before the load is applied
    // to it.
    link.SetDelay(c.BaseDelay);
    link.SetUtilization(c.Utilization);
    EXPECT_EQ(link.Delay(), c.Delay);
    EXPECT_EQ(link.Utilization, c.Utilization);
    EXPECT_EQ(link.Colour, LinkUtilizationColour(c.Utilization));
    EXPECT_EQ(link.SelectionColour, link.Colour);
  }
}

TEST(LinkTest, SettersDeriveTheirCompanions) {
  TModelFixture model;
  TLink& link = *model.Network->Links()[0];
  link.SetCapacity(59);
  EXPECT_EQ(link.Width, 2);
  link.SetDelay(7);
  EXPECT_EQ(link.BaseDelay(), 7.0f);
  EXPECT_EQ(link.BaseDelayValue(), 7);
  EXPECT_EQ(link.Delay(), 7);
}

TEST(LinkTest, TypeIsLanOrWan) {
  TModelFixture model;
  TLink& link = *model.Network->Links()[0];
  link.SetType(TLink::WAN);
  EXPECT_EQ(link.Type, TLink::WAN);
  // An add-link dialog with no type chosen hands over -1: the link keeps its type.
  link.SetType(-1);
  EXPECT_EQ(link.Type, TLink::WAN);
  link.SetType(TLink::LAN);
  link.SetType(2);
  EXPECT_EQ(link.Type, TLink::LAN);
}

// A second generator starts from the same state and repeats the expected draws. The order matters,
// because the type decides which range the delay is drawn from.
TEST(LinkTest, NewLinkDrawsTypeThenDelay) {
  TModelFixture model;
  const std::uint64_t before = model.Random.GetState();
  TRandom replay;
  replay.SetState(before);
  const bool local = replay.Random(2) != 0;
  const int delay = local ? replay.Random(9) + 1 : replay.Random(40) + 10;

  TLink* link = model.Network->AddLink(model.Node(1), model.Node(6));
  EXPECT_EQ(link->Id, 7);
  EXPECT_EQ(link->Type, local ? TLink::LAN : TLink::WAN);
  EXPECT_EQ(link->Delay(), delay);
  EXPECT_EQ(link->Capacity(), 100);
  EXPECT_EQ(link->Utilization, 0.0f);
  // Equal end states show that creating the link consumed exactly these two draws; one more would
  // shift the random sequence for whatever is created next.
  EXPECT_EQ(model.Random.GetState(), replay.GetState());
}

TEST(LinkTest, SelectionRecordsTheIndexInTheNetwork) {
  TModelFixture model;
  TLink& link = *model.Network->Links()[3];
  link.Select(RGB(255, 0, 0));
  EXPECT_TRUE(link.Selected);
  EXPECT_EQ(model.Network->SelectedLink, 3);
  EXPECT_EQ(link.SelectionColour, RGB(255, 0, 0));
  EXPECT_TRUE(model.Network->HasSelection());
  link.SetUtilization(60);  // the outline keeps the selection colour
  EXPECT_EQ(link.SelectionColour, RGB(255, 0, 0));
  link.Deselect();
  EXPECT_FALSE(link.Selected);
  EXPECT_EQ(model.Network->SelectedLink, -1);
  EXPECT_EQ(link.SelectionColour, link.Colour);
  EXPECT_FALSE(model.Network->HasSelection());
}

TEST(LinkTest, RemoveLinkDetachesItFromBothEnds) {
  TModelFixture model;
  TNode* node3 = model.Node(3);
  TNode* node6 = model.Node(6);
  EXPECT_EQ(node3->Links().size(), 3u);
  model.Network->Links()[2]->Select(RGB(255, 0, 0));  // link 3: 3 - 6
  model.Network->RemoveLink(2);
  EXPECT_EQ(model.Network->Links().size(), 5u);
  EXPECT_EQ(model.Network->SelectedLink, -1);
  EXPECT_EQ(node3->Links().size(), 2u);
  EXPECT_EQ(node6->Links().size(), 1u);
  // Connectivity is links against the five other nodes, in percent: 2 / 5 gives 40 and 1 / 5 gives
  // 20.
  EXPECT_EQ(node3->Connectivity, 40);
  EXPECT_EQ(node6->Connectivity, 20);
  for (const auto& link : model.Network->Links()) EXPECT_NE(link->Id, 3);

  // Five links remain, so index 5 is the first one past the end.
  model.Network->RemoveLink(5);  // no such index: nothing happens
  model.Network->RemoveLink(-1);
  EXPECT_EQ(model.Network->Links().size(), 5u);
}

TEST(LinkTest, ParallelLinksAreIndependent) {
  TModelFixture model;
  TLink* second = model.Network->AddLink(model.Node(1), model.Node(2));
  EXPECT_NE(second, model.Network->Links()[0].get());
  EXPECT_EQ(model.Node(1)->Links().size(), 2u);
  // Parallel links count separately: two links against five other nodes give 40, even though both
  // lead to node 2.
  EXPECT_EQ(model.Node(1)->Connectivity, 40);
  model.Network->RemoveLink(0);
  EXPECT_EQ(model.Node(1)->Links().size(), 1u);
  EXPECT_EQ(model.Node(1)->Links()[0], second);
}

TEST(LinkTest, LinkFromANodeToItselfDetachesCleanly) {
  TModelFixture model;
  TNode* node1 = model.Node(1);
  model.Network->AddLink(node1, node1);
  // The link is entered once for each end, so node 1 lists it twice beside its original link.
  // Removal has to take out both entries, which the final count of 1 confirms.
  EXPECT_EQ(node1->Links().size(), 3u);
  model.Network->ComputeShortestPaths();
  EXPECT_EQ(node1->Colour, RGB(0, 0, 255));  // marked until its next utilization update
  node1->UpdateUtilization();
  EXPECT_NE(node1->Colour, RGB(0, 0, 255));
  // The tables are remembered now; the marking is still done each time.
  model.Network->ComputeShortestPaths();
  EXPECT_EQ(node1->Colour, RGB(0, 0, 255));
  node1->UpdateUtilization();
  model.Network->RemoveLink(6);
  EXPECT_EQ(node1->Links().size(), 1u);
}

}  // namespace
