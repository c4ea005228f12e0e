// Both windows at the display scale the prefix is set to (PAGELIFT_DPI):
// every size of their 96-DPI layouts scaled as MulDiv rounds, every edge on
// its own, their fonts too, each label still holding its text, the status
// bar's panels and progress bar lined up; and a window told of a new scale
// laid out at that one.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>

#include "about/uAbout.h"
#include "app/uMain.h"
#include "gui/application.h"
#include "gui/style_manager.h"
#include "win/handles.h"

namespace pagelift {
namespace {

using gui::Application;

// The scale the prefix was set to for this run; 0 when none was.
int AskedDpi() {
  wchar_t dpi[16] = {};
  if (!GetEnvironmentVariableW(L"PAGELIFT_DPI", dpi, 16)) return 0;
  return static_cast<int>(std::wcstol(dpi, nullptr, 10));
}

int At(int design, int dpi) {
  return MulDiv(design, dpi, 96);
}

void Pump() {
  for (int i = 0; i < 5; ++i) {
    Application.ProcessMessages();
    Sleep(20);
  }
}

RECT InParent(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

HFONT FontOf(HWND window) {
  return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

LOGFONTW LogFont(HFONT font) {
  LOGFONTW log{};
  GetObjectW(font, sizeof log, &log);
  return log;
}

LONG HeightOf(HFONT font) {
  return LogFont(font).lfHeight;
}

// What a label's text takes in its font: wrapped at its client width, or on
// one line.
RECT TextExtent(HWND label, bool wrapped) {
  RECT r{0, 0, 0, 0};
  if (wrapped) GetClientRect(label, &r);
  r.bottom = 0;
  wchar_t text[1024] = {};
  GetWindowTextW(label, text, 1024);
  const WindowDc dc(label);
  const SelectedObject font(dc.get(), FontOf(label));
  DrawTextW(dc.get(), text, -1, &r,
            DT_CALCRECT | DT_NOPREFIX | (wrapped ? DT_WORDBREAK : DT_SINGLELINE));
  return r;
}

// Every control of `form` where its layout puts it at `dpi`, in its font at
// that scale, holding its text; and the form's client area its layout's.
void ExpectLaidOutAt(gui::TForm& form, int dpi) {
  const gui::FormLayout& layout = form.Layout();
  RECT client;
  GetClientRect(form.Handle(), &client);
  EXPECT_EQ(client.right, At(layout.client_width, dpi)) << layout.name;
  EXPECT_EQ(client.bottom, At(layout.client_height, dpi)) << layout.name;
  for (const gui::ControlLayout& design : layout.controls) {
    // Moved into the status bar, where the next test finds it.
    if (design.kind == gui::ControlKind::ProgressBar) continue;
    SCOPED_TRACE(layout.name + "." + design.name + " at " + std::to_string(dpi));
    HWND window = form.Find<gui::TControl>(design.name)->Handle();
    const RECT scaled{At(design.left, dpi), At(design.top, dpi),
                      At(design.left + design.width, dpi), At(design.top + design.height, dpi)};
    const RECT bounds = InParent(window);
    const bool label = design.kind == gui::ControlKind::Label;
    if (label && design.auto_size) {
      // Sized to its text alone.
      EXPECT_EQ(bounds.left, scaled.left);
      EXPECT_EQ(bounds.top, scaled.top);
    } else if (label) {
      // Its width kept, its height grown to its text, never below its own.
      EXPECT_EQ(bounds.left, scaled.left);
      EXPECT_EQ(bounds.top, scaled.top);
      EXPECT_EQ(bounds.right, scaled.right);
      EXPECT_GE(bounds.bottom, scaled.bottom);
    } else if (design.kind == gui::ControlKind::Image) {
      EXPECT_EQ(Describe(bounds), std::to_string(scaled.left) + "," + std::to_string(scaled.top) +
                                      " " + std::to_string(At(64, dpi)) + "x" +
                                      std::to_string(At(64, dpi)));
    } else {
      EXPECT_EQ(Describe(bounds), Describe(scaled));
    }
    if (label || design.kind == gui::ControlKind::Button) {
      const LOGFONTW font = LogFont(FontOf(window));
      EXPECT_EQ(font.lfHeight, At(layout.FontOf(design).height, dpi));
      EXPECT_EQ(font.lfWeight >= FW_BOLD, layout.FontOf(design).bold);
    }
    if (label) {
      RECT held;
      GetClientRect(window, &held);
      const RECT needed = TextExtent(window, design.word_wrap);
      EXPECT_LE(needed.right, held.right);
      EXPECT_LE(needed.bottom, held.bottom);
    }
  }
}

// The status bar's first panel 80 pixels at `dpi`, the progress bar over
// the second after a paint, running to the bar's right end; the bar in the
// system's status font at that scale.
void ExpectStatusBarLinedUp(int dpi) {
  HWND bar = frmMain->StatusBar->Handle();
  RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  const RECT panel0 = frmMain->StatusBar->PanelRect(0);
  const RECT panel1 = frmMain->StatusBar->PanelRect(1);
  RECT bar_client;
  GetClientRect(bar, &bar_client);
  EXPECT_LE(std::abs(panel0.right - At(80, dpi)), 2) << Describe(panel0);
  EXPECT_EQ(Describe(InParent(frmMain->ProgressBar->Handle())), Describe(panel1));
  EXPECT_GE(panel1.left, panel0.right);
  EXPECT_GE(panel1.right, bar_client.right - 2);
  EXPECT_EQ(bar_client.bottom, At(304, dpi) - At(285, dpi));

  using Metrics = BOOL WINAPI(UINT, UINT, void*, UINT, UINT);
  auto* for_dpi = reinterpret_cast<Metrics*>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
  ASSERT_NE(for_dpi, nullptr);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(
      for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)));
  EXPECT_EQ(HeightOf(FontOf(bar)), metrics.lfStatusFont.lfHeight);
}

class ScaledWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Application.Initialize();
    Application.MainFormOnTaskBar = true;
    gui::TStyleManager::TrySetStyle(u"Ruby Graphite");
    Application.CreateForm(frmMain);
    Application.CreateForm(frmAbout);
    frmMain->Show();
    Pump();
  }
};

