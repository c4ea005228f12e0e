// The size a PNG file gives in its header, read without decoding it.
#pragma once

#include <optional>
#include <string_view>

namespace pagelift::gui {

struct PngSize {
  int width = 0;
  int height = 0;
  bool operator==(const PngSize&) const = default;
};

// The width and height of the header chunk that must open a PNG file; empty
// when `bytes` do not open with the PNG signature and a whole header chunk,
// or its sizes are 0 or above what a bitmap can take.
std::optional<PngSize> ReadPngSize(std::string_view bytes);

}  // namespace pagelift::gui
