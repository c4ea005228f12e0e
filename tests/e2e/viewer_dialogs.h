// The test viewer's Save As box, its overwrite question and its error box.
#pragma once

#include <windows.h>

#include <string>

#include "tests/e2e/viewer_log.h"

namespace pagelift::viewer {

// What a save needs to know about the document.
struct Document {
  std::wstring path;    // as the command line gave it
  std::wstring folder;  // where a bare name from the Save As box goes
  std::wstring name;    // the name Save As proposes
  unsigned slow_save_seconds = 0;
  // The save holds the file open to write this long, midway.
  unsigned save_holding_ms = 0;
  // Save in the Save As box brings up an error box instead, and the Save As
  // box stays up when it is dismissed.
  bool save_fails = false;
  // Its dialogs are titled as on a German Windows.
  bool german_dialogs = false;
  // Its overwrite question is its own, titled like the viewer, with Yes
  // first and the default, its buttons of its own ids.
  bool yes_default = false;
};

// The modal "Save As" box over `owner`, with its "Confirm Save As" question
// when the chosen file exists (or its "Error" box for a document whose save
// fails); returns when it is closed, saved or not.
void RunSaveAs(HINSTANCE instance, HWND owner, const Document& document, const Log& log);

// Writes the document to `target` with the marker, as slowly as it asks, and
// logs what became of it.
void SaveAndLog(const Document& document, const std::wstring& target, const Log& log);

}  // namespace pagelift::viewer
