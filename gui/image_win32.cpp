// An image: its picture read, its size fitted to it, and its drawing.
#include "gui/image_win32.h"

#include <commctrl.h>

#include <string>

#include "base/step_marks.h"
#include "gui/dpi.h"
#include "gui/style_manager_win32.h"

namespace pagelift::gui {
namespace {

// Shows a PNG resource in an owner-drawn static control. The picture is read once, in the
// constructor, and kept in picture_, which both the sizing and the drawing use. Each scales the
// picture's pixel size by the form's dpi, so an auto-sized window is as large as what DrawItem
// puts in it.
void DrawImage(const DRAWITEMSTRUCT& item, const PngPicture& picture, COLORREF back, int dpi) {
  FillRect(item.hDC, &item.rcItem, TStyleManager::Brush(back));
  picture.Draw(item.hDC, 0, 0, Scaled(picture.Width(), dpi), Scaled(picture.Height(), dpi));
}

}  // namespace

TImage::TImage(ControlHost& host, const ControlLayout& design) : TControl(host, design) {
  if (design.picture.empty()) return;
  picture_.LoadResource(std::wstring(design.picture.begin(), design.picture.end()));
  MarkStep("picture read");
}

TControl::WindowClass TImage::ClassOfWindow() const {
  return {WC_STATICW, SS_OWNERDRAW};
}

void TImage::FitToContent() {
  const int dpi = Host().Dpi();
  if (!Design().auto_size || picture_.Empty()) return;
  SetWindowPos(Handle(), nullptr, 0, 0, Scaled(picture_.Width(), dpi),
               Scaled(picture_.Height(), dpi), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TImage::DrawItem(const DRAWITEMSTRUCT& item) {
  DrawImage(item, picture_, Host().BackgroundOf(GetParent(item.hwndItem)), Host().Dpi());
}

}  // namespace pagelift::gui
