// The status bar: its panels, the texts they show and their drawing, and
// the text the bar answers with to other programs.
#include "gui/status_bar_win32.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>

#include "base/wide_text.h"
#include "gui/arrangement.h"
#include "gui/dpi.h"
#include "gui/style_manager_win32.h"
#include "gui/styled_paint_win32.h"
#include "win/handles.h"

namespace pagelift::gui {
namespace {

// A text panel of a styled status bar, inside its lowered edge.
void DrawTextPanel(const DRAWITEMSTRUCT& item, const std::u16string& text, int dpi) {
  RECT r = item.rcItem;
  const int line = Scaled(1, dpi);
  InflateRect(&r, -line, -line);
  FillRect(item.hDC, &r, TStyleManager::Brush(TStyleManager::Colour(ColourRole::Panel)));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, TStyleManager::Colour(ColourRole::Text));
  r.left += Scaled(2, dpi);
  DrawTextW(item.hDC, Wide(text), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

TControl::WindowClass TStatusBar::ClassOfWindow() const {
  // Painted by us with a style, the status bar leaves the progress bar in
  // it to paint itself.
  const DWORD clip = TStyleManager::Active() ? WS_CLIPCHILDREN : 0;
  return {STATUSCLASSNAMEW, CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER | clip};
}

void TStatusBar::SetUpWindow() {
  const std::vector<StatusPanelLayout>& panels = Design().panels;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    panels_.push_back({static_cast<int>(i), panels[i].style});
    texts_.emplace_back();
  }
  ScalePanels(Host().Dpi());
  if (TStyleManager::Active()) {
    SetWindowTheme(Window(), L"", L"");
    SendMessageW(Window(), SB_SETBKCOLOR, 0, TStyleManager::Colour(ColourRole::Panel));
  }
  for (int i = 0; i < PanelCount(); ++i) SetPanelText(i, u"");
}

// A text panel's text is the system's too, styled or not, so that SB_GETTEXT
// and SB_GETTEXTLENGTH answer with what it shows; with a style the bar's
// paint is ours, and the system's copy is never drawn. A text that needs
// more room than the panel's design gives it widens the panel.
void TStatusBar::SetPanelText(int index, const std::u16string& text) {
  texts_.at(static_cast<std::size_t>(index)) = text;
  const bool owner_drawn = panels_[index].style == PanelStyle::OwnerDraw;
  SendMessageW(Handle(), SB_SETTEXTW,
               static_cast<WPARAM>(index) | (owner_drawn ? SBT_OWNERDRAW : 0),
               owner_drawn ? 0 : reinterpret_cast<LPARAM>(Wide(texts_[index])));
  if (NeededWidths(Host().Dpi()) != needed_) ScalePanels(Host().Dpi());
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TStatusBar::ScaleContent() {
  ScalePanels(Host().Dpi());
}

void TStatusBar::ScalePanels(int dpi) {
  needed_ = NeededWidths(dpi);
  const std::vector<int> edges = PanelEdges(Design().panels, dpi, needed_);
  SendMessageW(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

// What each text panel but the last (which takes the rest) needs for its
// text in the bar's font: the text and its margins on both sides, as the
// styled bar and the system's draw them.
std::vector<int> TStatusBar::NeededWidths(int dpi) const {
  constexpr int kMargins = 6;  // at 96 pixels per inch
  std::vector<int> needed(panels_.size(), 0);
  const WindowDc dc(Handle());
  const SelectedObject font(dc.get(), Font());
  for (std::size_t i = 0; i + 1 < panels_.size(); ++i) {
    if (panels_[i].style != PanelStyle::Text || texts_[i].empty()) continue;
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), Wide(texts_[i]), static_cast<int>(texts_[i].size()), &extent);
    needed[i] = extent.cx + Scaled(kMargins, dpi);
  }
  return needed;
}

RECT TStatusBar::PanelRect(int index) const {
  RECT r{};
  SendMessageW(Handle(), SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return r;
}

bool TStatusBar::Answer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_GETTEXT || message == WM_GETTEXTLENGTH) {
    result = AnswerText(message, wParam, lParam);
    return true;
  }
  return TStyleManager::Active() && PaintWhole(message, result);
}

// The first panel's text, from our copy of it, as the plain control answers
// WM_GETTEXT: for screen readers and other programs.
LRESULT TStatusBar::AnswerText(UINT message, WPARAM wParam, LPARAM lParam) const {
  const std::u16string& text = PanelCount() > 0 ? PanelText(0) : std::u16string();
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
  if (wParam == 0) return 0;
  const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(wParam) - 1);
  std::copy_n(text.data(), copied, reinterpret_cast<char16_t*>(lParam));
  reinterpret_cast<char16_t*>(lParam)[copied] = u'\0';
  return static_cast<LRESULT>(copied);
}

// Its background, then each panel as the system's bar would have it drawn,
// in the bar's font.
void TStatusBar::Paint(HDC dc) {
  FillBackground(Handle(), dc, TStyleManager::Colour(ColourRole::Panel));
  const SelectedObject font(dc, Font());
  for (int i = 0; i < PanelCount(); ++i) {
    DRAWITEMSTRUCT item{};
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(Handle()));
    item.itemID = static_cast<UINT>(i);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = Handle();
    item.hDC = dc;
    item.rcItem = PanelRect(i);
    DrawItem(item);
  }
}

void TStatusBar::DrawItem(const DRAWITEMSTRUCT& item) {
  const int index = static_cast<int>(item.itemID);
  if (index < 0 || index >= PanelCount()) return;
  const TStatusPanel& panel = Panels(index);
  if (TStyleManager::Active()) DrawStyledEdge(item.hDC, item.rcItem, true, Host().Dpi());
  if (panel.style == PanelStyle::OwnerDraw) {
    if (OnDrawPanel) {
      const auto draw = OnDrawPanel;  // the handler may outlive a re-entry
      const RECT rect = item.rcItem;
      Host().RunHandler([&] { draw(*this, panel, rect); });
    }
    return;
  }
  // With a style the text panels are ours to draw.
  DrawTextPanel(item, PanelText(index), Host().Dpi());
}

}  // namespace pagelift::gui
