// What the Wine tests of the forms read back from real windows: where a
// control is, its text and font, what its text takes, and what the screen
// shows.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "gui/application_win32.h"
#include "win/handles.h"

namespace pagelift::testing {

// The thread's messages handled for a while, as the program's loop would.
inline void Pump() {
  for (int i = 0; i < 5; ++i) {
    gui::Application.ProcessMessages();
    Sleep(20);
  }
}

inline std::wstring Text(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

inline HFONT WindowFont(HWND window) {
  return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

inline LOGFONTW FontOf(HWND window) {
  LOGFONTW font{};
  GetObjectW(WindowFont(window), sizeof font, &font);
  return font;
}

// A window's rectangle in its parent's client coordinates.
inline RECT InParent(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

inline std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// What a label's text takes in its font: wrapped at its client width, or on
// one line.
inline RECT TextExtent(HWND label, bool wrapped = true) {
  RECT r{0, 0, 0, 0};
  if (wrapped) GetClientRect(label, &r);
  r.bottom = 0;
  const std::wstring text = Text(label);
  const WindowDc dc(label);
  const SelectedObject font(dc.get(), WindowFont(label));
  DrawTextW(dc.get(), text.c_str(), -1, &r,
            DT_CALCRECT | DT_NOPREFIX | (wrapped ? DT_WORDBREAK : DT_SINGLELINE));
  return r;
}

// What the screen shows in `r`, a row after another, each pixel 0xRRGGBB;
// nothing when it cannot be read.
inline std::vector<DWORD> ScreenPixels(const RECT& r) {
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> pixels(static_cast<std::size_t>(width) * height);
  const WindowDc screen(nullptr);
  const MemoryDc memory(CreateCompatibleDC(screen.get()));
  const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.get(), width, height));
  {
    const SelectedObject selected(memory.get(), bitmap.get());
    if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), r.left, r.top, SRCCOPY)) return {};
  }
  if (GetDIBits(memory.get(), bitmap.get(), 0, height, pixels.data(), &info, DIB_RGB_COLORS) !=
      height) {
    return {};
  }
  for (DWORD& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

}  // namespace pagelift::testing
