/*
 * Copies the part of the screen a window's rectangle covers into a memory bitmap, reads it back as
 * 24-bit rows and writes them behind two headers as a BMP file. Whatever lies over the window is
 * in the picture too.
 */
#include "tests/wine/screen_shot.h"

#include <cstdio>
#include <vector>

namespace pagelift::testing {

bool SaveWindowShot(HWND window, const wchar_t* file) {
  RECT r;
  if (!GetWindowRect(window, &r)) return false;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // Rows are padded to a multiple of four bytes: a width of 101 takes 303, rounded up to 304.
  const int stride = (width * 3 + 3) & ~3;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // bottom-up, as BMP files store rows
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * height);

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const bool copied = BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY) &&
                      GetDIBits(memory, bitmap, 0, height, pixels.data(),
                                reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS) == height;
  // A bitmap still selected into a DC can't be deleted, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (!copied) return false;

  BITMAPFILEHEADER file_header{};
  file_header.bfType = 0x4D42;  // "BM"
  file_header.bfOffBits = sizeof file_header + sizeof header;
  file_header.bfSize = file_header.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* out = _wfopen(file, L"wb");
  if (!out) return false;
  const bool written = std::fwrite(&file_header, sizeof file_header, 1, out) == 1 &&
                       std::fwrite(&header, sizeof header, 1, out) == 1 &&
                       std::fwrite(pixels.data(), pixels.size(), 1, out) == 1;
  // Closed first, so that a failed write doesn't leak the file; a failed final flush counts as
  // failure too.
  return std::fclose(out) == 0 && written;
}

}  // namespace pagelift::testing
