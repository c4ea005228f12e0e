// What each colour of our windows is for, and where each look takes it
// from: the active style's sheet, or the system's colours.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/style_sheet.h"

namespace pagelift::gui {

// What a colour is for. Each role has its key in a style sheet, the system
// colour that stands in for it where no style is active or the style lacks
// the key, and the system colour it takes in high contrast.
enum class ColourRole {
  Form,           // "form", the form's colour (clBtnFace)
  Panel,          // "panel", panels, group boxes and the status bar
  Face,           // "face", buttons and the progress bar's well
  EdgeDark,       // "edge-dark"
  EdgeLight,      // "edge-light"
  Text,           // "text", on the form, its panels and the status bar
  ButtonText,     // "text", on buttons
  DisabledText,   // "disabled-text", on a disabled button
  Accent,         // "accent", the progress bar's done part
  Hot,            // "hot", a button under the mouse
  Pressed,        // "pressed", a button held down
  Highlight,      // "highlight" (clHighlight)
  Link,           // "highlight", a link's text
  FocusRing,      // "focus", the ring of a focused button
  LinkFocusRing,  // "focus", the ring of a focused link, on the form or a panel
};
inline constexpr int kColourRoles = static_cast<int>(ColourRole::LinkFocusRing) + 1;

// The system's colours the roles take, by the index the system's colour
// call takes them by.
enum class SystemColour {
  Window = 5,
  WindowText = 8,
  Highlight = 13,
  ButtonFace = 15,
  ButtonShadow = 16,
  GrayText = 17,
  ButtonText = 18,
  ButtonHighlight = 20,
  ButtonLight = 22,
  HotLight = 26,
};

// The system's colour of that index, as 0xRRGGBB.
using SystemColours = std::function<std::uint32_t(SystemColour)>;

// The key of a role in a style sheet.
const char* KeyOf(ColourRole role);

// A role's colour, 0xRRGGBB: in high contrast the system's colour for it,
// whatever the style; else the style's (null: none active) where it has
// the role's key, and the system's where it has not.
std::uint32_t RoleColour(ColourRole role, bool high_contrast, const StyleSheet* style,
                         const SystemColours& system);

}  // namespace pagelift::gui
