// The re-save run behind the Go and Cancel buttons.
#pragma once

#include <cstdint>
#include <string>

#include "app/progress_view.h"
#include "app/resave_platform.h"

namespace pagelift {

// The whole run behind the Go button: pick a folder, list its PDF files, and
// have the viewer re-save each one, until the list ends or a cancel was
// requested; then warn of every file it opened that was not written. Errors
// of the listing pass out; nothing else does. The taskbar button shows the
// progress while it works and the error state while the warning is up; the
// outermost run keeps the system awake while it works and flashes the
// taskbar button at its end when the main window is not in front.
void RunResave(ResavePlatform& platform, ProgressView& view, bool& cancel_requested);

// Takes one file through the viewer: open, wait for its window, Save As,
// confirm the overwrite, let it save (for as long as its `size` in bytes
// asks; -1 when it could not be read), close it. Each key sequence waits for
// a pause in everybody else's typing; a cancel during such a wait gives the
// file up and asks its viewer to close.
void ResaveFile(ResavePlatform& platform, ProgressView& view, const bool& cancel_requested,
                const std::u16string& path, std::int64_t size);

// What the Cancel button does: the run stops before its next file.
void RequestCancel(ProgressView& view, bool& cancel_requested);

}  // namespace pagelift
