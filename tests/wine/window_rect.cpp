// A tool of the screenshot script, not a test. Each form waits up to 30 s
// for the top-level window with that title to be shown.
//   window_rect TITLE                 prints its screen rectangle as
//                                     WxH+LEFT+TOP
//   window_rect TITLE --click BUTTON  clicks its button with that caption
//   window_rect TITLE --save FILE     writes what the screen shows of it to
//                                     FILE as a 24-bit BMP
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

struct Search {
  const wchar_t* caption;
  HWND found;
};

BOOL CALLBACK FindButton(HWND child, LPARAM lParam) {
  auto& search = *reinterpret_cast<Search*>(lParam);
  wchar_t text[128] = {};
  GetWindowTextW(child, text, 128);
  if (std::wcscmp(text, search.caption) == 0) {
    search.found = child;
    return FALSE;
  }
  return TRUE;
}

bool Click(HWND window, const wchar_t* caption) {
  Search search{caption, nullptr};
  EnumChildWindows(window, FindButton, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return false;
  PostMessageW(search.found, BM_CLICK, 0, 0);
  return true;
}

// Copied from the screen rather than asked of the window: that is what a
// user sees, frame and title bar included. (An X capture of Wine's virtual
// desktop misses windows created after the desktop's first paint.)
bool Save(HWND window, const wchar_t* file) {
  RECT r;
  GetWindowRect(window, &r);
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

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const bool copied = BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY) &&
                      GetDIBits(memory, bitmap, 0, height, pixels.data(),
                                reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS) == height;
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
  return std::fclose(out) == 0 && written;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool has_option = argc == 4;
  if (argc != 2 && !has_option) return 2;
  HWND window = nullptr;
  for (int i = 0; i < 300; ++i, Sleep(100)) {
    window = FindWindowW(nullptr, argv[1]);
    if (window && IsWindowVisible(window)) break;
  }
  if (!window || !IsWindowVisible(window)) return 1;
  Sleep(500);  // let it finish painting
  if (has_option && std::wcscmp(argv[2], L"--click") == 0) return Click(window, argv[3]) ? 0 : 1;
  if (has_option && std::wcscmp(argv[2], L"--save") == 0) return Save(window, argv[3]) ? 0 : 1;
  if (has_option) return 2;
  RECT r;
  GetWindowRect(window, &r);
  std::printf("%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
  return 0;
}
