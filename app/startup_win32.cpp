// The program's start-up and message loop.
#include "app/startup_win32.h"

#include "about/uAbout.h"
#include "app/uMain.h"
#include "base/step_marks.h"
#include "gui/application_win32.h"
#include "gui/style_manager_win32.h"

namespace pagelift {

void RunPagelift() {
  using gui::Application;
  Application.Initialize();
  Application.MainFormOnTaskBar = true;
  gui::TStyleManager::TrySetStyle(u"Ruby Graphite");
  MarkStep("style applied");
  Application.CreateForm(frmMain);
  MarkStep("main window created");
  Application.CreateForm(frmAbout);
  MarkStep("About window created");
  Application.Run();
}

}  // namespace pagelift
