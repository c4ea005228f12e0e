// The resources the program is built with, as the built program carries
// them: its manifest, its icon's sizes, its large logo and its style's
// colours. Built into main_window_test, which links the same resources.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/colour_roles.h"
#include "gui/png_header.h"
#include "gui/style_manager_win32.h"
#include "gui/style_sheet.h"
#include "win/handles.h"
#include "win/module.h"

namespace pagelift {
namespace {

// The manifest as the built program carries it, read from its resources.
std::string ManifestOfTheProgram() {
  wchar_t unix_path[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"PAGELIFT_EXE", unix_path, MAX_PATH)) return {};
  std::wstring path = std::wstring(L"Z:") + unix_path;
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
  const Library exe(LoadLibraryExW(path.c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!exe) return {};
  return std::string(ResourceBytes(exe.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)));
}

TEST(Manifest, TheProgramDeclaresEveryWindowsFromVistaToElevenAndAsksForNoElevation) {
  const std::string manifest = ManifestOfTheProgram();
  ASSERT_FALSE(manifest.empty()) << "no manifest in the program's resources";
  for (const char* id : {
           "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
           "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
           "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
           "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
           "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
       }) {
    EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + id + "\"/>"), std::string::npos)
        << id;
  }
  EXPECT_NE(manifest.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
}

// Per monitor where the system has that, else at the system's scale; never
// stretched as a bitmap.
TEST(Manifest, TheProgramDeclaresItDrawsAtEachMonitorsScale) {
  const std::string manifest = ManifestOfTheProgram();
  ASSERT_FALSE(manifest.empty()) << "no manifest in the program's resources";
  EXPECT_NE(manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/"
                          "WindowsSettings\">true</dpiAware>"),
            std::string::npos);
  EXPECT_NE(manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                          "WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>"),
            std::string::npos);
}

// The bytes of one of this program's resources; empty when it has none.
std::string_view OwnResource(const wchar_t* name, const wchar_t* type) {
  return ResourceBytes(GetModuleHandleW(nullptr), name, type);
}

// Windows asks for these at 100 % to 200 % display scale; each must be an
// image of its own in the file, since a resampled one looks blurred.
TEST(Icon, TheIconCarriesEverySizeOfHundredToTwoHundredPercent) {
  const std::string_view stored_group = OwnResource(L"MAINICON", RT_GROUP_ICON);
  ASSERT_FALSE(stored_group.empty());
  // The lookup takes the directory as writable bytes.
  std::vector<BYTE> group(stored_group.begin(), stored_group.end());
  const struct {
    int size;
    bool png;
  } kEntries[] = {{16, false}, {20, false}, {24, false}, {32, false},
                  {40, false}, {48, false}, {64, false}, {256, true}};
  for (const auto& entry : kEntries) {
    SCOPED_TRACE(entry.size);
    // It loads at that size, from a PNG entry too (the system would stretch
    // any other entry to the size asked, so the size it loads at says
    // nothing of the entry it came from).
    const Icon icon(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, entry.size, entry.size, 0)));
    ASSERT_TRUE(icon);

    // The entry the directory picks for this size, as it is stored.
    const int id =
        LookupIconIdFromDirectoryEx(group.data(), TRUE, entry.size, entry.size, LR_DEFAULTCOLOR);
    ASSERT_NE(id, 0);
    const std::string_view stored = OwnResource(MAKEINTRESOURCEW(id), RT_ICON);
    const std::optional<gui::PngSize> png = gui::ReadPngSize(stored);
    EXPECT_EQ(png.has_value(), entry.png);
    if (png) {
      EXPECT_EQ(*png, (gui::PngSize{entry.size, entry.size}));
    } else {
      BITMAPINFOHEADER header{};
      ASSERT_GE(stored.size(), sizeof header);
      std::memcpy(&header, stored.data(), sizeof header);
      EXPECT_EQ(header.biWidth, entry.size);
      EXPECT_EQ(header.biHeight, 2 * entry.size) << "the colour image and its mask";
      EXPECT_EQ(header.biBitCount, 32);
    }
  }
}

// Above 100 % the About window scales the logo down from this one.
TEST(Logo, TheLargeLogoIsAPngOf256Pixels) {
  EXPECT_EQ(gui::ReadPngSize(OwnResource(L"LOGO_LARGE", RT_RCDATA)), (gui::PngSize{256, 256}));
}

// A role whose key the program's style lacks would be drawn in the
// system's colour, with nothing to say so.
TEST(Style, TheProgramsStyleGivesAColourForEveryRole) {
  const std::optional<gui::StyleSheet> sheet =
      gui::ParseStyleSheet(OwnResource(L"RUBYGRAPHITE", L"VCLSTYLE"));
  ASSERT_TRUE(sheet.has_value());
  for (int i = 0; i < gui::kColourRoles; ++i) {
    const char* key = gui::TStyleManager::Key(static_cast<gui::ColourRole>(i));
    EXPECT_TRUE(sheet->colours.contains(key)) << key;
  }
}

}  // namespace
}  // namespace pagelift
