// The run's key sequences on the real Win32 desktop, as the keyboard watch
// sees them go in.
#include "watch/key_delivery_win32.h"

#include <algorithm>
#include <utility>

#include "keys/send_keys.h"

namespace pagelift {

Win32KeyDelivery::Win32KeyDelivery(Win32KeystrokePlatform& keys, Win32KeyboardWatch& watch)
    : keys_(keys), watch_(watch) {
  keys_.BeforeTheFrontChanges([this] { BeforeTheFrontChanges(); });
}

void Win32KeyDelivery::BeforeTheFrontChanges() {
  watch_.AwaitOwnEvents(own_events_awaited_);
  AwaitKeysRead();
}

// The watch tells whether the keys went in whole once it has judged them
// all; the sequences before are judged first, so that none of theirs counts
// for these. A front that changed meanwhile took them from their window.
bool Win32KeyDelivery::Send(const char16_t* sequence) {
  watch_.AwaitOwnEvents(own_events_awaited_);
  const std::uint64_t seen = watch_.OwnEventsSeen();
  const std::uint64_t injected = keys_.EventsInjected();
  HWND front = GetForegroundWindow();
  watch_.BeginDelivery();
  SendKeys(keys_, sequence, true);
  const std::uint64_t events = keys_.EventsInjected() - injected;
  // Counted on from what the watch is yet to judge of the sequences before.
  own_events_awaited_ = std::max(own_events_awaited_, seen) + events;
  watch_.AwaitOwnEvents(own_events_awaited_);
  unread_ = {front, events, GetTickCount64()};
  return watch_.DeliveredWhole() && FrontStillTheirs(front);
}

// The window the keys went to is still in front, or another window of its
// program is: its answer to them (the dialog they ask for).
bool Win32KeyDelivery::FrontStillTheirs(HWND window) {
  HWND front = GetForegroundWindow();
  if (front == window || !IsWindow(window)) return true;
  DWORD process = 0;
  DWORD front_process = 0;
  GetWindowThreadProcessId(window, &process);
  return front && GetWindowThreadProcessId(front, &front_process) && front_process == process;
}

// The system queues a key for the thread of the window in front; when
// another window has the front by the time that thread reads it, the key is
// dropped. So before the run moves the front, the window the last keys went
// to has read them. A thread answers what is sent to it before it reads its
// next input, so once it has answered one message more than the keys make
// (a key message each, and a character or two) it has read them all; a
// thread that answers a while after the keys came has long read them. A
// window that went (Alt+F4) read them too.
void Win32KeyDelivery::AwaitKeysRead() {
  const Unread unread = std::exchange(unread_, {});
  if (!unread.window) return;
  const ULONGLONG end = unread.sent_at + kLongestReadingMs;
  for (std::uint64_t round = 0; round < unread.events + 2; ++round) {
    const ULONGLONG now = GetTickCount64();
    if (!IsWindow(unread.window) || now >= end || now - unread.sent_at >= kReadByThenMs) return;
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(unread.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                             static_cast<UINT>(std::min<ULONGLONG>(end - now, kOneAnswerMs)),
                             &result)) {
      return;
    }
  }
}

}  // namespace pagelift
