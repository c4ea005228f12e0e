// The test viewer's newer Save As: the system's file dialog.
#pragma once

#include <windows.h>

#include "tests/e2e/viewer_dialogs.h"
#include "tests/e2e/viewer_log.h"

namespace pagelift::viewer {

// The system's Save As (IFileSaveDialog) over `owner`, in the document's
// folder with its name, asking in the system's own question before it
// replaces a file; the document is written where it says. Returns when it
// is closed. The thread has COM initialised apartment-threaded.
void RunFileSaveDialog(HWND owner, const Document& document, const Log& log);

}  // namespace pagelift::viewer
