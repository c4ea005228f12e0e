// The About window: the program's name, version and copyright, and the
// system it runs on.
#include "about/uAbout.h"

#include <windows.h>

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "about/about_texts.h"
#include "about/os_version_win32.h"
#include "about/version_info_win32.h"
#include "base/step_marks.h"
#include "win/module.h"
#include "win/shell.h"

namespace pagelift {

TfrmAbout* frmAbout = nullptr;

namespace {

// The labels FormCreate fills, each beside its caption in AboutCaptions.
constexpr std::pair<gui::TLabel * TfrmAbout::*, std::u16string AboutCaptions::*> kFilled[] = {
    {&TfrmAbout::lblName, &AboutCaptions::name},
    {&TfrmAbout::lblVersion, &AboutCaptions::version},
    {&TfrmAbout::lblCopyright, &AboutCaptions::copyright},
    {&TfrmAbout::lblOSName, &AboutCaptions::os_name},
    {&TfrmAbout::lblMajorVersion, &AboutCaptions::major_version},
    {&TfrmAbout::lblMinorVersion, &AboutCaptions::minor_version},
};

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

// Fills the labels once. Without a version resource the reader fails, every
// label keeps its design caption, and the error goes on to the error box.
void TfrmAbout::FormCreate() {
  std::optional<VersionInfo> version;
  std::exception_ptr failure;
  try {
    version = ReadVersionInfo(ModulePath(nullptr));
  } catch (...) {
    failure = std::current_exception();
  }
  MarkStep("version read");
  AboutCaptions captions;
  for (const auto& [label, caption] : kFilled) captions.*caption = (this->*label)->Caption();
  captions = FilledAboutCaptions(std::move(captions), version, RunningOsVersion());
  for (const auto& [label, caption] : kFilled) (this->*label)->SetCaption(captions.*caption);
  if (failure) std::rethrow_exception(failure);
}

void TfrmAbout::btnCloseClick() {
  Close();
}

void TfrmAbout::lblLinkClick() {
  ShellOpen(kHomePage);
}

}  // namespace pagelift
