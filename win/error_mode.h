// The system's error boxes kept out of a call: it fails instead.
#pragma once

#include <windows.h>

namespace pagelift {

// While it lives, a drive without a medium gives a failed call and not a
// system dialog, and with SEM_NOOPENFILEERRORBOX too a file the system cannot
// find; the error mode it found comes back after.
class SystemBoxesOff {
 public:
  explicit SystemBoxesOff(UINT mode = SEM_FAILCRITICALERRORS) : previous_(SetErrorMode(mode)) {}
  ~SystemBoxesOff() { SetErrorMode(previous_); }
  SystemBoxesOff(const SystemBoxesOff&) = delete;
  SystemBoxesOff& operator=(const SystemBoxesOff&) = delete;

 private:
  UINT previous_;
};

}  // namespace pagelift
