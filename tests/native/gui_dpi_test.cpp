// Pixels and fonts at other display scales, rounded as MulDiv rounds.
#include <gtest/gtest.h>

#include "gui/dpi.h"

namespace pagelift::gui {
namespace {

TEST(DpiTest, ScaledToTheNearestPixelHalvesAwayFromZero) {
  const struct {
    int value;
    int dpi;
    int scaled;
  } cases[] = {
      {416, 96, 416},
      {416, 120, 520},
      {416, 144, 624},
      {416, 192, 832},
      {269, 144, 404},
      {75, 120, 94},    // 93.75
      {13, 120, 16},    // 16.25
      {1, 144, 2},      // 1.5
      {1, 120, 1},      // 1.25
      {-11, 120, -14},  // -13.75
      {-11, 144, -17},  // -16.5, away from zero as for 16.5
      {-13, 144, -20},  // -19.5
      {-11, 192, -22},
      {0, 144, 0},
      {7, 72, 5},  // 5.25: below the design scale too
      {1000000, 480, 5000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Scaled(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
  }
}

// A window laid out at one monitor's scale, moved to another's.
TEST(DpiTest, RescaledFromOneScaleToAnotherAsMulDivRounds) {
  const struct {
    int value;
    int from;
    int to;
    int rescaled;
  } cases[] = {
      {125, 120, 144, 150}, {25, 144, 120, 21},  // 20.83
      {3, 144, 96, 2},      {1, 192, 96, 1},     // 0.5, away from zero
      {-1, 192, 96, -1},                         // -0.5
      {-17, 144, 120, -14},                      // -14.17
      {250, 192, 192, 250},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rescaled(c.value, c.from, c.to), c.rescaled)
        << c.value << " from " << c.from << " to " << c.to;
  }
}

TEST(DpiTest, AFontsHeightIsScaledButTheSystemsStatusFontIsLeftToTheSystem) {
  Font bold;
  bold.height = -11;
  bold.bold = true;
  const Font scaled = ScaledFont(bold, 144);
  EXPECT_EQ(scaled.height, -17);
  EXPECT_TRUE(scaled.bold);
  EXPECT_EQ(scaled.name, u"Tahoma");

  Font status;
  status.system_status_font = true;
  EXPECT_EQ(ScaledFont(status, 192).height, status.height);
}

}  // namespace
}  // namespace pagelift::gui
