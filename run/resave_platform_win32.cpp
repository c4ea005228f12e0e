// The re-save run's seam on Windows.
#include "run/resave_platform_win32.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "base/wide_text.h"
#include "keys/send_keys.h"
#include "win/file_attributes.h"
#include "win/handles.h"
#include "win/message_pump.h"
#include "win/shell.h"
#include "win/system_error.h"

namespace pagelift {

// The keyboard watch judges each key by the window in front when the system
// hands the key to it, a moment after SendInput returned: the front stays
// until the last sequence's keys are judged.
Win32ResavePlatform::Win32ResavePlatform() {
  keys_.BeforeTheFrontChanges([this] {
    persons_.AwaitOwnEvents(own_events_awaited_);
    AwaitKeysRead();
  });
}

std::optional<FileStamp> Win32ResavePlatform::ReadFileStamp(const std::u16string& path) {
  if (answering_) KeepAnswering(before_answering_);
  return pagelift::ReadFileStamp(path);
}

FileOpen Win32ResavePlatform::OpenFile(const std::u16string& path) {
  started_[0] = std::move(started_[1]);
  const ShellStart start = ShellOpenStarting(Wide(path));
  started_[1] = KernelHandle(start.process);
  FileOpen open;
  if (!start.opened) {
    open.failed = true;
    open.error = start.error;
    open.message = SystemErrorMessage(start.error);
  }
  open.process = started_[1] ? GetProcessId(started_[1].get()) : 0;
  return open;
}

// Until the pause's end, to the millisecond, the thread waits for messages
// and handles each as it comes: the window answers all through a pause.
std::int64_t Win32ResavePlatform::NowMs() {
  return static_cast<std::int64_t>(GetTickCount64());
}

std::int32_t Win32ResavePlatform::Pause(std::int32_t ms) {
  const std::uint64_t held = persons_.TimesKeysBeganToWait();
  LARGE_INTEGER frequency;
  LARGE_INTEGER start;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const auto elapsed_ms = [&] {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart;
  };
  for (long long left = ms; left > 0; left = ms - elapsed_ms()) {
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    pagelift::ProcessMessages();
    if (persons_.TimesKeysBeganToWait() != held) {
      return static_cast<std::int32_t>(std::max(ms - elapsed_ms(), 0LL));
    }
  }
  return 0;
}

void Win32ResavePlatform::ProcessMessages() {
  pagelift::ProcessMessages();
}

// The watch tells whether the keys went in whole once it has judged them
// all; the sequences before are judged first, so that none of theirs counts
// for these. A front that changed meanwhile took them from their window.
bool Win32ResavePlatform::SendKeys(const char16_t* keys) {
  persons_.AwaitOwnEvents(own_events_awaited_);
  const std::uint64_t seen = persons_.OwnEventsSeen();
  const std::uint64_t injected = keys_.EventsInjected();
  HWND front = GetForegroundWindow();
  persons_.BeginDelivery();
  pagelift::SendKeys(keys_, keys, true);
  const std::uint64_t events = keys_.EventsInjected() - injected;
  // Counted on from what the watch is yet to judge of the sequences before.
  own_events_awaited_ = std::max(own_events_awaited_, seen) + events;
  persons_.AwaitOwnEvents(own_events_awaited_);
  unread_ = {front, events, GetTickCount64()};
  return persons_.DeliveredWhole() && FrontStillTheirs(front);
}

// The window the keys went to is still in front, or another window of its
// program is: its answer to them (the dialog they ask for).
bool Win32ResavePlatform::FrontStillTheirs(HWND window) {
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
void Win32ResavePlatform::AwaitKeysRead() {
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

// The listing stays on this thread, handling the window's messages as its
// entries come, and so do the file queries that follow it. (A second thread
// would keep the window answering through a single slow call too, but a
// 32-bit Wine that qemu emulates lists wrongly, hangs or crashes with one
// thread waiting on another that walks a tree.)
void Win32ResavePlatform::WhileAnswering(const std::function<void()>& work,
                                         const std::function<void()>& before_answering) {
  struct Answering {
    Win32ResavePlatform& self;
    Answering(Win32ResavePlatform& platform, const std::function<void()>& before) : self(platform) {
      self.answering_ = true;
      self.before_answering_ = before;
      self.directories_.KeepAnsweringWhileListing(true, before);
    }
    ~Answering() {
      self.answering_ = false;
      self.before_answering_ = nullptr;
      self.directories_.KeepAnsweringWhileListing(false);
    }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;
  } answering(*this, before_answering);
  work();
}

}  // namespace pagelift
