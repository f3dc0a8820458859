#include <gtest/gtest.h>

#include "model_test_support.h"

namespace {

// Removing a link before the selected one leaves SelectedLink past the end of Links; an index
// that names no link counts as no selection.
TEST(SelectionIndexTest, AnIndexThatNamesNothingIsNoSelection) {
  TModelFixture model;
  TNetwork& network = *model.Network;
  network.Links[5]->Select(RGB(255, 0, 0));
  ASSERT_TRUE(network.HasSelection());
  network.RemoveLink(0);
  EXPECT_EQ(network.SelectedLink, 5);
  EXPECT_FALSE(network.HasSelection());

  network.SetSelectedLink(-1);
  network.SetSelectedNode(network.NodeCount());
  EXPECT_FALSE(network.HasSelection());
  network.SetSelectedNode(-7);
  EXPECT_FALSE(network.HasSelection());
  network.SetSelectedNode(0);
  EXPECT_TRUE(network.HasSelection());
}

}  // namespace
