// A progress bar: its range and position; with a style, drawn by us.
#pragma once

#include <windows.h>

#include "gui/control_win32.h"

namespace pagelift::gui {

class TProgressBar : public TControl {
 public:
  using TControl::TControl;
  int Max() const;
  void SetMax(int max);
  int Position() const;
  void SetPosition(int position);

 private:
  WindowClass ClassOfWindow() const override;
  // Its design's range and position.
  void SetUpWindow() override;
  // With a style, ours to draw whole: the system's keeps its own colours
  // under some themes.
  bool Answer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void Paint(HDC dc) override;
};

}  // namespace pagelift::gui
