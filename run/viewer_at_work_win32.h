// The viewer at work, on Windows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "run/viewer_at_work.h"

namespace pagelift {

// WM_CLOSE posted, a thread's answer to WM_NULL with a short timeout,
// WaitForInputIdle that does not wait, and CreateFileW with read sharing
// only.
class Win32ViewerAtWork final : public ViewerAtWork {
 public:
  // `process_of` gives the handle the platform holds of a process an open
  // started, by its id; null when it holds none.
  explicit Win32ViewerAtWork(std::function<HANDLE(std::uint32_t)> process_of)
      : process_of_(std::move(process_of)) {}

  void AskToClose(WindowHandle window) override;
  bool AnswersAtOnce(WindowHandle window) override;
  bool InputIdle(std::uint32_t process) override;
  bool ClosedToWriters(const std::u16string& path) override;

  // A thread that takes longer than this to answer is still at work.
  static constexpr UINT kAtOnceMs = 5;

 private:
  std::function<HANDLE(std::uint32_t)> process_of_;
};

}  // namespace pagelift
