// A picture resampled to another size by the area each new pixel covers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/picture_resampling.h"

namespace pagelift::gui {
namespace {

TEST(PictureResamplingTest, EachNewPixelIsTheWeightedAverageOfTheAreaItCovers) {
  const struct {
    const char* name;
    Pixels source;
    int width, height;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"halved: pairs averaged per byte",
       {4, 1, {0x00000000, 0xFF804020, 0x10101010, 0x30303030}},
       2,
       1,
       {0x80402010, 0x20202020}},
      {"three into two: a whole pixel and half of the next",
       {3, 1, {0x00000000, 0x000000FF, 0x00000000}},
       2,
       1,
       {0x00000055, 0x00000055}},
      {"down a column as across a row",
       {1, 4, {0xFF000000, 0xFF000000, 0x00000000, 0x00000000}},
       1,
       2,
       {0xFF000000, 0x00000000}},
      {"both axes at once",
       {2, 2, {0xFF0000FF, 0x00000000, 0x00000000, 0x00000000}},
       1,
       1,
       {0x40000040}},
      {"doubled: each pixel covers part of one",
       {2, 1, {0x11223344, 0x55667788}},
       4,
       1,
       {0x11223344, 0x11223344, 0x55667788, 0x55667788}},
      {"the same size: the same pixels", {2, 2, {1, 2, 3, 4}}, 2, 2, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    const Pixels result = Resampled(c.source, c.width, c.height);
    EXPECT_EQ(result.width, c.width) << c.name;
    EXPECT_EQ(result.height, c.height) << c.name;
    EXPECT_EQ(result.values, c.expected) << c.name;
  }
}

// A flat colour stays flat at every size: no weight is lost or counted
// twice where a new pixel's edge falls inside a source pixel.
TEST(PictureResamplingTest, AFlatPictureStaysFlatAtEverySize) {
  const Pixels flat{7, 5, std::vector<std::uint32_t>(35, 0xC0A01060)};
  for (const int side : {1, 2, 3, 4, 6, 9, 13, 40}) {
    const Pixels result = Resampled(flat, side, side + 1);
    ASSERT_EQ(result.values.size(), static_cast<std::size_t>(side * (side + 1)));
    for (std::uint32_t value : result.values) EXPECT_EQ(value, 0xC0A01060u) << side;
  }
}

}  // namespace
}  // namespace pagelift::gui
