// The controls of a form: the window made from one control of its layout,
// and the kinds the forms use (labels, panels, buttons, group boxes, images,
// progress bars; the status bar has a file of its own).
#pragma once

#include <windows.h>

#include <string>

#include "gui/layout.h"
#include "gui/png_picture_win32.h"

namespace pagelift::gui {

class TForm;

// A window's text.
std::u16string WindowText(HWND window);

// A window of a form, made from its line in the form's layout.
class TControl {
 public:
  TControl(TForm& owner, const ControlLayout& design)
      : caption_(design.caption), owner_(owner), design_(design) {}
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  // The control's window: made, with those of the form's other controls,
  // when first needed.
  HWND Handle() const;
  const ControlLayout& Design() const { return design_; }
  TForm& Owner() const { return owner_; }

  std::u16string Caption() const;
  void SetCaption(const std::u16string& caption);
  RECT Bounds() const;  // in the parent's client coordinates
  void SetBounds(int left, int top, int width, int height);
  // Moves the control into another parent, keeping its left, top, width and
  // height, now counted in the new parent.
  void SetParent(TControl& parent);

 protected:
  friend class TForm;
  HWND handle_ = nullptr;
  std::u16string caption_;  // until the window is made; then the window's text

 private:
  // Sizes a label to its text, in its own font: an auto-sized one that does
  // not wrap to its text on one line; any other keeps its width and grows to
  // the lines its text takes (wrapped, if it wraps), never below the height
  // of its design at the form's scale. Does nothing for any other control.
  void FitToText();

  TForm& owner_;
  const ControlLayout& design_;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
};
class TPanel : public TControl {
 public:
  using TControl::TControl;
};
class TButton : public TControl {
 public:
  using TControl::TControl;
};
class TGroupBox : public TControl {
 public:
  using TControl::TControl;
};
class TImage : public TControl {
 public:
  using TControl::TControl;
  const PngPicture& Picture() const { return picture_; }

 private:
  friend class TForm;
  // An auto-sized image takes its picture's size at `dpi`.
  void FitToPicture(int dpi);
  PngPicture picture_;
};

class TProgressBar : public TControl {
 public:
  using TControl::TControl;
  int Max() const;
  void SetMax(int max);
  int Position() const;
  void SetPosition(int position);
  void SetTop(int top);
  void SetLeft(int left);
  void SetWidth(int width);
  void SetHeight(int height);
};

}  // namespace pagelift::gui
