// Everybody else's keyboard and mouse on the real Win32 desktop: the
// low-level hooks of the keyboard watch, on a thread of their own.
#include "keys/persons_input_win32.h"

#include <limits>

#include "keys/keystroke_platform.h"

namespace pagelift {
namespace {

// The mouse buttons a drag holds.
constexpr int kMouseButtons[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};

WindowHandle FromHwnd(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace

std::atomic<Win32PersonsInput*> Win32PersonsInput::active_{nullptr};

Win32PersonsInput::Win32PersonsInput() = default;

Win32PersonsInput::~Win32PersonsInput() {
  Watch(false);
}

void Win32PersonsInput::Watch(bool on) {
  if (on == (thread_ != nullptr)) return;
  if (on) {
    Win32PersonsInput* none = nullptr;
    if (!active_.compare_exchange_strong(none, this)) return;  // another watch is on
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, ThreadMain, this, 0, &thread_id_);
    if (!thread_ || !ready_) {
      if (thread_) CloseHandle(thread_);
      if (ready_) CloseHandle(ready_);
      thread_ = ready_ = nullptr;
      active_ = nullptr;
      return;
    }
    // The hooks are in, or failed, before the run relies on them.
    HANDLE both[] = {ready_, thread_};
    WaitForMultipleObjects(2, both, FALSE, INFINITE);
    return;
  }
  PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  CloseHandle(ready_);
  thread_ = ready_ = nullptr;
  hooked_ = false;
  KeepKeysFrom(nullptr);
  active_ = nullptr;
}

DWORD WINAPI Win32PersonsInput::ThreadMain(LPVOID self_pointer) noexcept {
  auto& self = *static_cast<Win32PersonsInput*>(self_pointer);
  // Everybody's typing waits on this thread's answers.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  MSG msg;
  PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the thread's queue
  HINSTANCE module = GetModuleHandleW(nullptr);
  HHOOK keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, OnKey, module, 0);
  HHOOK mouse = SetWindowsHookExW(WH_MOUSE_LL, OnMouse, module, 0);
  self.hooked_ = keyboard && mouse;
  SetEvent(self.ready_);
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  if (keyboard) UnhookWindowsHookEx(keyboard);
  if (mouse) UnhookWindowsHookEx(mouse);
  return 0;
}

LRESULT CALLBACK Win32PersonsInput::OnKey(int code, WPARAM wParam, LPARAM lParam) noexcept {
  Win32PersonsInput* self = active_;
  if (code == HC_ACTION && self && self->HoldsBack(*reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam))) {
    return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK Win32PersonsInput::OnMouse(int code, WPARAM wParam, LPARAM lParam) noexcept {
  // A move alone is nobody typing; buttons and the wheel are somebody at work.
  if (code == HC_ACTION && wParam != WM_MOUSEMOVE) {
    if (Win32PersonsInput* self = active_) self->NoteOthersInput();
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool Win32PersonsInput::HoldsBack(const KBDLLHOOKSTRUCT& key) {
  const bool own = key.dwExtraInfo == kOwnKeyEventMark;
  if (!own) NoteOthersInput();
  std::shared_ptr<const KeptWindows> kept;
  AcquireSRWLockShared(&kept_lock_);
  kept = kept_;
  ReleaseSRWLockShared(&kept_lock_);
  // Which window is in front is asked only where the verdict needs it: for
  // a press that is not one of the program's modifiers.
  const auto vk = static_cast<std::uint8_t>(key.vkCode);
  const bool key_up = (key.flags & LLKHF_UP) != 0;
  bool covered = false;
  if (kept && !key_up && !(own && KeyGuard::IsModifier(vk))) {
    try {
      covered = kept->Covers(FromHwnd(GetForegroundWindow()));
    } catch (...) {
      // Nothing may leave a hook; a window that cannot be told is not kept.
    }
  }
  bool held_back = guard_.HoldsBack(vk, key_up, own, kept != nullptr, covered);
  if (own) {
    const WindowHandle front = FromHwnd(GetForegroundWindow());
    AcquireSRWLockExclusive(&delivery_lock_);
    // A key of a sequence that broke before it stays out of the window
    // that got none of the rest.
    if (!key_up && !KeyGuard::IsModifier(vk) && delivery_.BrokenBefore(front)) held_back = true;
    delivery_.Note(vk, key_up, held_back, front, [](const DeliveryCheck& check) {
      for (int modifier = 0; modifier < 256; ++modifier) {
        if (check.Holds(static_cast<std::uint8_t>(modifier)) &&
            !(GetAsyncKeyState(modifier) & 0x8000)) {
          return false;
        }
      }
      return true;
    });
    ReleaseSRWLockExclusive(&delivery_lock_);
    ++own_seen_;  // judged, once the window in front was read
  }
  return held_back;
}

void Win32PersonsInput::BeginDelivery() {
  AcquireSRWLockExclusive(&delivery_lock_);
  delivery_.Begin();
  ReleaseSRWLockExclusive(&delivery_lock_);
}

bool Win32PersonsInput::DeliveredWhole() {
  if (!hooked_) return true;
  AcquireSRWLockShared(&delivery_lock_);
  const bool whole = delivery_.Whole();
  ReleaseSRWLockShared(&delivery_lock_);
  return whole;
}

// Bounded: a hook the system dropped for answering late judges nothing.
void Win32PersonsInput::AwaitOwnEvents(std::uint64_t seen) {
  if (!hooked_) return;
  constexpr int kLongestMs = 500;
  for (int waited = 0; own_seen_ < seen && waited < kLongestMs; ++waited) Sleep(1);
}

std::int64_t Win32PersonsInput::MsSinceOthersInput() {
  if (!hooked_) {
    LASTINPUTINFO last{};
    last.cbSize = sizeof last;
    if (!GetLastInputInfo(&last)) return std::numeric_limits<std::int64_t>::max() / 2;
    return static_cast<DWORD>(GetTickCount() - last.dwTime);
  }
  if (!anybody_) return std::numeric_limits<std::int64_t>::max() / 2;
  return static_cast<DWORD>(GetTickCount() - last_input_tick_);
}

bool Win32PersonsInput::MouseButtonHeld() {
  for (int button : kMouseButtons) {
    if (GetAsyncKeyState(button) & 0x8000) return true;
  }
  return false;
}

void Win32PersonsInput::KeepKeysFrom(std::shared_ptr<const KeptWindows> windows) {
  AcquireSRWLockExclusive(&kept_lock_);
  kept_.swap(windows);
  ReleaseSRWLockExclusive(&kept_lock_);
}

}  // namespace pagelift
