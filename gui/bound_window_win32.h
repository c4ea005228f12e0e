// The one binding of a window of ours to the object it belongs to, a form
// or a control, kept in the process (a window handle to its object): bound when the window's
// procedure sees WM_NCCREATE (our own window classes, handed the object in
// CreateWindowExW's lpParam) or as soon as CreateWindowExW returns (a
// control of a system class, whose messages reach us through its
// subclass); unbound at WM_NCDESTROY.
#pragma once

#include <windows.h>

namespace pagelift::gui {

class TBoundWindow {
 public:
  TBoundWindow() = default;
  virtual ~TBoundWindow() = default;
  TBoundWindow(const TBoundWindow&) = delete;
  TBoundWindow& operator=(const TBoundWindow&) = delete;

  // The object bound to `window`; null for a window that is not ours, and
  // for one of ours before its binding or after its WM_NCDESTROY.
  static TBoundWindow* Of(HWND window);

 protected:
  // For the window procedures of our classes: the object of `window`,
  // bound first at WM_NCCREATE from the lpParam CreateWindowExW was given
  // (a TBoundWindow*). Messages before WM_NCCREATE (WM_GETMINMAXINFO) and
  // after the unbinding find none and get the system's handling.
  static TBoundWindow* AtMessage(HWND window, UINT message, LPARAM lParam);
  // Binds this object to `window`; binding it again changes nothing.
  void BindTo(HWND window);
  static void Unbind(HWND window);
};

}  // namespace pagelift::gui
