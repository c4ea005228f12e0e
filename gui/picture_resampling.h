// A picture drawn at another size: its pixels resampled by the share of
// each source pixel that each new pixel covers, so that a large picture
// shrinks smoothly rather than dropping pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace pagelift::gui {

// Pixels with premultiplied alpha, one 32-bit value each (any channel
// order: every byte is resampled alike), row after row, top row first.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> values;
};

// `source` at `width` x `height` (both above zero). Each new pixel is the
// average of the source area it covers, weighted by how much of each source
// pixel lies inside it.
Pixels Resampled(const Pixels& source, int width, int height);

}  // namespace pagelift::gui
