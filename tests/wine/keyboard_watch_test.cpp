// Sharing the keyboard on a real window system: a key sequence goes to the
// system in one call and around the modifiers somebody holds, and the
// keyboard watch sees everybody else's keys and buttons and keeps their keys
// from the kept windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "keys/keystroke_platform_win32.h"
#include "keys/send_keys.h"
#include "watch/keyboard_watch_win32.h"

namespace pagelift {
namespace {

WindowHandle HandleOf(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

// What reached the test's windows: "<window> down <vk>", "up <vk>", "char <c>".
std::vector<std::string> received;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  const std::string name = title[0] == L'K' ? "kept" : "other";
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      received.push_back(name + " down " + std::to_string(wParam));
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      received.push_back(name + " up " + std::to_string(wParam));
      return 0;
    case WM_CHAR:
      received.push_back(name + " char " + std::string(1, static_cast<char>(wParam)));
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Handles what the thread has, a few times over: injected input reaches the
// queue through the system's input thread, a moment after it went in.
void Pump() {
  MSG msg;
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(20);
  }
}

class TestWindow {
 public:
  explicit TestWindow(const wchar_t* title, int x) {
    static const ATOM atom = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = RecordingProc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"PageliftKeyboardWatchTestWindow";
      return RegisterClassW(&wc);
    }();
    window_ = CreateWindowExW(0, MAKEINTATOM(atom), title, WS_OVERLAPPEDWINDOW, x, 40, 200, 150,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
  }
  ~TestWindow() { DestroyWindow(window_); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND get() const { return window_; }
  // What came before is forgotten, unless `keep` says otherwise.
  void TakeFocus(bool keep = false) const {
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    SetFocus(window_);
    Pump();
    if (!keep) received.clear();
  }

 private:
  HWND window_ = nullptr;
};

// One key event as a person's keyboard (mark 0) or the program (its mark)
// puts it into the input stream.
void Inject(WORD vk, bool up, ULONG_PTR mark = 0) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  input.ki.dwExtraInfo = mark;
  SendInput(1, &input, sizeof input);
}
void Press(WORD vk, ULONG_PTR mark = 0) {
  Inject(vk, false, mark);
  Inject(vk, true, mark);
}
void Mouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.dx = flags == MOUSEEVENTF_MOVE ? 3 : 0;
  SendInput(1, &input, sizeof input);
}

// The calls the program makes to SendInput, counted by replacing its entry
// in this program's import table.
using SendInputCall = UINT(WINAPI*)(UINT, LPINPUT, int);
SendInputCall real_send_input = nullptr;
std::vector<UINT> send_input_calls;

UINT WINAPI CountedSendInput(UINT count, LPINPUT inputs, int size) {
  send_input_calls.push_back(count);
  return real_send_input(count, inputs, size);
}

// Swaps the import of `function` from `dll` for `replacement`; the one it
// held, or null when the program imports no such function.
void* SwapImport(const char* dll, const char* function, void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       entry->Name != 0; ++entry) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), dll) != 0) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* named =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) != 0) continue;
      DWORD protection = 0;
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
      void* held = reinterpret_cast<void*>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
      return held;
    }
  }
  return nullptr;
}

TEST(SharedKeyboardOnWindows, ASequenceReachesTheSystemInOneCall) {
  TestWindow window(L"Other", 40);
  window.TakeFocus();
  real_send_input = reinterpret_cast<SendInputCall>(
      SwapImport("user32.dll", "SendInput", reinterpret_cast<void*>(CountedSendInput)));
  ASSERT_NE(real_send_input, nullptr) << "the program does not import SendInput";
  send_input_calls.clear();
  Win32KeystrokePlatform platform;
  SendKeys(platform, u"^+S", true);
  SendKeys(platform, u"%{F4}{LEFT}~", true);
  SwapImport("user32.dll", "SendInput", reinterpret_cast<void*>(real_send_input));
  EXPECT_EQ(send_input_calls, (std::vector<UINT>{8, 8}));
  Pump();
  EXPECT_EQ(received.front(), "other down 17") << "the events arrived, Ctrl first";
}

