// A form at a new display scale: laid out again from its 96-DPI design when
// it moves to a monitor of another scale, its window, fonts, icons and
// controls.
#include "gui/form_win32.h"

#include <utility>

#include "gui/application_win32.h"
#include "gui/arrangement.h"
#include "gui/dpi.h"
#include "gui/dpi_win32.h"
#include "win/handles.h"

namespace pagelift::gui {

SIZE TForm::FrameAt(int dpi) const {
  return FrameSize({Scaled(layout_.client_width, dpi), Scaled(layout_.client_height, dpi)}, style_,
                   ex_style_, dpi);
}

void TForm::ChangeDpi(int dpi, const RECT* frame) {
  const int old_dpi = std::exchange(dpi_, dpi);
  if (IsIconic(handle_)) {
    // Minimized, it takes its new size where it is restored to.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(handle_, &placement);
    const SIZE size = FrameAt(dpi);
    RECT& normal = placement.rcNormalPosition;
    normal.right = normal.left + size.cx;
    normal.bottom = normal.top + size.cy;
    placement.showCmd = SW_SHOWMINNOACTIVE;
    SetWindowPlacement(handle_, &placement);
  } else {
    if (frame) {
      SetWindowPos(handle_, nullptr, frame->left, frame->top, frame->right - frame->left,
                   frame->bottom - frame->top, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      const SIZE size = FrameAt(dpi);
      SetWindowPos(handle_, nullptr, 0, 0, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    FitClientArea();
  }
  LoadIcons(dpi);
  // The fonts in use stay until every window has its new one.
  retired_fonts_ = std::exchange(fonts_, FontCache());
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Get(layout_.font, dpi_)),
               FALSE);
  if (windows_made_) {
    // Parents come before their children in creation order, so each control
    // is placed in a parent already at its new size.
    for (TControl* control : creation_order_) ScaleControl(*control, old_dpi);
  }
  RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The frame is the system's to scale, and a system that scales it in
// another way than it was asked (or not at all) would leave the client area
// off its layout's size.
void TForm::FitClientArea() {
  RECT client{};
  GetClientRect(handle_, &client);
  const int wider = Scaled(layout_.client_width, dpi_) - client.right;
  const int taller = Scaled(layout_.client_height, dpi_) - client.bottom;
  if (wider == 0 && taller == 0) return;
  RECT now{};
  GetWindowRect(handle_, &now);
  SetWindowPos(handle_, nullptr, 0, 0, now.right - now.left + wider, now.bottom - now.top + taller,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void TForm::LoadIcons(int dpi) {
  HINSTANCE instance = Application.Instance();
  const auto load = [&](int width, int height) {
    return Icon(static_cast<HICON>(LoadImageW(
        instance, kIconName, IMAGE_ICON, SystemMetric(width, dpi), SystemMetric(height, dpi), 0)));
  };
  Icon small_icon = load(SM_CXSMICON, SM_CYSMICON);
  Icon big_icon = load(SM_CXICON, SM_CYICON);
  if (small_icon)
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon.get()));
  if (big_icon)
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon.get()));
  // The icons the window had are destroyed only now that it has others.
  if (small_icon) small_icon_ = std::move(small_icon);
  if (big_icon) big_icon_ = std::move(big_icon);
}

void TForm::ScaleControl(TControl& control, int old_dpi) {
  const ControlLayout& design = control.Design();
  HWND window = control.Window();
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(design)), FALSE);
  Rect bounds = BoundsOf(design);
  if (GetParent(window) != ParentWindow(design)) {
    // Moved into another parent by the form's own code, where it keeps its
    // place at the new scale.
    const RECT now = control.Bounds();
    bounds = {Rescaled(now.left, old_dpi, dpi_), Rescaled(now.top, old_dpi, dpi_),
              Rescaled(now.right, old_dpi, dpi_), Rescaled(now.bottom, old_dpi, dpi_)};
  }
  MoveWindow(window, bounds.left, bounds.top, bounds.right - bounds.left,
             bounds.bottom - bounds.top, FALSE);
  control.ScaleContent();
  control.FitToContent();
}

}  // namespace pagelift::gui
