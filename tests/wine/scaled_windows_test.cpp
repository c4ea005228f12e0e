// Both windows at the display scale the prefix is set to (PAGELIFT_DPI):
// every size of their 96-DPI layouts scaled as MulDiv rounds, every edge on
// its own, their fonts too, each label holding and showing all of its text,
// the status bar's panels and progress bar lined up; and a window told of a
// new scale laid out at that one.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "about/uAbout.h"
#include "app/uMain.h"
#include "gui/application_win32.h"
#include "gui/style_manager_win32.h"
#include "tests/wine/started_forms.h"
#include "tests/wine/whole_labels.h"
#include "tests/wine/window_probes.h"
#include "win/handles.h"

namespace pagelift {
namespace {

using testing::Describe;
using testing::FontOf;
using testing::InParent;
using testing::Pump;
using testing::ScreenPixels;
using testing::TextExtent;

// The scale the prefix was set to for this run; 0 when none was.
int AskedDpi() {
  wchar_t dpi[16] = {};
  if (!GetEnvironmentVariableW(L"PAGELIFT_DPI", dpi, 16)) return 0;
  return static_cast<int>(std::wcstol(dpi, nullptr, 10));
}

// Another scale to move to, as to a second monitor.
int OtherDpi() {
  return AskedDpi() == 192 ? 120 : 192;
}

int At(int design, int dpi) {
  return MulDiv(design, dpi, 96);
}

// A user32 function of Windows 10's, which Wine has too.
template <typename F>
F* User32(const char* name) {
  return reinterpret_cast<F*>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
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
      // Grown to its text, never below its own size: one that wraps keeps
      // its width.
      EXPECT_EQ(bounds.left, scaled.left);
      EXPECT_EQ(bounds.top, scaled.top);
      if (design.word_wrap) {
        EXPECT_EQ(bounds.right, scaled.right);
      } else {
        EXPECT_GE(bounds.right, scaled.right);
      }
      EXPECT_GE(bounds.bottom, scaled.bottom);
    } else if (design.kind == gui::ControlKind::Image) {
      EXPECT_EQ(Describe(bounds), std::to_string(scaled.left) + "," + std::to_string(scaled.top) +
                                      " " + std::to_string(At(64, dpi)) + "x" +
                                      std::to_string(At(64, dpi)));
    } else {
      EXPECT_EQ(Describe(bounds), Describe(scaled));
    }
    if (label || design.kind == gui::ControlKind::Button) {
      const LOGFONTW font = FontOf(window);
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

  auto* for_dpi = User32<BOOL WINAPI(UINT, UINT, void*, UINT, UINT)>("SystemParametersInfoForDpi");
  ASSERT_NE(for_dpi, nullptr);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(
      for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)));
  EXPECT_EQ(FontOf(bar).lfHeight, metrics.lfStatusFont.lfHeight);
}

class ScaledWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::StartTheForms(); }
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
  testing::ExpectEveryLabelShowsItsWholeText(*frmMain);
  frmAbout->Show();
  Pump();
  ExpectLaidOutAt(*frmAbout, AskedDpi());
  testing::ExpectEveryLabelShowsItsWholeText(*frmAbout);
  frmAbout->Hide();
}

// The rectangle of a window.
RECT FrameOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r;
}

// Tells a form of a new scale as the system does when it moves to a
// monitor of another, and tells it its own scale again, with `home` for its
// rectangle, when the test ends, however it ends, so that the tests after
// it find it as it was.
class ScaleChange {
 public:
  ScaleChange(gui::TForm& form, int dpi) : ScaleChange(form, dpi, FrameOf(form.Handle())) {}
  ScaleChange(gui::TForm& form, int dpi, const RECT& home) : form_(form), before_(home) {
    SIZE size{0, 0};
    SendMessageW(form.Handle(), 0x02E4 /* WM_GETDPISCALEDSIZE */, dpi,
                 reinterpret_cast<LPARAM>(&size));
    asked_ = size;
    // Where the system would put it: the same top left, the size it asked.
    suggested_ = {before_.left, before_.top, before_.left + size.cx, before_.top + size.cy};
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested_));
    Pump();
  }
  ~ScaleChange() {
    const int dpi = AskedDpi();
    SendMessageW(form_.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&before_));
    Pump();
  }
  ScaleChange(const ScaleChange&) = delete;
  ScaleChange& operator=(const ScaleChange&) = delete;

  SIZE Asked() const { return asked_; }
  const RECT& Suggested() const { return suggested_; }

 private:
  gui::TForm& form_;
  RECT before_{};
  SIZE asked_{};
  RECT suggested_{};
};

// The size of an icon's picture.
int IconWidth(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  const GdiObject<HBITMAP> colour(info.hbmColor);
  const GdiObject<HBITMAP> mask(info.hbmMask);
  BITMAP image{};
  GetObjectW(colour.get(), sizeof image, &image);
  return image.bmWidth;
}

