#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/layout.h"
#include "gui/png_picture.h"

namespace pagelift::gui {

class TForm;

// A window of a form, made from its line in the form's layout.
class TControl {
 public:
  TControl(TForm& owner, const Control& design) : owner_(owner), design_(design) {}
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  HWND Handle() const { return handle_; }
  const Control& Design() const { return design_; }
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

 private:
  TForm& owner_;
  const Control& design_;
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
  std::vector<TStatusPanel> panels_;
  std::vector<std::u16string> texts_;
};

// A top-level window made from a layout resource, with its controls and the
// handlers the layout names.
class TForm {
 public:
  // `layout` names the RCDATA resource that holds the form's layout.
  explicit TForm(std::string layout);
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Builds the window and its controls, then runs the creation handler.
  void Create(bool is_main_form);
  HWND Handle() const { return handle_; }
  const Form& Layout() const { return layout_; }

  void Show();
  void Hide();
  // As the title bar's close box: a modal form ends its showing, the main
  // form ends the program (once no handler is running), others hide.
  void Close();
  void Destroy();

  // Shows the form with its owner disabled until it is closed; the form is
  // hidden again, not destroyed. Returns the modal result.
  int ShowModal();
  int ModalResult = 0;
  static constexpr int mrCancel = 2;

  // A control of the layout by name, as the class it was made as.
  template <typename T>
  T* Find(std::string_view name) const {
    auto found = controls_.find(std::string(name));
    return found == controls_.end() ? nullptr : dynamic_cast<T*>(found->second.get());
  }

  // Tab and arrow keys move the focus between the controls of our forms.
  static bool RouteDialogKeys(MSG& msg);

 protected:
  using Handler = std::function<void()>;
  using DrawPanelHandler = std::function<void(TStatusBar&, const TStatusPanel&, const RECT&)>;
  // Called once the controls exist, before the creation handler: the place
  // to fill the form's fields.
  virtual void Loaded() {}
  // The form's handlers by the names the layout gives them.
  virtual Handler FindHandler(std::string_view name) = 0;
  virtual DrawPanelHandler FindDrawPanelHandler(std::string_view) { return {}; }
  // A message the form does not handle itself, a registered one say: true
  // when the form took it (its window procedure returns 0), false to leave
  // it to the default window procedure.
  virtual bool HandleOtherMessage(UINT, WPARAM, LPARAM) { return false; }

  // Fills a field with the control of that name; throws when there is none.
  template <typename T>
  void Bind(T*& field, std::string_view name) {
    field = Find<T>(name);
    if (!field) MissingControl(name);
  }

 public:
  // The window procedures of forms and of panels and group boxes.
  static LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM) noexcept;
  static LRESULT CALLBACK ContainerProc(HWND, UINT, WPARAM, LPARAM) noexcept;

 private:
  friend class TControl;
  static LRESULT CALLBACK ControlSubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR,
                                              DWORD_PTR) noexcept;
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool HandleChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void CreateControl(const Control& design);
  HWND ParentWindow(const Control& design) const;
  HFONT FontFor(const Control* design);
  HFONT MakeFont(const Font& font);
  TControl* ControlOf(HWND window) const;
  COLORREF BackgroundOf(HWND window) const;
  void RaiseClick(const TControl& control);
  void PaintContainer(TControl& container, HDC dc);
  void DrawButton(const DRAWITEMSTRUCT& item);
  void DrawStatusPanel(TStatusBar& bar, const DRAWITEMSTRUCT& item);
  void PlaceOnScreen();
  void FitToText(TControl& label);
  [[noreturn]] void MissingControl(std::string_view name) const;

  std::string layout_name_;
  Form layout_;
  HWND handle_ = nullptr;
  bool is_main_ = false;
  bool in_modal_ = false;
  std::map<std::string, std::unique_ptr<TControl>> controls_;
  std::vector<TControl*> creation_order_;
  std::map<std::string, HFONT> fonts_;  // by FontKey, deleted with the form
  std::map<HWND, Handler> click_handlers_;
};

}  // namespace pagelift::gui
