// The forms' Wine tests start the application as the program does: its style,
// the main window and the About window created, and the main window shown.
#pragma once

#include "about/uAbout.h"
#include "app/uMain.h"
#include "gui/application_win32.h"
#include "gui/style_manager_win32.h"
#include "tests/wine/window_probes.h"

namespace pagelift::testing {

// Starts the application and shows the main window, its messages handled;
// whether the program's style was found.
inline bool StartTheForms() {
  gui::Application.Initialize();
  gui::Application.MainFormOnTaskBar = true;
  const bool styled = gui::TStyleManager::TrySetStyle(u"Ruby Graphite");
  gui::Application.CreateForm(frmMain);
  gui::Application.CreateForm(frmAbout);
  frmMain->Show();
  Pump();
  return styled;
}

}  // namespace pagelift::testing
