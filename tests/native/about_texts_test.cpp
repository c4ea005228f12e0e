// The About window's labels filled in from the version resource and the
// system.
#include "about/about_texts.h"

#include <gtest/gtest.h>

#include <optional>

#include "about/os_version.h"
#include "about/version_info.h"
#include "tests/native/os_version_fixture.h"
#include "tests/native/version_resource_fixture.h"

namespace pagelift {
namespace {

using testing::OurTable;
using testing::Resource;
using testing::ScriptedSystem;
using testing::String;
using testing::Table;

TEST(AboutCaptionsTest, TheLabelsEndWithTheVersionValuesAndTheSystem) {
  // The About window's labels as the layout has them.
  const AboutCaptions kDesign = {u"Name: ",  u"Version: ",       u"Copyright: ",
                                 u"OS Name", u"Major Version: ", u"Minor Version: "};
  const VersionInfo ours(Resource({Table(u"040904E4", OurTable())}));
  const VersionInfo no_product_version(
      Resource({Table(u"040904E4", {String(u"ProductName", u"Corvitan Pagelift"),
                                    String(u"LegalCopyright", u"Copyright 2026 Corvitan")})}));
  const AboutCaptions other_design = {u"N=", u"V=", u"C=", u"Platform", u"Ma=", u"Mi="};
  const struct {
    const char* what;
    AboutCaptions design;
    std::optional<VersionInfo> version;
    ScriptedSystem system;
    AboutCaptions shown;
  } cases[] = {
      {"Windows 10, 64-bit",
       kDesign,
       ours,
       ScriptedSystem(9, 10, 0),
       {u"Name: Corvitan Pagelift", u"Version: 1.0.0.0", u"Copyright: Copyright 2026 Corvitan",
        u"Windows 64 bit", u"Major Version: 10", u"Minor Version: 0"}},
      {"Windows 7, 32-bit",
       kDesign,
       ours,
       ScriptedSystem(0, 6, 1),
       {u"Name: Corvitan Pagelift", u"Version: 1.0.0.0", u"Copyright: Copyright 2026 Corvitan",
        u"Windows 32 bit", u"Major Version: 6", u"Minor Version: 1"}},
      {"Windows XP",
       kDesign,
       ours,
       ScriptedSystem(0, 5, 1),
       {u"Name: Corvitan Pagelift", u"Version: 1.0.0.0", u"Copyright: Copyright 2026 Corvitan",
        u"Windows 32 bit", u"Major Version: 5", u"Minor Version: 1"}},
      {"Windows 2000 on a 64-bit processor",
       kDesign,
       ours,
       ScriptedSystem(9, 5, 0),
       {u"Name: Corvitan Pagelift", u"Version: 1.0.0.0", u"Copyright: Copyright 2026 Corvitan",
        u"Windows 32 bit", u"Major Version: 5", u"Minor Version: 0"}},
      {"no ProductVersion",
       kDesign,
       no_product_version,
       ScriptedSystem(9, 6, 1),
       {u"Name: Corvitan Pagelift", u"Version: ", u"Copyright: Copyright 2026 Corvitan",
        u"Windows 64 bit", u"Major Version: 6", u"Minor Version: 1"}},
      {"no version resource", kDesign, std::nullopt, ScriptedSystem(9, 10, 0), kDesign},
      {"other design captions",
       other_design,
       ours,
       ScriptedSystem(9, 6, 1),
       {u"N=Corvitan Pagelift", u"V=1.0.0.0", u"C=Copyright 2026 Corvitan", u"Windows 64 bit",
        u"Ma=6", u"Mi=1"}},
  };
  for (auto c : cases) {
    const AboutCaptions shown = FilledAboutCaptions(c.design, c.version, ReadOsVersion(c.system));
    EXPECT_EQ(shown.name, c.shown.name) << c.what;
    EXPECT_EQ(shown.version, c.shown.version) << c.what;
    EXPECT_EQ(shown.copyright, c.shown.copyright) << c.what;
    EXPECT_EQ(shown.os_name, c.shown.os_name) << c.what;
    EXPECT_EQ(shown.major_version, c.shown.major_version) << c.what;
    EXPECT_EQ(shown.minor_version, c.shown.minor_version) << c.what;
  }
}

}  // namespace
}  // namespace pagelift
