// The containers' window class and background.
#include "gui/container_win32.h"

#include "gui/style_manager_win32.h"

namespace pagelift::gui {

TControl::WindowClass TContainer::ClassOfWindow() const {
  return {kContainerClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
}

COLORREF TContainer::Background() const {
  return TStyleManager::Colour(ColourRole::Panel);
}

}  // namespace pagelift::gui
