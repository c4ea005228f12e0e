// The program's start-up and message loop.
#include "app/startup_win32.h"

#include <windows.h>

#include <shellapi.h>

#include "about/uAbout.h"
#include "app/one_run_win32.h"
#include "app/uMain.h"
#include "base/step_marks.h"
#include "base/wide_text.h"
#include "gui/application_win32.h"
#include "gui/form_win32.h"
#include "gui/style_manager_win32.h"
#include "win/handles.h"

namespace pagelift {
namespace {

// The first argument after the program's name, when there is one: a folder
// given on the command line, or dropped on the exe.
std::u16string FolderOnTheCommandLine() {
  int count = 0;
  const LocalMemory<wchar_t**> args(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!args || count < 2) return {};
  return FromWide(args.get()[1]);
}

}  // namespace

void RunPagelift() {
  using gui::Application;
  // One run on the desktop: a later start hands its folder to the first one
  // and ends, before it has made a window of its own.
  const std::u16string folder = FolderOnTheCommandLine();
  OneRun one_run(gui::TForm::kFormClass, kMainWindowTitle);
  if (!one_run.First(folder)) return;
  Application.Initialize();
  Application.MainFormOnTaskBar = true;
  gui::TStyleManager::TrySetStyle(u"Ruby Graphite");
  MarkStep("style applied");
  Application.CreateForm(frmMain);
  MarkStep("main window created");
  Application.CreateForm(frmAbout);
  MarkStep("About window created");
  if (!folder.empty()) frmMain->RunOnceShown(folder);
  Application.Run();
}

}  // namespace pagelift
