// The controls of a form: the window made from one control of its layout,
// and the kinds the forms use (labels, panels, buttons, group boxes, images,
// progress bars; the status bar has a file of its own).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "gui/arrangement.h"
#include "gui/layout.h"
#include "gui/png_picture_win32.h"

namespace pagelift::gui {

class TForm;

// The window class of our containers, registered by the form.
inline constexpr wchar_t kContainerClass[] = L"PageliftContainer";

// A window's text.
std::u16string WindowText(HWND window);

// A window of a form, made from its line in the form's layout. Each kind's
// class gives its window's class and styles, and what its window does
// beyond the system's: the form makes, routes to and scales its controls
// through the private hooks below.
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
  // Whether the control takes the mouse and the keys. A disabled one is
  // drawn so and its clicks are not raised; the focus moves on from a
  // control as it is disabled, since a disabled window that kept it would
  // leave the keyboard nowhere.
  bool Enabled() const;
  void SetEnabled(bool enabled);

 protected:
  // What a kind's window is made as: its window class and the styles of the
  // kind, beyond those of every control (a child, visible, clipping its
  // siblings, a tab stop where the layout makes it one).
  struct WindowClass {
    const wchar_t* name = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
  };

  // The window, null until it is made; unlike Handle(), never makes it.
  HWND Window() const { return handle_; }
  // The control's font at its form's scale.
  HFONT Font() const;
  // WM_ERASEBKGND and WM_PAINT, answered by Paint: for a control we draw
  // whole. False for any other message.
  bool PaintWhole(UINT message, LRESULT& result);

 private:
  friend class TForm;

  virtual WindowClass ClassOfWindow() const = 0;
  // The kind's setting up of its new window, in its font.
  virtual void SetUpWindow() {}
  // Sizes the control to what it shows at its form's scale; nothing for a
  // kind whose size is its layout's.
  virtual void FitToContent() {}
  // The caption is new.
  virtual void CaptionChanged() {}
  // The window was enabled or disabled.
  virtual void EnabledChanged() {}
  // At the form's new scale, once the window has its place and its font.
  virtual void ScaleContent() {}
  // A message of the window before the system's class has it: true when
  // the kind answers it, with `result`.
  virtual bool Answer(UINT /*message*/, WPARAM, LPARAM, LRESULT& /*result*/) { return false; }
  // Paints the client area, for a kind that paints its own.
  virtual void Paint(HDC) {}
  // The item the system asks an owner-drawn control to draw.
  virtual void DrawItem(const DRAWITEMSTRUCT&) {}
  // The colour the window's background is filled with.
  virtual COLORREF Background() const;

  // Makes the window in `parent` at `bounds`, with the child id `id`.
  void MakeWindow(HWND parent, const Rect& bounds, int id);
  // Binds the control to its window (for a container, from its
  // WM_NCCREATE on) for ControlOf.
  void Attach(HWND window);
  // The control bound to `window`; null for any other window, and for a
  // control's before its binding or after its WM_NCDESTROY.
  static TControl* AttachedTo(HWND window);
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR) noexcept;

  HWND handle_ = nullptr;
  std::u16string caption_;  // until the window is made; then the window's text
  TForm& owner_;
  const ControlLayout& design_;
};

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
  // label's font selected into `dc`.
  void BreakText(HDC dc);
  // The room a link keeps around its text for its focus ring; 0 for others.
  int Inset() const;
  // As a click of the mouse does: the parent is told the label was clicked.
  void Click();

  std::vector<std::u16string> lines_;
  int broken_at_ = -1;          // the width the lines were broken to
  bool space_pressed_ = false;  // Space went down on the label
};

// A control that holds others: a window of our own class, painted by us
// on the style's panel colour.
class TContainer : public TControl {
 public:
  using TControl::TControl;

 private:
  WindowClass ClassOfWindow() const override;
  COLORREF Background() const override;
};

class TPanel : public TContainer {
 public:
  using TContainer::TContainer;

 private:
  void Paint(HDC dc) override;
};
class TButton : public TControl {
 public:
  using TControl::TControl;

 private:
  WindowClass ClassOfWindow() const override;
  // The hot state of a styled button while the mouse is over it.
  bool Answer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // A disabled button is hot no more.
  void EnabledChanged() override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;
};
class TGroupBox : public TContainer {
 public:
  using TContainer::TContainer;

 private:
  void Paint(HDC dc) override;
};
class TImage : public TControl {
 public:
  // Reads its picture, when its design names one.
  TImage(TForm& owner, const ControlLayout& design);
  const PngPicture& Picture() const { return picture_; }

 private:
  WindowClass ClassOfWindow() const override;
  // An auto-sized image takes its picture's size at the form's scale.
  void FitToContent() override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;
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
