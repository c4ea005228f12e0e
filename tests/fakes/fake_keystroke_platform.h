// The keystroke tests' platform: a recording keyboard on a US English layout
// and a scripted desktop.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "keys/keystroke_platform.h"

namespace pagelift::testing {

// A keyboard on a US English layout that records what is done to it, and a
// desktop of top-level windows scripted by the test.
class FakeKeystrokePlatform : public KeystrokePlatform {
 public:
  // What happened, in order: injected events, drains (one per run of peeks
  // that ended empty-handed), dispatched messages and message boxes; the
  // events of one injection follow a Delivery entry.
  struct Entry {
    enum Kind { Delivery, Event, Drain, Dispatch, Box } kind;
    KeyEvent event{};
    std::u16string text;  // box text
    std::uint32_t message = 0;
  };
  std::vector<Entry> log;
  // When false, events are only counted: for inputs that press keys by the
  // hundred thousand.
  bool record_events = true;
  std::size_t event_count = 0;
  int scan_lookups = 0;

  // Keyboard state of the calling thread.
  KeyStates key_states{};
  // Keys somebody else holds down (a person's Shift, say).
  std::array<bool, 256> held_by_others{};
  // How many injections there were.
  int deliveries = 0;
  bool keyboard_state_fails = false;
  // Messages the next drains will find, and what dispatching one does.
  std::deque<QueuedMessage> pending;
  std::function<void(const QueuedMessage&)> on_dispatch;

  // Whether the key is down now, as the system would see it.
  bool Pressed(std::uint8_t vk) const { return pressed_[vk] != 0; }
  bool AnyModifierDown() const;

  // The injected events as "Shift↓ S↓ S↑ Shift↑"; "*" marks the extended flag.
  std::string Keys() const;
  std::vector<KeyEvent> Events() const;
  std::vector<std::u16string> Boxes() const;
  static std::uint8_t ScanCodeFor(std::uint8_t vk);  // what the fake maps a key to

  // The desktop. Windows enumerate in the order they were added.
  struct Window {
    WindowHandle handle;
    std::u16string title;
    bool open = true;
    bool minimized = false;
    bool visible = true;
    std::uint32_t process = kOtherProcess;
    // A dialog's push buttons as the system would read them, and whether
    // its thread takes messages.
    std::vector<DialogButton> buttons = {};
    bool answers = true;
  };
  static constexpr std::uint32_t kOwnProcess = 1;
  static constexpr std::uint32_t kOtherProcess = 2;
  std::vector<Window> windows;
  WindowHandle AddWindow(std::u16string title, bool minimized = false);
  void CloseWindow(WindowHandle window);
  Window* Find(WindowHandle window);
  // Activation requests as "hotkey 3", "restore 3", "foreground 3".
  std::vector<std::string> requests;
  WindowHandle foreground = WindowHandle::None;
  // Called before each desktop call with its name ("find", "enum", "title",
  // "syscommand", "foreground"): lets a test close windows or throw midway.
  std::function<void(const char* call)> before_desktop_call;

  void InjectKeyEvents(std::span<const KeyEvent> events) override;
  bool IsKeyDown(std::uint8_t vk) override { return held_by_others[vk] || pressed_[vk] != 0; }
  std::uint32_t MapVirtualKeyToScanCode(std::uint8_t vk) override;
  std::int16_t ReadKeyState(std::uint8_t vk) override;
  bool ReadKeyboardState(KeyStates& states) override;
  void WriteKeyboardState(const KeyStates& states) override;
  bool PeekKeyboardMessage(QueuedMessage& message) override;
  void TranslateQueuedMessage(const QueuedMessage& message) override;
  void DispatchQueuedMessage(const QueuedMessage& message) override;
  std::uint16_t ScanCharToKey(char16_t unit) override;
  std::string ToAnsi(char16_t unit) override;
  std::u16string FromAnsi(std::string_view text) override;
  void ShowMessageBox(std::u16string_view text, std::u16string_view caption) override;
  WindowHandle FindTopLevelWindow(WindowHandle after, const char16_t* title) override;
  void EnumTopLevelWindows(EnumWindowsCallback callback, std::intptr_t context) override;
  void ReadWindowTitle(WindowHandle window, char16_t* buffer, int capacity) override;
  void SendSysCommand(WindowHandle window, std::uint32_t command, std::intptr_t lParam) override;
  void BringToForeground(WindowHandle window) override;
  bool IsWindowVisible(WindowHandle window) override;
  std::uint32_t WindowProcess(WindowHandle window) override;
  std::uint32_t OwnProcess() override { return kOwnProcess; }
  WindowHandle ForegroundWindow() override { return foreground; }
  // The keystroke tests' windows are all plain top-level windows of one kind.
  bool IsShellWindow(WindowHandle) override { return false; }
  WindowHandle WindowOwner(WindowHandle) override { return WindowHandle::None; }
  bool IsWindowEnabled(WindowHandle window) override { return Find(window) != nullptr; }
  int ReadDialogButtons(WindowHandle dialog, DialogButton* buttons, int capacity) override;
  bool PressDialogButton(WindowHandle, std::int32_t) override { return false; }
  bool AnswersMessages(WindowHandle window) override;

 private:
  void Before(const char* call) {
    if (before_desktop_call) before_desktop_call(call);
  }
  int pressed_[256] = {};
  std::uintptr_t next_handle_ = 0x100;
};

}  // namespace pagelift::testing