// A person's Shift would make the run's "a" an "A": it is let go for the
// sequence and pressed again after it, so the person still holds it.
TEST(SharedKeyboardOnWindows, AHeldShiftIsLetGoForTheSequenceAndHeldAgainAfter) {
  TestWindow window(L"Other", 40);
  window.TakeFocus();
  Inject(VK_LSHIFT, false);
  Pump();
  ASSERT_TRUE(GetAsyncKeyState(VK_LSHIFT) & 0x8000);
  received.clear();
  Win32KeystrokePlatform platform;
  SendKeys(platform, u"a~", true);
  Pump();
  EXPECT_EQ(received, (std::vector<std::string>{"other up 16", "other down 65", "other char a",
                                                "other up 65", "other down 13", "other char \r",
                                                "other up 13", "other down 16"}));
  EXPECT_TRUE(GetAsyncKeyState(VK_LSHIFT) & 0x8000) << "the person's Shift is down again";
  Inject(VK_LSHIFT, true);
  Pump();
  EXPECT_FALSE(GetAsyncKeyState(VK_LSHIFT) & 0x8000);
}

// Kept windows: the one titled "Kept".
class KeepOne final : public KeptWindows {
 public:
  explicit KeepOne(HWND window) : window_(HandleOf(window)) {}
  bool Covers(WindowHandle window) const override { return window == window_; }

 private:
  WindowHandle window_;
};

// While the kept window is in front, a key that is not the program's waits
// and the program's own keys pass; the waiting keys reach the window they are
// handed to once it is in front, in the order they were typed, before what
// is typed after them. In front of any other window, everybody else's keys
// pass and the program's own presses go nowhere, its modifiers excepted.
TEST(SharedKeyboardOnWindows, OnlyTheProgramsKeysReachAKeptWindowAndOnlyThere) {
  TestWindow kept(L"Kept", 40);
  TestWindow other(L"Other", 300);
  Win32KeyboardWatch watch;
  watch.Watch(true);
  ASSERT_TRUE(watch.Hooked()) << "the low-level hooks did not go in";
  watch.KeepOthersKeysOutOf(std::make_shared<KeepOne>(kept.get()));
  watch.HandHeldKeysTo(HandleOf(other.get()));

  kept.TakeFocus();
  Press('A');
  Press('B', kOwnKeyEventMark);
  Press('C');
  Pump();
  EXPECT_EQ(received, (std::vector<std::string>{"kept down 66", "kept char b", "kept up 66"}));
  EXPECT_TRUE(watch.HoldsOthersKeys());

  received.clear();
  other.TakeFocus(true);
  Press('D');
  Pump();
  EXPECT_EQ(received, (std::vector<std::string>{"other down 65", "other char a", "other up 65",
                                                "other down 67", "other char c", "other up 67",
                                                "other down 68", "other char d", "other up 68"}));
  EXPECT_FALSE(watch.HoldsOthersKeys());
  EXPECT_EQ(watch.WindowOfOthersInput(), HandleOf(other.get()));

  received.clear();
  Press('E', kOwnKeyEventMark);
  Inject(VK_SHIFT, false, kOwnKeyEventMark);
  Inject(VK_SHIFT, true, kOwnKeyEventMark);
  Pump();
  EXPECT_EQ(received, (std::vector<std::string>{"other down 16", "other up 16"}));

  watch.KeepOthersKeysOutOf(nullptr);
  kept.TakeFocus();
  Press('F');
  Pump();
  EXPECT_EQ(received, (std::vector<std::string>{"kept down 70", "kept char f", "kept up 70"}))
      << "nothing is kept any more";
  EXPECT_EQ(watch.WindowOfOthersInput(), HandleOf(kept.get()));
  watch.Watch(false);
}

