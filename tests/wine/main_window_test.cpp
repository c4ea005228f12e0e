// The main window (and the About window it opens) as start-up makes them:
// their places, captions and fonts from their layouts, the run's buttons,
// the status bar, keys and focus, drawing, and closing.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "about/uAbout.h"
#include "app/uMain.h"
#include "gui/application_win32.h"
#include "gui/style_manager_win32.h"
#include "run/resave_platform_win32.h"
#include "run/resave_run.h"
#include "run/run_offer_box_win32.h"
#include "tests/fakes/fake_resave_platform.h"
#include "tests/wine/keyboard_input.h"
#include "tests/wine/own_dialog.h"
#include "tests/wine/started_forms.h"
#include "tests/wine/whole_labels.h"
#include "tests/wine/window_probes.h"
#include "win/handles.h"

namespace pagelift {
namespace {

using gui::Application;

using testing::Describe;
using testing::FontOf;
using testing::InParent;
using testing::Press;
using testing::Pump;
using testing::PumpAsTheLoop;
using testing::ScreenPixels;
using testing::Text;
using testing::TextExtent;

class MainWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { styled = testing::StartTheForms(); }
  static inline bool styled = false;
};

TEST_F(MainWindow, FixedSizeCentredWindowWithTheStyleApplied) {
  EXPECT_TRUE(styled);
  HWND main = frmMain->Handle();
  const gui::FormLayout& layout = frmMain->Layout();
  EXPECT_EQ(Text(main), std::wstring(layout.caption.begin(), layout.caption.end()));
  RECT client;
  GetClientRect(main, &client);
  EXPECT_EQ(client.right, layout.client_width);
  EXPECT_EQ(client.bottom, layout.client_height);
  const LONG style = GetWindowLongW(main, GWL_STYLE);
  EXPECT_FALSE(style & WS_THICKFRAME) << "not resizable";
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_APPWINDOW) << "owns the taskbar button";

  RECT frame;
  GetWindowRect(main, &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(main, MONITOR_DEFAULTTOPRIMARY), &monitor);
  EXPECT_LE(
      std::abs((frame.left + frame.right) - (monitor.rcMonitor.left + monitor.rcMonitor.right)), 2);
  EXPECT_LE(
      std::abs((frame.top + frame.bottom) - (monitor.rcMonitor.top + monitor.rcMonitor.bottom)), 2);
}

// Each control where its layout puts it, in its caption and font; a label
// may grow to hold its text in Wine's fonts, never shrink.
TEST_F(MainWindow, EveryControlAtItsPlaceWithItsCaptionAndFont) {
  const struct {
    gui::TControl* control;
    bool grows;  // a label: as tall as its text needs, if that is more
    bool captioned;
  } expected[] = {
      {frmMain->Label1, true, true},      {frmMain->Label2, false, true},
      {frmMain->lblLink, true, true},     {frmMain->Panel1, false, false},
      {frmMain->btnGo, false, true},      {frmMain->btnAbout, false, true},
      {frmMain->bttnCancel, false, true}, {frmMain->StatusBar, false, false},
  };
  for (const auto& e : expected) {
    const gui::ControlLayout& design = e.control->Design();
    SCOPED_TRACE(design.name);
    HWND window = e.control->Handle();
    RECT bounds{design.left, design.top, design.left + design.width, design.top + design.height};
    if (e.grows) {
      // A link keeps room for its focus ring, 2 pixels on each side.
      const bool link = !design.on_click.empty();
      const LONG text = link ? TextExtent(window, false).bottom + 4 : TextExtent(window).bottom;
      bounds.bottom = design.top + std::max<LONG>(design.height, text);
    }
    EXPECT_EQ(Describe(InParent(window)), Describe(bounds));
    if (!e.captioned) continue;
    ASSERT_FALSE(design.caption.empty());
    EXPECT_EQ(Text(window), std::wstring(design.caption.begin(), design.caption.end()));
    const gui::Font& designed = frmMain->Layout().FontOf(design);
    const LOGFONTW font = FontOf(window);
    EXPECT_EQ(font.lfHeight, designed.height);
    EXPECT_EQ(std::wstring(font.lfFaceName),
              std::wstring(designed.name.begin(), designed.name.end()));
    EXPECT_EQ(font.lfWeight >= FW_BOLD, designed.bold);
  }
  EXPECT_EQ(GetParent(frmMain->btnGo->Handle()), frmMain->Panel1->Handle());
  EXPECT_EQ(gui::TStyleManager::ResolveColour(frmMain->Label2->Design().colour, 0), RGB(255, 0, 0));
  EXPECT_TRUE(frmMain->Layout().FontOf(frmMain->Label2->Design()).bold) << "the warning stands out";
}

