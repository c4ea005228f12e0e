// How the test viewer misbehaves for a file, from the list of faults a test asks for.
#pragma once

#include <string>
#include <string_view>

namespace pagelift::viewer {

// How the viewer misbehaves for one file, as a test asked for it.
struct Fault {
  enum Kind {
    None,
    Hidden,      // never shows a window; ends after a minute
    Late,        // shows its window only after `seconds`
    Title,       // titles its window `title`
    NoClose,     // refuses WM_CLOSE
    SlowSave,    // takes `seconds` before it writes
    Pushy,       // brings its window to the front every `interval_ms`, or 2-3 s
    ErrorBox,    // answers Save in its Save As box with an error box, writes nothing
    Single,      // one window for every document, in the process started first
    Editor,      // no viewer but a person's editor: a window with an edit box
    German,      // its dialogs titled as on a German Windows
    FileDialog,  // the system's newer Save As (IFileSaveDialog) with its own overwrite question
    YesDefault,  // its own overwrite question with Yes first and the default, of its own ids
    Splash,      // a window titled "<file> - Loading..." for 1.5 s before its own
    AskOnce,     // asks whether to save the changes at the first close
    AskAlways,   // asks so at every close
    Companion,   // its start shows a window of another process, which takes the front;
                 // its thread busy `interval_ms` whenever its window is activated
    Busy,        // its thread busy `interval_ms` whenever its window is activated
    Slow,        // its window after 6 s, its Save As 2.5 s after the keys, a save of 3 s
  };
  Kind kind = None;
  unsigned seconds = 0;
  std::wstring title;
  unsigned interval_ms = 0;
};

// The fault for `file_name` in a list "NAME=MODE;NAME=MODE;...", where NAME
// is a file name (compared without regard to case) or "*" for every file,
// and MODE one of
//   hidden | late:N | title:TEXT | noclose | slowsave:N | pushy | pushy:MS | errorbox
//   | single | single:TEXT | editor | german | filedialog | yesdefault | splash
//   | askonce | askalways | companion | companion:MS | busy:MS | slow
// where single:TEXT shows each document handed over in a window of its own
// titled TEXT, in the process started first, and pushy:MS comes to the
// front every MS milliseconds, and companion:MS and busy:MS keep the
// viewer's thread busy MS milliseconds each time its window is activated;
// N whole seconds. The first entry that
// names the file wins; entries that cannot be read are skipped, and an N or an MS that cannot be
// read counts as 0 (for pushy: two to three seconds).
Fault FaultFor(std::wstring_view list, std::wstring_view file_name);

}  // namespace pagelift::viewer
