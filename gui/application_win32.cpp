// The application object: its forms, its message loop and its error box.
#include "gui/application_win32.h"
#include "base/wide_text.h"

#include <commctrl.h>
#include <objbase.h>

#include "base/error.h"
#include "base/step_marks.h"
#include "base/utf8.h"
#include "gui/error_text.h"
#include "gui/form_win32.h"
#include "gui/layout.h"
#include "gui/style_manager_win32.h"
#include "win/message_pump.h"
#include "win/module.h"

namespace pagelift::gui {

// Owns the forms and runs them: Initialize prepares COM, the controls and the title, Adopt takes
// in each created form, and Run shows the first and dispatches messages until a stop is asked for.
// Errors end in one message box.
TApplication Application;

void TApplication::Initialize() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  MarkStep("COM");
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  MarkStep("common controls");
  title_ = ApplicationTitleFor(ModulePath(nullptr));
  MarkStep("title");
  TStyleManager::UpdateHighContrast();
}

HINSTANCE TApplication::Instance() const {
  return GetModuleHandleW(nullptr);
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  TForm& created = *form;
  // Stored before Create, so that a size of 1 marks the main form and a form whose creation throws
  // stays owned.
  forms_.push_back(std::move(form));
  try {
    created.Create(forms_.size() == 1);
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

void TApplication::Run() {
  if (TForm* main = MainForm()) main->Show();
  MarkStep("main window shown");
  MSG msg;
  while (!terminated_ && !QuitRequested()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW returns 0 for WM_QUIT and -1 on failure, when msg holds nothing to dispatch.
    if (got == 0 || got == -1) break;
    if (TForm::RouteDialogKeys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  terminated_ = true;
}

void TApplication::ProcessMessages() {
  // Unqualified, this would call itself.
  pagelift::ProcessMessages();
}

void TApplication::Terminate() {
  terminated_ = true;
  // Wakes a GetMessageW that is already waiting; the flag alone would not.
  PostQuitMessage(0);
}

bool TApplication::Terminated() const {
  return terminated_ || QuitRequested();
}

void TApplication::ShowException(const std::exception& error) {
  const auto* ours = dynamic_cast<const Error*>(&error);
  const std::u16string message = AsSentence(ours ? ours->message() : FromUtf8(error.what()));
  HWND owner = GetActiveWindow();
  if (!owner && MainForm()) owner = MainForm()->Handle();
  MessageBoxW(owner, Wide(message), Wide(title_), MB_OK | MB_ICONERROR);
}

void TApplication::ShowUnknownError() noexcept {
  try {
    ShowException(Error(u"Unexpected error"));
  } catch (...) {
  }
}

void TApplication::CloseMainFormNow() {
  // Cleared first, so that a handler run during Destroy does not come back here through
  // RunHandler.
  close_pending_ = false;
  if (TForm* main = MainForm()) main->Destroy();
}

}  // namespace pagelift::gui
