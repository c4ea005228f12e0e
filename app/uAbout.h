/*
 * Declares the About window's form and the global pointer to it.
 */
#pragma once

#include <string_view>

#include "gui/form.h"

namespace pagelift {

// The About window.
class TfrmAbout : public gui::TForm {
 public:
  TfrmAbout();

  // Null until Loaded binds them by name.
  gui::TButton* btnClose = nullptr;
  gui::TPanel* Panel1 = nullptr;
  gui::TPanel* Panel2 = nullptr;

  void btnCloseClick();

 protected:
  void Loaded() override;
  Handler FindHandler(std::string_view name) override;
};

extern TfrmAbout* frmAbout;

}  // namespace pagelift
