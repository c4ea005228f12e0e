// A picture from a PNG resource, decoded when first drawn, and drawn with
// its alpha at its own size or, smoothly, at another.
#pragma once

#include <windows.h>

#include <string>

#include "win/handles.h"

namespace pagelift::gui {

// A picture from a PNG resource. Its size comes from the file's header; it
// is decoded, with the system's imaging codecs, into a 32-bit bitmap with
// premultiplied alpha only when it is first drawn, since a window that is
// created but not yet shown needs no more than its size. A resource of the
// same name with "_LARGE" after it, when there is one, is the same picture
// drawn larger: the source of every other size.
class PngPicture {
 public:
  // False, leaving the picture empty, when the resource is missing or is
  // not a PNG.
  bool LoadResource(const std::wstring& name);
  bool Empty() const { return own_.bytes == nullptr; }
  int Width() const { return own_.width; }
  int Height() const { return own_.height; }
  // Draws it at (x, y) over what is there, at its own size or at `width` x
  // `height`; nothing when it cannot be decoded.
  void Draw(HDC dc, int x, int y) const { Draw(dc, x, y, Width(), Height()); }
  void Draw(HDC dc, int x, int y, int width, int height) const;

  // A PNG resource's bytes, which live as long as the program, and the size
  // its header gives.
  struct Source {
    const BYTE* bytes = nullptr;
    DWORD size = 0;
    int width = 0;
    int height = 0;
  };

 private:
  // The picture decoded, made at one size and kept for the next paint.
  struct Drawn {
    GdiObject<HBITMAP> bitmap;
    int width = 0;
    int height = 0;
    bool tried = false;
  };

  Source own_;
  Source large_;
  mutable Drawn drawn_;
};

}  // namespace pagelift::gui