TEST_F(MainWindow, TheProgressBarCoversPanelOneAfterPaintingAndAfterMinimizeAndRestore) {
  HWND bar = frmMain->StatusBar->Handle();
  HWND progress = frmMain->ProgressBar->Handle();
  EXPECT_EQ(GetParent(progress), bar);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "after the first paint" : "after minimize and restore");
    RECT panel0 = frmMain->StatusBar->PanelRect(0);
    RECT panel1 = frmMain->StatusBar->PanelRect(1);
    RECT bar_client;
    GetClientRect(bar, &bar_client);
    const int designed = frmMain->StatusBar->Design().panels.at(0).width;
    EXPECT_LE(std::abs(panel0.right - designed), 2) << "panel 0 is " << designed << " pixels wide";
    EXPECT_EQ(Describe(InParent(progress)), Describe(panel1));
    EXPECT_GE(InParent(progress).left, panel0.right) << "nothing of panel 0 is covered";
    EXPECT_GE(panel1.right, bar_client.right - 2) << "panel 1 runs to the right end";

    ShowWindow(frmMain->Handle(), SW_MINIMIZE);
    Pump();
    ShowWindow(frmMain->Handle(), SW_RESTORE);
    Pump();
  }
}

TEST_F(MainWindow, StartsWithEmptyStatusAndProgress) {
  EXPECT_EQ(frmMain->StatusBar->PanelText(0), u"");
  EXPECT_EQ(frmMain->Max(), 140);
  EXPECT_EQ(frmMain->Position(), 0);
}

// One run at a time: Go is enabled and Cancel disabled while no run goes
// on, so a click on Cancel then leaves nothing standing; while a run works,
// Cancel shows "Canceling ..." and sets the flag.
TEST_F(MainWindow, CancelIsDisabledWhileNoRunGoesOnAndCancelsOne) {
  HWND go = frmMain->btnGo->Handle();
  HWND cancel = frmMain->bttnCancel->Handle();
  CancelRequested = false;
  frmMain->SetStatusText(u"");
  EXPECT_TRUE(IsWindowEnabled(go));
  EXPECT_FALSE(IsWindowEnabled(cancel));
  SendMessageW(cancel, BM_CLICK, 0, 0);
  EXPECT_EQ(frmMain->StatusBar->PanelText(0), u"");
  EXPECT_FALSE(CancelRequested);

  frmMain->SetRunState(RunState::Working);
  EXPECT_FALSE(IsWindowEnabled(go));
  EXPECT_TRUE(IsWindowEnabled(cancel));
  SendMessageW(cancel, BM_CLICK, 0, 0);
  EXPECT_EQ(frmMain->StatusBar->PanelText(0), u"Canceling ...");
  EXPECT_TRUE(CancelRequested);
  // What a screen reader or another program reads from the status bar.
  wchar_t text[32] = {};
  const auto copied =
      SendMessageW(frmMain->StatusBar->Handle(), WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::wstring(text, static_cast<std::size_t>(copied)), L"Canceling ...");
  EXPECT_EQ(SendMessageW(frmMain->StatusBar->Handle(), WM_GETTEXTLENGTH, 0, 0), 13);
  frmMain->SetRunState(RunState::Idle);
  CancelRequested = false;
}

// What panel 0 shows is what the status bar's own messages give, as a screen
// reader asks them: the text, its length in the low word and a plain text
// panel's type (0) in the high one.
TEST_F(MainWindow, TheStatusBarGivesPanelZerosTextToItsOwnMessages) {
  HWND bar = frmMain->StatusBar->Handle();
  for (const std::u16string text : {u"Working ...", u"Done!", u"Waiting ...", u""}) {
    const std::wstring shown(text.begin(), text.end());
    SCOPED_TRACE(std::string(shown.begin(), shown.end()));
    frmMain->SetStatusText(text);
    const LRESULT length = SendMessageW(bar, SB_GETTEXTLENGTHW, 0, 0);
    EXPECT_EQ(LOWORD(length), shown.size());
    EXPECT_EQ(HIWORD(length), 0);
    wchar_t got[64] = {L'?'};
    const LRESULT answer = SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(got));
    EXPECT_EQ(std::wstring(got), shown);
    EXPECT_EQ(LOWORD(answer), shown.size());
  }
}

TEST_F(MainWindow, AboutIsModalAndTheMainWindowIsDisabledMeanwhile) {
  std::atomic<bool> about_visible{false};
  std::atomic<bool> main_disabled{false};
  std::thread closer([&] {
    for (int i = 0; i < 500; ++i) {
      if (IsWindowVisible(frmAbout->Handle())) {
        about_visible = true;
        main_disabled = !IsWindowEnabled(frmMain->Handle());
        PostMessageW(frmAbout->btnClose->Handle(), BM_CLICK, 0, 0);
        return;
      }
      Sleep(10);
    }
  });
  PostMessageW(frmMain->btnAbout->Handle(), BM_CLICK, 0, 0);
  for (int i = 0; i < 100 && !about_visible; ++i) Pump();
  closer.join();
  Pump();
  EXPECT_TRUE(about_visible);
  EXPECT_TRUE(main_disabled);
  EXPECT_FALSE(IsWindowVisible(frmAbout->Handle())) << "hidden again, not destroyed";
  EXPECT_TRUE(IsWindow(frmAbout->Handle()));
  EXPECT_TRUE(IsWindowEnabled(frmMain->Handle()));
}

