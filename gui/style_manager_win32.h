// The visual style windows are drawn in, and its colours and brushes.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "gui/layout.h"
#include "gui/style_sheet.h"

namespace pagelift::gui {

// The visual style windows are drawn in: one of the program's resources of
// type "VCLSTYLE", or the system's own look when none is active.
class TStyleManager {
 public:
  // Looks the name up among the styles in the program's resources, without
  // regard to case, and makes it the style of every window created from now
  // on. When none has that name and `show_error` is set, says so in an error
  // box with a single Close button. True when the style was found.
  static bool TrySetStyle(const std::u16string& name, bool show_error = true);
  static bool Active() { return active_.has_value(); }
  static void Reset() { active_.reset(); }

  // A colour of the active style by its role, or of the system when no style
  // is active (as COLORREF).
  static COLORREF Colour(const char* role, int system_colour);
  // A named colour of a layout ("clBtnFace", "clRed", "#RRGGBB").
  static COLORREF ResolveColour(const ColourName& name, COLORREF fallback);
  // A solid brush of that colour, kept for the life of the program.
  static HBRUSH Brush(COLORREF colour);

 private:
  static std::optional<StyleSheet> active_;
};

}  // namespace pagelift::gui
