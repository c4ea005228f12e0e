// The keyboard watch on the real Win32 desktop: its low-level hooks, on a
// thread of their own, and the hand that types the keys the watch held into
// the window they are for.
#include "watch/keyboard_watch_win32.h"

#include <limits>

#include "keys/keystroke_platform_win32.h"
#include "win/message_pump.h"
#include "win/system_library.h"

namespace pagelift {
namespace {

// The mouse buttons a drag holds.
constexpr int kMouseButtons[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};

// How often the hand looks whether the window held keys are for is in front.
constexpr DWORD kLookForTheWindowMs = 10;
// How long the program waits at most for the watch to judge its keys: a
// hook the system dropped for answering late judges nothing.
constexpr unsigned kLongestJudgingMs = 500;
constexpr unsigned kLookAgainMs = 50;

WindowHandle FromHwnd(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

KeyEvent EventOf(const KBDLLHOOKSTRUCT& key) {
  KeyEvent event;
  event.vk = static_cast<std::uint8_t>(key.vkCode);
  event.scan = static_cast<std::uint8_t>(key.scanCode);
  if (key.flags & LLKHF_EXTENDED) event.flags |= KEYEVENTF_EXTENDEDKEY;
  if (key.flags & LLKHF_UP) event.flags |= KEYEVENTF_KEYUP;
  return event;
}

}  // namespace

std::atomic<Win32KeyboardWatch*> Win32KeyboardWatch::active_{nullptr};

Win32KeyboardWatch::Win32KeyboardWatch() = default;

Win32KeyboardWatch::~Win32KeyboardWatch() {
  Watch(false);
}

void Win32KeyboardWatch::Watch(bool on) {
  if (on == static_cast<bool>(hook_thread_)) return;
  if (on) {
    Win32KeyboardWatch* none = nullptr;
    if (!active_.compare_exchange_strong(none, this)) return;  // another watch is on
    types_every_key_ = RunsUnderWine();
    watching_thread_ = GetCurrentThreadId();
    ending_ = false;
    ready_ = KernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    wake_hand_ = KernelHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    judged_ = KernelHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (ready_ && wake_hand_ && judged_) {
      hook_thread_ =
          KernelHandle(CreateThread(nullptr, 0, HookThreadMain, this, 0, &hook_thread_id_));
      hand_thread_ = KernelHandle(CreateThread(nullptr, 0, HandThreadMain, this, 0, nullptr));
    }
    if (!hook_thread_ || !hand_thread_) {
      EndThreads();
      active_ = nullptr;
      return;
    }
    // The hooks are in, or failed, before the run relies on them.
    HANDLE both[] = {ready_.get(), hook_thread_.get()};
    WaitForMultipleObjects(2, both, FALSE, INFINITE);
    return;
  }
  EndThreads();
  hooked_ = false;
  // What still waits has no window to go to: it is let go of, and so is
  // every key it held down.
  std::vector<KeyEvent> releases;
  {
    const LockScope lock(guard_lock_);
    releases = guard_.ForgetHeld();
    due_.clear();
    holds_ = false;
  }
  InjectMarked(releases, kRelayedKeyEventMark);
  KeepOthersKeysOutOf(nullptr);
  hand_held_to_ = 0;
  active_ = nullptr;
}

// The hook thread ends at its quit message, with its hooks taken out; the
// hand ends once it is woken with the watch ending.
void Win32KeyboardWatch::EndThreads() {
  if (hook_thread_) {
    PostThreadMessageW(hook_thread_id_, WM_QUIT, 0, 0);
    WaitForSingleObject(hook_thread_.get(), INFINITE);
  }
  ending_ = true;
  if (wake_hand_) SetEvent(wake_hand_.get());
  if (hand_thread_) WaitForSingleObject(hand_thread_.get(), INFINITE);
  hook_thread_ = {};
  hand_thread_ = {};
}

DWORD WINAPI Win32KeyboardWatch::HookThreadMain(LPVOID self_pointer) noexcept {
  auto& self = *static_cast<Win32KeyboardWatch*>(self_pointer);
  // Everybody's typing waits on this thread's answers.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  MSG msg;
  PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the thread's queue
  HINSTANCE module = GetModuleHandleW(nullptr);
  const WindowsHook keyboard(SetWindowsHookExW(WH_KEYBOARD_LL, OnKey, module, 0));
  const WindowsHook mouse(SetWindowsHookExW(WH_MOUSE_LL, OnMouse, module, 0));
  self.hooked_ = keyboard && mouse;
  SetEvent(self.ready_.get());
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

// Types what is due as soon as it is, and what is held once the window it
// is handed to is in front, looking for that window while something waits.
DWORD WINAPI Win32KeyboardWatch::HandThreadMain(LPVOID self_pointer) noexcept {
  auto& self = *static_cast<Win32KeyboardWatch*>(self_pointer);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
  while (!self.ending_) {
    WaitForSingleObject(self.wake_hand_.get(), self.holds_ ? kLookForTheWindowMs : INFINITE);
    if (!self.ending_) self.TypeWhatIsDue();
  }
  return 0;
}

void Win32KeyboardWatch::TypeWhatIsDue() {
  std::vector<KeyEvent> events;
  {
    const LockScope lock(guard_lock_);
    events.swap(due_);
    HWND front = GetForegroundWindow();
    // A kept window that came to the front since these passed gets none of
    // them: they wait with what is held.
    if (!events.empty() && ArrivalOf({}, false, FromHwnd(front)).kept_in_front) {
      guard_.HoldAgain(events);
      events.clear();
    }
    auto* const to = reinterpret_cast<HWND>(hand_held_to_.load());
    if (guard_.HoldsAny() && to && front == to) {
      const std::vector<KeyEvent> held = guard_.TakeHeld();
      events.insert(events.end(), held.begin(), held.end());
    }
    holds_ = guard_.HoldsAny();
  }
  InjectMarked(events, kRelayedKeyEventMark);
}

LRESULT CALLBACK Win32KeyboardWatch::OnKey(int code, WPARAM wParam, LPARAM lParam) noexcept {
  Win32KeyboardWatch* self = active_;
  if (code == HC_ACTION && self && self->TakesAway(*reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam))) {
    return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A move alone is nobody typing; buttons and the wheel are somebody at work,
// and a button goes to the window under the pointer.
LRESULT CALLBACK Win32KeyboardWatch::OnMouse(int code, WPARAM wParam, LPARAM lParam) noexcept {
  if (code == HC_ACTION && wParam != WM_MOUSEMOVE) {
    if (Win32KeyboardWatch* self = active_) {
      self->NoteOthersInput();
      if (wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN || wParam == WM_MBUTTONDOWN ||
          wParam == WM_XBUTTONDOWN) {
        const auto& mouse = *reinterpret_cast<MSLLHOOKSTRUCT*>(lParam);
        HWND under = GetAncestor(WindowFromPoint(mouse.pt), GA_ROOT);
        self->last_input_window_ = reinterpret_cast<std::uintptr_t>(under);
      }
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Which window is in front is asked only where the verdict needs it: for a
// press that is not one of the program's modifiers.
KeyArrival Win32KeyboardWatch::ArrivalOf(const KeyEvent& event, bool own, WindowHandle front) {
  std::shared_ptr<const KeptWindows> kept;
  {
    const LockScope lock(kept_lock_, LockScope::Shared);
    kept = kept_;
  }
  KeyArrival arrival{.own = own, .keeping = kept != nullptr};
  if (kept && !KeyGuard::IsRelease(event) && !(own && KeyGuard::IsModifier(event.vk))) {
    try {
      arrival.kept_in_front = kept->Covers(front);
    } catch (...) {
      // Nothing may leave a hook; a window that cannot be told is not kept.
    }
  }
  return arrival;
}

bool Win32KeyboardWatch::TakesAway(const KBDLLHOOKSTRUCT& key) {
  if (key.dwExtraInfo == kRelayedKeyEventMark) return false;  // judged when it first came
  const bool own = key.dwExtraInfo == kOwnKeyEventMark;
  const KeyEvent event = EventOf(key);
  const WindowHandle front = FromHwnd(GetForegroundWindow());
  const KeyArrival arrival = ArrivalOf(event, own, front);
  if (own) return JudgeOwn(event, front, arrival);

  NoteOthersInput();
  KeyGuard::Verdict verdict = KeyGuard::Verdict::Pass;
  bool began_to_wait = false;
  {
    const LockScope lock(guard_lock_);
    const bool held_before = guard_.HoldsAny();
    verdict = guard_.Judge(event, arrival);
    if (verdict == KeyGuard::Verdict::Pass && types_every_key_) due_.push_back(event);
    holds_ = guard_.HoldsAny();
    began_to_wait = holds_ && !held_before;
  }
  if (began_to_wait) {
    ++began_to_wait_;
    PostThreadMessageW(watching_thread_, WM_NULL, 0, 0);
  }
  if (verdict == KeyGuard::Verdict::Pass && !KeyGuard::IsRelease(event)) {
    last_input_window_ = static_cast<std::uintptr_t>(front);
  }
  if (verdict == KeyGuard::Verdict::Pass && !types_every_key_) return false;
  SetEvent(wake_hand_.get());
  return true;
}

bool Win32KeyboardWatch::JudgeOwn(const KeyEvent& event, WindowHandle front, KeyArrival arrival) {
  bool dropped = false;
  {
    const LockScope lock(guard_lock_);
    dropped = guard_.Judge(event, arrival) == KeyGuard::Verdict::Drop;
  }
  const bool key_up = KeyGuard::IsRelease(event);
  {
    const LockScope lock(delivery_lock_);
    // A key of a sequence that broke before it stays out of the window
    // that got none of the rest.
    if (!key_up && !KeyGuard::IsModifier(event.vk) && delivery_.BrokenBefore(front)) {
      dropped = true;
    }
    delivery_.Note(event.vk, key_up, dropped, front, [](const DeliveryCheck& check) {
      for (int modifier = 0; modifier < 256; ++modifier) {
        if (check.Holds(static_cast<std::uint8_t>(modifier)) &&
            !(GetAsyncKeyState(modifier) & 0x8000)) {
          return false;
        }
      }
      return true;
    });
  }
  // Judged, once the window in front was read.
  if (++own_seen_ >= own_awaited_) SetEvent(judged_.get());
  return dropped;
}

void Win32KeyboardWatch::BeginDelivery() {
  const LockScope lock(delivery_lock_);
  delivery_.Begin();
}

bool Win32KeyboardWatch::DeliveredWhole() {
  if (!hooked_) return true;
  const LockScope lock(delivery_lock_, LockScope::Shared);
  return delivery_.Whole();
}

void Win32KeyboardWatch::AwaitOwnEvents(std::uint64_t seen) {
  if (!hooked_) return;
  // Set before the first look: an event judged after it wakes the wait.
  own_awaited_ = seen;
  WaitAnsweringSent(
      kLongestJudgingMs, kLookAgainMs, [&] { return own_seen_ >= seen; }, judged_.get());
  own_awaited_ = UINT64_MAX;
}

std::int64_t Win32KeyboardWatch::MsSinceOthersInput() {
  if (!hooked_) {
    LASTINPUTINFO last{};
    last.cbSize = sizeof last;
    if (!GetLastInputInfo(&last)) return std::numeric_limits<std::int64_t>::max() / 2;
    return static_cast<DWORD>(GetTickCount() - last.dwTime);
  }
  if (!anybody_) return std::numeric_limits<std::int64_t>::max() / 2;
  return static_cast<std::int64_t>(GetTickCount64() - last_input_tick_);
}

bool Win32KeyboardWatch::MouseButtonHeld() {
  for (int button : kMouseButtons) {
    if (GetAsyncKeyState(button) & 0x8000) return true;
  }
  return false;
}

WindowHandle Win32KeyboardWatch::WindowOfOthersInput() {
  return static_cast<WindowHandle>(last_input_window_.load());
}

void Win32KeyboardWatch::KeepOthersKeysOutOf(std::shared_ptr<const KeptWindows> windows) {
  const LockScope lock(kept_lock_);
  kept_.swap(windows);
}

bool Win32KeyboardWatch::HoldsOthersKeys() {
  return holds_;
}

void Win32KeyboardWatch::HandHeldKeysTo(WindowHandle window) {
  hand_held_to_ = static_cast<std::uintptr_t>(window);
  if (holds_ && wake_hand_) SetEvent(wake_hand_.get());
}

}  // namespace pagelift