TEST_F(ScaledWindows, TheSystemAndBothWindowsAreAtTheScaleThePrefixIsSetTo) {
  const int dpi = AskedDpi();
  ASSERT_GT(dpi, 0) << "PAGELIFT_DPI names the scale the prefix was set to";
  const WindowDc screen(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen.get(), LOGPIXELSY), dpi);
  EXPECT_EQ(frmMain->Dpi(), dpi);
  frmAbout->Show();
  EXPECT_EQ(frmAbout->Dpi(), dpi);
  frmAbout->Hide();
}

TEST_F(ScaledWindows, BothWindowsAreTheirLayoutsAtTheScale) {
  ExpectLaidOutAt(*frmMain, AskedDpi());
  ExpectStatusBarLinedUp(AskedDpi());
  frmAbout->Show();
  Pump();
  ExpectLaidOutAt(*frmAbout, AskedDpi());
  frmAbout->Hide();
}

// As when the window is dragged onto a monitor of another scale: the
// system asks the size it will take there, then tells it the new scale
// with that rectangle.
TEST_F(ScaledWindows, AWindowToldOfANewScaleLaysItselfOutAtIt) {
  const int dpi = AskedDpi();
  const int other = dpi == 192 ? 120 : 192;
  HWND main = frmMain->Handle();
  RECT before;
  GetWindowRect(main, &before);
  SIZE asked{0, 0};
  EXPECT_TRUE(SendMessageW(main, 0x02E4 /* WM_GETDPISCALEDSIZE */, other,
                           reinterpret_cast<LPARAM>(&asked)));
  using Adjust = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
  auto* adjust = reinterpret_cast<Adjust*>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  ASSERT_NE(adjust, nullptr);
  RECT frame{0, 0, At(416, other), At(304, other)};
  adjust(&frame, static_cast<DWORD>(GetWindowLongW(main, GWL_STYLE)), FALSE,
         static_cast<DWORD>(GetWindowLongW(main, GWL_EXSTYLE)), static_cast<UINT>(other));
  EXPECT_EQ(asked.cx, frame.right - frame.left);
  EXPECT_EQ(asked.cy, frame.bottom - frame.top);

  // Where the system would put it: the same top left, the size it asked.
  RECT suggested{before.left, before.top, before.left + asked.cx, before.top + asked.cy};
  SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(other, other), reinterpret_cast<LPARAM>(&suggested));
  Pump();
  EXPECT_EQ(frmMain->Dpi(), other);
  // Where the system put it; its size, whatever the frame takes there, has
  // the client area of its layout.
  RECT now;
  GetWindowRect(main, &now);
  EXPECT_EQ(now.left, suggested.left);
  EXPECT_EQ(now.top, suggested.top);
  ExpectLaidOutAt(*frmMain, other);
  ExpectStatusBarLinedUp(other);
  // Its icons drawn for that scale, not stretched from the system's.
  using Metric = int WINAPI(int, UINT);
  auto* metric = reinterpret_cast<Metric*>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  ASSERT_NE(metric, nullptr);
  for (const auto& [which, size] :
       {std::pair{ICON_SMALL, SM_CXSMICON}, std::pair{ICON_BIG, SM_CXICON}}) {
    auto* icon = reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, which, 0));
    ICONINFO info{};
    ASSERT_TRUE(icon && GetIconInfo(icon, &info)) << which;
    const GdiObject<HBITMAP> colour(info.hbmColor);
    const GdiObject<HBITMAP> mask(info.hbmMask);
    BITMAP image{};
    GetObjectW(colour.get(), sizeof image, &image);
    EXPECT_EQ(image.bmWidth, metric(size, static_cast<UINT>(other))) << which;
  }

  // And back, to where it was.
  SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&before));
  Pump();
  ExpectLaidOutAt(*frmMain, dpi);
  ExpectStatusBarLinedUp(dpi);
}

