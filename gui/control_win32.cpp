// The base of the controls: the window made from a control of the layout,
// bound to its control and subclassed; its caption, bounds, parent and
// whether it is enabled.
#include "gui/control_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>

#include "base/error.h"
#include "base/utf8.h"
#include "base/wide_text.h"
#include "gui/style_manager_win32.h"
#include "gui/styled_paint_win32.h"
#include "win/handles.h"

namespace pagelift::gui {

std::u16string WindowText(HWND window) {
  // One place more than the length, because GetWindowTextW also writes a terminating null. For
  // "OK" the buffer holds 3, n comes back as 2 and the resize drops the null; a failed call
  // returns 0 and gives an empty string.
  std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  const int n = GetWindowTextW(window, Wide(text.data()), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(n, 0)));
  return text;
}

HWND TControl::Handle() const {
  if (!handle_) host_.MakeControlWindows();
  return handle_;
}

std::u16string TControl::Caption() const {
  return handle_ ? WindowText(handle_) : caption_;
}

// A caption set before the window is made is the window's text once it is.
void TControl::SetCaption(const std::u16string& caption) {
  // caption_ matters only until MakeWindow passes it to CreateWindowExW. After that it is not kept
  // up to date, and Caption reads the window instead.
  if (!handle_) {
    caption_ = caption;
    return;
  }
  SetWindowTextW(handle_, Wide(caption));
  // Called once the window has its new text, so that a kind's hook can read or measure it.
  CaptionChanged();
  InvalidateRect(handle_, nullptr, TRUE);
}

RECT TControl::Bounds() const {
  RECT r;
  GetWindowRect(Handle(), &r);
  // The two points are the rectangle's corners. With the parent's client origin at 100, 50 on the
  // screen, a window from 110, 70 to 190, 95 becomes 10, 20 to 90, 45.
  MapWindowPoints(HWND_DESKTOP, GetParent(Handle()), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  MoveWindow(Handle(), left, top, width, height, TRUE);
}

void TControl::SetTop(int top) {
  const RECT r = Bounds();
  SetBounds(r.left, top, r.right - r.left, r.bottom - r.top);
}

void TControl::SetLeft(int left) {
  const RECT r = Bounds();
  SetBounds(left, r.top, r.right - r.left, r.bottom - r.top);
}

void TControl::SetWidth(int width) {
  const RECT r = Bounds();
  SetBounds(r.left, r.top, width, r.bottom - r.top);
}

void TControl::SetHeight(int height) {
  const RECT r = Bounds();
  SetBounds(r.left, r.top, r.right - r.left, height);
}

void TControl::SetParent(TControl& parent) {
  // Read before the move, while the numbers still count from the old parent.
  const RECT r = Bounds();
  ::SetParent(Handle(), parent.Handle());
  SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool TControl::Enabled() const {
  return IsWindowEnabled(Handle()) != FALSE;
}

void TControl::SetEnabled(bool enabled) {
  HWND window = Handle();
  if (enabled == Enabled()) return;
  if (!enabled) {
    HWND focus = GetFocus();
    if (focus == window || IsChild(window, focus)) host_.MoveFocusFrom(window);
  }
  EnableWindow(window, enabled ? TRUE : FALSE);
  EnabledChanged();
  InvalidateRect(window, nullptr, TRUE);
}

HFONT TControl::Font() const {
  return host_.FontFor(design_);
}

COLORREF TControl::Background() const {
  return FormColour(host_.Layout());
}

bool TControl::PaintWhole(UINT message, LRESULT& result) {
  if (message == WM_ERASEBKGND) {
    // Nonzero tells the system that the background is dealt with, which avoids a flash before
    // painting; Paint must therefore cover the whole client area itself.
    result = 1;
    return true;
  }
  if (message != WM_PAINT) return false;
  const PaintScope paint(handle_);
  Paint(paint.dc());
  result = 0;
  return true;
}

void TControl::MakeWindow(HWND parent, const Rect& bounds, int id) {
  const WindowClass kind = ClassOfWindow();
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kind.style;
  if (IsTabStop(design_)) style |= WS_TABSTOP;
  // A container's window procedure binds the control to its window at
  // WM_NCCREATE; the system's classes ignore the parameter. The program's
  // own module is where the form registered the containers' class.
  HWND window = CreateWindowExW(kind.ex_style, kind.name, Wide(caption_), style, bounds.left,
                                bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                                parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), static_cast<TBoundWindow*>(this));
  if (!window) throw Error(u"The control " + FromUtf8(design_.name) + u" cannot be created");
  Attach(window);
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  SetWindowSubclass(window, SubclassProc, 1, 0);
  SetUpWindow();
  FitToContent();
}

void TControl::Attach(HWND window) {
  handle_ = window;
  BindTo(window);
}

TControl* TControl::AttachedTo(HWND window) {
  // Of may return a bound object that is not a control, such as a form; the cast turns that into
  // null, and a null stays null.
  return dynamic_cast<TControl*>(Of(window));
}

// The hand cursor is any control's; the rest is its kind's. The binding
// ends with the window.
LRESULT CALLBACK TControl::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR) noexcept {
  TControl* control = AttachedTo(window);
  if (!control) return DefSubclassProc(window, message, wParam, lParam);
  if (message == WM_SETCURSOR && control->design_.cursor == Cursor::HandPoint) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
  }
  LRESULT result = 0;
  bool answered = false;
  try {
    answered = control->Answer(message, wParam, lParam, result);
  } catch (const std::exception& error) {
    control->host_.ShowError(error);
    answered = true;
  } catch (...) {
    answered = true;
  }
  if (message == WM_NCDESTROY) {
    Unbind(window);
    RemoveWindowSubclass(window, SubclassProc, 1);
  }
  return answered ? result : DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace pagelift::gui
