// The main window in high contrast: switched on while the program runs, it
// draws in the system's colours, and switched off in the style's again.
//
// Wine 8 answers SPI_GETHIGHCONTRAST with no flags at all, not even
// HCF_AVAILABLE, and refuses SPI_SETHIGHCONTRAST (ERROR_INVALID_SPI_VALUE).
// What it does honour is the registry and SetSysColors: the switch is made
// as Windows keeps it, HKCU\Control Panel\Accessibility\HighContrast's
// Flags with HCF_HIGHCONTRASTON, which the program reads where the system
// says the feature is not there, and announced as Windows announces it,
// with WM_SETTINGCHANGE for SPI_SETHIGHCONTRAST to every window; the
// scheme's colours are set with SetSysColors, which tells every window with
// WM_SYSCOLORCHANGE. On a Wine that honours SPI_SETHIGHCONTRAST the system
// call is used instead. The prefix is shared with every other test program:
// this one runs alone, and puts everything back as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "app/uMain.h"
#include "gui/style_manager_win32.h"
#include "tests/wine/started_forms.h"
#include "tests/wine/window_probes.h"
#include "win/handles.h"

namespace pagelift {
namespace {

using testing::Pump;
using testing::ScreenPixels;

constexpr wchar_t kSetting[] = L"Control Panel\\Accessibility\\HighContrast";

DWORD Rgb(COLORREF c) {
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// Windows' High Contrast Black, by the system colours the windows take.
struct SchemeColour {
  int index;
  COLORREF colour;
};
constexpr SchemeColour kScheme[] = {
    {COLOR_WINDOW, RGB(0, 0, 0)},         {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(0, 0, 0)},        {COLOR_BTNTEXT, RGB(255, 255, 255)},
    {COLOR_HIGHLIGHT, RGB(26, 235, 255)}, {COLOR_HOTLIGHT, RGB(255, 255, 0)},
    {COLOR_GRAYTEXT, RGB(63, 242, 63)},
};

// Switches the system's high contrast, and its flag back as it was when it
// goes.
class HighContrastSwitch {
 public:
  HighContrastSwitch() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSetting, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
      const RegistryKey opened(key);
      wchar_t flags[32] = {};
      DWORD size = sizeof flags - sizeof flags[0];
      had_flags_ = RegQueryValueExW(opened.get(), L"Flags", nullptr, nullptr,
                                    reinterpret_cast<BYTE*>(flags), &size) == ERROR_SUCCESS;
      flags_before_ = flags;
    }
  }
  ~HighContrastSwitch() {
    Set(false);
    if (had_flags_) WriteFlags(flags_before_);
  }
  HighContrastSwitch(const HighContrastSwitch&) = delete;
  HighContrastSwitch& operator=(const HighContrastSwitch&) = delete;

  // As the system does: the flag, then the word to every window.
  void Set(bool on) {
    HIGHCONTRASTW setting{sizeof setting, on ? HCF_HIGHCONTRASTON : 0u, nullptr};
    if (SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof setting, &setting, SPIF_SENDCHANGE)) {
      return;
    }
    if (on) {
      WriteFlags(L"127");  // what Windows keeps: every flag of the feature, and on
    } else if (had_flags_) {
      WriteFlags(flags_before_);
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kSetting, L"Flags");
    }
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0, SMTO_ABORTIFHUNG,
                        5000, &ignored);
  }

 private:
  static void WriteFlags(const std::wstring& flags) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kSetting, L"Flags", REG_SZ, flags.c_str(),
                    static_cast<DWORD>((flags.size() + 1) * sizeof(wchar_t)));
  }
  bool had_flags_ = false;
  std::wstring flags_before_;
};

// Sets the scheme's system colours, and those there were back when it goes.
class SchemeColours {
 public:
  SchemeColours() {
    indices_.reserve(std::size(kScheme));
    before_.reserve(std::size(kScheme));
    scheme_.reserve(std::size(kScheme));
    for (const SchemeColour& c : kScheme) {
      indices_.push_back(c.index);
      before_.push_back(GetSysColor(c.index));
      scheme_.push_back(c.colour);
    }
  }
  ~SchemeColours() { Restore(); }
  SchemeColours(const SchemeColours&) = delete;
  SchemeColours& operator=(const SchemeColours&) = delete;
  void Apply() { SetSysColors(static_cast<int>(indices_.size()), indices_.data(), scheme_.data()); }
  void Restore() {
    SetSysColors(static_cast<int>(indices_.size()), indices_.data(), before_.data());
  }

