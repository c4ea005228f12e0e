// The status bar: its panels, the texts they show, and the text the bar
// answers with to other programs.
#include "gui/status_bar_win32.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>

#include "base/wide_text.h"
#include "gui/arrangement.h"
#include "gui/style_manager_win32.h"

namespace pagelift::gui {

void TStatusBar::SetUpPanels(int dpi) {
  const std::vector<StatusPanelLayout>& panels = Design().panels;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    panels_.push_back({static_cast<int>(i), panels[i].style});
    texts_.emplace_back();
  }
  ScalePanels(dpi);
  if (TStyleManager::Active()) {
    SetWindowTheme(handle_, L"", L"");
    SendMessageW(handle_, SB_SETBKCOLOR, 0, TStyleManager::Colour(ColourRole::Panel));
  }
  for (int i = 0; i < PanelCount(); ++i) SetPanelText(i, u"");
}

void TStatusBar::SetPanelText(int index, const std::u16string& text) {
  texts_.at(static_cast<std::size_t>(index)) = text;
  const bool owner_drawn = TStyleManager::Active() || panels_[index].style == PanelStyle::OwnerDraw;
  SendMessageW(Handle(), SB_SETTEXTW,
               static_cast<WPARAM>(index) | (owner_drawn ? SBT_OWNERDRAW : 0),
               owner_drawn ? 0 : reinterpret_cast<LPARAM>(Wide(texts_[index])));
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TStatusBar::ScalePanels(int dpi) {
  const std::vector<int> edges = PanelEdges(Design().panels, dpi);
  SendMessageW(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

RECT TStatusBar::PanelRect(int index) const {
  RECT r{};
  SendMessageW(Handle(), SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return r;
}

// Drawn by us, the panels hold no text of the system's; the status bar still
// answers with its first panel's text, as the plain control does, for screen
// readers and other programs.
LRESULT TStatusBar::AnswerText(UINT message, WPARAM wParam, LPARAM lParam) const {
  const std::u16string& text = PanelCount() > 0 ? PanelText(0) : std::u16string();
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
  if (wParam == 0) return 0;
  const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(wParam) - 1);
  std::copy_n(text.data(), copied, reinterpret_cast<char16_t*>(lParam));
  reinterpret_cast<char16_t*>(lParam)[copied] = u'\0';
  return static_cast<LRESULT>(copied);
}

}  // namespace pagelift::gui
