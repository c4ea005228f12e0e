// What the Wine tests of the forms read back from real windows: where a
// control is, its text and font, what its text takes, and what the screen
// shows.
#pragma once

#include <windows.h>

#include <algorithm>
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

// The pixels the screen shows of `window` that differ from `back`, where
// none of its siblings above it covers it (those are the siblings'); -1
// when the window is not wholly on the screen or the screen cannot be read.
inline int PixelsShownOtherThan(HWND window, COLORREF back) {
  RECT r;
  GetWindowRect(window, &r);
  if (r.left < 0 || r.top < 0 || r.right > GetSystemMetrics(SM_CXSCREEN) ||
      r.bottom > GetSystemMetrics(SM_CYSCREEN)) {
    return -1;
  }
  const int width = r.right - r.left;
  std::vector<bool> covered(static_cast<std::size_t>(width) * (r.bottom - r.top), false);
  for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
    RECT over;
    GetWindowRect(above, &over);
    if (!IsWindowVisible(above) || !IntersectRect(&over, &over, &r)) continue;
    for (LONG y = over.top; y < over.bottom; ++y) {
      for (LONG x = over.left; x < over.right; ++x) {
        covered[static_cast<std::size_t>(y - r.top) * width + (x - r.left)] = true;
      }
    }
  }
  const DWORD background = (GetRValue(back) << 16) | (GetGValue(back) << 8) | GetBValue(back);
  const std::vector<DWORD> pixels = ScreenPixels(r);
  int other = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    other += !covered[i] && pixels[i] != background ? 1 : 0;
  }
  return pixels.empty() ? -1 : other;
}

// The pixels a label's whole text takes in the label's own font, drawn in
// `colour` on `back`: each of its own lines on one line, with room to spare
// on every side, so that nothing of it is cut. A label that shows all of
// its text, however it breaks it between words, shows as many: the spaces
// it breaks at take none.
inline int PixelsOfWholeText(HWND label, COLORREF colour, COLORREF back) {
  const std::wstring text = Text(label);
  std::vector<std::wstring> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' || text[i] == L'\n') {
      if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  const WindowDc screen(nullptr);
  const MemoryDc dc(CreateCompatibleDC(screen.get()));
  const SelectedObject font(dc.get(), WindowFont(label));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.get(), &metrics);
  int widest = 0;
  for (const std::wstring& line : lines) {
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), line.c_str(), static_cast<int>(line.size()), &extent);
    widest = std::max<int>(widest, extent.cx);
  }
  const int margin = 2 * metrics.tmHeight;
  const int width = 2 * widest + 2 * margin;
  const int height = static_cast<int>(lines.size()) * metrics.tmHeight + 2 * margin;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const GdiObject<HBITMAP> bitmap(
      CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return -1;
  {
    const SelectedObject selected(dc.get(), bitmap.get());
    const GdiObject<HBRUSH> brush(CreateSolidBrush(back));
    const RECT all{0, 0, width, height};
    FillRect(dc.get(), &all, brush.get());
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextColor(dc.get(), colour);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      TextOutW(dc.get(), margin, margin + static_cast<int>(i) * metrics.tmHeight, lines[i].c_str(),
               static_cast<int>(lines[i].size()));
    }
    GdiFlush();
  }
  const DWORD background = (GetRValue(back) << 16) | (GetGValue(back) << 8) | GetBValue(back);
  const auto* pixels = static_cast<const DWORD*>(bits);
  int other = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    other += (pixels[i] & 0xFFFFFF) != background ? 1 : 0;
  }
  return other;
}

}  // namespace pagelift::testing
