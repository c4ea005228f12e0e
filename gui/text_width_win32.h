// The width a line of text takes as it is drawn in a device context's font.
#pragma once

#include <windows.h>

#include <string_view>

namespace pagelift::gui {

// The pixels from the pen's start to the farther of where the font's
// advances end and where its drawn letters end. The two differ where the
// system draws a font from bitmaps of its own at some sizes while it
// measures the letters by their outlines: Wine's Tahoma draws 153 measured
// pixels of "Name: Corvitan Pagelift" 157 wide at 14 pixels, and a label
// sized by the measure alone loses its last letter.
int DrawnWidth(HDC dc, std::u16string_view text);

}  // namespace pagelift::gui
