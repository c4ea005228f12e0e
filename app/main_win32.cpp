// Pagelift's start-up.
#include <windows.h>

#include "about/uAbout.h"
#include "app/uMain.h"
#include "gui/application.h"
#include "gui/style_manager.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using pagelift::gui::Application;
  Application.Initialize();
  Application.MainFormOnTaskBar = true;
  pagelift::gui::TStyleManager::TrySetStyle(u"Ruby Graphite");
  Application.CreateForm(pagelift::frmMain);
  Application.CreateForm(pagelift::frmAbout);
  Application.Run();
  return 0;
}
