// The status bar: its panels, the texts they show, and the text the bar
// answers with to other programs.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "gui/controls_win32.h"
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

 private:
  friend class TForm;
  // Divides the new bar into the panels of its design at `dpi`, each with
  // no text.
  void SetUpPanels(int dpi);
  // The panels' widths at `dpi`.
  void ScalePanels(int dpi);
  // WM_GETTEXT or WM_GETTEXTLENGTH, answered from the first panel's text.
  LRESULT AnswerText(UINT message, WPARAM wParam, LPARAM lParam) const;

  std::vector<TStatusPanel> panels_;
  std::vector<std::u16string> texts_;
};

}  // namespace pagelift::gui
