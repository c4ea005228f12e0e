// The keystroke automation's view of the platform: keyboard, queue, boxes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "keys/desktop_windows.h"

namespace pagelift {

// A message taken from the thread's queue, carried between peek, translate
// and dispatch without the core knowing the platform's record.
struct QueuedMessage {
  std::uintptr_t window = 0;
  std::uint32_t message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
  std::uint32_t time = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// One keyboard event as the system injects it: the virtual-key code, its
// scan code and the event flags (extended key, key up).
struct KeyEvent {
  std::uint8_t vk = 0;
  std::uint8_t scan = 0;
  std::uint32_t flags = 0;
};

// The extra information the program's own key events carry, by which its
// keyboard watch tells them from everybody else's (a person's, an
// on-screen keyboard's, another program's).
inline constexpr std::uintptr_t kOwnKeyEventMark = 0x50'4C'46'54;

// One byte per virtual-key code; bit 0 is the key's toggle state.
using KeyStates = std::array<std::uint8_t, 256>;

// Everything the keystroke automation needs of the platform: keyboard input,
// the message queue, character-to-key translation, the message box and the
// top-level windows. The Win32 binding calls the real functions; tests use
// a recording fake with a scripted desktop.
class KeystrokePlatform : public DesktopWindows {
 public:
  // Keyboard input. The events go into the system's input stream in one
  // call, marked as the program's own: no other input comes between them.
  virtual void InjectKeyEvents(std::span<const KeyEvent> events) = 0;
  // Whether the key is down for the system now, whoever pressed it.
  virtual bool IsKeyDown(std::uint8_t vk) = 0;
  virtual std::uint32_t MapVirtualKeyToScanCode(std::uint8_t vk) = 0;
  virtual std::int16_t ReadKeyState(std::uint8_t vk) = 0;
  virtual bool ReadKeyboardState(KeyStates& states) = 0;
  virtual void WriteKeyboardState(const KeyStates& states) = 0;

  // The calling thread's queue: only keyboard messages are ever peeked.
  virtual bool PeekKeyboardMessage(QueuedMessage& message) = 0;
  virtual void TranslateQueuedMessage(const QueuedMessage& message) = 0;
  virtual void DispatchQueuedMessage(const QueuedMessage& message) = 0;

  // Character-to-key translation on the thread's keyboard layout: the key
  // chord, or 0xFFFF when no key types the character.
  virtual std::uint16_t ScanCharToKey(char16_t unit) = 0;
  // The system's ANSI code page, both ways; a character the code page lacks
  // becomes its default character.
  virtual std::string ToAnsi(char16_t unit) = 0;
  virtual std::u16string FromAnsi(std::string_view text) = 0;
  // A modal OK box with no owner; returns once the user has dismissed it.
  virtual void ShowMessageBox(std::u16string_view text, std::u16string_view caption) = 0;
};

}  // namespace pagelift
