// The visual style windows are drawn in, and its colours and brushes.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "gui/colour_roles.h"
#include "gui/layout.h"
#include "gui/style_sheet.h"

namespace pagelift::gui {

// The visual style windows are drawn in: one of the program's resources of
// type "VCLSTYLE", or the system's own look when none is active; and, over
// either, the system's colours while high contrast is on.
class TStyleManager {
 public:
  // Looks the name up among the styles in the program's resources, without
  // regard to case, and makes it the style of every window created from now
  // on. When none has that name and `show_error` is set, says so in an error
  // box with a single Close button. True when the style was found.
  static bool TrySetStyle(const std::u16string& name, bool show_error = true);
  static bool Active() { return active_.has_value(); }
  static void Reset() { active_.reset(); }

  // Whether the windows are drawn in the system's high-contrast colours.
  static bool HighContrast() { return high_contrast_; }
  // Asks the system again, at the start and whenever its settings or its
  // colours change; true when the answer is another than before.
  static bool UpdateHighContrast();

  // A colour by its role (as COLORREF): in high contrast the system's for
  // it; else the active style's, or the system's when no style is active.
  static COLORREF Colour(ColourRole role);
  // The key of a role in a style sheet.
  static const char* Key(ColourRole role) { return KeyOf(role); }
  // A named colour of a layout ("clBtnFace", "clRed", "#RRGGBB"). In high
  // contrast a colour of the layout's own ("clRed", "#RRGGBB") gives way to
  // `fallback`, the system's for what it colours.
  static COLORREF ResolveColour(const ColourName& name, COLORREF fallback);
  // A solid brush of that colour, kept for the life of the program.
  static HBRUSH Brush(COLORREF colour);

 private:
  static std::optional<StyleSheet> active_;
  static bool high_contrast_;
};

}  // namespace pagelift::gui
