// The About window: its controls, its handlers and the home page its link opens.
#pragma once

#include <string_view>

#include "gui/form_win32.h"

namespace pagelift {

// The About window: the program's name, version and copyright notice from
// its own version resource, and the system it runs on.
class TfrmAbout : public gui::TForm {
 public:
  TfrmAbout();

  gui::TButton* btnClose = nullptr;
  gui::TGroupBox* gbxProgram = nullptr;
  gui::TGroupBox* gbxRunningOn = nullptr;
  gui::TImage* Image1 = nullptr;
  gui::TLabel* lblCopyright = nullptr;
  gui::TLabel* lblMajorVersion = nullptr;
  gui::TLabel* lblMinorVersion = nullptr;
  gui::TLabel* lblName = nullptr;
  gui::TLabel* lblOSName = nullptr;
  gui::TLabel* lblVersion = nullptr;
  gui::TPanel* Panel1 = nullptr;
  gui::TPanel* Panel2 = nullptr;
  gui::TLabel* lblLink = nullptr;

  void FormCreate();
  void btnCloseClick();
  void lblLinkClick();

 protected:
  void Loaded() override;
  Handler FindHandler(std::string_view name) override;
};

extern TfrmAbout* frmAbout;

// The maker's home page the link opens.
inline constexpr wchar_t kHomePage[] = L"https://www.corvitan.example.com/";

}  // namespace pagelift
