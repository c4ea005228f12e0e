// One Pagelift on the desktop: the first start keeps a mutex of the session,
// a later one hands its folder to the first one's main window and ends.
#pragma once

#include <string>

#include "win/handles.h"

namespace pagelift {

// Whether this start of the program is the one on the desktop. The first
// keeps the session's mutex while this object lives. A later start finds
// the first one's main window (by its window class and title, waiting for
// it while the first is still starting) and hands it the folder it was
// given, if any: the first comes to the front, and runs over the folder,
// or says that it is running already.
class OneRun {
 public:
  OneRun(const wchar_t* window_class, const wchar_t* window_title)
      : window_class_(window_class), window_title_(window_title) {}

  // True for the first start; false once `folder` was handed over, or the
  // first never showed a window to take it: this start then ends.
  bool First(const std::u16string& folder);

 private:
  const wchar_t* window_class_;
  const wchar_t* window_title_;
  KernelHandle mutex_;
};

}  // namespace pagelift
