// A picture from a PNG resource, decoded when first drawn, and drawn with
// its alpha.
#pragma once

#include <windows.h>

#include <string>

#include "win/handles.h"

namespace pagelift::gui {

// A picture from a PNG resource. Its size comes from the file's header; it
// is decoded, with the system's imaging codecs, into a 32-bit bitmap with
// premultiplied alpha only when it is first drawn, since a window that is
// created but not yet shown needs no more than its size.
class PngPicture {
 public:
  // False, leaving the picture empty, when the resource is missing or is
  // not a PNG.
  bool LoadResource(const std::wstring& name);
  bool Empty() const { return bytes_ == nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Draws it at (x, y) over what is there; nothing when it cannot be decoded.
  void Draw(HDC dc, int x, int y) const;

 private:
  void Decode() const;

  // The resource's bytes, which live as long as the program.
  BYTE* bytes_ = nullptr;
  DWORD size_ = 0;
  int width_ = 0;
  int height_ = 0;
  mutable GdiObject<HBITMAP> bitmap_;
  mutable bool decoded_ = false;
};

}  // namespace pagelift::gui
