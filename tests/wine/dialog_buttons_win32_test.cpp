// What the desktop tells of a dialog's buttons and of a window's thread on
// the real system: the buttons of a message box another thread shows, which
// of them has the focus, a button pressed without the keyboard, and whether
// a thread takes its messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "keys/keystroke_platform_win32.h"

namespace pagelift {
namespace {

constexpr wchar_t kCaption[] = L"Pagelift button test";

WindowHandle Handle(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

std::vector<DialogButton> ButtonsOf(Win32KeystrokePlatform& desktop, HWND dialog) {
  DialogButton buttons[8];
  const int count = desktop.ReadDialogButtons(Handle(dialog), buttons, 8);
  return {buttons, buttons + std::max(count, 0)};
}

// Waits for the box of that caption, as another thread shows it.
HWND AwaitBox() {
  for (int i = 0; i < 500; ++i) {
    if (HWND box = FindWindowW(L"#32770", kCaption); box && IsWindowVisible(box)) return box;
    Sleep(20);
  }
  return nullptr;
}

// A question with Yes, No and Cancel, No its default, as a viewer's thread
// shows it: its three shown buttons are read with their ids, No with the
// focus and the default.
TEST(DialogButtonsOnWindows, AMessageBoxOfAnotherThreadShowsItsButtonsAndFocus) {
  const auto answer = std::make_shared<std::atomic<int>>(0);
  std::thread asking([answer] {
    *answer = MessageBoxW(nullptr, L"Save changes before closing?", kCaption,
                          MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_SETFOREGROUND);
  });
  HWND box = AwaitBox();
  if (!box) {
    asking.detach();
    FAIL() << "no message box";
  }
  Win32KeystrokePlatform desktop;
  Sleep(200);  // its focus is set once it is shown

  std::vector<DialogButton> buttons = ButtonsOf(desktop, box);
  std::vector<int> ids(buttons.size());
  std::transform(buttons.begin(), buttons.end(), ids.begin(),
                 [](const DialogButton& button) { return button.id; });
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{IDCANCEL, IDYES, IDNO})) << "the shown buttons only";
  const auto focused =
      std::find_if(buttons.begin(), buttons.end(), [](const DialogButton& b) { return b.focused; });
  ASSERT_NE(focused, buttons.end()) << "no button has the focus";
  EXPECT_EQ(focused->id, IDNO);
  EXPECT_TRUE(focused->is_default);
  EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(),
                          [](const DialogButton& b) { return b.focused; }),
            1);

  EXPECT_EQ(desktop.ReadDialogButtons(Handle(box), buttons.data(), 0), 0) << "no room, none read";
  EXPECT_EQ(ButtonsOf(desktop, nullptr).size(), 0U) << "no dialog, no buttons";
  EXPECT_TRUE(desktop.AnswersMessages(Handle(box)));

  // The box's Cancel, sent as its close box would.
  PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  asking.join();
  EXPECT_EQ(*answer, IDCANCEL);
  EXPECT_FALSE(desktop.AnswersMessages(Handle(box))) << "a window that is gone answers nothing";
}

// A box of another thread answered through its button while the person's
// window has the front: the box gives that answer, and neither the front
// nor the keyboard focus leaves the person's window meanwhile. A button the
// box lacks is not pressed.
TEST(DialogButtonsOnWindows, AButtonPressedLeavesTheFrontAndTheFocusWhereTheyAre) {
  HWND theirs = CreateWindowExW(0, L"EDIT", L"the person's", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300,
                                300, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(theirs);
  const auto answer = std::make_shared<std::atomic<int>>(0);
  std::thread asking([answer] {
    *answer = MessageBoxW(nullptr, L"Replace it?", kCaption, MB_YESNO | MB_DEFBUTTON2);
  });
  HWND box = AwaitBox();
  if (!box) {
    asking.detach();
    DestroyWindow(theirs);
    FAIL() << "no message box";
  }
  Sleep(200);
  SetForegroundWindow(theirs);
  SetFocus(theirs);
  for (int i = 0; i < 100 && GetForegroundWindow() != theirs; ++i) Sleep(10);
  ASSERT_EQ(GetForegroundWindow(), theirs) << "the person's window did not come to the front";

  Win32KeystrokePlatform desktop;
  EXPECT_FALSE(desktop.PressDialogButton(Handle(box), IDOK)) << "a button the box lacks";
  EXPECT_TRUE(desktop.PressDialogButton(Handle(box), IDYES));
  std::vector<HWND> fronts;
  for (int i = 0; i < 100 && *answer == 0; ++i) {
    fronts.push_back(GetForegroundWindow());
    Sleep(10);
  }
  asking.join();
  EXPECT_EQ(*answer, IDYES);
  EXPECT_TRUE(std::all_of(fronts.begin(), fronts.end(), [&](HWND front) {
    return front == theirs;
  })) << "the front left the person's window";
  EXPECT_EQ(GetForegroundWindow(), theirs);
  EXPECT_EQ(GetFocus(), theirs) << "the keyboard focus left the person's window";
  DestroyWindow(theirs);
}

// A window whose thread is busy (it takes no message for a while) does not
// answer; once the thread takes its messages again, it does.
TEST(DialogButtonsOnWindows, AWindowWhoseThreadIsBusyDoesNotAnswer) {
  std::atomic<HWND> window{nullptr};
  std::atomic<bool> busy{false};
  std::atomic<bool> done{false};
  std::thread owner([&] {
    HWND w = CreateWindowExW(0, L"STATIC", L"busy", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                             nullptr, nullptr, nullptr);
    window = w;
    MSG msg;
    while (!done) {
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      if (busy) {
        Sleep(1500);
        busy = false;
      }
      Sleep(5);
    }
    DestroyWindow(w);
  });
  for (int i = 0; i < 1000 && !window; ++i) Sleep(5);
  Win32KeystrokePlatform desktop;
  EXPECT_TRUE(desktop.AnswersMessages(Handle(window)));
  busy = true;
  Sleep(100);
  EXPECT_FALSE(desktop.AnswersMessages(Handle(window)));
  while (busy) Sleep(10);
  EXPECT_TRUE(desktop.AnswersMessages(Handle(window)));
  done = true;
  owner.join();
}

}  // namespace
}  // namespace pagelift
