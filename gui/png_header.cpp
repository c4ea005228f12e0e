// The size a PNG file gives in its header, read without decoding it.
#include "gui/png_header.h"

#include <cstdint>

namespace pagelift::gui {
namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
// The header chunk's length and type, then its width and height.
constexpr std::string_view kHeaderChunk{"\0\0\0\x0dIHDR", 8};
constexpr std::size_t kSizesEnd = 8 + 8 + 8;
// PNG allows 2^31 - 1; a bitmap of ours holds width * height * 4 bytes.
constexpr std::uint32_t kLargestSide = 0x4000;

std::uint32_t BigEndian32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

}  // namespace

std::optional<PngSize> ReadPngSize(std::string_view bytes) {
  if (bytes.size() < kSizesEnd || !bytes.starts_with(kSignature) ||
      bytes.substr(8, 8) != kHeaderChunk) {
    return std::nullopt;
  }
  const std::uint32_t width = BigEndian32(bytes.substr(16));
  const std::uint32_t height = BigEndian32(bytes.substr(20));
  if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) {
    return std::nullopt;
  }
  return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace pagelift::gui
