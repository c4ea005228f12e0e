// The main window.
#include "app/uMain.h"

#include <windows.h>

#include "about/uAbout.h"
#include "app/resave_run.h"
#include "base/wide_text.h"
#include "gui/application_win32.h"
#include "win/shell.h"

namespace pagelift {

TfrmMain* frmMain = nullptr;
bool CancelRequested = false;

TfrmMain::TfrmMain() : TForm("FRMMAIN"), platform_([this] { return Handle(); }) {}

void TfrmMain::Loaded() {
  Bind(Panel1, "Panel1");
  Bind(btnGo, "btnGo");
  Bind(Label1, "Label1");
  Bind(Label2, "Label2");
  Bind(btnAbout, "btnAbout");
  Bind(lblLink, "lblLink");
  Bind(StatusBar, "StatusBar");
  Bind(ProgressBar, "ProgressBar");
  Bind(bttnCancel, "bttnCancel");
}

gui::TForm::Handler TfrmMain::FindHandler(std::string_view name) {
  static constexpr HandlerEntry<TfrmMain> kHandlers[] = {
      {"btnGoClick", &TfrmMain::btnGoClick},           {"btnAboutClick", &TfrmMain::btnAboutClick},
      {"lblLinkClick", &TfrmMain::lblLinkClick},       {"FormCreate", &TfrmMain::FormCreate},
      {"bttnCancelClick", &TfrmMain::bttnCancelClick},
  };
  return BindHandler(kHandlers, name);
}

gui::TForm::DrawPanelHandler TfrmMain::FindDrawPanelHandler(std::string_view name) {
  static constexpr DrawPanelEntry<TfrmMain> kHandlers[] = {
      {"StatusBarDrawPanel", &TfrmMain::StatusBarDrawPanel},
  };
  return BindHandler(kHandlers, name);
}

void TfrmMain::FormCreate() {
  ProgressBar->SetParent(*StatusBar);
  taskbar_.Attach(Handle());
}

void TfrmMain::StatusBarDrawPanel(gui::TStatusBar& bar, const gui::TStatusPanel& panel,
                                  const RECT& rect) {
  if (&panel != &bar.Panels(1)) return;
  ProgressBar->SetTop(rect.top);
  ProgressBar->SetLeft(rect.left);
  ProgressBar->SetWidth(rect.right - rect.left);
  ProgressBar->SetHeight(rect.bottom - rect.top);
}

void TfrmMain::btnGoClick() {
  RunResave(platform_, *this, CancelRequested);
}

void TfrmMain::bttnCancelClick() {
  RequestCancel(*this, CancelRequested);
}

void TfrmMain::btnAboutClick() {
  frmAbout->ShowModal();
}

void TfrmMain::lblLinkClick() {
  ShellOpen(kProductPage);
}

void TfrmMain::SetStatusText(const std::u16string& text) {
  StatusBar->SetPanelText(0, text);
}
int TfrmMain::Max() const {
  return ProgressBar->Max();
}
void TfrmMain::SetMax(int max) {
  ProgressBar->SetMax(max);
}
int TfrmMain::Position() const {
  return ProgressBar->Position();
}
void TfrmMain::SetPosition(int position) {
  ProgressBar->SetPosition(position);
}
void TfrmMain::ShowRunSummary(const std::u16string& text, bool warning) {
  MessageBoxW(Handle(), Wide(text), Wide(gui::Application.Title()),
              MB_OK | (warning ? MB_ICONWARNING : MB_ICONINFORMATION));
}
bool TfrmMain::Closing() const {
  return gui::Application.MainFormClosing();
}
char16_t TfrmMain::DecimalPoint() const {
  wchar_t point[4] = {};
  return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, point, 4) > 1
             ? static_cast<char16_t>(point[0])
             : u'.';
}
// What the taskbar says is for the user alone: where it cannot be told,
// the run goes on as before.
void TfrmMain::SetTaskbarState(TaskbarState state) {
  taskbar_.SetState(state);
}
void TfrmMain::SetTaskbarValue(int position, int max) {
  taskbar_.SetValue(position, max);
}

bool TfrmMain::HandleOtherMessage(UINT message, WPARAM, LPARAM) {
  return taskbar_.OnMessage(message);
}

}  // namespace pagelift
