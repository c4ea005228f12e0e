// What a control asks of the window that holds it: its scale, its fonts,
// its background, the making of its controls' windows, the focus, and its
// handlers and error box. The form is the one host; a control knows it by
// this alone.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>

#include "gui/layout.h"

namespace pagelift::gui {

class ControlHost {
 public:
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  // The display scale the host is laid out at, in pixels per inch: its
  // monitor's. Its layout's 96-DPI design is scaled to it.
  virtual int Dpi() const = 0;
  // The layout the host and its controls were made from.
  virtual const FormLayout& Layout() const = 0;
  // The font a control of its layout is drawn in at the host's scale.
  virtual HFONT FontFor(const ControlLayout& design) = 0;
  // The colour a window of the host, its own or a control's, is filled with.
  virtual COLORREF BackgroundOf(HWND window) const = 0;
  // The windows of every control, in layout order, made once.
  virtual void MakeControlWindows() = 0;
  // Gives the focus, which `control` has, to the next enabled control in
  // focus order, or to the host itself when there is none.
  virtual void MoveFocusFrom(HWND control) = 0;
  // Runs an event handler of a control: nothing it throws goes further than
  // the error box.
  virtual void RunHandler(const std::function<void()>& handler) = 0;
  // The error box, for what a control's window could not answer.
  virtual void ShowError(const std::exception& error) = 0;

 protected:
  ControlHost() = default;
  // A control never owns its host, nor destroys it through this.
  ~ControlHost() = default;
};

}  // namespace pagelift::gui
