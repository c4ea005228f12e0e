// A panel: a container drawn with its outer bevel.
#pragma once

#include <windows.h>

#include "gui/container_win32.h"

namespace pagelift::gui {

class TPanel : public TContainer {
 public:
  using TContainer::TContainer;

 private:
  void Paint(HDC dc) override;
};

}  // namespace pagelift::gui
