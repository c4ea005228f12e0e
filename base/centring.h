// Where a box goes to sit in the middle of an area of the screen.
#pragma once

namespace pagelift {

// An area of the screen, its right and bottom edges outside it, as a RECT.
struct ScreenArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The top left corner of a box of `width` by `height` centred in `area`.
// An odd pixel goes to the right or below: of the margin when the box fits,
// of the overhang when it is larger than the area.
ScreenPoint CentredIn(const ScreenArea& area, int width, int height);

}  // namespace pagelift
