// What each kind of control does with its window: the class and styles it
// is made in, the messages it answers before the system's class, what it
// paints or draws for its owner, and its setting up. The base binds the
// window to its control and hands those messages to the kind.
#include "gui/controls_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "base/error.h"
#include "base/step_marks.h"
#include "base/utf8.h"
#include "base/wide_text.h"
#include "gui/application_win32.h"
#include "gui/arrangement.h"
#include "gui/form_win32.h"
#include "gui/style_manager_win32.h"
#include "gui/styled_paint_win32.h"
#include "win/handles.h"

namespace pagelift::gui {
namespace {

// The window property that binds a control's window to its control.
constexpr wchar_t kControlProperty[] = L"PageliftControl";

}  // namespace

HFONT TControl::Font() const {
  return owner_.FontFor(design_);
}

COLORREF TControl::Background() const {
  return FormColour(owner_.Layout());
}

bool TControl::PaintWhole(UINT message, LRESULT& result) {
  if (message == WM_ERASEBKGND) {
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
  // WM_NCCREATE; the system's classes ignore the parameter.
  HWND window = CreateWindowExW(kind.ex_style, kind.name, Wide(caption_), style, bounds.left,
                                bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                                parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                Application.Instance(), this);
  if (!window) throw Error(u"The control " + FromUtf8(design_.name) + u" cannot be created");
  Attach(window);
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  SetWindowSubclass(window, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
  SetUpWindow();
  FitToContent();
}

void TControl::Attach(HWND window) {
  handle_ = window;
  SetPropW(window, kControlProperty, this);
}

TControl* TControl::AttachedTo(HWND window) {
  return static_cast<TControl*>(GetPropW(window, kControlProperty));
}

// The hand cursor is any control's; the rest is its kind's. The binding
// ends with the window.
LRESULT CALLBACK TControl::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR data) noexcept {
  auto* control = reinterpret_cast<TControl*>(data);
  if (message == WM_SETCURSOR && control->design_.cursor == Cursor::HandPoint) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
  }
  LRESULT result = 0;
  bool answered = false;
  try {
    answered = control->Answer(message, wParam, lParam, result);
  } catch (const std::exception& error) {
    Application.ShowException(error);
    answered = true;
  } catch (...) {
    answered = true;
  }
  if (message == WM_NCDESTROY) {
    RemovePropW(window, kControlProperty);
    RemoveWindowSubclass(window, SubclassProc, 1);
  }
  return answered ? result : DefSubclassProc(window, message, wParam, lParam);
}

// The static's own style says what kind of text it holds; its paint is ours.
TControl::WindowClass TLabel::ClassOfWindow() const {
  const DWORD wrap = Design().word_wrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
  return {WC_STATICW, SS_NOTIFY | SS_NOPREFIX | wrap};
}

bool TLabel::Answer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      space_pressed_ = false;
      InvalidateRect(Window(), nullptr, FALSE);
      return false;
    // A link clicks itself as a button does: Enter as it goes down, Space as
    // it comes up again, each pressed on the link itself.
    case WM_KEYDOWN: {
      if (!IsLink()) return false;
      const bool repeated = (lParam & (1 << 30)) != 0;
      if (wParam == VK_RETURN) {
        if (!repeated) Click();
      } else if (wParam == VK_SPACE) {
        space_pressed_ = true;
      } else {
        return false;
      }
      result = 0;
      return true;
    }
    case WM_KEYUP:
      if (!IsLink() || wParam != VK_SPACE) return false;
      if (std::exchange(space_pressed_, false)) Click();
      result = 0;
      return true;
    default:
      return PaintWhole(message, result);
  }
}

void TLabel::Paint(HDC dc) {
  RECT client{};
  GetClientRect(Window(), &client);
  const SelectedObject font(dc, Font());
  const int inset = Inset();
  if (Design().word_wrap && broken_at_ != std::max<int>(client.right - 2 * inset, 0)) {
    BreakText(dc);
  }
  const bool focused = IsLink() && GetFocus() == Window();
  PaintLabel(dc, client, lines_, LabelColour(Design()), Owner().BackgroundOf(GetParent(Window())),
             inset, focused, Owner().Dpi());
}

void TLabel::Click() {
  SendMessageW(GetParent(Window()), WM_COMMAND,
               MAKEWPARAM(static_cast<UINT>(GetDlgCtrlID(Window())), STN_CLICKED),
               reinterpret_cast<LPARAM>(Window()));
}

TControl::WindowClass TContainer::ClassOfWindow() const {
  return {kContainerClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
}

COLORREF TContainer::Background() const {
  return TStyleManager::Colour(ColourRole::Panel);
}

void TPanel::Paint(HDC dc) {
  PaintPanel(Window(), dc, Owner().BackgroundOf(Window()), Design().bevel_outer, Owner().Dpi());
}

void TGroupBox::Paint(HDC dc) {
  PaintGroupBox(Window(), dc, Caption(), Font(), Owner().BackgroundOf(GetParent(Window())),
                Owner().Dpi());
}

TControl::WindowClass TButton::ClassOfWindow() const {
  const DWORD drawn = TStyleManager::Active() ? BS_OWNERDRAW : BS_PUSHBUTTON;
  return {WC_BUTTONW, drawn};
}

bool TButton::Answer(UINT message, WPARAM, LPARAM, LRESULT&) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!GetPropW(Window(), kHotProperty)) {
        SetPropW(Window(), kHotProperty, reinterpret_cast<HANDLE>(1));
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Window(), 0};
        TrackMouseEvent(&track);
        InvalidateRect(Window(), nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      RemovePropW(Window(), kHotProperty);
      InvalidateRect(Window(), nullptr, FALSE);
      break;
    case WM_NCDESTROY:
      RemovePropW(Window(), kHotProperty);
      break;
    default:
      break;
  }
  return false;
}

void TButton::EnabledChanged() {
  RemovePropW(Window(), kHotProperty);
}

void TButton::DrawItem(const DRAWITEMSTRUCT& item) {
  DrawButton(item, Owner().Dpi());
}

TImage::TImage(TForm& owner, const ControlLayout& design) : TControl(owner, design) {
  if (design.picture.empty()) return;
  picture_.LoadResource(std::wstring(design.picture.begin(), design.picture.end()));
  MarkStep("picture read");
}

TControl::WindowClass TImage::ClassOfWindow() const {
  return {WC_STATICW, SS_OWNERDRAW};
}

void TImage::DrawItem(const DRAWITEMSTRUCT& item) {
  DrawImage(item, picture_, Owner().BackgroundOf(GetParent(item.hwndItem)), Owner().Dpi());
}

TControl::WindowClass TProgressBar::ClassOfWindow() const {
  return {PROGRESS_CLASSW};
}

void TProgressBar::SetUpWindow() {
  SendMessageW(Window(), PBM_SETRANGE32, static_cast<WPARAM>(Design().min), Design().max);
  SetPosition(Design().position);
}

bool TProgressBar::Answer(UINT message, WPARAM, LPARAM, LRESULT& result) {
  return TStyleManager::Active() && PaintWhole(message, result);
}

void TProgressBar::Paint(HDC dc) {
  PaintProgress(Window(), dc, Owner().Dpi());
}

}  // namespace pagelift::gui
