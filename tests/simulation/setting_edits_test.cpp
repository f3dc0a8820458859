// The frequencies and thresholds dialogs' edits, shared by the desktop program and the runners.
#include "simulation/setting_edits.h"

#include <array>
#include <utility>

#include "simulation_fixture.h"

namespace {

// The first value is a ceiling for the other five: with 20 in front, 50 and 30 both come down to
// 20, while 5, 3 and 0 stay. A front value of 0 therefore zeroes the whole row, and the last two
// rows, with nothing above their first value, come back unchanged.
TEST(SettingEditsTest, FrequenciesEnteredInOrderAreBoundByTheSelfOrganizationFrequency) {
  struct Case {
    TFrequencies Entered, Shown;
  };
  const Case cases[] = {
      {{20, 50, 30, 5, 3, 0}, {20, 20, 20, 5, 3, 0}},
      {{0, 10, 0, 100, 1, 0}, {0, 0, 0, 0, 0, 0}},
      {{100, 100, 99, 0, 50, 100}, {100, 100, 99, 0, 50, 100}},
      {{10, 5, 10, 5, 3, 10}, {10, 5, 10, 5, 3, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(FrequenciesEnteredInOrder(c.Entered), c.Shown);
}

TEST_F(SimulationTest, FrequenciesStandInTheDialogsOrder) {
  // The order the dialog, --frequencies and a saved design share: S, P, M, C, R, D.
  EXPECT_EQ(Simulation.Frequencies.Values, (std::array<int, 6>{10, 5, 10, 5, 3, 10}));
  // Six different values, so a name tied to the wrong position fails; the default values repeat 10
  // and 5 and would hide such a swap.
  const TFrequencies shown{{4, 50, 30, 5, 3, 0}};
  const std::pair<TFrequency, int> named[] = {
      {TFrequency::SelfOrganization, 4}, {TFrequency::Partitioning, 50},
      {TFrequency::Migration, 30},       {TFrequency::Combining, 5},
      {TFrequency::Replication, 3},      {TFrequency::Destruction, 0}};
  for (const auto& [which, value] : named) EXPECT_EQ(shown[which], value);
}

// ApplyThresholds copies the five values by position and derives the level as 100 minus the
// replication threshold, the fourth value: 20 gives 80, and the ends 0 and 100 give 100 and 0.
TEST(SettingEditsTest, TheReplicationLevelFollowsTheReplicationThreshold) {
  struct Case {
    TThresholdValues Thresholds;
    int Level;
  };
  for (const Case& c : {Case{{60, 40, 30, 20, 9}, 80}, Case{{0, 0, 0, 0, 0}, 100},
                        Case{{100, 100, 100, 100, 100}, 0}}) {
    TSimulationSettings settings;
    ApplyThresholds(settings, c.Thresholds);
    EXPECT_EQ(settings.PartitioningThreshold, c.Thresholds[0]);
    EXPECT_EQ(settings.MigrationThreshold, c.Thresholds[1]);
    EXPECT_EQ(settings.CombiningThreshold, c.Thresholds[2]);
    EXPECT_EQ(settings.ReplicationThreshold, c.Thresholds[3]);
    EXPECT_EQ(settings.ReplicationLevel, c.Level);
    EXPECT_EQ(settings.DestructionThreshold, c.Thresholds[4]);
    // Nothing else of the program-wide settings changes.
    EXPECT_EQ(settings.UpdateRatio, TSimulationSettings{}.UpdateRatio);
    EXPECT_EQ(settings.PartitionTurn, false);
  }
}

}  // namespace
