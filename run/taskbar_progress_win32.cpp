// A window's taskbar button as a second progress bar, through ITaskbarList3.
#include "run/taskbar_progress_win32.h"

#include <algorithm>

namespace pagelift {
namespace {

// No state and any value outside the enum both end at the last return, which clears the progress.
TBPFLAG FlagOf(TaskbarState state) {
  switch (state) {
    case TaskbarState::Normal:
      return TBPF_NORMAL;
    case TaskbarState::Paused:
      return TBPF_PAUSED;
    case TaskbarState::Error:
      return TBPF_ERROR;
    case TaskbarState::None:
      break;
  }
  return TBPF_NOPROGRESS;
}

}  // namespace

// Windows gives the same number to everyone who registers this string, which is how the shell's
// message is recognised. Zero means registering failed; OnMessage then takes no message and the
// interface is never fetched.
TaskbarProgress::TaskbarProgress()
    : button_created_(RegisterWindowMessageW(L"TaskbarButtonCreated")) {}

void TaskbarProgress::Attach(HWND window) {
  window_ = window;
  if (button_created_ != 0) {
    ChangeWindowMessageFilterEx(window, button_created_, MSGFLT_ALLOW, nullptr);
  }
}

bool TaskbarProgress::OnMessage(UINT message) {
  if (button_created_ == 0 || message != button_created_) return false;
  // HrInit has to succeed before the interface is used. After any failure `list_` is emptied, so
  // the setters need to test nothing else.
  if (!window_ ||
      FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(list_.Out()))) ||
      FAILED(list_->HrInit())) {
    list_.reset();
  }
  return true;
}

bool TaskbarProgress::SetState(TaskbarState state) {
  return list_ && SUCCEEDED(list_->SetProgressState(window_, FlagOf(state)));
}

bool TaskbarProgress::SetValue(int position, int max) {
  if (!list_) return false;
  // Negative numbers are raised to zero before the cast, which would make them huge, and the
  // position is held to the total: 7 of 5 is sent as 5 of 5.
  const auto total = static_cast<ULONGLONG>(std::max(max, 0));
  const auto done = std::min(static_cast<ULONGLONG>(std::max(position, 0)), total);
  return SUCCEEDED(list_->SetProgressValue(window_, done, total));
}

}  // namespace pagelift
