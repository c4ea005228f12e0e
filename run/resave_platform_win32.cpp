// The re-save run's seam on Windows.
#include "run/resave_platform_win32.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "base/wide_text.h"
#include "win/file_attributes.h"
#include "win/handles.h"
#include "win/message_pump.h"
#include "win/shell.h"
#include "win/system_error.h"

namespace pagelift {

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

// The keyboard watch sees them go in.
bool Win32ResavePlatform::SendKeys(const char16_t* keys) {
  return delivery_.Send(keys);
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
