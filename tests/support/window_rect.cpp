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

#include "tests/support/screen_shot.h"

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
  if (has_option && std::wcscmp(argv[2], L"--save") == 0)
    return pagelift::testing::SaveWindowShot(window, argv[3]) ? 0 : 1;
  if (has_option) return 2;
  RECT r;
  GetWindowRect(window, &r);
  std::printf("%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
  return 0;
}
