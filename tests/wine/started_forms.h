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
// whether the program's style was found. Once in a program: its test
// suites share the forms.
inline bool StartTheForms() {
  static bool started = false;
  static bool styled = false;
  if (started) return styled;
  started = true;
  gui::Application.Initialize();
  gui::Application.MainFormOnTaskBar = true;
  styled = gui::TStyleManager::TrySetStyle(u"Ruby Graphite");
  gui::Application.CreateForm(frmMain);
  gui::Application.CreateForm(frmAbout);
  frmMain->Show();
  Pump();
  return styled;
}

}  // namespace pagelift::testing
