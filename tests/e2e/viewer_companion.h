// The viewer's companion: a second process whose window comes up in front of
// the viewer's own as its start shows it, as a console host's window, a
// launcher's or an updater's does, and stays there.
#pragma once

#include <windows.h>

#include "tests/e2e/viewer_log.h"

namespace pagelift::viewer {

// The first argument that makes Viewer.exe the companion of the process
// whose id follows it, in place of a viewer.
inline constexpr wchar_t kCompanionSwitch[] = L"/companion";

// Starts Viewer.exe once more, as the companion of this process.
void StartCompanion(const Log& log);

// The companion's whole life: its window shown and brought to the front,
// every key and character it takes logged, its activation too, until the
// process `viewer_pid` ends.
int RunCompanion(HINSTANCE instance, DWORD viewer_pid, const Log& log);

}  // namespace pagelift::viewer
