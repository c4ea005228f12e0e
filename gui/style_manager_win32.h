// The visual style windows are drawn in, and its colours and brushes.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "gui/layout.h"
#include "gui/style_sheet.h"

namespace pagelift::gui {

// What a colour of the style is for. Each has its key in a style sheet and
// the system colour that stands in for it when no style is active or the
// style lacks that key: one table, in style_manager_win32.cpp.
enum class ColourRole {
  Form,        // "form", the form's colour (clBtnFace)
  Panel,       // "panel", panels, group boxes and the status bar
  Face,        // "face", buttons and the progress bar's well
  EdgeDark,    // "edge-dark"
  EdgeLight,   // "edge-light"
  Text,        // "text", on the form and its panels
  ButtonText,  // "text", on buttons and in the status bar's panels
  Accent,      // "accent", the focus ring and the progress bar's done part
  Hot,         // "hot", a button under the mouse
  Pressed,     // "pressed", a button held down
  Highlight,   // "highlight" (clHighlight)
};
inline constexpr int kColourRoles = static_cast<int>(ColourRole::Highlight) + 1;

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
  static COLORREF Colour(ColourRole role);
  // The key of a role in a style sheet.
  static const char* Key(ColourRole role);
  // A named colour of a layout ("clBtnFace", "clRed", "#RRGGBB").
  static COLORREF ResolveColour(const ColourName& name, COLORREF fallback);
  // A solid brush of that colour, kept for the life of the program.
  static HBRUSH Brush(COLORREF colour);

 private:
  static std::optional<StyleSheet> active_;
};

}  // namespace pagelift::gui