// Laid out at another scale while hidden, About takes its monitor's again
// when it is shown.
TEST_F(ScaledWindows, AboutIsLaidOutAtItsMonitorsScaleWhenShown) {
  const int dpi = AskedDpi();
  const int other = dpi == 192 ? 120 : 192;
  frmAbout->Show();
  frmAbout->Hide();
  SendMessageW(frmAbout->Handle(), WM_DPICHANGED, MAKEWPARAM(other, other), 0);
  ExpectLaidOutAt(*frmAbout, other);
  frmAbout->Show();
  Pump();
  EXPECT_EQ(frmAbout->Dpi(), dpi);
  ExpectLaidOutAt(*frmAbout, dpi);
  frmAbout->Hide();
}

// The logo fills its scaled square: drawn at its scaled size, not at 64
// pixels in a corner.
TEST_F(ScaledWindows, TheLogoIsDrawnAtItsScaledSize) {
  const int side = At(64, AskedDpi());
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const GdiObject<HBITMAP> target(
      CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ASSERT_TRUE(target);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  const auto count = static_cast<std::size_t>(side) * side;
  std::fill(pixels, pixels + count, 0x00FF00FFu);
  const MemoryDc dc(CreateCompatibleDC(nullptr));
  const SelectedObject selected(dc.get(), target.get());
  frmAbout->Image1->Picture().Draw(dc.get(), 0, 0, side, side);
  GdiFlush();
  int left = side, right = 0, top = side, bottom = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (pixels[static_cast<std::size_t>(y) * side + x] == 0x00FF00FFu) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  // The picture's square reaches to within 3 % of each side.
  const int margin = side * 3 / 100 + 1;
  EXPECT_LE(left, margin);
  EXPECT_LE(top, margin);
  EXPECT_GE(right, side - margin);
  EXPECT_GE(bottom, side - margin);
}

}  // namespace
}  // namespace pagelift
