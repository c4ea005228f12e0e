// The status bar: its panels, the texts they show, and the text the bar
// answers with to other programs.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "gui/control_win32.h"
#include "gui/layout.h"

namespace pagelift::gui {

struct TStatusPanel {
  int index;
  PanelStyle style;
};

class TStatusBar : public TControl {
 public:
  using TControl::TControl;
  const TStatusPanel& Panels(int index) const {
    return panels_.at(static_cast<std::size_t>(index));
  }
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  const std::u16string& PanelText(int index) const {
    return texts_.at(static_cast<std::size_t>(index));
  }
  void SetPanelText(int index, const std::u16string& text);
  // The panel's rectangle in the status bar's client coordinates.
  RECT PanelRect(int index) const;

  // Draws an owner-drawn panel: bound by the form to the handler its layout
  // names.
  std::function<void(TStatusBar&, const TStatusPanel&, const RECT&)> OnDrawPanel;

 private:
  WindowClass ClassOfWindow() const override;
  // Divides the new bar into the panels of its design at the form's scale,
  // each with no text.
  void SetUpWindow() override;
  // The panels' widths at the form's new scale.
  void ScaleContent() override;
  // Its text, and with a style the whole bar ours to draw: the system's
  // draws its background and borders in the system's colours.
  bool Answer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // The styled bar as the system's would be, in the style's colours.
  void Paint(HDC dc) override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;

  // The panels' edges at `dpi`, each text panel as wide as its text needs,
  // never narrower than its design.
  void ScalePanels(int dpi);
  std::vector<int> NeededWidths(int dpi) const;
  // WM_GETTEXT or WM_GETTEXTLENGTH, answered from the first panel's text.
  LRESULT AnswerText(UINT message, WPARAM wParam, LPARAM lParam) const;

  std::vector<TStatusPanel> panels_;
  std::vector<std::u16string> texts_;
  std::vector<int> needed_;  // as the panels were last laid out for
};

}  // namespace pagelift::gui
