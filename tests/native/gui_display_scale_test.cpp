// Design pixels and fonts at other display scales, rounded as MulDiv rounds.
#include <gtest/gtest.h>

#include "gui/display_scale.h"

namespace pagelift::gui {
namespace {

TEST(DisplayScaleTest, ScaledToTheNearestPixelHalvesAwayFromZero) {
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

TEST(DisplayScaleTest, AFontsHeightIsScaledButTheSystemsStatusFontIsLeftToTheSystem) {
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
