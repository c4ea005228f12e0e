// A picture decoded from a PNG resource, and drawn with its alpha.
#pragma once

#include <windows.h>

#include <string>

#include "win/handles.h"

namespace pagelift::gui {

// A picture decoded from a PNG resource into a 32-bit bitmap with
// premultiplied alpha, ready for AlphaBlend.
class PngPicture {
 public:
  // False, leaving the picture empty, when the resource is missing or is
  // not a PNG the system's codecs can read.
  bool LoadResource(const std::wstring& name);
  HBITMAP Bitmap() const { return bitmap_.get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Draws it at (x, y) over what is there.
  void Draw(HDC dc, int x, int y) const;

 private:
  void Reset();
  GdiObject<HBITMAP> bitmap_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace pagelift::gui
