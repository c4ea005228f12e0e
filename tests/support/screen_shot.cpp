// The screen capture: a window as the screen shows it, written to a BMP file.
#include "tests/support/screen_shot.h"

#include <cstdio>
#include <vector>

#include "win/handles.h"

namespace pagelift::testing {
namespace {

// Copies that rectangle of the screen into `pixels`, laid out as `header`
// says; every device context and bitmap is released before it returns.
bool CopyFromScreen(const RECT& r, BITMAPINFOHEADER& header, std::vector<unsigned char>& pixels) {
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  const WindowDc screen(nullptr);
  const MemoryDc memory(CreateCompatibleDC(screen.get()));
  const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.get(), width, height));
  const SelectedObject selected(memory.get(), bitmap.get());
  return BitBlt(memory.get(), 0, 0, width, height, screen.get(), r.left, r.top, SRCCOPY) &&
         GetDIBits(memory.get(), bitmap.get(), 0, height, pixels.data(),
                   reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS) == height;
}

}  // namespace

bool SaveWindowShot(HWND window, const wchar_t* file) {
  RECT r;
  if (!GetWindowRect(window, &r)) return false;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  const int stride = (width * 3 + 3) & ~3;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // bottom-up, as BMP files store rows
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * height);
  if (!CopyFromScreen(r, header, pixels)) return false;

  BITMAPFILEHEADER file_header{};
  file_header.bfType = 0x4D42;  // "BM"
  file_header.bfOffBits = sizeof file_header + sizeof header;
  file_header.bfSize = file_header.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* out = _wfopen(file, L"wb");
  if (!out) return false;
  const bool written = std::fwrite(&file_header, sizeof file_header, 1, out) == 1 &&
                       std::fwrite(&header, sizeof header, 1, out) == 1 &&
                       std::fwrite(pixels.data(), pixels.size(), 1, out) == 1;
  return std::fclose(out) == 0 && written;
}

}  // namespace pagelift::testing
