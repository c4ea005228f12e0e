// The size read from a PNG file's header, and what is refused.
#include "gui/png_header.h"

#include <gtest/gtest.h>

#include <string>

namespace pagelift::gui {
namespace {

// Builds the signature, the first chunk's length of 13 and its type, then the two sizes and five
// zero bytes for the rest of that chunk's data. The length 16 is given because the literal holds
// zero bytes, at which it would otherwise end.
std::string Header(const std::string& width, const std::string& height) {
  return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + width + height + std::string(5, '\0');
}

// Sizes are four bytes, highest first: 00 00 01 2C is 256 + 44 = 300. Width and height end at byte
// 24, so a header cut to 23 bytes lacks just the last byte of the height and is refused.
TEST(PngHeaderTest, ReadsTheHeadersSizesAndRefusesWhatIsNotAPng) {
  const std::string b1("\0\0\0\x01", 4);
  const std::string b64("\0\0\0\x40", 4);
  const std::string big("\0\x01\x02\x03", 4);  // 66,051
  const std::string most("\0\0\x40\0", 4);     // 16,384
  const struct {
    const char* what;
    std::string bytes;
    std::optional<PngSize> size;
  } cases[] = {
      {"64 by 64", Header(b64, b64), PngSize{64, 64}},
      {"wide", Header(std::string("\0\0\x01\x2C", 4), b1), PngSize{300, 1}},
      {"largest side", Header(most, b1), PngSize{16384, 1}},
      {"too wide", Header(big, b1), std::nullopt},
      {"no height", Header(b64, std::string(4, '\0')), std::nullopt},
      {"empty", "", std::nullopt},
      {"cut in the sizes", Header(b64, b64).substr(0, 23), std::nullopt},
      {"another signature", "GIF89a" + Header(b64, b64).substr(6), std::nullopt},
      {"another first chunk", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dgAMA", 16) + b64 + b64,
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadPngSize(c.bytes), c.size) << c.what;
  }
}

}  // namespace
}  // namespace pagelift::gui
