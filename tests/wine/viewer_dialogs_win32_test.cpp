// A viewer's dialogs on the real desktop, titled in another language: the
// dialog waits take each one as what came up in answer to the keys.
#include <windows.h>

#include <gtest/gtest.h>

#include "run/resave_platform_win32.h"
#include "run/viewer_windows.h"
#include "run/windows_since_open.h"

namespace pagelift {
namespace {

constexpr int kSaveAsDialog = 101;
constexpr int kConfirmDialog = 102;

WindowHandle Handle(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

// The real desktop, on which this test's own windows count as another
// program's: the run never takes its own windows for a viewer's.
class AsAnotherProgram final : public DesktopWindows {
 public:
  explicit AsAnotherProgram(DesktopWindows& real) : real_(real) {}
  WindowHandle FindTopLevelWindow(WindowHandle after, const char16_t* title) override {
    return real_.FindTopLevelWindow(after, title);
  }
  void EnumTopLevelWindows(EnumWindowsCallback callback, std::intptr_t context) override {
    real_.EnumTopLevelWindows(callback, context);
  }
  void ReadWindowTitle(WindowHandle window, char16_t* buffer, int capacity) override {
    real_.ReadWindowTitle(window, buffer, capacity);
  }
  void SendSysCommand(WindowHandle window, std::uint32_t command, std::intptr_t lParam) override {
    real_.SendSysCommand(window, command, lParam);
  }
  void BringToForeground(WindowHandle window) override { real_.BringToForeground(window); }
  bool IsWindowVisible(WindowHandle window) override { return real_.IsWindowVisible(window); }
  std::uint32_t WindowProcess(WindowHandle window) override { return real_.WindowProcess(window); }
  std::uint32_t OwnProcess() override { return 0; }
  WindowHandle ForegroundWindow() override { return real_.ForegroundWindow(); }
  bool IsShellWindow(WindowHandle window) override { return real_.IsShellWindow(window); }
  WindowHandle WindowOwner(WindowHandle window) override { return real_.WindowOwner(window); }
  bool IsWindowEnabled(WindowHandle window) override { return real_.IsWindowEnabled(window); }
  int ReadDialogButtons(WindowHandle dialog, DialogButton* buttons, int capacity) override {
    return real_.ReadDialogButtons(dialog, buttons, capacity);
  }
  bool PressDialogButton(WindowHandle dialog, std::int32_t id) override {
    return real_.PressDialogButton(dialog, id);
  }
  bool AnswersMessages(WindowHandle window) override { return real_.AnswersMessages(window); }

 private:
  DesktopWindows& real_;
};

INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) noexcept {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

HWND ShowDialog(int id, HWND owner) {
  HWND dialog =
      CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), owner, QuietDialog, 0);
  ShowWindow(dialog, SW_SHOW);
  return dialog;
}

TEST(ViewerDialogsOnWindows, DialogsTitledInGermanAreTakenAsTheAnswersToTheKeys) {
  Win32ResavePlatform platform;
  AsAnotherProgram desktop(platform.Windows());
  WindowsSinceOpen since_open(desktop);
  ViewerWindows viewer(desktop, since_open);
  since_open.NoteBeforeOpen(u"Quartal");
  HWND window = CreateWindowExW(0, L"STATIC", L"Quartal.pdf - Betrachter", WS_OVERLAPPEDWINDOW, 10,
                                10, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(window, SW_SHOW);
  ASSERT_EQ(platform.FindWindowByTitle(u"Quartal", viewer.WindowWaitFilter()), Handle(window));
  viewer.TakeViewer(Handle(window));

  // Ctrl+Shift+S: the Save As comes up, owned by the viewer, which it disables.
  since_open.NoteBeforeKeys();
  EXPECT_EQ(viewer.NewDialog(), WindowHandle::None) << "nothing came up yet";
  HWND save_as = ShowDialog(kSaveAsDialog, window);
  ASSERT_TRUE(save_as);
  EnableWindow(window, FALSE);
  EXPECT_EQ(platform.FindWindowByTitle(u"Save As", viewer.DialogFilter()), WindowHandle::None);
  EXPECT_EQ(viewer.NewDialog(), Handle(save_as));
  viewer.TakeDialog(Handle(save_as));

  // Enter: the question comes up over the Save As, which stays; only the
  // question came up since the keys.
  since_open.NoteBeforeKeys();
  EXPECT_EQ(viewer.NewDialog(), WindowHandle::None) << "the Save As is no answer to the Enter";
  HWND confirm = ShowDialog(kConfirmDialog, save_as);
  ASSERT_TRUE(confirm);
  EnableWindow(save_as, FALSE);
  EXPECT_EQ(platform.FindWindowByTitle(u"Confirm Save As", viewer.DialogFilter()),
            WindowHandle::None);
  EXPECT_EQ(viewer.NewDialog(), Handle(confirm));

  // A box that takes no input is no answer.
  EnableWindow(confirm, FALSE);
  EXPECT_EQ(viewer.NewDialog(), WindowHandle::None);

  DestroyWindow(confirm);
  DestroyWindow(save_as);
  DestroyWindow(window);
}

}  // namespace
}  // namespace pagelift