TEST_F(MainWindow, TheShellsWordThatTheTaskbarButtonExistsReachesTheMainWindowsTaskbar) {
  // Wine's shell never sends it; Explorer does once the button is there.
  SendMessageW(frmMain->Handle(), RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
  EXPECT_TRUE(frmMain->Taskbar().Connected());
}

std::wstring Caption(gui::TControl* control) {
  return Text(control->Handle());
}

// Shows About modally, and ends the showing from outside with `end`.
void ShowAboutAndEnd(const std::function<void()>& end, bool& was_visible) {
  std::atomic<bool> visible{false};
  std::thread closer([&] {
    for (int i = 0; i < 500 && !visible; ++i) {
      if (IsWindowVisible(frmAbout->Handle())) {
        visible = true;
        end();
      }
      Sleep(10);
    }
  });
  frmAbout->ShowModal();
  closer.join();
  was_visible = visible;
}

// The system's own version, as the kernel has it: no compatibility
// declaration or lack of one changes what RtlGetVersion says.
OSVERSIONINFOW KernelVersion() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  if (auto get = reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")))) {
    get(&version);
  }
  return version;
}

TEST_F(MainWindow, AboutShowsTheVersionResourceAndTheSystem) {
  EXPECT_EQ(Caption(frmAbout->lblName), L"Name: Corvitan Pagelift");
  EXPECT_EQ(Caption(frmAbout->lblVersion), L"Version: 1.0.0.0");
  EXPECT_EQ(Caption(frmAbout->lblCopyright), L"Copyright: \u00A9 2026 Corvitan");
  // Wine runs on a 64-bit system, and says so to a 32-bit program too; its
  // version is whatever the prefix is set to.
  EXPECT_EQ(Caption(frmAbout->lblOSName), L"Windows 64 bit");
  const OSVERSIONINFOW system = KernelVersion();
  ASSERT_NE(system.dwMajorVersion, 0U);
  EXPECT_EQ(Caption(frmAbout->lblMajorVersion),
            L"Major Version: " + std::to_wstring(system.dwMajorVersion));
  EXPECT_EQ(Caption(frmAbout->lblMinorVersion),
            L"Minor Version: " + std::to_wstring(system.dwMinorVersion));
  EXPECT_EQ(Caption(frmAbout->gbxProgram), L"Program: ");
  EXPECT_TRUE(GetWindowLongW(frmAbout->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  RECT client;
  GetClientRect(frmAbout->Handle(), &client);
  EXPECT_EQ(client.right, frmAbout->Layout().client_width);
  EXPECT_EQ(client.bottom, frmAbout->Layout().client_height);
  // An auto-sized image takes its picture's size where its layout puts it.
  const gui::ControlLayout& image = frmAbout->Image1->Design();
  EXPECT_EQ(frmAbout->Image1->Picture().Width(), 64) << "the logo's header was read";
  EXPECT_EQ(Describe(InParent(frmAbout->Image1->Handle())),
            Describe(RECT{image.left, image.top, image.left + 64, image.top + 64}));
  const gui::ControlLayout& group = frmAbout->gbxRunningOn->Design();
  EXPECT_EQ(
      Describe(InParent(frmAbout->gbxRunningOn->Handle())),
      Describe(RECT{group.left, group.top, group.left + group.width, group.top + group.height}));
}

// The logo is decoded when first drawn: drawn over one colour, most of its
// pixels are its own.
TEST_F(MainWindow, TheLogoIsDecodedAndDrawnWithItsAlpha) {
  constexpr std::size_t kSide = 64;
  constexpr std::size_t kPixels = kSide * kSide;
  const gui::PngPicture& logo = frmAbout->Image1->Picture();
  ASSERT_EQ(logo.Height(), 64);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, 64, -64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const GdiObject<HBITMAP> target(
      CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ASSERT_TRUE(target);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  std::fill(pixels, pixels + kPixels, 0x00FF00FFu);
  const MemoryDc dc(CreateCompatibleDC(nullptr));
  const SelectedObject selected(dc.get(), target.get());
  logo.Draw(dc.get(), 0, 0);
  GdiFlush();
  const auto drawn =
      std::count_if(pixels, pixels + kPixels, [](std::uint32_t p) { return p != 0x00FF00FFu; });
  EXPECT_GT(drawn, static_cast<std::ptrdiff_t>(kPixels / 2));
  EXPECT_LT(drawn, static_cast<std::ptrdiff_t>(kPixels)) << "the corners are transparent";
}

TEST_F(MainWindow, AboutEndsWithCloseOrTheCloseBoxAndShowsTheSameTextAgain) {
  const std::wstring before = Caption(frmAbout->lblName) + Caption(frmAbout->lblOSName);
  bool visible = false;
  ShowAboutAndEnd([] { PostMessageW(frmAbout->btnClose->Handle(), BM_CLICK, 0, 0); }, visible);
  EXPECT_TRUE(visible);
  EXPECT_FALSE(IsWindowVisible(frmAbout->Handle()));
  ShowAboutAndEnd([] { PostMessageW(frmAbout->Handle(), WM_CLOSE, 0, 0); }, visible);
  EXPECT_TRUE(visible);
  EXPECT_FALSE(IsWindowVisible(frmAbout->Handle()));
  EXPECT_TRUE(IsWindow(frmAbout->Handle()));
  EXPECT_EQ(Caption(frmAbout->lblName) + Caption(frmAbout->lblOSName), before);
}

TEST_F(MainWindow, EveryLabelOfBothWindowsHoldsItsWholeTextInItsFont) {
  for (gui::TForm* form : {static_cast<gui::TForm*>(frmMain), static_cast<gui::TForm*>(frmAbout)}) {
    for (const gui::ControlLayout& design : form->Layout().controls) {
      if (design.kind != gui::ControlKind::Label) continue;
      SCOPED_TRACE(form->Layout().name + "." + design.name);
      HWND label = form->Find<gui::TLabel>(design.name)->Handle();
      RECT client;
      GetClientRect(label, &client);
      const RECT needed = TextExtent(label);
      EXPECT_LE(needed.right, client.right);
      EXPECT_LE(needed.bottom, client.bottom);
    }
  }
  testing::ExpectEveryLabelShowsItsWholeText(*frmMain);
  frmAbout->Show();
  testing::ExpectEveryLabelShowsItsWholeText(*frmAbout);
  frmAbout->Hide();
}

// Every pixel of the status bar in one of the style's colours: no white or
// grey edge of the system's, nor its background between the panels.
TEST_F(MainWindow, TheStatusBarIsDrawnInTheStylesColoursOnly) {
  HWND main = frmMain->Handle();
  frmMain->SetStatusText(u"");
  SetForegroundWindow(main);
  RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  Pump();
  RECT r;
  GetWindowRect(frmMain->StatusBar->Handle(), &r);
  const auto width = static_cast<std::size_t>(r.right - r.left);
  const std::vector<DWORD> pixels = ScreenPixels(r);
  ASSERT_FALSE(pixels.empty());

  std::vector<DWORD> allowed;
  for (const gui::ColourRole role :
       {gui::ColourRole::Panel, gui::ColourRole::Face, gui::ColourRole::EdgeDark,
        gui::ColourRole::EdgeLight, gui::ColourRole::Accent}) {
    const COLORREF c = gui::TStyleManager::Colour(role);
    allowed.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
  }
  int foreign = 0;
  std::string first;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (std::find(allowed.begin(), allowed.end(), pixels[i]) != allowed.end()) continue;
    if (foreign++ == 0) {
      char seen[64];
      std::snprintf(seen, sizeof seen, "#%06lX at %zu,%zu", static_cast<unsigned long>(pixels[i]),
                    i % width, i / width);
      first = seen;
    }
  }
  EXPECT_EQ(foreign, 0) << "the first: " << first;
}

// The status text in the bar's own font: as wide on the screen as the font
// sets it.
TEST_F(MainWindow, TheStatusTextIsDrawnInTheStatusBarsFont) {
  HWND bar = frmMain->StatusBar->Handle();
  const std::wstring text = L"Working ...";
  frmMain->SetStatusText(u"Working ...");
  SetForegroundWindow(frmMain->Handle());
  UpdateWindow(bar);
  Pump();
  SIZE extent{};
  {
    const WindowDc dc(bar);
    const SelectedObject font(dc.get(),
                              reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
  }
  RECT panel = frmMain->StatusBar->PanelRect(0);
  MapWindowPoints(bar, HWND_DESKTOP, reinterpret_cast<POINT*>(&panel), 2);
  InflateRect(&panel, -1, -1);  // inside its edge
  const auto width = static_cast<std::size_t>(panel.right - panel.left);
  const std::vector<DWORD> pixels = ScreenPixels(panel);
  frmMain->SetStatusText(u"");
  ASSERT_FALSE(pixels.empty());

  const COLORREF back = gui::TStyleManager::Colour(gui::ColourRole::Panel);
  const DWORD background = (GetRValue(back) << 16) | (GetGValue(back) << 8) | GetBValue(back);
  std::size_t left = width, right = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == background) continue;
    left = std::min(left, i % width);
    right = std::max(right, i % width + 1);
  }
  ASSERT_LT(left, right) << "no text drawn";
  EXPECT_LE(std::abs(static_cast<int>(right - left) - static_cast<int>(extent.cx)), 3)
      << "drawn " << right - left << " pixels wide, the bar's font sets it " << extent.cx;
}

// Every status text a run writes shows whole in panel 0, in the bar's font
// (drawn from 3 pixels in, inside the panel's edge): the panel grows for a
// text that needs more than its 80 pixels (the listing's count, a second
// start's word) and the progress bar stays over panel 1; with the text gone
// the panel is as designed again.
TEST_F(MainWindow, EveryStatusTextOfARunShowsWholeAndTheProgressBarFollows) {
  HWND bar = frmMain->StatusBar->Handle();
  HWND progress = frmMain->ProgressBar->Handle();
  testing::FakeResavePlatform world;
  testing::FakeProgressView view{world};
  bool cancel = false;
  const auto said = [&](void (*request)(ProgressView&, bool&)) {
    request(view, cancel);
    return view.status;
  };
  TellARunIsGoing(view, false);
  const std::u16string going = view.status;
  SetForegroundWindow(frmMain->Handle());
  for (const std::u16string& text :
       {std::u16string(u"Working ..."), std::u16string(u"Waiting ..."), std::u16string(u"Done!"),
        ListingText(0, u','), ListingText(99999, u','), ListingText(1234567, u','),
        said(RequestCancel), said(RequestClose), going}) {
    const std::wstring shown(text.begin(), text.end());
    SCOPED_TRACE(std::string(shown.begin(), shown.end()));
    frmMain->SetStatusText(text);
    Pump();
    SIZE extent{};
    {
      const WindowDc dc(bar);
      const SelectedObject font(dc.get(),
                                reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0)));
      GetTextExtentPoint32W(dc.get(), shown.c_str(), static_cast<int>(shown.size()), &extent);
    }
    const RECT panel = frmMain->StatusBar->PanelRect(0);
    EXPECT_LE(extent.cx + 4, panel.right - panel.left) << extent.cx << " pixels wide";
    EXPECT_GE(panel.right - panel.left, 80);
    EXPECT_EQ(Describe(InParent(progress)), Describe(frmMain->StatusBar->PanelRect(1)));
  }
  frmMain->SetStatusText(u"");
  Pump();
  const RECT panel = frmMain->StatusBar->PanelRect(0);
  EXPECT_LE(std::abs(panel.right - 80), 2) << "panel 0 stayed grown";
  EXPECT_EQ(Describe(InParent(progress)), Describe(frmMain->StatusBar->PanelRect(1)));
}

