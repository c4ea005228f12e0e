// A box centred in an area: on any monitor, fitting or larger, with the
// odd pixel where the windows have always put it.
#include "base/centring.h"

#include <gtest/gtest.h>

namespace pagelift {
namespace {

// The space left over is halved toward zero and then added to the area's corner. A box 103 wide in
// 100 leaves -3, so it starts at -1 and hangs over by 2 on the right. Halving must come first:
// -1280 + 979 / 2 gives -791, but (-1280 + 0 - 301) / 2 would give -790.
TEST(CentringTest, PutsTheBoxInTheMiddleWithTheOddPixelRightOrBelow) {
  const struct {
    const char* what = nullptr;
    // Left, top, right and bottom: 10, 20, 110, 220 is 100 wide and 200 high.
    ScreenArea area;
    int width = 0;
    int height = 0;
    ScreenPoint corner;
  } cases[] = {
      {"even margins", {0, 0, 1024, 768}, 200, 100, {412, 334}},
      {"odd margins: the odd pixel right and below", {0, 0, 100, 100}, 51, 49, {24, 25}},
      {"exactly the area", {10, 20, 110, 220}, 100, 200, {10, 20}},
      {"a monitor right of the first", {1920, 0, 3840, 1040}, 400, 300, {2680, 370}},
      {"a monitor left of and above the first", {-1280, -200, 0, 824}, 301, 201, {-791, 211}},
      {"larger by an even count: overhangs alike", {0, 0, 100, 100}, 120, 140, {-10, -20}},
      {"larger by an odd count: the odd pixel right and below",
       {0, 0, 100, 100},
       103,
       101,
       {-1, 0}},
      {"larger, on a monitor left of the first", {-1280, 0, 0, 1024}, 1283, 1027, {-1281, -1}},
      {"wider but shorter", {0, 40, 800, 600}, 900, 200, {-50, 220}},
      {"an empty box", {0, 0, 640, 480}, 0, 0, {320, 240}},
  };
  for (const auto& c : cases) {
    const ScreenPoint corner = CentredIn(c.area, c.width, c.height);
    EXPECT_EQ(corner.x, c.corner.x) << c.what;
    EXPECT_EQ(corner.y, c.corner.y) << c.what;
  }
}

}  // namespace
}  // namespace pagelift
