// Showing a form: placed on the screen or over the main form, modeless or in
// the modal loop, the focus it gives its controls, and the dialog keys every
// message loop routes to a form.
#include "gui/form_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "base/centring.h"
#include "gui/application_win32.h"
#include "gui/arrangement.h"
#include "gui/dpi_win32.h"

namespace pagelift::gui {
namespace {

bool HasClass(HWND window, const wchar_t* window_class) {
  wchar_t name[32] = {};
  return window && GetClassNameW(window, name, 32) && std::wstring(name) == window_class;
}

}  // namespace

void TForm::Show() {
  MakeControlWindows();
  const int laid_out_at = dpi_;
  PlaceOnScreen();
  // Placed on a monitor of another scale than the one it was laid out at
  // (over a main form there, say): laid out at that one's, whether the
  // system said so while it moved or not, and placed again at its new size.
  if (const int dpi = WindowDpi(handle_); dpi != dpi_) ChangeDpi(dpi, nullptr);
  if (dpi_ != laid_out_at) PlaceOnScreen();
  ShowWindow(handle_, SW_SHOWNORMAL);
  // A shown form starts with its first control in tab order, not the one
  // it was left with.
  focused_ = FirstControl();
  if (focused_) SetFocus(focused_);
  UpdateWindow(handle_);
}

HWND TForm::NextFocusable(HWND after) const {
  std::vector<HWND> order;
  for (const ControlLayout* stop : FocusOrder(layout_)) {
    order.push_back(controls_.at(stop->name)->Handle());
  }
  const auto at = std::find(order.begin(), order.end(), after);
  const std::size_t from = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin()) + 1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    HWND window = order[(from + i) % order.size()];
    if (window != after && IsWindowEnabled(window) && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

void TForm::MoveFocusFrom(HWND control) {
  HWND next = NextFocusable(control);
  focused_ = next;
  SetFocus(next ? next : handle_);
}

void TForm::FocusOn(HWND control) {
  focused_ = control;
  if (GetActiveWindow() == handle_) SetFocus(control);
}

// As a dialog box does: the control that had the focus when the form was
// left has it again when the form is active again, so that the keys reach
// it; the form itself never keeps the focus.
bool TForm::Activate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus && IsChild(handle_, focus)) focused_ = focus;
    return false;
  }
  if (HIWORD(wParam) != 0) return false;  // activated while minimized
  const bool kept = focused_ && IsChild(handle_, focused_) && IsWindowEnabled(focused_);
  HWND target = kept ? focused_ : FirstControl();
  if (!target) return false;
  SetFocus(target);
  return true;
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
  if (layout_.position == FormPosition::MainFormCenter && main && main != this) {
    GetWindowRect(main->Handle(), &area);
  } else {
    // The whole screen, the taskbar's part included, as the layout's
    // "screen-center" says; not its work area.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(handle_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    area = monitor.rcMonitor;
  }
  const ScreenPoint corner =
      CentredIn({area.left, area.top, area.right, area.bottom}, width, height);
  SetWindowPos(handle_, nullptr, corner.x, corner.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TForm::ShowModal() {
  TForm* main = Application.MainForm();
  HWND owner = main && main != this ? main->Handle() : nullptr;
  if (owner) EnableWindow(owner, FALSE);
  ModalResult = 0;
  in_modal_ = true;
  Show();
  SetForegroundWindow(handle_);
  MSG msg;
  while (ModalResult == 0) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (RouteDialogKeys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  in_modal_ = false;
  if (owner) EnableWindow(owner, TRUE);
  Hide();
  if (owner) SetActiveWindow(owner);
  return ModalResult;
}

// The system's dialog handling is given only the keys that move the focus:
// its Enter would click a default button and its Escape a cancel button,
// and our forms have neither; Escape ends a modal showing here instead. Enter clicks the focused
// button itself, with the notification the button sends when it is clicked; Space reaches the
// button, which clicks itself when the key comes up.
bool TForm::RouteDialogKeys(MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP && msg.message != WM_CHAR) return false;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
    HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    if (!HasClass(top, kFormClass)) return false;
    auto* form = dynamic_cast<TForm*>(Of(top));
    if (!form || !form->in_modal_) return false;
    form->Close();
    return true;
  }
  const bool enter = msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN;
  if (!enter && msg.wParam != VK_TAB && msg.wParam != VK_LEFT && msg.wParam != VK_RIGHT &&
      msg.wParam != VK_UP && msg.wParam != VK_DOWN) {
    return false;
  }
  HWND top = GetAncestor(msg.hwnd, GA_ROOT);
  if (!HasClass(top, kFormClass)) return false;
  if (!enter) return IsDialogMessageW(top, &msg) != 0;
  if (!HasClass(msg.hwnd, WC_BUTTONW) || !IsWindowEnabled(msg.hwnd)) return false;
  SendMessageW(GetParent(msg.hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(msg.hwnd), BN_CLICKED),
               reinterpret_cast<LPARAM>(msg.hwnd));
  return true;
}

}  // namespace pagelift::gui
