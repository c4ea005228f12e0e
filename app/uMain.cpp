// The main window.
#include "app/uMain.h"

#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <utility>

#include "about/uAbout.h"
#include "app/handed_folder.h"
#include "base/wide_text.h"
#include "gui/application_win32.h"
#include "run/resave_run.h"
#include "run/run_offer_box_win32.h"
#include "win/shell.h"

namespace pagelift {
namespace {

// Posted for each folder from outside: the run starts once the window's
// messages flow. While a box of the window's is up, the timer looks again.
constexpr UINT kRunFromOutside = WM_APP + 1;
constexpr UINT_PTR kFolderWaitsTimer = 1;
constexpr UINT kLookAgainMs = 250;

char16_t LocaleCharacter(LCTYPE what, char16_t otherwise) {
  wchar_t text[4] = {};
  return GetLocaleInfoW(LOCALE_USER_DEFAULT, what, text, 4) > 1 ? static_cast<char16_t>(text[0])
                                                                : otherwise;
}

}  // namespace

TfrmMain* frmMain = nullptr;
bool CancelRequested = false;

TfrmMain::TfrmMain() : TForm("FRMMAIN"), acts_([this] { return Handle(); }, platform_.Windows()) {}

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
  SetRunState(RunState::Idle);
  // A folder dropped on the window starts a run over it, as Go does.
  DragAcceptFiles(Handle(), TRUE);
}

void TfrmMain::RunOnceShown(const std::u16string& folder) {
  folders_from_outside_.push_front(folder);
  PostMessageW(Handle(), kRunFromOutside, 0, 0);
}

void TfrmMain::StatusBarDrawPanel(gui::TStatusBar& bar, const gui::TStatusPanel& panel,
                                  const RECT& rect) {
  if (&panel != &bar.Panels(1)) return;
  // The bar takes the panel's place in one move, and none where it has it
  // already: the panel is drawn at every change of the status text.
  const RECT now = ProgressBar->Bounds();
  if (EqualRect(&now, &rect)) return;
  ProgressBar->SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void TfrmMain::btnGoClick() {
  RunResave(platform_, *this, CancelRequested, std::nullopt, &viewers_pace_);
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

std::u16string TfrmMain::StatusText() const {
  return StatusBar->PanelText(0);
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
// Owned by the main window, so that it stands above it, and in front.
void TfrmMain::ShowRunSummary(const std::u16string& text, bool warning) {
  MessageBoxW(Handle(), Wide(text), Wide(gui::Application.Title()),
              MB_OK | MB_SETFOREGROUND | (warning ? MB_ICONWARNING : MB_ICONINFORMATION));
}
bool TfrmMain::Closing() const {
  return gui::Application.MainFormClosing();
}
char16_t TfrmMain::DecimalPoint() const {
  return LocaleCharacter(LOCALE_SDECIMAL, u'.');
}
char16_t TfrmMain::ThousandsSeparator() const {
  return LocaleCharacter(LOCALE_STHOUSAND, u',');
}
// Go from its click to the run's end, Cancel while the run lists the tree or
// works on files. A run over, the next step is Go again: the focus goes
// there from wherever Go's disabling moved it.
void TfrmMain::SetRunState(RunState state) {
  const bool over = state == RunState::Idle && run_state_ != RunState::Idle;
  run_state_ = state;
  btnGo->SetEnabled(state == RunState::Idle);
  bttnCancel->SetEnabled(state == RunState::Listing || state == RunState::Working);
  if (over) FocusOn(btnGo->Handle());
}
std::optional<RunPace> TfrmMain::AskToStart(const RunOffer& offer) {
  return AskRunOffer(Handle(), gui::Application.Title(), offer);
}
void TfrmMain::Tell(const std::u16string& text) {
  MessageBoxW(Handle(), Wide(text), Wide(gui::Application.Title()), MB_OK | MB_ICONINFORMATION);
}
// Closing the window during a run stops it as Cancel does; the program ends
// after it.
void TfrmMain::CloseDeferred() {
  if (run_state_ != RunState::Idle) RequestClose(*this, CancelRequested);
}
void TfrmMain::RunOver(const std::u16string& folder) {
  if (folder.empty()) return;
  if (run_state_ != RunState::Idle) {
    TellARunIsGoing(*this, CancelRequested);
    return;
  }
  gui::Application.RunHandler(
      [&] { RunResave(platform_, *this, CancelRequested, folder, &viewers_pace_); });
}

// A folder that comes while a run goes on starts none; one that comes while
// a box of this window is up (About, the box at a run's end) waits for it.
void TfrmMain::TakeFolderFromOutside() {
  HWND main = Handle();
  if (folders_from_outside_.empty()) {
    KillTimer(main, kFolderWaitsTimer);
    return;
  }
  if (run_state_ == RunState::Idle && gui::Application.InHandler()) {
    SetTimer(main, kFolderWaitsTimer, kLookAgainMs, nullptr);
    return;
  }
  KillTimer(main, kFolderWaitsTimer);
  const std::u16string folder = std::move(folders_from_outside_.front());
  folders_from_outside_.pop_front();
  if (!folders_from_outside_.empty()) PostMessageW(main, kRunFromOutside, 0, 0);
  RunOver(folder);
}

bool TfrmMain::TakeHandedFolder(const COPYDATASTRUCT& data) {
  const std::optional<std::u16string> folder = HandedFolder(data.dwData, data.lpData, data.cbData);
  if (!folder) return false;
  HWND main = Handle();
  if (IsIconic(main)) ShowWindow(main, SW_RESTORE);
  SetForegroundWindow(GetLastActivePopup(main));
  if (!folder->empty()) {
    folders_from_outside_.push_back(*folder);
    PostMessageW(main, kRunFromOutside, 0, 0);
  }
  return true;
}
// What the taskbar says is for the user alone: where it cannot be told,
// the run goes on as before.
void TfrmMain::SetTaskbarState(TaskbarState state) {
  taskbar_.SetState(state);
}
void TfrmMain::SetTaskbarValue(int position, int max) {
  taskbar_.SetValue(position, max);
}

bool TfrmMain::HandleOtherMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kRunFromOutside:
      TakeFolderFromOutside();
      return true;
    case WM_TIMER:
      if (wParam != kFolderWaitsTimer) return false;
      TakeFolderFromOutside();
      return true;
    case WM_COPYDATA:
      return TakeHandedFolder(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_DROPFILES: {
      auto* const drop = reinterpret_cast<HDROP>(wParam);
      std::u16string folder;
      if (const UINT length = DragQueryFileW(drop, 0, nullptr, 0); length > 0) {
        folder.resize(length + 1);
        DragQueryFileW(drop, 0, Wide(folder.data()), length + 1);
        folder.resize(length);
      }
      DragFinish(drop);
      RunOver(folder);
      return true;
    }
    default:
      return taskbar_.OnMessage(message);
  }
}

}  // namespace pagelift
