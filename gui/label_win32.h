// A label: its text broken into lines and drawn by us, fitted to its text,
// and, with a click handler, a link the keyboard can click.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "gui/control_win32.h"
#include "gui/text_width_win32.h"

namespace pagelift::gui {

// A label: a static control that keeps its text for screen readers and
// other programs, drawn by us line by line, so that each line is measured
// as it is drawn. A link (a label with a click handler) is a tab stop with
// a focus ring, clicked with Enter or Space as well as the mouse.
class TLabel : public TControl {
 public:
  using TControl::TControl;
  bool IsLink() const;
  // The lines its text takes at its size, as they are drawn.
  const std::vector<std::u16string>& Lines() const { return lines_; }

 private:
  WindowClass ClassOfWindow() const override;
  void FitToContent() override { FitToText(); }
  void CaptionChanged() override { FitToText(); }
  bool Answer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void Paint(HDC dc) override;
  // Sizes the label to its text, in its own font: one that does not wrap
  // to its lines' width, an auto-sized one exactly and any other never
  // below its design's width at the form's scale; one that wraps keeps its
  // width. Either takes the height of its lines, an auto-sized one exactly
  // and any other never below its design's.
  void FitToText();
  // Breaks the text into the lines it takes at the label's width, with the
  // label's font selected into `dc`, or measured by `widths` in that font.
  void BreakText(HDC dc);
  void BreakText(DrawnWidths& widths);
  // The room a link keeps around its text for its focus ring; 0 for others.
  int Inset() const;
  // As a click of the mouse does: the parent is told the label was clicked.
  void Click();

  std::vector<std::u16string> lines_;
  int broken_at_ = -1;          // the width the lines were broken to
  bool space_pressed_ = false;  // Space went down on the label
};

}  // namespace pagelift::gui
