// Prints the screen rectangle of the top-level window with the given title,
// as "WIDTHxHEIGHT+LEFT+TOP", waiting up to 30 s for it: window_rect TITLE
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  for (int i = 0; i < 300; ++i) {
    if (HWND window = FindWindowW(nullptr, argv[1])) {
      Sleep(500);  // let it finish painting
      RECT r;
      GetWindowRect(window, &r);
      std::printf("%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
      return 0;
    }
    Sleep(100);
  }
  return 1;
}
