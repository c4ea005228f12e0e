// An image: a PNG picture of the resources, drawn at the form's scale.
#pragma once

#include <windows.h>

#include "gui/control_win32.h"
#include "gui/png_picture_win32.h"

namespace pagelift::gui {

class TImage : public TControl {
 public:
  // Reads its picture, when its design names one.
  TImage(ControlHost& host, const ControlLayout& design);
  const PngPicture& Picture() const { return picture_; }

 private:
  WindowClass ClassOfWindow() const override;
  // An auto-sized image takes its picture's size at the form's scale.
  void FitToContent() override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;
  PngPicture picture_;
};

}  // namespace pagelift::gui