// Keys that wait for a window that never comes to the front are never
// typed; the watch's end lets them go, and leaves no key down.
TEST(SharedKeyboardOnWindows, KeysThatWaitInVainAreNeverTyped) {
  TestWindow kept(L"Kept", 40);
  TestWindow other(L"Other", 300);
  Win32KeyboardWatch watch;
  watch.Watch(true);
  ASSERT_TRUE(watch.Hooked());
  watch.KeepOthersKeysOutOf(std::make_shared<KeepOne>(kept.get()));
  kept.TakeFocus();
  Inject('G', false);
  Pump();
  EXPECT_TRUE(watch.HoldsOthersKeys());
  watch.Watch(false);
  other.TakeFocus(true);
  Pump();
  EXPECT_EQ(received, std::vector<std::string>{});
  EXPECT_FALSE(GetAsyncKeyState('G') & 0x8000);
}

// The watch tells a sequence of the program's that went in whole from one
// whose key was held back or whose front changed between its keys.
TEST(SharedKeyboardOnWindows, TheWatchTellsWhetherTheProgramsSequenceWentInWhole) {
  TestWindow kept(L"Kept", 40);
  TestWindow other(L"Other", 300);
  Win32KeyboardWatch watch;
  watch.Watch(true);
  ASSERT_TRUE(watch.Hooked()) << "the low-level hooks did not go in";
  watch.KeepOthersKeysOutOf(std::make_shared<KeepOne>(kept.get()));
  const auto ctrl_s = [&](TestWindow* front_after_ctrl) {
    watch.BeginDelivery();
    const std::uint64_t seen = watch.OwnEventsSeen();
    Inject(VK_CONTROL, false, kOwnKeyEventMark);
    watch.AwaitOwnEvents(seen + 1);
    if (front_after_ctrl) front_after_ctrl->TakeFocus();
    Press('S', kOwnKeyEventMark);
    Inject(VK_CONTROL, true, kOwnKeyEventMark);
    watch.AwaitOwnEvents(seen + 4);
    Pump();
    return watch.DeliveredWhole();
  };

  kept.TakeFocus();
  EXPECT_TRUE(ctrl_s(nullptr)) << "all of it into the kept window";
  other.TakeFocus();
  EXPECT_FALSE(ctrl_s(nullptr)) << "the S was held back in front of another window";
  kept.TakeFocus();
  EXPECT_FALSE(ctrl_s(&other)) << "the front changed after the Ctrl";
  kept.TakeFocus();
  EXPECT_TRUE(ctrl_s(nullptr)) << "each sequence is judged on its own";
  watch.KeepOthersKeysOutOf(nullptr);
  watch.Watch(false);
}

// The watch notes everybody else's keys, buttons and wheel, not the
// program's own keys nor a mouse that only moves; a held button is seen.
TEST(SharedKeyboardOnWindows, TheWatchSeesOthersKeysAndButtonsButNotMovesOrTheProgramsKeys) {
  TestWindow other(L"Other", 300);
  other.TakeFocus();
  RECT box;
  GetWindowRect(other.get(), &box);
  SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  Win32KeyboardWatch watch;
  watch.Watch(true);
  ASSERT_TRUE(watch.Hooked());
  constexpr std::int64_t kLong = 1'000'000;
  EXPECT_GT(watch.MsSinceOthersInput(), kLong) << "nobody yet";
  Mouse(MOUSEEVENTF_MOVE);
  Press('F', kOwnKeyEventMark);
  Pump();
  EXPECT_GT(watch.MsSinceOthersInput(), kLong) << "a move and the program's own key";

  Press('G');
  Pump();
  EXPECT_LT(watch.MsSinceOthersInput(), 1000);
  Sleep(300);
  EXPECT_GE(watch.MsSinceOthersInput(), 250);

  Mouse(MOUSEEVENTF_MIDDLEDOWN);
  Pump();
  EXPECT_TRUE(watch.MouseButtonHeld());
  EXPECT_LT(watch.MsSinceOthersInput(), 250);
  Mouse(MOUSEEVENTF_MIDDLEUP);
  Pump();
  EXPECT_FALSE(watch.MouseButtonHeld());
  watch.Watch(false);
}

}  // namespace
}  // namespace pagelift
