// The width of a line of text as drawn: measured, then drawn off the screen
// to see where its letters end.
#include "gui/text_width_win32.h"

#include <algorithm>
#include <cstdint>

#include "base/wide_text.h"

namespace pagelift::gui {

int DrawnWidth(HDC dc, std::u16string_view text) {
  return DrawnWidths(dc)(text);
}

DrawnWidths::DrawnWidths(HDC dc) : dc_(dc) {
  GetTextMetricsW(dc, &metrics_);
}

// A surface at least `width` wide, one line of the font high, with the
// font selected; false when the system could not make one.
bool DrawnWidths::Fit(int width) {
  if (width <= width_ && bits_) return true;
  if (!memory_) memory_.reset(CreateCompatibleDC(dc_));
  if (!memory_) return false;
  const int height = std::max<int>(metrics_.tmHeight, 1);
  // Room for the longer texts that may follow, so that the surface is
  // seldom made again.
  const int made = std::max(width, 2 * width_);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = made;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiObject<HBITMAP> bitmap(CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return false;
  // The surface before is no longer selected once it goes.
  SelectObject(memory_.get(), bitmap.get());
  if (width_ == 0) {
    SelectObject(memory_.get(), GetCurrentObject(dc_, OBJ_FONT));
    SetBkMode(memory_.get(), TRANSPARENT);
    SetTextColor(memory_.get(), RGB(255, 255, 255));
  }
  bitmap_ = std::move(bitmap);
  bits_ = bits;
  width_ = made;
  return true;
}

int DrawnWidths::operator()(std::u16string_view text) {
  if (text.empty()) return 0;
  const auto* wide = Wide(text.data());
  const int length = static_cast<int>(text.size());
  SIZE extent{};
  GetTextExtentPoint32W(dc_, wide, length, &extent);
  // Room for letters that end well past their advances; only that much is
  // looked at, whatever the surface's width.
  const int width = extent.cx + extent.cx / 4 + 2 * metrics_.tmHeight;
  const int height = std::max<int>(metrics_.tmHeight, 1);
  if (!Fit(width)) return extent.cx;
  const RECT all{0, 0, width, height};
  FillRect(memory_.get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  TextOutW(memory_.get(), 0, 0, wide, length);
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits_);
  int ink = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width_;
    for (int x = width - 1; x >= ink; --x) {
      if ((row[x] & 0xFFFFFF) != 0) {
        ink = x + 1;
        break;
      }
    }
  }
  return std::max<int>(extent.cx, ink);
}

}  // namespace pagelift::gui