// As when the window is dragged onto a monitor of another scale: the
// system asks the size it will take there, then tells it the new scale
// with that rectangle.
TEST_F(ScaledWindows, AWindowToldOfANewScaleLaysItselfOutAtIt) {
  const int other = OtherDpi();
  HWND main = frmMain->Handle();
  const ScaleChange change(*frmMain, other);

  auto* adjust = User32<BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  ASSERT_NE(adjust, nullptr);
  RECT frame{0, 0, At(416, other), At(304, other)};
  adjust(&frame, static_cast<DWORD>(GetWindowLongW(main, GWL_STYLE)), FALSE,
         static_cast<DWORD>(GetWindowLongW(main, GWL_EXSTYLE)), static_cast<UINT>(other));
  EXPECT_EQ(change.Asked().cx, frame.right - frame.left);
  EXPECT_EQ(change.Asked().cy, frame.bottom - frame.top);

  EXPECT_EQ(frmMain->Dpi(), other);
  // Where the system put it; its size, whatever the frame takes there, has
  // the client area of its layout.
  RECT now;
  GetWindowRect(main, &now);
  EXPECT_EQ(now.left, change.Suggested().left);
  EXPECT_EQ(now.top, change.Suggested().top);
  ExpectLaidOutAt(*frmMain, other);
  ExpectStatusBarLinedUp(other);
  // Its icons drawn for that scale, not stretched from the system's.
  auto* metric = User32<int WINAPI(int, UINT)>("GetSystemMetricsForDpi");
  ASSERT_NE(metric, nullptr);
  for (const auto& [which, size] :
       {std::pair{ICON_SMALL, SM_CXSMICON}, std::pair{ICON_BIG, SM_CXICON}}) {
    EXPECT_EQ(IconWidth(reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, which, 0))),
              metric(size, static_cast<UINT>(other)))
        << which;
  }
}

TEST_F(ScaledWindows, AWindowToldOfItsOwnScaleAgainIsAsItWas) {
  { const ScaleChange change(*frmMain, OtherDpi()); }
  ExpectLaidOutAt(*frmMain, AskedDpi());
  ExpectStatusBarLinedUp(AskedDpi());
}

// Minimized, the window has no client area to lay out in: it is laid out
// at the new scale when it is restored.
TEST_F(ScaledWindows, AMinimizedWindowToldOfANewScaleIsRestoredAtIt) {
  const int other = OtherDpi();
  HWND main = frmMain->Handle();
  const RECT home = FrameOf(main);
  ShowWindow(main, SW_MINIMIZE);
  Pump();
  {
    const ScaleChange change(*frmMain, other, home);
    ShowWindow(main, SW_RESTORE);
    Pump();
    ExpectLaidOutAt(*frmMain, other);
    ExpectStatusBarLinedUp(other);
  }
  ExpectLaidOutAt(*frmMain, AskedDpi());
}

// Laid out at another scale while hidden, About takes its monitor's again
// when it is shown.
TEST_F(ScaledWindows, AboutIsLaidOutAtItsMonitorsScaleWhenShown) {
  const int dpi = AskedDpi();
  const int other = OtherDpi();
  frmAbout->Show();
  frmAbout->Hide();
  RECT frame = FrameOf(frmAbout->Handle());
  SendMessageW(frmAbout->Handle(), WM_DPICHANGED, MAKEWPARAM(other, other),
               reinterpret_cast<LPARAM>(&frame));
  ExpectLaidOutAt(*frmAbout, other);
  frmAbout->Show();
  Pump();
  EXPECT_EQ(frmAbout->Dpi(), dpi);
  ExpectLaidOutAt(*frmAbout, dpi);
  // Centred over the main window at its new size.
  const RECT about = FrameOf(frmAbout->Handle());
  const RECT main = FrameOf(frmMain->Handle());
  EXPECT_LE(std::abs((about.left + about.right) - (main.left + main.right)), 2);
  EXPECT_LE(std::abs((about.top + about.bottom) - (main.top + main.bottom)), 2);
  frmAbout->Hide();
}

// What the About window shows of its logo fills the image's scaled square:
// drawn at its scaled size, not at 64 pixels in a corner.
TEST_F(ScaledWindows, TheLogoIsShownAtItsScaledSize) {
  frmAbout->Show();
  SetForegroundWindow(frmAbout->Handle());
  RedrawWindow(frmAbout->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  HWND image = frmAbout->Image1->Handle();
  RECT r;
  GetWindowRect(image, &r);
  const int side = At(64, AskedDpi());
  ASSERT_EQ(r.right - r.left, side);
  const std::vector<DWORD> pixels = ScreenPixels(r);
  frmAbout->Hide();
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(side) * side);
  const COLORREF back = gui::TStyleManager::Colour(gui::ColourRole::Panel);
  const DWORD background = (GetRValue(back) << 16) | (GetGValue(back) << 8) | GetBValue(back);
  int left = side, right = 0, top = side, bottom = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (pixels[static_cast<std::size_t>(y) * side + x] == background) continue;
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
