// A group box: a container framed, with its caption in the frame's top line.
#pragma once

#include <windows.h>

#include "gui/container_win32.h"

namespace pagelift::gui {

class TGroupBox : public TContainer {
 public:
  using TContainer::TContainer;

 private:
  void Paint(HDC dc) override;
};

}  // namespace pagelift::gui
