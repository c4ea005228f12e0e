// The keystroke automation on the real Win32 desktop.
#pragma once

#include <functional>

#include "keys/keystroke_platform.h"

namespace pagelift {

// Puts the events into the system's input stream in one piece, each with
// `mark` as its extra information.
void InjectMarked(std::span<const KeyEvent> events, std::uintptr_t mark);

// The keystroke automation on the real Win32 desktop.
class Win32KeystrokePlatform final : public KeystrokePlatform {
 public:
  // How long an activation request may wait for the window's thread; a
  // window that does not answer in that time cannot hold up the caller.
  static constexpr unsigned kDefaultRequestTimeoutMs = 2000;

  explicit Win32KeystrokePlatform(unsigned request_timeout_ms = kDefaultRequestTimeoutMs)
      : request_timeout_ms_(request_timeout_ms) {}

  void InjectKeyEvents(std::span<const KeyEvent> events) override;
  // How many events this platform has injected in all.
  std::uint64_t EventsInjected() const { return injected_; }
  // Runs before every request that changes the window in front.
  void BeforeTheFrontChanges(std::function<void()> wait) { before_front_change_ = std::move(wait); }
  bool IsKeyDown(std::uint8_t vk) override;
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
  std::uint32_t OwnProcess() override;
  WindowHandle ForegroundWindow() override;
  bool IsShellWindow(WindowHandle window) override;
  WindowHandle WindowOwner(WindowHandle window) override;
  bool IsWindowEnabled(WindowHandle window) override;
  int ReadDialogButtons(WindowHandle dialog, DialogButton* buttons, int capacity) override;
  bool PressDialogButton(WindowHandle dialog, std::int32_t id) override;
  bool AnswersMessages(WindowHandle window) override;

 private:
  // How long a foreground change may take to show, and how often it is looked at.
  static constexpr unsigned kForegroundSettleMs = 1000;
  static constexpr unsigned kForegroundPollMs = 10;
  // How long a window's thread may take to answer before it counts as busy.
  static constexpr unsigned kAnswerMs = 100;
  unsigned request_timeout_ms_;
  std::uint64_t injected_ = 0;
  std::function<void()> before_front_change_;
};

}  // namespace pagelift
