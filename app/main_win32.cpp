// Pagelift's entry point.
#include <windows.h>

#include "app/startup_win32.h"

// Returns 0 once RunPagelift returns, whatever happened during the run.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  pagelift::RunPagelift();
  return 0;
}
