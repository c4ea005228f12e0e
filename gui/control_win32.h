// The base of a form's controls: the window made from one control of its
// layout, its caption, bounds, parent and whether it is enabled, and the
// hooks through which each kind's class (one a file, gathered in
// controls_win32.h) gives its window's class and what its window does. A
// control knows its form only as its host (control_host_win32.h).
#pragma once

#include <windows.h>

#include <string>

#include "gui/arrangement.h"
#include "gui/bound_window_win32.h"
#include "gui/control_host_win32.h"
#include "gui/layout.h"

namespace pagelift::gui {

// A window's text.
std::u16string WindowText(HWND window);

// A window of a form, made from its line in the form's layout. Each kind's
// class gives its window's class and styles, and what its window does
// beyond the system's: the form makes, routes to and scales its controls
// through the private hooks below.
class TControl : public TBoundWindow {
 public:
  TControl(ControlHost& host, const ControlLayout& design)
      : caption_(design.caption), host_(host), design_(design) {}

  // The control's window: made, with those of the form's other controls,
  // when first needed.
  HWND Handle() const;
  const ControlLayout& Design() const { return design_; }
  // The form the control belongs to.
  ControlHost& Host() const { return host_; }

  std::u16string Caption() const;
  void SetCaption(const std::u16string& caption);
  RECT Bounds() const;  // in the parent's client coordinates
  void SetBounds(int left, int top, int width, int height);
  // One of the bounds, the others kept.
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  // Moves the control into another parent, keeping its left, top, width and
  // height, now counted in the new parent.
  void SetParent(TControl& parent);
  // Whether the control takes the mouse and the keys. A disabled one is
  // drawn so and its clicks are not raised; the focus moves on from a
  // control as it is disabled, since a disabled window that kept it would
  // leave the keyboard nowhere.
  bool Enabled() const;
  void SetEnabled(bool enabled);

 protected:
  // What a kind's window is made as: its window class and the styles of the
  // kind, beyond those of every control (a child, visible, clipping its
  // siblings, a tab stop where the layout makes it one).
  struct WindowClass {
    const wchar_t* name = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
  };

  // The window, null until it is made; unlike Handle(), never makes it.
  HWND Window() const { return handle_; }
  // The control's font at its form's scale.
  HFONT Font() const;
  // WM_ERASEBKGND and WM_PAINT, answered by Paint: for a control we draw
  // whole. False for any other message.
  bool PaintWhole(UINT message, LRESULT& result);

 private:
  friend class TForm;

  virtual WindowClass ClassOfWindow() const = 0;
  // The kind's setting up of its new window, in its font.
  virtual void SetUpWindow() {}
  // Sizes the control to what it shows at its form's scale; nothing for a
  // kind whose size is its layout's.
  virtual void FitToContent() {}
  // The caption is new.
  virtual void CaptionChanged() {}
  // The window was enabled or disabled.
  virtual void EnabledChanged() {}
  // At the form's new scale, once the window has its place and its font.
  virtual void ScaleContent() {}
  // A message of the window before the system's class has it: true when
  // the kind answers it, with `result`.
  virtual bool Answer(UINT /*message*/, WPARAM, LPARAM, LRESULT& /*result*/) { return false; }
  // Paints the client area, for a kind that paints its own.
  virtual void Paint(HDC) {}
  // The item the system asks an owner-drawn control to draw.
  virtual void DrawItem(const DRAWITEMSTRUCT&) {}
  // The colour the window's background is filled with.
  virtual COLORREF Background() const;

  // Makes the window in `parent` at `bounds`, with the child id `id`.
  void MakeWindow(HWND parent, const Rect& bounds, int id);
  // The control's window is `window`: for a container from its WM_NCCREATE
  // on, for any other kind once CreateWindowExW has made it.
  void Attach(HWND window);
  // The control bound to `window`; null for any other window, and for a
  // control's before its binding or after its WM_NCDESTROY.
  static TControl* AttachedTo(HWND window);
  // The system's classes' windows, subclassed: the control is the one
  // bound to the window.
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR) noexcept;

  HWND handle_ = nullptr;
  std::u16string caption_;  // until the window is made; then the window's text
  ControlHost& host_;
  const ControlLayout& design_;
};

}  // namespace pagelift::gui