HWND FocusOfThread(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// Waits up to two seconds for the focus of `thread` to be on `window`.
HWND WaitForFocus(DWORD thread, HWND window) {
  for (int i = 0; i < 100 && FocusOfThread(thread) != window; ++i) Sleep(20);
  return FocusOfThread(thread);
}

// The links come after the buttons, which keep their order.
// Cancel, disabled while no run goes on, is no tab stop then.
TEST_F(MainWindow, ShownWithTheFocusOnTheFirstButtonAndTabCyclesGoAboutAndTheLink) {
  HWND main = frmMain->Handle();
  frmMain->Show();
  SetForegroundWindow(main);
  PumpAsTheLoop();
  EXPECT_EQ(GetFocus(), frmMain->btnGo->Handle());
  const struct {
    bool shift;
    gui::TControl* focused;
  } steps[] = {
      {false, frmMain->btnAbout}, {false, frmMain->lblLink}, {false, frmMain->btnGo},
      {true, frmMain->lblLink},   {true, frmMain->btnAbout}, {true, frmMain->btnGo},
  };
  for (const auto& step : steps) {
    Press(VK_TAB, step.shift);
    PumpAsTheLoop();
    EXPECT_EQ(Text(GetFocus()), Caption(step.focused)) << (step.shift ? "Shift+Tab" : "Tab");
  }

  // About, shown modally, has its Close button focused, and Tab goes on to
  // its link and back.
  const DWORD thread = GetCurrentThreadId();
  HWND close = frmAbout->btnClose->Handle();
  HWND link = frmAbout->lblLink->Handle();
  std::vector<HWND> about_focus;
  bool visible = false;
  ShowAboutAndEnd(
      [&] {
        about_focus.push_back(WaitForFocus(thread, close));
        Press(VK_TAB);
        about_focus.push_back(WaitForFocus(thread, link));
        Press(VK_TAB);
        about_focus.push_back(WaitForFocus(thread, close));
        PostMessageW(frmAbout->Handle(), WM_CLOSE, 0, 0);
      },
      visible);
  EXPECT_TRUE(visible);
  EXPECT_EQ(about_focus, (std::vector<HWND>{close, link, close}));
  PumpAsTheLoop();
  EXPECT_EQ(GetFocus(), frmMain->btnGo->Handle()) << "back where it was once About is gone";
}

// Escape ends About's modal showing as its Close button does, whichever of
// its controls has the focus; About is hidden, and the main window enabled.
TEST_F(MainWindow, EscapeEndsAboutAsItsCloseButtonDoes) {
  const DWORD thread = GetCurrentThreadId();
  for (gui::TControl* focused : {static_cast<gui::TControl*>(frmAbout->btnClose),
                                 static_cast<gui::TControl*>(frmAbout->lblLink)}) {
    SCOPED_TRACE(focused->Design().name);
    std::atomic<bool> visible{false};
    std::atomic<bool> ended_by_escape{false};
    std::thread ender([&] {
      for (int i = 0; i < 500 && !IsWindowVisible(frmAbout->Handle()); ++i) Sleep(10);
      visible = IsWindowVisible(frmAbout->Handle()) != FALSE;
      WaitForFocus(thread, frmAbout->btnClose->Handle());
      if (focused != frmAbout->btnClose) {
        Press(VK_TAB);
        WaitForFocus(thread, focused->Handle());
      }
      Press(VK_ESCAPE);
      for (int i = 0; i < 100 && IsWindowVisible(frmAbout->Handle()); ++i) Sleep(20);
      ended_by_escape = !IsWindowVisible(frmAbout->Handle());
      // Never left open, whatever Escape did.
      if (!ended_by_escape) PostMessageW(frmAbout->Handle(), WM_CLOSE, 0, 0);
    });
    const int result = frmAbout->ShowModal();
    ender.join();
    EXPECT_TRUE(visible);
    EXPECT_TRUE(ended_by_escape);
    EXPECT_EQ(result, gui::TForm::mrCancel);
    EXPECT_TRUE(IsWindowEnabled(frmMain->Handle()));
  }
}

// The BN_CLICKED notifications the buttons of this thread's windows sent.
std::vector<HWND> clicked_buttons;

LRESULT CALLBACK SeeClicks(int code, WPARAM wParam, LPARAM lParam) {
  const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && call.message == WM_COMMAND && HIWORD(call.wParam) == BN_CLICKED &&
      call.lParam) {
    try {
      clicked_buttons.push_back(reinterpret_cast<HWND>(call.lParam));
    } catch (...) {
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Go's run opens the folder picker, About its window: a watcher closes
// each as it comes and counts them.
TEST_F(MainWindow, EnterAndSpaceClickTheFocusedButtonOnceAndEscapeNone) {
  HWND main = frmMain->Handle();
  std::atomic<bool> watching{true};
  std::atomic<int> pickers{0};
  std::atomic<int> abouts{0};
  std::thread watcher([&] {
    while (watching) {
      if (HWND picker = testing::FindOwnVisibleDialog()) {
        ++pickers;
        PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
        while (IsWindowVisible(picker)) Sleep(10);
      }
      if (IsWindowVisible(frmAbout->Handle())) {
        ++abouts;
        PostMessageW(frmAbout->Handle(), WM_CLOSE, 0, 0);
        while (IsWindowVisible(frmAbout->Handle())) Sleep(10);
      }
      Sleep(10);
    }
  });
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, SeeClicks, nullptr, GetCurrentThreadId());
  const struct {
    WORD key;
    const char* name;
    int clicks;
  } keys[] = {{VK_RETURN, "Enter", 1}, {VK_SPACE, "Space", 1}, {VK_ESCAPE, "Escape", 0}};
  const struct {
    gui::TButton* button;
    const std::atomic<int>* shown;  // what its click shows, if anything
  } buttons[] = {
      {frmMain->btnGo, &pickers}, {frmMain->btnAbout, &abouts}, {frmMain->bttnCancel, nullptr}};
  for (const auto& key : keys) {
    for (const auto& b : buttons) {
      SCOPED_TRACE(std::string(key.name) + " on " + b.button->Design().name);
      // Cancel takes keys while a run works, Go and About while none does.
      frmMain->SetRunState(b.button == frmMain->bttnCancel ? RunState::Working : RunState::Idle);
      CancelRequested = false;
      pickers = 0;
      abouts = 0;
      SetForegroundWindow(main);
      SetFocus(b.button->Handle());
      PumpAsTheLoop();
      clicked_buttons.clear();
      Press(key.key);
      for (int i = 0; i < 4; ++i) PumpAsTheLoop();
      EXPECT_EQ(std::count(clicked_buttons.begin(), clicked_buttons.end(), b.button->Handle()),
                key.clicks);
      EXPECT_EQ(clicked_buttons.size(), static_cast<std::size_t>(key.clicks)) << "no other button";
      if (b.shown) {
        EXPECT_EQ(b.shown->load(), key.clicks);
      } else {
        EXPECT_EQ(CancelRequested, key.clicks == 1);
      }
    }
  }
  UnhookWindowsHookEx(hook);
  frmMain->SetRunState(RunState::Idle);
  watching = false;
  watcher.join();
  EXPECT_TRUE(IsWindow(main)) << "no key ended the program";
}

// The mouse moved to the middle of `window`, as a person moves it.
void MoveTheMouseTo(HWND window, int nudge = 0) {
  RECT r;
  GetWindowRect(window, &r);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv((r.left + r.right) / 2 + nudge, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv((r.top + r.bottom) / 2, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

// The left button pressed and let go where the mouse is.
void ClickTheMouse() {
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// How many pixels the screen shows of `window` in the style's colour of
// each role asked.
std::vector<int> PixelsInColours(HWND window, std::initializer_list<gui::ColourRole> roles) {
  RECT r;
  GetWindowRect(window, &r);
  const std::vector<DWORD> pixels = ScreenPixels(r);
  std::vector<int> counts;
  for (const gui::ColourRole role : roles) {
    const COLORREF c = gui::TStyleManager::Colour(role);
    const DWORD rgb = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    counts.push_back(static_cast<int>(std::count(pixels.begin(), pixels.end(), rgb)));
  }
  return counts;
}

// Cancel disabled while it has the focus: the focus goes on to the next
// control, the link; under the mouse it is not hot, its caption is in the
// disabled text colour, and a click of the mouse does not reach its
// handler. Enabled again, it is hot under the mouse and clicked by it.
TEST_F(MainWindow, ADisabledButtonIsDrawnSoTakesNoClickAndGivesUpTheFocus) {
  using gui::ColourRole;
  HWND main = frmMain->Handle();
  gui::TButton* cancel = frmMain->bttnCancel;
  HWND button = cancel->Handle();
  frmMain->SetRunState(RunState::Working);  // as during a run, Cancel enabled
  CancelRequested = false;
  frmMain->SetStatusText(u"");
  SetForegroundWindow(main);
  SetFocus(button);
  PumpAsTheLoop();
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, SeeClicks, nullptr, GetCurrentThreadId());
  clicked_buttons.clear();

  cancel->SetEnabled(false);
  EXPECT_FALSE(cancel->Enabled());
  EXPECT_FALSE(IsWindowEnabled(button));
  EXPECT_EQ(GetFocus(), frmMain->lblLink->Handle()) << "the focus went on";
  MoveTheMouseTo(button);
  PumpAsTheLoop();
  MoveTheMouseTo(button, 2);
  PumpAsTheLoop();
  const auto text_hot_disabled = {ColourRole::ButtonText, ColourRole::Hot,
                                  ColourRole::DisabledText};
  const std::vector<int> disabled = PixelsInColours(button, text_hot_disabled);
  ClickTheMouse();
  for (int i = 0; i < 4; ++i) PumpAsTheLoop();
  EXPECT_FALSE(CancelRequested) << "its handler ran";
  EXPECT_EQ(frmMain->StatusBar->PanelText(0), u"");

  cancel->SetEnabled(true);
  // The mouse moves over it again, a pixel each round, until the hot look
  // comes: on a loaded machine one move may be taken before the button is
  // enabled, or merged with the one before it.
  std::vector<int> enabled;
  for (int round = 0; round < 50; ++round) {
    MoveTheMouseTo(button, round % 2);
    PumpAsTheLoop();
    enabled = PixelsInColours(button, text_hot_disabled);
    if (enabled[1] > 0) break;
  }
  ClickTheMouse();
  for (int i = 0; i < 4; ++i) PumpAsTheLoop();
  EXPECT_TRUE(CancelRequested) << "enabled again, it is clicked";
  frmMain->SetRunState(RunState::Idle);
  UnhookWindowsHookEx(hook);
  MoveTheMouseTo(frmMain->Label2->Handle());
  PumpAsTheLoop();

  EXPECT_EQ(disabled[0], 0) << "disabled: no caption in the text colour";
  EXPECT_EQ(disabled[1], 0) << "disabled: not hot";
  EXPECT_GT(disabled[2], 0) << "disabled: the caption in the disabled text colour";
  EXPECT_GT(enabled[0], 0) << "enabled: the caption in the text colour";
  EXPECT_GT(enabled[1], 0) << "enabled: hot under the mouse";
  EXPECT_EQ(enabled[2], 0) << "enabled: nothing in the disabled text colour";
  EXPECT_EQ(std::count(clicked_buttons.begin(), clicked_buttons.end(), button), 1)
      << "one click reached the window: the enabled one's";
}

// Answers the boxes of this process as they come: the first with
// `first_answer`, every later one with OK, until told to stop; counts them.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(WPARAM first_answer)
      : thread_([this, first_answer] {
          while (!stop_) {
            if (HWND box = testing::FindOwnVisibleDialog()) {
              PostMessageW(box, WM_COMMAND, boxes_ == 0 ? first_answer : IDOK, 0);
              ++boxes_;
              for (int i = 0; i < 500 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(10);
            }
            Sleep(10);
          }
        }) {}
  ~BoxAnswerer() {
    stop_ = true;
    thread_.join();
  }
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;
  int boxes() const { return boxes_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> boxes_{0};
  std::thread thread_;
};

// A run over one file in a world of its own (the question answered, the box
// at its end dismissed), and one whose question is answered Cancel: Go is
// disabled while the run goes on, which moves the focus on to About, and
// once the run is over the focus is back on Go, the next step; Tab goes on
// from it in the window's order.
TEST_F(MainWindow, AfterARunAndAfterTheQuestionsCancelTheFocusIsOnGo) {
  HWND main = frmMain->Handle();
  HWND go = frmMain->btnGo->Handle();
  for (const WPARAM answer : {static_cast<WPARAM>(kAtFixedPace), static_cast<WPARAM>(IDCANCEL)}) {
    SCOPED_TRACE(answer == kAtFixedPace ? "after a run" : "after the question's Cancel");
    SetForegroundWindow(main);
    SetFocus(go);
    PumpAsTheLoop();
    ASSERT_EQ(GetFocus(), go);
    testing::FakeResavePlatform world;
    world.PickFolderWith(1);
    HWND focus_during_the_run = nullptr;
    world.At(0, {}, [&] { focus_during_the_run = GetFocus(); });
    int boxes = 0;
    {
      const BoxAnswerer answerer(answer);
      // Handed the folder, as from the command line: the picker is the
      // real window's.
      RunResave(world, *frmMain, CancelRequested, world.PickFolder());
      PumpAsTheLoop();
      boxes = answerer.boxes();
    }
    EXPECT_EQ(boxes, answer == kAtFixedPace ? 2 : 1) << "the question, and the box at the end";
    EXPECT_EQ(world.saved.size(), answer == kAtFixedPace ? 1U : 0U);
    if (answer == kAtFixedPace) {
      EXPECT_EQ(focus_during_the_run, frmMain->btnAbout->Handle()) << "Go was not disabled";
    }
    EXPECT_EQ(GetFocus(), go);
    Press(VK_TAB);
    PumpAsTheLoop();
    EXPECT_EQ(GetFocus(), frmMain->btnAbout->Handle()) << "the tab order changed";
  }
  frmMain->SetStatusText(u"");
}

// A tree whose directories take a moment each to list, as on a slow
// network drive, under the program's own platform: how many were listed.
class SlowTree final : public ResavePlatform {
 public:
  SlowTree() = default;
  int listed() const { return directories_.listed; }

  DirectorySource& Directories() override { return directories_; }
  std::optional<FileStamp> ReadFileStamp(const std::u16string& path) override {
    return system_.ReadFileStamp(path);
  }
  FileOpen OpenFile(const std::u16string& path) override {
    opened = true;
    return system_.OpenFile(path);
  }
  std::int32_t Pause(std::int32_t ms) override { return system_.Pause(ms); }
  std::int64_t NowMs() override { return system_.NowMs(); }
  void ProcessMessages() override { system_.ProcessMessages(); }
  void WhileAnswering(const std::function<void()>& work,
                      const std::function<void()>& before_answering) override {
    system_.WhileAnswering(work, before_answering);
  }
  bool SendKeys(const char16_t*) override { return false; }
  DesktopWindows& Windows() override { return system_.Windows(); }
  ViewerAtWork& Viewer() override { return system_.Viewer(); }
  KeyboardWatch& Persons() override { return system_.Persons(); }

  bool opened = false;

 private:
  class Slow final : public DirectorySource {
   public:
    explicit Slow(DirectorySource& real) : real_(real) {}
    FullPath ExpandFullPath(const std::u16string& path) override {
      return real_.ExpandFullPath(path);
    }
    bool IsDirectory(const std::u16string& path) override { return real_.IsDirectory(path); }
    std::optional<DirectoryId> IdentifyDirectory(const std::u16string& path) override {
      return real_.IdentifyDirectory(path);
    }
    bool ListDirectory(const std::u16string& path,
                       const std::function<void(const DirectoryEntry&)>& each) override {
      ++listed;
      Sleep(5);
      return real_.ListDirectory(path, each);
    }
    std::atomic<int> listed{0};

   private:
    DirectorySource& real_;
  };

  Win32ResavePlatform system_;
  Slow directories_{system_.Directories()};
};

// The status text as another thread reads it, through the window's messages.
std::wstring StatusFromOutside() {
  wchar_t text[64] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(frmMain->StatusBar->Handle(), WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text),
                      SMTO_NORMAL, 5000, &copied);
  return text;
}

// Cancel is enabled while a large tree is listed, the status says how many
// PDF files were found so far, and a click on Cancel ends the listing there:
// nothing is asked or opened, the status is as before, Go has the focus.
TEST_F(MainWindow, CancelDuringTheListingOfALargeTreeEndsTheRunThere) {
  constexpr int kDirectories = 400;
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root =
      std::wstring(temp) + L"pagelift-listing-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(root.c_str(), nullptr);
  for (int i = 0; i < kDirectories; ++i) {
    const std::wstring folder = root + L"\\d" + std::to_wstring(i);
    CreateDirectoryW(folder.c_str(), nullptr);
    const FileHandle file(CreateFileW((folder + L"\\f.pdf").c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
  }
  HWND main = frmMain->Handle();
  SetForegroundWindow(main);
  SetFocus(frmMain->btnGo->Handle());
  PumpAsTheLoop();
  frmMain->SetStatusText(u"Done!");
  CancelRequested = false;

  SlowTree tree;
  std::atomic<bool> stop{false};
  std::atomic<bool> clicked{false};
  std::wstring shown;
  std::atomic<int> boxes{0};
  std::thread person([&] {
    HWND cancel = frmMain->bttnCancel->Handle();
    while (!stop && !clicked) {
      if (IsWindowEnabled(cancel)) {
        const std::wstring status = StatusFromOutside();
        if (status.starts_with(L"Listing ... ") && status.size() > 12) {
          shown = status;
          PostMessageW(cancel, BM_CLICK, 0, 0);
          clicked = true;
        }
      }
      Sleep(5);
    }
    // A question that comes all the same is answered Cancel.
    while (!stop) {
      if (HWND box = testing::FindOwnVisibleDialog()) {
        ++boxes;
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        for (int i = 0; i < 500 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(10);
      }
      Sleep(10);
    }
  });
  const std::u16string folder(root.begin(), root.end());
  RunResave(tree, *frmMain, CancelRequested, folder);
  PumpAsTheLoop();
  stop = true;
  person.join();

  EXPECT_TRUE(clicked) << "Cancel was never enabled with a count in the status";
  std::printf("the status said \"%s\"; %d of %d directories listed\n",
              std::string(shown.begin(), shown.end()).c_str(), tree.listed(), kDirectories + 1);
  EXPECT_LT(tree.listed(), kDirectories / 2) << "the listing went on after Cancel";
  EXPECT_EQ(boxes, 0) << "a question was asked";
  EXPECT_FALSE(tree.opened);
  EXPECT_EQ(frmMain->StatusBar->PanelText(0), u"Done!");
  EXPECT_FALSE(CancelRequested);
  EXPECT_TRUE(IsWindowEnabled(frmMain->btnGo->Handle()));
  EXPECT_FALSE(IsWindowEnabled(frmMain->bttnCancel->Handle()));
  EXPECT_EQ(GetFocus(), frmMain->btnGo->Handle());

  for (int i = 0; i < kDirectories; ++i) {
    const std::wstring folder_i = root + L"\\d" + std::to_wstring(i);
    DeleteFileW((folder_i + L"\\f.pdf").c_str());
    RemoveDirectoryW(folder_i.c_str());
  }
  RemoveDirectoryW(root.c_str());
  frmMain->SetStatusText(u"");
}

// Last, since it ends the main window.
TEST_F(MainWindow, ClosingDuringAHandlerWaitsForTheHandlerToReturn) {
  HWND main = frmMain->Handle();
  bool still_open_inside = false;
  Application.RunHandler([&] {
    PostMessageW(main, WM_CLOSE, 0, 0);
    Pump();  // as a run's pump would
    still_open_inside = IsWindow(main) && IsWindowVisible(main);
  });
  EXPECT_TRUE(still_open_inside);
  EXPECT_FALSE(IsWindow(main)) << "closed once the handler returned";
  Pump();
  EXPECT_TRUE(Application.Terminated()) << "and the message loop ends";
}

}  // namespace
}  // namespace pagelift
