// The active style: found by name among the program's resources, and its
// colours and brushes.
#include "gui/style_manager_win32.h"
#include "base/wide_text.h"

#include <commctrl.h>

#include <map>
#include <vector>

#include "gui/application_win32.h"
#include "gui/high_contrast_win32.h"
#include "win/handles.h"
#include "win/module.h"

namespace pagelift::gui {

// Holds the one active style and the high-contrast flag, and turns colour roles and layout names
// into the colours and brushes that painting uses. TrySetStyle goes through the program's style
// resources, parses each and keeps the first whose name matches. Colour then picks between high
// contrast, that sheet and the system at each call, so a change shows at the next paint without
// any cache to clear. Brushes are cached by colour value, not by role, and so stay valid across
// such changes.
std::optional<StyleSheet> TStyleManager::active_;

namespace {

constexpr COLORREF FromRgb(std::uint32_t rgb) {
  // A COLORREF has red in its lowest byte, the reverse of a sheet's order: 0x112233 becomes
  // 0x332211.
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The names of the program's style resources; integer names are skipped.
BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) noexcept {
  if (!IS_INTRESOURCE(name)) {
    // An exception must not leave this noexcept callback, which the system calls. Returning FALSE
    // ends the listing, and the names gathered so far are still tried.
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
  // Looked up at run time, as a direct import would keep the program from starting where the
  // library lacks the function. If the dialog fails to show, the message box below takes over.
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
    // A sheet that does not parse is passed over like one of another name. The style in use is
    // replaced only on a match, so a failed search leaves it as it was.
    if (sheet && SameStyleName(sheet->name, name)) {
      active_ = std::move(sheet);
      return true;
    }
  }
  if (show_error) ShowStyleNotFound(name);
  return false;
}

namespace {

// The portable table's system colours are the system's own indices.
constexpr bool SameIndex(SystemColour ours, int system) {
  return static_cast<int>(ours) == system;
}
// Colour passes these values straight to GetSysColor, so a mismatch has to stop the build.
static_assert(SameIndex(SystemColour::Window, COLOR_WINDOW) &&
              SameIndex(SystemColour::WindowText, COLOR_WINDOWTEXT) &&
              SameIndex(SystemColour::Highlight, COLOR_HIGHLIGHT) &&
              SameIndex(SystemColour::ButtonFace, COLOR_BTNFACE) &&
              SameIndex(SystemColour::ButtonShadow, COLOR_3DSHADOW) &&
              SameIndex(SystemColour::GrayText, COLOR_GRAYTEXT) &&
              SameIndex(SystemColour::ButtonText, COLOR_BTNTEXT) &&
              SameIndex(SystemColour::ButtonHighlight, COLOR_3DHIGHLIGHT) &&
              SameIndex(SystemColour::ButtonLight, COLOR_3DLIGHT) &&
              SameIndex(SystemColour::HotLight, COLOR_HOTLIGHT));

}  // namespace

bool TStyleManager::high_contrast_ = false;

bool TStyleManager::UpdateHighContrast() {
  const bool now = SystemHighContrast();
  const bool changed = now != high_contrast_;
  high_contrast_ = now;
  return changed;
}

COLORREF TStyleManager::Colour(ColourRole role) {
  // Brings the system's colours into the sheet's 0xRRGGBB order, so that RoleColour returns one
  // form whatever its source and FromRgb can convert the result.
  const auto system = [](SystemColour colour) {
    const COLORREF c = GetSysColor(static_cast<int>(colour));
    return static_cast<std::uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
  };
  return FromRgb(RoleColour(role, high_contrast_, active_ ? &*active_ : nullptr, system));
}

COLORREF TStyleManager::ResolveColour(const ColourName& name, COLORREF fallback) {
  if (name.empty()) return fallback;
  if (name == "clRed") return high_contrast_ ? fallback : RGB(255, 0, 0);
  if (name == "clBtnFace") return Colour(ColourRole::Form);
  if (name == "clHighlight") return Colour(ColourRole::Highlight);
  if (name == "clWindowText") return Colour(ColourRole::Text);
  if (const std::optional<std::uint32_t> rgb = ParseHexColour(name)) {
    return high_contrast_ ? fallback : FromRgb(*rgb);
  }
  // An unknown name or a malformed hex colour ends here too, without any error.
  return fallback;
}

HBRUSH TStyleManager::Brush(COLORREF colour) {
  // Few colours, all used until the end: each brush is made once.
  static std::map<COLORREF, GdiObject<HBRUSH>> brushes;
  // The first request for a colour inserts an empty entry. Should the brush not be created, the
  // entry stays empty and the next call tries again. The map owns the brushes: callers must not
  // delete them.
  GdiObject<HBRUSH>& brush = brushes[colour];
  if (!brush) brush.reset(CreateSolidBrush(colour));
  return brush.get();
}

}  // namespace pagelift::gui
