// Where a box goes to sit in the middle of an area of the screen.
#include "base/centring.h"

namespace pagelift {

// Halved toward zero, as the windows have always been placed.
ScreenPoint CentredIn(const ScreenArea& area, int width, int height) {
  return {area.left + (area.right - area.left - width) / 2,
          area.top + (area.bottom - area.top - height) / 2};
}

}  // namespace pagelift
