// Showing a form: placed on the screen or over the main form, modeless or in
// the modal loop, and the dialog keys every message loop routes to a form.
#include "gui/form.h"

#include <string>

#include "gui/application.h"

namespace pagelift::gui {

void TForm::Show() {
  // Placed while still hidden, so a first showing doesn't appear in one spot and jump to another.
  PlaceOnScreen();
  ShowWindow(handle_, SW_SHOWNORMAL);
  UpdateWindow(handle_);
}

void TForm::Hide() {
  ShowWindow(handle_, SW_HIDE);
}

void TForm::PlaceOnScreen() {
  RECT frame;
  GetWindowRect(handle_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT area;
  TForm* main = Application.MainForm();
  // The main form can't be centred over itself, so it takes the monitor branch whatever its layout
  // says.
  if (layout_.position == FormPosition::MainFormCenter && main && main != this) {
    GetWindowRect(main->Handle(), &area);
  } else {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(handle_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    area = monitor.rcWork;
  }
  // Half the spare room goes on each side: 800 wide in an area from 0 to 1920 starts at 560. A
  // form wider than the area gets a negative offset and overhangs both sides.
  SetWindowPos(handle_, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TForm::ShowModal() {
  TForm* main = Application.MainForm();
  HWND owner = main && main != this ? main->Handle() : nullptr;
  if (owner) EnableWindow(owner, FALSE);
  // Cleared before the loop, which runs only while this is 0; a result left from an earlier
  // showing would end it at once.
  ModalResult = 0;
  in_modal_ = true;
  Show();
  SetForegroundWindow(handle_);
  MSG msg;
  while (ModalResult == 0) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // Taking WM_QUIT here removes it from the queue, so it is posted again for the loop outside
      // this one.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (RouteDialogKeys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  in_modal_ = false;
  // Enabled before the form hides, since Windows won't activate a disabled window and could bring
  // another program's forward.
  if (owner) EnableWindow(owner, TRUE);
  Hide();
  if (owner) SetActiveWindow(owner);
  return ModalResult;
}

bool TForm::RouteDialogKeys(MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP && msg.message != WM_CHAR) return false;
  if (msg.wParam != VK_TAB && msg.wParam != VK_LEFT && msg.wParam != VK_RIGHT &&
      msg.wParam != VK_UP && msg.wParam != VK_DOWN) {
    return false;
  }
  HWND top = GetAncestor(msg.hwnd, GA_ROOT);
  wchar_t name[32] = {};
  if (!top || !GetClassNameW(top, name, 32) || std::wstring(name) != kFormClass) return false;
  // IsDialogMessageW dispatches what it handles, so on true the caller must skip its own dispatch.
  return IsDialogMessageW(top, &msg) != 0;
}

}  // namespace pagelift::gui
