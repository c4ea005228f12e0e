// The keyboard watch on the real Win32 desktop: its low-level hooks, on a
// thread of their own, and the hand that types the keys the watch held into
// the window they are for.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "keys/desktop_windows.h"
#include "keys/keystroke_platform.h"
#include "watch/delivery_check.h"
#include "watch/key_guard.h"
#include "watch/keyboard_watch.h"
#include "win/handles.h"

namespace pagelift {

// The watch runs a thread with a low-level keyboard and mouse hook while it
// is on. The system calls a low-level hook for every key and mouse event of
// the desktop before any window gets it, and takes it away from a hook that
// answers late, so the thread does nothing but answer: it notes the time and
// the window of everybody else's keys, buttons and wheel, and drops or holds
// the key events that the kept windows and the key guard say. A second
// thread types what was held once the window it is for is in front. One
// watch a process.
//
// Under Wine a key of the keyboard goes to the window of the display's
// keyboard focus, which can stay on a viewer's window for a while after the
// system gave the front to another one; there, nobody takes it. So under
// Wine the watch types every key of everybody else's itself, as the system
// routes typed keys: to the window the system has in front.
class Win32KeyboardWatch final : public KeyboardWatch {
 public:
  Win32KeyboardWatch();
  ~Win32KeyboardWatch() override;
  Win32KeyboardWatch(const Win32KeyboardWatch&) = delete;
  Win32KeyboardWatch& operator=(const Win32KeyboardWatch&) = delete;

  void Watch(bool on) override;
  std::int64_t MsSinceOthersInput() override;
  bool MouseButtonHeld() override;
  WindowHandle WindowOfOthersInput() override;
  void KeepOthersKeysOutOf(std::shared_ptr<const KeptWindows> windows) override;
  bool HoldsOthersKeys() override;
  void HandHeldKeysTo(WindowHandle window) override;

  // Whether the hooks are in: without them the time of the last input is
  // the system's, which counts the program's own keys and every mouse move.
  bool Hooked() const { return hooked_; }

  // The program's own key events the watch has judged since it began. The
  // system hands each event to the hook a moment after SendInput returned,
  // and judges it by the window in front then: the program waits until its
  // events are judged before it changes the front again. Bounded by the
  // clock; the window answers meanwhile.
  std::uint64_t OwnEventsSeen() const { return own_seen_; }
  void AwaitOwnEvents(std::uint64_t seen);

  // Around one key sequence of the program's, once the watch has judged the
  // events before it and, after it, its own: whether it went in whole
  // (DeliveryCheck). Without the hooks nothing can be told, and it counts
  // as whole.
  void BeginDelivery();
  bool DeliveredWhole();

  // How many times everybody else's keys began to wait for their window
  // since the watch began. Each time, the thread that turned the watch on
  // gets a message, which ends its wait for messages.
  std::uint64_t TimesKeysBeganToWait() const { return began_to_wait_; }

 private:
  static DWORD WINAPI HookThreadMain(LPVOID self) noexcept;
  static DWORD WINAPI HandThreadMain(LPVOID self) noexcept;
  static LRESULT CALLBACK OnKey(int code, WPARAM wParam, LPARAM lParam) noexcept;
  static LRESULT CALLBACK OnMouse(int code, WPARAM wParam, LPARAM lParam) noexcept;
  // True when the event is taken away from the system's way.
  bool TakesAway(const KBDLLHOOKSTRUCT& key);
  bool JudgeOwn(const KeyEvent& event, WindowHandle front, KeyArrival arrival);
  KeyArrival ArrivalOf(const KeyEvent& event, bool own, WindowHandle front);
  void TypeWhatIsDue();
  // Ends both threads, the hooks' first, and waits for them.
  void EndThreads();
  void NoteOthersInput() {
    last_input_tick_ = GetTickCount64();
    anybody_ = true;
  }

  static std::atomic<Win32KeyboardWatch*> active_;

  KernelHandle hook_thread_;
  DWORD hook_thread_id_ = 0;
  KernelHandle hand_thread_;
  KernelHandle ready_;
  KernelHandle wake_hand_;  // something is due to be typed, or the watch ends
  KernelHandle judged_;     // the program's own events awaited were judged
  std::atomic<bool> ending_{false};
  bool hooked_ = false;
  // Everybody else's keys go through the hand, not only the held ones.
  bool types_every_key_ = false;
  std::atomic<ULONGLONG> last_input_tick_{0};
  std::atomic<bool> anybody_{false};
  std::atomic<std::uintptr_t> last_input_window_{0};
  std::atomic<std::uintptr_t> hand_held_to_{0};
  std::atomic<std::uint64_t> own_seen_{0};
  // The count of them AwaitOwnEvents waits for: the hook wakes it only
  // then, not at every event (each wake is a call to the system).
  std::atomic<std::uint64_t> own_awaited_{UINT64_MAX};
  SRWLOCK kept_lock_ = SRWLOCK_INIT;
  std::shared_ptr<const KeptWindows> kept_;
  SRWLOCK guard_lock_ = SRWLOCK_INIT;
  KeyGuard guard_;
  std::atomic<bool> holds_{false};  // the guard holds keys, as last seen
  std::atomic<std::uint64_t> began_to_wait_{0};
  DWORD watching_thread_ = 0;
  std::vector<KeyEvent> due_;  // to be typed as they are, in order
  SRWLOCK delivery_lock_ = SRWLOCK_INIT;
  DeliveryCheck delivery_;
};

// The extra information of the keys the watch types for others, by which
// it lets them pass: they were judged already.
inline constexpr std::uintptr_t kRelayedKeyEventMark = 0x50'4C'46'52;

}  // namespace pagelift