 private:
  std::vector<int> indices_;
  std::vector<COLORREF> before_;
  std::vector<COLORREF> scheme_;
};

// What the screen shows of the main window's client area once it has
// handled what it was sent; nothing is drawn anew for it but by the window.
std::vector<DWORD> MainWindowShown() {
  Pump();
  Pump();
  RECT client;
  GetClientRect(frmMain->Handle(), &client);
  MapWindowPoints(frmMain->Handle(), HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
  return ScreenPixels(client);
}

// How many pixels are in one of `colours`.
std::size_t CountIn(const std::vector<DWORD>& pixels, const std::vector<DWORD>& colours) {
  return static_cast<std::size_t>(std::count_if(pixels.begin(), pixels.end(), [&](DWORD p) {
    return std::find(colours.begin(), colours.end(), p) != colours.end();
  }));
}

std::vector<DWORD> StylesColours() {
  std::vector<DWORD> colours;
  colours.reserve(gui::kColourRoles + 1);
  for (int i = 0; i < gui::kColourRoles; ++i) {
    colours.push_back(Rgb(gui::TStyleManager::Colour(static_cast<gui::ColourRole>(i))));
  }
  colours.push_back(0xFF0000);  // the warning's red
  return colours;
}

std::vector<DWORD> SystemsColours() {
  std::vector<DWORD> colours;
  colours.reserve(std::size(kScheme));
  for (const SchemeColour& c : kScheme) colours.push_back(Rgb(GetSysColor(c.index)));
  return colours;
}

std::vector<DWORD> SchemesColours() {
  std::vector<DWORD> colours;
  colours.reserve(std::size(kScheme));
  for (const SchemeColour& c : kScheme) colours.push_back(Rgb(c.colour));
  return colours;
}

TEST(HighContrast, TheMainWindowTakesTheSystemsColoursWhileItIsOnAndTheStylesAgainAfter) {
  ASSERT_TRUE(testing::StartTheForms());
  ASSERT_FALSE(gui::TStyleManager::HighContrast()) << "the prefix starts with it off";
  SetForegroundWindow(frmMain->Handle());
  frmMain->SetStatusText(u"Working ...");
  const std::vector<DWORD> styled = MainWindowShown();
  ASSERT_FALSE(styled.empty());
  const std::vector<DWORD> style = StylesColours();
  EXPECT_EQ(CountIn(styled, style), styled.size()) << "in the style's colours alone";

  HighContrastSwitch high_contrast;
  SchemeColours scheme;
  {
    SCOPED_TRACE("switched on, in the system's colours as they were");
    high_contrast.Set(true);
    const std::vector<DWORD> shown = MainWindowShown();
    EXPECT_TRUE(gui::TStyleManager::HighContrast());
    EXPECT_EQ(CountIn(shown, style), 0U) << "none of the style's colours";
    EXPECT_EQ(CountIn(shown, SystemsColours()), shown.size());
  }
  {
    SCOPED_TRACE("the scheme's colours set");
    scheme.Apply();
    const std::vector<DWORD> shown = MainWindowShown();
    EXPECT_EQ(CountIn(shown, style), 0U) << "none of the style's colours";
    EXPECT_EQ(CountIn(shown, SchemesColours()), shown.size()) << "the scheme's colours alone";
    EXPECT_EQ(shown.front(), Rgb(GetSysColor(COLOR_WINDOW))) << "the form in the window colour";
  }
  {
    SCOPED_TRACE("switched off again");
    scheme.Restore();
    high_contrast.Set(false);
    EXPECT_FALSE(gui::TStyleManager::HighContrast());
    EXPECT_TRUE(MainWindowShown() == styled) << "as it was before";
  }
}

}  // namespace
}  // namespace pagelift
