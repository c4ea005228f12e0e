// The keystroke automation on a real window system: events injected with
// keybd_event, real top-level windows, the real message box; and the test
// keyboard's US layout against the system's.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "keys/key_events.h"
#include "keys/keystroke_platform_win32.h"
#include "keys/send_keys.h"
#include "keys/window_activation.h"
#include "tests/fakes/fake_keystroke_platform.h"
#include "win/handles.h"

namespace pagelift {
namespace {

struct KeyMessage {
  UINT message;
  WPARAM vk;
  unsigned scan;
  bool extended;
  bool operator==(const KeyMessage&) const = default;
};

std::vector<KeyMessage> received;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      received.push_back({message, wParam, static_cast<unsigned>((lParam >> 16) & 0xFF),
                          ((lParam >> 24) & 1) != 0});
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// A top-level window of this process that records the key messages it gets.
class TestWindow {
 public:
  explicit TestWindow(const wchar_t* title, int show = SW_SHOWNORMAL) {
    static const ATOM atom = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = RecordingProc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"PageliftKeysTestWindow";
      return RegisterClassW(&wc);
    }();
    window_ = CreateWindowExW(0, MAKEINTATOM(atom), title, WS_OVERLAPPEDWINDOW, 40, 40, 300, 200,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window_, show);
    UpdateWindow(window_);
  }
  ~TestWindow() { Destroy(); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND get() const { return window_; }
  void Destroy() {
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
  }
  void TakeFocus() const {
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    SetFocus(window_);
    Pump();
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

 private:
  HWND window_ = nullptr;
};

KeyMessage Down(WPARAM vk, bool extended = false) {
  return {WM_KEYDOWN, vk, MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC) & 0xFF, extended};
}
KeyMessage Up(WPARAM vk, bool extended = false) {
  return {WM_KEYUP, vk, MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC) & 0xFF, extended};
}

std::string Describe(const std::vector<KeyMessage>& messages) {
  std::string out;
  for (const KeyMessage& m : messages) {
    out += (m.message == WM_KEYDOWN ? "down "
            : m.message == WM_KEYUP ? "up "
                                    : "sys ") +
           std::to_string(m.vk) + "/" + std::to_string(m.scan) + (m.extended ? "x " : " ");
  }
  return out;
}

TEST(KeysOnWindows, WithWaitTheEventsReachOurWindowInOrderBeforeSendKeysReturns) {
  TestWindow window(L"Pagelift keys test - events");
  window.TakeFocus();
  received.clear();

  Win32KeystrokePlatform platform;
  EXPECT_TRUE(SendKeys(platform, u"^+S{LEFT}~", true));

  const std::vector<KeyMessage> expected = {
      Down(VK_CONTROL), Down(VK_SHIFT), Down(VK_SHIFT), Down('S'),           Up('S'),
      Up(VK_SHIFT),     Up(VK_SHIFT),   Up(VK_CONTROL), Down(VK_LEFT, true), Up(VK_LEFT, true),
      Down(VK_RETURN),  Up(VK_RETURN),
  };
  EXPECT_EQ(Describe(received), Describe(expected));
  EXPECT_NE(expected[0].scan, 0U) << "the layout gives Ctrl a scan code";
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "Shift is not left down";
  EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "Ctrl is not left down";
}

TEST(KeysOnWindows, WithoutWaitTheMessagesStayQueuedUntilThePumpRuns) {
  TestWindow window(L"Pagelift keys test - no wait");
  window.TakeFocus();
  received.clear();

  Win32KeystrokePlatform platform;
  EXPECT_TRUE(SendKeys(platform, u"{HOME}", false));
  EXPECT_TRUE(received.empty());
  // Injected input may take a moment to reach the queue.
  for (int i = 0; i < 50 && received.size() < 2; ++i) {
    TestWindow::Pump();
    Sleep(10);
  }
  EXPECT_EQ(Describe(received), Describe({Down(VK_HOME, true), Up(VK_HOME, true)}));
}

TEST(KeysOnWindows, NumLockFlipsTheThreadsToggleState) {
  Win32KeystrokePlatform platform;
  const bool before = GetKeyState(VK_NUMLOCK) & 1;
  EXPECT_TRUE(SendKeys(platform, u"{NUMLOCK}", true));
  EXPECT_EQ((GetKeyState(VK_NUMLOCK) & 1) != 0, !before);
  EXPECT_TRUE(SendKeys(platform, u"{NUMLOCK 3}", true));
  EXPECT_EQ((GetKeyState(VK_NUMLOCK) & 1) != 0, before);
}

std::wstring Text(HWND window) {
  wchar_t text[128] = {};
  GetWindowTextW(window, text, 128);
  return text;
}

BOOL CALLBACK TakeShownDialog(HWND window, LPARAM found) noexcept {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (std::wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// A shown dialog of the thread, found whatever its caption says.
HWND ShownDialogOf(DWORD thread) {
  HWND found = nullptr;
  EnumThreadWindows(thread, TakeShownDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST(KeysOnWindows, MalformedSequencesAreReportedInTheSendKeysBox) {
  std::atomic<bool> done{false};
  std::wstring seen_caption;
  std::wstring seen_text;
  const DWORD thread = GetCurrentThreadId();
  std::thread dismisser([&] {
    for (int i = 0; i < 1000 && !done; ++i) {
      if (HWND box = ShownDialogOf(thread)) {
        seen_caption = Text(box);
        seen_text = Text(GetDlgItem(box, 0xFFFF));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(20);
    }
  });
  Win32KeystrokePlatform platform;
  const bool result = SendKeys(platform, u"{XYZ}", true);
  done = true;
  dismisser.join();
  EXPECT_TRUE(result);
  EXPECT_EQ(seen_caption, L"SendKeys");
  EXPECT_EQ(seen_text, L"Invalid Key Name");
}

struct EnumerationRace {
  HWND first, second, met;
};

BOOL CALLBACK MeetEither(HWND window, LPARAM lParam) noexcept {
  auto& race = *reinterpret_cast<EnumerationRace*>(lParam);
  if (window != race.first && window != race.second) return TRUE;
  race.met = window;
  return FALSE;
}

// Whether the enumeration, in z-order, meets `first` before `second`.
bool EnumeratedBefore(HWND first, HWND second) {
  EnumerationRace race{first, second, nullptr};
  EnumWindows(MeetEither, reinterpret_cast<LPARAM>(&race));
  return race.met == first;
}

TEST(WindowActivationOnWindows, ExactTitleWinsOverAnEarlierPrefixMatch) {
  // Both minimized: the one that gets restored is the one that was found.
  // The prefix match is made last, so it lies above and the enumeration
  // meets it first.
  TestWindow exact(L"Zq7 Report", SW_SHOWMINIMIZED);
  TestWindow longer(L"Zq7 Report - Viewer", SW_SHOWMINIMIZED);
  ASSERT_TRUE(IsIconic(longer.get()) && IsIconic(exact.get()));
  ASSERT_TRUE(EnumeratedBefore(longer.get(), exact.get()));

  Win32KeystrokePlatform platform;
  EXPECT_TRUE(ActivateWindowByTitle(platform, u"Zq7 Report"));
  EXPECT_FALSE(IsIconic(exact.get()));
  EXPECT_TRUE(IsIconic(longer.get()));
}

TEST(WindowActivationOnWindows, APrefixInAnyAsciiCaseFindsAndRestoresTheWindow) {
  TestWindow viewer(L"Zq8 Report.pdf - Viewer", SW_SHOWMINIMIZED);
  Win32KeystrokePlatform platform;
  EXPECT_TRUE(ActivateWindowByTitle(platform, u"zq8 REPORT"));
  EXPECT_FALSE(IsIconic(viewer.get()));
  EXPECT_EQ(GetForegroundWindow(), viewer.get());
  EXPECT_FALSE(ActivateWindowByTitle(platform, u"Zq8 Report.pdf - Viewer and more"));
}

TEST(WindowActivationOnWindows, WhatTheDesktopSaysOfAWindow) {
  TestWindow hidden(L"Zq11 Twice", SW_HIDE);
  TestWindow shown(L"Zq11 Twice");
  Win32KeystrokePlatform desktop;
  const auto handle = [](HWND w) {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(w));
  };
  EXPECT_FALSE(desktop.IsWindowVisible(handle(hidden.get())));
  EXPECT_TRUE(desktop.IsWindowVisible(handle(shown.get())));
  EXPECT_EQ(desktop.WindowProcess(handle(shown.get())), desktop.OwnProcess());
  EXPECT_EQ(desktop.OwnProcess(), GetCurrentProcessId());
  EXPECT_TRUE(desktop.IsShellWindow(handle(GetDesktopWindow())));
  EXPECT_FALSE(desktop.IsShellWindow(handle(shown.get())));
  EXPECT_EQ(desktop.WindowOwner(handle(shown.get())), WindowHandle::None);

  // The exact pass goes on from a window it found: both, in z-order.
  const WindowHandle first = desktop.FindTopLevelWindow(WindowHandle::None, u"zq11 twice");
  const WindowHandle second = desktop.FindTopLevelWindow(first, u"Zq11 Twice");
  EXPECT_NE(first, WindowHandle::None);
  EXPECT_NE(second, WindowHandle::None);
  EXPECT_NE(first, second);
  EXPECT_EQ(desktop.FindTopLevelWindow(second, u"Zq11 Twice"), WindowHandle::None);
}

TEST(WindowActivationOnWindows, ADestroyedWindowIsNotFound) {
  TestWindow viewer(L"Zq9 Closing - Viewer");
  Win32KeystrokePlatform platform;
  EXPECT_TRUE(ActivateWindowByTitle(platform, u"Zq9 Closing"));
  viewer.Destroy();
  EXPECT_FALSE(ActivateWindowByTitle(platform, u"Zq9 Closing"));
}

TEST(WindowActivationOnWindows, AWindowWhoseThreadIsStuckDoesNotHoldUpTheCall) {
  const KernelHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::atomic<HWND> stuck{nullptr};
  std::thread owner([&] {
    // Found by the exact pass: reading the title of a window of one's own
    // process would itself wait for the stuck thread.
    TestWindow window(L"Zq10 Stuck");
    stuck = window.get();
    WaitForSingleObject(release.get(), INFINITE);  // never pumps its queue meanwhile
    TestWindow::Pump();
  });
  while (!stuck) Sleep(10);

  Win32KeystrokePlatform platform(200);
  const ULONGLONG start = GetTickCount64();
  EXPECT_TRUE(ActivateWindowByTitle(platform, u"Zq10 Stuck"));
  EXPECT_LT(GetTickCount64() - start, 10000U) << "each request gives up after its timeout";

  SetEvent(release.get());
  owner.join();
}

bool ThrowingCallback(WindowHandle, std::intptr_t) {
  throw std::runtime_error("from callback");
}

TEST(WindowActivationOnWindows, AnExceptionInTheCallbackComesOutOfTheEnumeration) {
  TestWindow window(L"Zq11 Any");
  Win32KeystrokePlatform platform;
  EXPECT_THROW(platform.EnumTopLevelWindows(ThrowingCallback, 0), std::runtime_error);
}

std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// Whether pressing the chord on the layout types exactly that one unit.
bool Types(std::uint16_t chord, char16_t unit, HKL layout) {
  if (chord == kNoKey) return false;
  BYTE state[256] = {};
  const unsigned modifiers = chord >> 8;
  if (modifiers & chord_bit::Shift) state[VK_SHIFT] = 0x80;
  if (modifiers & chord_bit::Ctrl) state[VK_CONTROL] = 0x80;
  if (modifiers & chord_bit::Alt) state[VK_MENU] = 0x80;
  const UINT key = chord & 0xFF;
  wchar_t typed[4] = {};
  const int n =
      ToUnicodeEx(key, MapVirtualKeyExW(key, MAPVK_VK_TO_VSC, layout), state, typed, 4, 0, layout);
  return n == 1 && typed[0] == static_cast<wchar_t>(unit);
}

// Keys a US keyboard lacks: the 102nd key, and the codes Windows leaves to
// a keyboard's maker, which Wine gives to the X keys a PC keyboard lacks.
bool NotOnAUsKeyboard(std::uint16_t chord) {
  const unsigned key = chord & 0xFF;
  return key == VK_OEM_102 || (key >= 0x92 && key <= 0x96) || key == 0xE1 || key == 0xE3 ||
         key == 0xE4 || key == 0xE6 || (key >= 0xE9 && key <= 0xF5);
}

// The native tests type on the fake's US layout: it gives every code unit
// the system's chord, or no key where the system has none. Wine answers from
// the X server's keymap, which puts some characters first on keys a US
// layout lacks (the keypad's "(" and ")", which have no virtual key; "<" on
// the 102nd key; control characters on Pause and the like). Where the two
// differ, the system's answer must be one no US layout gives (no key, a
// chord that does not type the character, a key a US keyboard lacks), and
// the fake's chord, if any, must type the character.
TEST(FakeKeyboardOnWindows, TypesEachCodeUnitAsTheSystemsUsLayout) {
  HKL us = LoadKeyboardLayoutW(L"00000409", KLF_ACTIVATE);
  ASSERT_NE(us, nullptr);
  testing::FakeKeystrokePlatform fake;
  std::string wrong;
  for (unsigned u = 0; u <= 0xFFFF; ++u) {
    const auto unit = static_cast<char16_t>(u);
    const auto system = static_cast<std::uint16_t>(VkKeyScanExW(static_cast<wchar_t>(u), us));
    const std::uint16_t faked = fake.ScanCharToKey(unit);
    if (faked == system) continue;
    const bool system_is_us = Types(system, unit, us) && !NotOnAUsKeyboard(system);
    const bool right = !system_is_us && (faked == kNoKey || Types(faked, unit, us));
    if (!right) wrong += Hex(u) + ": system " + Hex(system) + ", fake " + Hex(faked) + "\n";
  }
  EXPECT_EQ(wrong, "");
}

// The taskbars and the desktop's windows are known by their classes, as the
// shell names them; a window of another class is not the shell's.
TEST(WindowActivationOnWindows, TheShellsWindowsAreKnownByTheirClasses) {
  Win32KeystrokePlatform desktop;
  const struct {
    const wchar_t* window_class;
    bool shells;
  } cases[] = {{L"Shell_TrayWnd", true}, {L"Shell_SecondaryTrayWnd", true}, {L"Progman", true},
               {L"WorkerW", true},       {L"WorkerWindow", false},          {L"Notepad", false}};
  for (const auto& c : cases) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = c.window_class;
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, c.window_class, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(
        desktop.IsShellWindow(static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window))),
        c.shells)
        << c.window_class;
    DestroyWindow(window);
  }
}

// What decides where the run's keys may go when a dialog is up: the
// dialog's owner, the owner disabled, and the dialog above its owner in the
// enumeration even after the owner was brought to the front.
TEST(WindowActivationOnWindows, AnOwnedDialogStaysAboveItsDisabledOwner) {
  TestWindow owner(L"Zq12 Viewer");
  HWND dialog = CreateWindowExW(0, L"STATIC", L"Zq12 Save As", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                60, 60, 200, 100, owner.get(), nullptr, nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  EnableWindow(owner.get(), FALSE);
  SetForegroundWindow(dialog);
  Win32KeystrokePlatform desktop;
  const auto handle = [](HWND w) {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(w));
  };
  EXPECT_EQ(desktop.WindowOwner(handle(dialog)), handle(owner.get()));
  EXPECT_FALSE(desktop.IsWindowEnabled(handle(owner.get())));
  EXPECT_TRUE(desktop.IsWindowEnabled(handle(dialog)));

  desktop.BringToForeground(handle(owner.get()));
  std::vector<HWND> order;
  desktop.EnumTopLevelWindows(
      [](WindowHandle window, std::intptr_t context) {
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(
            reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)));
        return true;
      },
      reinterpret_cast<std::intptr_t>(&order));
  const auto at = [&](HWND w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
  EXPECT_LT(at(dialog), at(owner.get()));
  EnableWindow(owner.get(), TRUE);
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace pagelift
