// The table of colour roles: each one's key in a style sheet, the system's
// colour that stands in for it, and the one it takes in high contrast.
#include "gui/colour_roles.h"

#include <cstddef>
#include <iterator>

namespace pagelift::gui {
namespace {

struct RoleEntry {
  ColourRole role;
  const char* key;
  SystemColour system;  // no style, or the style lacks the key
  // In high contrast every surface is the system's window or button face
  // and everything on it that surface's text colour, the pairs the system's
  // schemes keep apart; edges are lines in the window's text colour, since
  // a scheme may make a button's face the window's own colour.
  SystemColour high_contrast;
};

// In the order of ColourRole, so that a role is its entry's index.
constexpr RoleEntry kRoles[] = {
    {ColourRole::Form, "form", SystemColour::ButtonFace, SystemColour::Window},
    {ColourRole::Panel, "panel", SystemColour::ButtonFace, SystemColour::Window},
    {ColourRole::Face, "face", SystemColour::ButtonFace, SystemColour::ButtonFace},
    {ColourRole::EdgeDark, "edge-dark", SystemColour::ButtonShadow, SystemColour::WindowText},
    {ColourRole::EdgeLight, "edge-light", SystemColour::ButtonHighlight, SystemColour::WindowText},
    {ColourRole::Text, "text", SystemColour::WindowText, SystemColour::WindowText},
    {ColourRole::ButtonText, "text", SystemColour::ButtonText, SystemColour::ButtonText},
    {ColourRole::DisabledText, "disabled-text", SystemColour::GrayText, SystemColour::GrayText},
    {ColourRole::Accent, "accent", SystemColour::Highlight, SystemColour::Highlight},
    // A hot or pressed button keeps its face: the pressed one shows by its
    // edge and its caption's offset.
    {ColourRole::Hot, "hot", SystemColour::ButtonLight, SystemColour::ButtonFace},
    {ColourRole::Pressed, "pressed", SystemColour::ButtonShadow, SystemColour::ButtonFace},
    {ColourRole::Highlight, "highlight", SystemColour::Highlight, SystemColour::Highlight},
    {ColourRole::Link, "highlight", SystemColour::HotLight, SystemColour::HotLight},
    {ColourRole::FocusRing, "focus", SystemColour::ButtonText, SystemColour::ButtonText},
    {ColourRole::LinkFocusRing, "focus", SystemColour::WindowText, SystemColour::WindowText},
};

constexpr bool EveryRoleInOrder() {
  for (std::size_t i = 0; i < std::size(kRoles); ++i) {
    if (static_cast<std::size_t>(kRoles[i].role) != i) return false;
  }
  return std::size(kRoles) == static_cast<std::size_t>(kColourRoles);
}
static_assert(EveryRoleInOrder(), "kRoles has one entry per ColourRole, in its order");

const RoleEntry& EntryOf(ColourRole role) {
  return kRoles[static_cast<std::size_t>(role)];
}

}  // namespace

const char* KeyOf(ColourRole role) {
  return EntryOf(role).key;
}

std::uint32_t RoleColour(ColourRole role, bool high_contrast, const StyleSheet* style,
                         const SystemColours& system) {
  const RoleEntry& entry = EntryOf(role);
  if (high_contrast) return system(entry.high_contrast);
  if (style) {
    if (auto found = style->colours.find(entry.key); found != style->colours.end()) {
      return found->second;
    }
  }
  return system(entry.system);
}

}  // namespace pagelift::gui
