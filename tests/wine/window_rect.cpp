// A tool of the screenshot script, not a test.
//   window_rect TITLE          prints the screen rectangle of the top-level
//                              window with that title as WxH+LEFT+TOP,
//                              waiting up to 30 s for it to be shown
//   window_rect TITLE BUTTON   clicks that window's button with that caption
#include <windows.h>

#include <cstdio>
#include <cwchar>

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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2 && argc != 3) return 2;
  HWND window = nullptr;
  for (int i = 0; i < 300; ++i, Sleep(100)) {
    window = FindWindowW(nullptr, argv[1]);
    if (window && IsWindowVisible(window)) break;
  }
  if (!window || !IsWindowVisible(window)) return 1;
  Sleep(500);  // let it finish painting
  if (argc == 3) {
    Search search{argv[2], nullptr};
    EnumChildWindows(window, FindButton, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    PostMessageW(search.found, BM_CLICK, 0, 0);
    return 0;
  }
  RECT r;
  GetWindowRect(window, &r);
  std::printf("%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
  return 0;
}
