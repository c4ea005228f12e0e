// The About window's label texts, from the version values and the system.
#include "about/about_texts.h"

#include <string>

namespace pagelift {
namespace {

std::u16string Decimal(std::uint32_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

AboutCaptions FilledAboutCaptions(AboutCaptions design, const std::optional<VersionInfo>& version,
                                  const OsVersion& os) {
  if (!version) return design;
  design.name += version->Value(u"ProductName");
  design.version += version->Value(u"ProductVersion");
  design.copyright += version->Value(u"LegalCopyright");
  const std::u16string bits = os.architecture == Architecture::X64 ? u"64" : u"32";
  design.os_name = u"Windows " + bits + u" bit";  // the only platform this program runs on
  design.major_version += Decimal(os.major);
  design.minor_version += Decimal(os.minor);
  return design;
}

}  // namespace pagelift
