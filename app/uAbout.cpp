#include "app/uAbout.h"

namespace pagelift {

TfrmAbout* frmAbout = nullptr;

TfrmAbout::TfrmAbout() : TForm("FRMABOUT") {}

void TfrmAbout::Loaded() {
  Bind(btnClose, "btnClose");
  Bind(Panel1, "Panel1");
  Bind(Panel2, "Panel2");
}

gui::TForm::Handler TfrmAbout::FindHandler(std::string_view name) {
  if (name == "btnCloseClick") return [this] { btnCloseClick(); };
  return {};
}

void TfrmAbout::btnCloseClick() {
  Close();
}

}  // namespace pagelift
