/*
 * Fills the About window from the version resource of the running exe and from the system's
 * version. FindHandler maps event names to methods; FormCreate dereferences the label pointers, so
 * Loaded must have bound them first. Version values go behind the design captions, which act as
 * prefixes.
 */
#include "app/uAbout.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "about/os_version_win32.h"
#include "about/version_info_win32.h"

namespace pagelift {

TfrmAbout* frmAbout = nullptr;

namespace {

// Adds to what the label already shows, so a second call on the same label would repeat the value.
void Append(gui::TLabel& label, const std::u16string& value) {
  label.SetCaption(label.Caption() + value);
}

// Decimal digits are ASCII, so copying each char into a char16_t is exact: 10 becomes u"10".
std::u16string Decimal(std::uint32_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

// The buffer starts zeroed, so a failed call gives an empty path. The cast relies on wchar_t being
// 16 bits wide, as it is on Windows.
std::u16string OwnPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return reinterpret_cast<const char16_t*>(path);
}

}  // namespace

TfrmAbout::TfrmAbout() : TForm("FRMABOUT") {}

void TfrmAbout::Loaded() {
  Bind(btnClose, "btnClose");
  Bind(gbxProgram, "gbxProgram");
  Bind(gbxRunningOn, "gbxRunningOn");
  Bind(Image1, "Image1");
  Bind(lblCopyright, "lblCopyright");
  Bind(lblMajorVersion, "lblMajorVersion");
  Bind(lblMinorVersion, "lblMinorVersion");
  Bind(lblName, "lblName");
  Bind(lblOSName, "lblOSName");
  Bind(lblVersion, "lblVersion");
  Bind(Panel1, "Panel1");
  Bind(Panel2, "Panel2");
  Bind(lblLink, "lblLink");
}

gui::TForm::Handler TfrmAbout::FindHandler(std::string_view name) {
  static constexpr HandlerEntry<TfrmAbout> kHandlers[] = {
      {"FormCreate", &TfrmAbout::FormCreate},
      {"btnCloseClick", &TfrmAbout::btnCloseClick},
      {"lblLinkClick", &TfrmAbout::lblLinkClick},
  };
  return BindHandler(kHandlers, name);
}

// Fills the labels once. Without a version resource the reader fails at
// once, and every label keeps its design caption.
void TfrmAbout::FormCreate() {
  const VersionInfo version = ReadVersionInfo(OwnPath());
  Append(*lblName, version.Value(u"ProductName"));
  Append(*lblVersion, version.Value(u"ProductVersion"));
  Append(*lblCopyright, version.Value(u"LegalCopyright"));
  const OsVersion& os = RunningOsVersion();
  lblOSName->SetCaption(u"Windows");  // the only platform this program runs on
  const std::u16string bits = os.architecture == Architecture::X64 ? u"64" : u"32";
  // Builds on the caption set just above: X64 gives "Windows 64 bit".
  lblOSName->SetCaption(lblOSName->Caption() + u" " + bits + u" bit");
  Append(*lblMajorVersion, Decimal(os.major));
  Append(*lblMinorVersion, Decimal(os.minor));
}

void TfrmAbout::btnCloseClick() {
  Close();
}

void TfrmAbout::lblLinkClick() {
  ShellExecuteW(nullptr, L"open", kHomePage, nullptr, L"", SW_SHOWNORMAL);
}

}  // namespace pagelift
