// Everybody else's keyboard and mouse on the real Win32 desktop: the
// low-level hooks of the keyboard watch, on a thread of their own.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

#include "keys/delivery_check.h"
#include "keys/desktop_windows.h"
#include "keys/key_guard.h"
#include "keys/persons_input.h"

namespace pagelift {

// The watch runs a thread with a low-level keyboard and mouse hook while it
// is on. The system calls a low-level hook for every key and mouse event of
// the desktop before any window gets it, and takes it away from a hook that
// answers late, so the thread does nothing but answer: it notes the time of
// everybody else's keys, buttons and wheel, and holds back the key events
// that the kept windows and the key guard say. One watch a process.
class Win32PersonsInput final : public PersonsInput {
 public:
  Win32PersonsInput();
  ~Win32PersonsInput() override;
  Win32PersonsInput(const Win32PersonsInput&) = delete;
  Win32PersonsInput& operator=(const Win32PersonsInput&) = delete;

  void Watch(bool on) override;
  std::int64_t MsSinceOthersInput() override;
  bool MouseButtonHeld() override;
  void KeepKeysFrom(std::shared_ptr<const KeptWindows> windows) override;

  // Whether the hooks are in: without them the time of the last input is
  // the system's, which counts the program's own keys and every mouse move.
  bool Hooked() const { return hooked_; }

  // The program's own key events the watch has judged since it began. The
  // system hands each event to the hook a moment after SendInput returned,
  // and judges it by the window in front then: the program waits until its
  // events are judged before it changes the front again.
  std::uint64_t OwnEventsSeen() const { return own_seen_; }
  void AwaitOwnEvents(std::uint64_t seen);

  // Around one key sequence of the program's, once the watch has judged the
  // events before it and, after it, its own: whether it went in whole
  // (DeliveryCheck). Without the hooks nothing can be told, and it counts
  // as whole.
  void BeginDelivery();
  bool DeliveredWhole();

 private:
  static DWORD WINAPI ThreadMain(LPVOID self) noexcept;
  static LRESULT CALLBACK OnKey(int code, WPARAM wParam, LPARAM lParam) noexcept;
  static LRESULT CALLBACK OnMouse(int code, WPARAM wParam, LPARAM lParam) noexcept;
  bool HoldsBack(const KBDLLHOOKSTRUCT& key);
  void NoteOthersInput() {
    last_input_tick_ = GetTickCount();
    anybody_ = true;
  }

  static std::atomic<Win32PersonsInput*> active_;

  HANDLE thread_ = nullptr;
  DWORD thread_id_ = 0;
  HANDLE ready_ = nullptr;
  bool hooked_ = false;
  std::atomic<DWORD> last_input_tick_{0};
  std::atomic<bool> anybody_{false};
  std::atomic<std::uint64_t> own_seen_{0};
  SRWLOCK kept_lock_ = SRWLOCK_INIT;
  std::shared_ptr<const KeptWindows> kept_;
  KeyGuard guard_;  // the hook thread's alone
  SRWLOCK delivery_lock_ = SRWLOCK_INIT;
  DeliveryCheck delivery_;
};

}  // namespace pagelift
