/*
 * Pins down colour packing, the narrowing of a long double to a colour byte, and four ramps that
 * turn a percentage into a colour. Expected ramp colours are built with RGB, so the layout test
 * underpins the others. The ramp tables rest on the truncation and wrap-around that the byte test
 * fixes.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/colour.h"
#include "model/colour_ramps.h"

namespace {

TEST(ColourTest, RgbLayoutIsBlueGreenRed) {
  EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
  EXPECT_EQ(RedOf(RGB(1, 2, 3)), 1);
  EXPECT_EQ(GreenOf(RGB(1, 2, 3)), 2);
  EXPECT_EQ(BlueOf(RGB(1, 2, 3)), 3);
}

TEST(ColourTest, ColourByteTruncatesAndKeepsTheLowByte) {
  EXPECT_EQ(ColourByte(254.999L), 254);
  EXPECT_EQ(ColourByte(256.0L), 0);
  EXPECT_EQ(ColourByte(300.7L), 44);
  EXPECT_EQ(ColourByte(-0.9L), 0);
  EXPECT_EQ(ColourByte(-1.0L), 255);
  // The fraction is dropped first, then the low byte is kept: -255.5 becomes -255, and -255 + 256
  // = 1. In the same way 300.7 becomes 300, and 300 - 256 = 44.
  EXPECT_EQ(ColourByte(-255.5L), 1);
  EXPECT_EQ(ColourByte(1e30L), 0);  // far beyond any integer type, still defined
  EXPECT_EQ(ColourByte(std::numeric_limits<long double>::quiet_NaN()), 0);
}

struct RampCase {
  long double Figure;
  TColour Node, Link, Cluster, Fragment;
};

TEST(ColourTest, RampsAtTheirMarks) {
  const RampCase cases[] = {
      {0, RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)},
      // 50 * 2 * 2.55 truncates to 254: the double nearest to 2.55 lies below it.
      {50, RGB(254, 0, 254), RGB(0, 0, 254), RGB(254, 254, 0), RGB(0, 254, 254)},
      {60, RGB(203, 0, 203), RGB(0, 0, 203), RGB(203, 203, 0), RGB(0, 203, 203)},
      {100, RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)},
      // Above 100: red for nodes and links; the byte wraps for clusters and fragments.
      {100.5L, RGB(255, 0, 0), RGB(255, 0, 0), RGB(254, 254, 0), RGB(0, 254, 254)},
      {110, RGB(255, 0, 0), RGB(255, 0, 0), RGB(206, 206, 0), RGB(0, 206, 206)},
  };
  for (const RampCase& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.Figure));
    EXPECT_EQ(NodeUtilizationColour(c.Figure), c.Node);
    EXPECT_EQ(LinkUtilizationColour(c.Figure), c.Link);
    EXPECT_EQ(ClusterDemandColour(c.Figure), c.Cluster);
    EXPECT_EQ(ResponseTimeColour(c.Figure), c.Fragment);
  }
}

TEST(ColourTest, RampsBelowHalfway) {
  EXPECT_EQ(NodeUtilizationColour(10), RGB(255, 204, 255));
  EXPECT_EQ(LinkUtilizationColour(10), RGB(204, 204, 255));
  EXPECT_EQ(ClusterDemandColour(30), RGB(255, 255, 102));
  EXPECT_EQ(ResponseTimeColour(10), RGB(204, 255, 255));
  // These values fit 255 - figure * 2 * 2.55, truncated last: 10 gives 255 - 51 = 204, and 49.9
  // gives 255 - 254.49 = 0.51, hence 0.
  EXPECT_EQ(NodeUtilizationColour(49.9L), RGB(255, 0, 255));
}

}  // namespace
