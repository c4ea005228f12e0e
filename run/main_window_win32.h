// The main window's own acts at a run's end on Windows: whether it is in
// front, brought forward, its taskbar button flashed; and the system kept
// awake while its run works.
#pragma once

#include <windows.h>

#include <functional>

#include "keys/desktop_windows.h"

namespace pagelift {

class Win32MainWindow {
 public:
  // `window` gives the main window at the moment it is needed; `desktop`
  // is the one the run's keys go to.
  Win32MainWindow(std::function<HWND()> window, DesktopWindows& desktop)
      : window_(std::move(window)), desktop_(desktop) {}

  // The state belongs to the calling thread, the run's, and lasts until
  // changed.
  static void KeepSystemAwake(bool awake);
  bool InFront() const;
  void BringToFront();
  void Flash();

 private:
  HWND Window() const { return window_ ? window_() : nullptr; }

  std::function<HWND()> window_;
  DesktopWindows& desktop_;
};

}  // namespace pagelift
