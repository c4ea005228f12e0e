// The width of a line of text as drawn: measured, then drawn off the screen
// to see where its letters end.
#include "gui/text_width_win32.h"

#include <algorithm>
#include <cstdint>

#include "base/wide_text.h"
#include "win/handles.h"

namespace pagelift::gui {

int DrawnWidth(HDC dc, std::u16string_view text) {
  if (text.empty()) return 0;
  const auto* wide = Wide(text.data());
  const int length = static_cast<int>(text.size());
  SIZE extent{};
  GetTextExtentPoint32W(dc, wide, length, &extent);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // Room for letters that end well past their advances.
  const int width = extent.cx + extent.cx / 4 + 2 * metrics.tmHeight;
  const int height = std::max<int>(metrics.tmHeight, 1);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const GdiObject<HBITMAP> bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const MemoryDc memory(CreateCompatibleDC(dc));
  // Without a bitmap to draw into, the measured width has to do.
  if (!bitmap || !memory || !bits) return extent.cx;
  {
    const SelectedObject selected(memory.get(), bitmap.get());
    // The caller's current font is borrowed, so the letters drawn here are those that were
    // measured.
    const SelectedObject font(memory.get(), GetCurrentObject(dc, OBJ_FONT));
    const RECT all{0, 0, width, height};
    FillRect(memory.get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(memory.get(), TRANSPARENT);
    // White on black makes a pixel that is not black part of a letter, smoothed edges included.
    SetTextColor(memory.get(), RGB(255, 255, 255));
    TextOutW(memory.get(), 0, 0, wide, length);
    // GDI may batch its drawing; the bits can be read directly only after a flush.
    GdiFlush();
  }
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  int ink = 0;
  for (int y = 0; y < height; ++y) {
    // Pixels of 32 bits need no padding at a row's end, so rows lie exactly width apart.
    const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
    // Ink is one past the rightmost lit column so far. Each row is searched from the right and
    // only down to there: with ink at 150, columns left of 150 cannot widen it.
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
