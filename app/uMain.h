// The main window.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "gui/form_win32.h"
#include "run/main_window_win32.h"
#include "run/progress_view.h"
#include "run/resave_platform.h"
#include "run/resave_platform_win32.h"
#include "run/taskbar_progress_win32.h"

namespace pagelift {

// The main window: what the tool does, Go, Cancel and About, and the status
// bar that shows a run's progress.
class TfrmMain : public gui::TForm, public ProgressView {
 public:
  TfrmMain();

  gui::TPanel* Panel1 = nullptr;
  gui::TButton* btnGo = nullptr;
  gui::TLabel* Label1 = nullptr;
  gui::TLabel* Label2 = nullptr;
  gui::TButton* btnAbout = nullptr;
  gui::TLabel* lblLink = nullptr;
  gui::TStatusBar* StatusBar = nullptr;
  gui::TProgressBar* ProgressBar = nullptr;
  gui::TButton* bttnCancel = nullptr;

  void btnGoClick();
  void btnAboutClick();
  void lblLinkClick();
  void StatusBarDrawPanel(gui::TStatusBar& bar, const gui::TStatusPanel& panel, const RECT& rect);
  void FormCreate();
  void bttnCancelClick();

  // A run over `folder` starts once the window is up and its messages flow:
  // the folder the program's command line names. It comes before any folder
  // a later start hands over.
  void RunOnceShown(const std::u16string& folder);

  // The status text and progress a run writes.
  std::u16string StatusText() const override;
  void SetStatusText(const std::u16string& text) override;
  int Max() const override;
  void SetMax(int max) override;
  int Position() const override;
  void SetPosition(int position) override;
  void ShowRunSummary(const std::u16string& text, bool warning) override;
  char16_t DecimalPoint() const override;
  char16_t ThousandsSeparator() const override;
  bool Closing() const override;
  void SetRunState(RunState state) override;
  bool AskToStart(const std::u16string& question) override;
  void Tell(const std::u16string& text) override;
  void SetTaskbarState(TaskbarState state) override;
  void SetTaskbarValue(int position, int max) override;
  void KeepSystemAwake(bool awake) override { Win32MainWindow::KeepSystemAwake(awake); }
  bool MainWindowInFront() override { return acts_.InFront(); }
  void BringMainWindowToFront() override { acts_.BringToFront(); }
  void FlashMainWindow() override { acts_.Flash(); }
  const TaskbarProgress& Taskbar() const { return taskbar_; }

 protected:
  void Loaded() override;
  Handler FindHandler(std::string_view name) override;
  DrawPanelHandler FindDrawPanelHandler(std::string_view name) override;
  bool HandleOtherMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void CloseDeferred() override;

 private:
  // A run over a folder from outside: the command line's, one a later start
  // handed over, or one dropped on the window. While a run goes on, none.
  void RunOver(const std::u16string& folder);
  // A later start of the program hands over its folder, if any: this window
  // comes to the front (its box, when one is up), and runs over the folder
  // as over one dropped on it.
  bool TakeHandedFolder(const COPYDATASTRUCT& data);
  void TakeFolderFromOutside();

  Win32ResavePlatform platform_;
  Win32MainWindow acts_;
  TaskbarProgress taskbar_;
  RunState run_state_ = RunState::Idle;
  // Folders from outside that wait for the window's messages, the first
  // first.
  std::deque<std::u16string> folders_from_outside_;
};

extern TfrmMain* frmMain;
// Set by Cancel; cleared and tested by the run.
extern bool CancelRequested;

// The product page the link opens.
inline constexpr wchar_t kProductPage[] = L"https://pagelift.example.com/";

// The main window's title, as its layout gives it: how a later start of the
// program finds it.
inline constexpr wchar_t kMainWindowTitle[] = L"Corvitan Pagelift";

}  // namespace pagelift
