// The base of the controls that hold others: a window of our own class.
#pragma once

#include <windows.h>

#include "gui/control_win32.h"

namespace pagelift::gui {

// The window class of our containers, registered by the form.
inline constexpr wchar_t kContainerClass[] = L"PageliftContainer";

// A control that holds others: a window of our own class, painted by us
// on the style's panel colour.
class TContainer : public TControl {
 public:
  using TControl::TControl;

 private:
  WindowClass ClassOfWindow() const override;
  COLORREF Background() const override;
};

}  // namespace pagelift::gui
