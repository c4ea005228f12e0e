// The width a line of text takes as it is drawn in a device context's font.
#pragma once

#include <windows.h>

#include <string_view>

#include "win/handles.h"

namespace pagelift::gui {

// The pixels from the pen's start to the farther of where the font's
// advances end and where its drawn letters end. The two differ where the
// system draws a font from bitmaps of its own at some sizes while it
// measures the letters by their outlines: Wine's Tahoma draws 153 measured
// pixels of "Name: Corvitan Pagelift" 157 wide at 14 pixels, and a label
// sized by the measure alone loses its last letter.
int DrawnWidth(HDC dc, std::u16string_view text);

// The same for many texts in the font selected into `dc`, which stays
// selected while the gauge lives: the texts are drawn one after another on
// one off-screen surface, made once and grown when a text needs more room,
// where each would otherwise make its own.
class DrawnWidths {
 public:
  explicit DrawnWidths(HDC dc);
  ~DrawnWidths() = default;
  DrawnWidths(const DrawnWidths&) = delete;
  DrawnWidths& operator=(const DrawnWidths&) = delete;
  DrawnWidths(DrawnWidths&&) = delete;
  DrawnWidths& operator=(DrawnWidths&&) = delete;
  int operator()(std::u16string_view text);

 private:
  bool Fit(int width);

  HDC dc_;
  TEXTMETRICW metrics_{};
  GdiObject<HBITMAP> bitmap_;
  // After the surface: deleted first, which lets the surface it holds go.
  MemoryDc memory_;
  const void* bits_ = nullptr;
  int width_ = 0;
};

}  // namespace pagelift::gui
