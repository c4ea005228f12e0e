// A push button; with a style, drawn by us: normal, hot, pressed, focused
// or disabled.
#pragma once

#include <windows.h>

#include "gui/control_win32.h"

namespace pagelift::gui {

// A push button: Space and Enter click it, and with a style it is drawn
// by us and is hot while the mouse is over it.
class TButton : public TControl {
 public:
  using TControl::TControl;

 private:
  WindowClass ClassOfWindow() const override;
  // The hot state of a styled button while the mouse is over it.
  bool Answer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // A disabled button is hot no more.
  void EnabledChanged() override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;

  bool hot_ = false;  // the mouse is over it
};

}  // namespace pagelift::gui
