// The active style: found by name among the program's resources, and its
// colours and brushes.
#include "gui/style_manager_win32.h"
#include "base/wide_text.h"

#include <commctrl.h>

#include <cstddef>
#include <iterator>
#include <map>
#include <vector>

#include "gui/application_win32.h"
#include "win/handles.h"
#include "win/module.h"

namespace pagelift::gui {

std::optional<StyleSheet> TStyleManager::active_;

namespace {

constexpr COLORREF FromRgb(std::uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The names of the program's style resources; integer names are skipped.
BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) noexcept {
  if (!IS_INTRESOURCE(name)) {
    try {
      reinterpret_cast<std::vector<std::wstring>*>(names)->emplace_back(name);
    } catch (...) {
      return FALSE;
    }
  }
  return TRUE;
}

std::optional<StyleSheet> LoadStyle(HMODULE module, const std::wstring& resource) {
  const std::string_view bytes = ResourceBytes(module, resource.c_str(), L"VCLSTYLE");
  if (bytes.empty()) return std::nullopt;
  return ParseStyleSheet(bytes);
}

// The error box of a missing style: a task dialog where the system has one,
// so that its one button can say "Close"; a message box otherwise.
void ShowStyleNotFound(const std::u16string& name) {
  const std::u16string text = u"Style '" + name + u"' not found";
  const auto* wide_text = Wide(text);
  const auto* caption = Wide(Application.Title());
  using TaskDialogIndirectFn = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
  if (HMODULE comctl = GetModuleHandleW(L"comctl32.dll")) {
    if (auto show = reinterpret_cast<TaskDialogIndirectFn>(
            reinterpret_cast<void*>(GetProcAddress(comctl, "TaskDialogIndirect")))) {
      TASKDIALOGCONFIG config{};
      config.cbSize = sizeof config;
      config.hInstance = Application.Instance();
      config.dwCommonButtons = TDCBF_CLOSE_BUTTON;
      config.pszWindowTitle = caption;
      config.pszMainIcon = TD_ERROR_ICON;
      config.pszContent = wide_text;
      if (SUCCEEDED(show(&config, nullptr, nullptr, nullptr))) return;
    }
  }
  MessageBoxW(nullptr, wide_text, caption, MB_OK | MB_ICONERROR);
}

}  // namespace

bool TStyleManager::TrySetStyle(const std::u16string& name, bool show_error) {
  HMODULE module = GetModuleHandleW(nullptr);
  std::vector<std::wstring> resources;
  EnumResourceNamesW(module, L"VCLSTYLE", CollectName, reinterpret_cast<LONG_PTR>(&resources));
  for (const std::wstring& resource : resources) {
    std::optional<StyleSheet> sheet = LoadStyle(module, resource);
    if (sheet && SameStyleName(sheet->name, name)) {
      active_ = std::move(sheet);
      return true;
    }
  }
  if (show_error) ShowStyleNotFound(name);
  return false;
}

namespace {

struct RoleColour {
  const char* key;  // in the style sheet
  ColourRole role;
  int system_colour;  // when no style is active, or the style lacks the key
};

// In the order of ColourRole, so that a role is its entry's index.
constexpr RoleColour kRoleColours[] = {
    {"form", ColourRole::Form, COLOR_BTNFACE},
    {"panel", ColourRole::Panel, COLOR_BTNFACE},
    {"face", ColourRole::Face, COLOR_BTNFACE},
    {"edge-dark", ColourRole::EdgeDark, COLOR_3DSHADOW},
    {"edge-light", ColourRole::EdgeLight, COLOR_3DHIGHLIGHT},
    {"text", ColourRole::Text, COLOR_WINDOWTEXT},
    {"text", ColourRole::ButtonText, COLOR_BTNTEXT},
    {"accent", ColourRole::Accent, COLOR_HIGHLIGHT},
    {"hot", ColourRole::Hot, COLOR_3DLIGHT},
    {"pressed", ColourRole::Pressed, COLOR_3DSHADOW},
    {"highlight", ColourRole::Highlight, COLOR_HIGHLIGHT},
};

constexpr bool EveryRoleInOrder() {
  for (std::size_t i = 0; i < std::size(kRoleColours); ++i) {
    if (static_cast<std::size_t>(kRoleColours[i].role) != i) return false;
  }
  return std::size(kRoleColours) == static_cast<std::size_t>(kColourRoles);
}
static_assert(EveryRoleInOrder(), "kRoleColours has one entry per ColourRole, in its order");

const RoleColour& EntryOf(ColourRole role) {
  return kRoleColours[static_cast<std::size_t>(role)];
}

}  // namespace

COLORREF TStyleManager::Colour(ColourRole role) {
  const RoleColour& entry = EntryOf(role);
  if (!active_) return GetSysColor(entry.system_colour);
  auto found = active_->colours.find(entry.key);
  return found == active_->colours.end() ? GetSysColor(entry.system_colour)
                                         : FromRgb(found->second);
}

const char* TStyleManager::Key(ColourRole role) {
  return EntryOf(role).key;
}

COLORREF TStyleManager::ResolveColour(const ColourName& name, COLORREF fallback) {
  if (name.empty()) return fallback;
  if (name == "clRed") return RGB(255, 0, 0);
  if (name == "clBtnFace") return Colour(ColourRole::Form);
  if (name == "clHighlight") return Colour(ColourRole::Highlight);
  if (name == "clWindowText") return Colour(ColourRole::Text);
  if (const std::optional<std::uint32_t> rgb = ParseHexColour(name)) return FromRgb(*rgb);
  return fallback;
}

HBRUSH TStyleManager::Brush(COLORREF colour) {
  // Few colours, all used until the end: each brush is made once.
  static std::map<COLORREF, GdiObject<HBRUSH>> brushes;
  GdiObject<HBRUSH>& brush = brushes[colour];
  if (!brush) brush.reset(CreateSolidBrush(colour));
  return brush.get();
}

}  // namespace pagelift::gui
