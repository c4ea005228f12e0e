// A form: a top-level window made from a layout resource, with its controls
// and the handlers its layout names; the host of its controls. The class's
// members are defined by job: the window and its message routing in
// form_win32.cpp, its building from the layout in form_builder_win32.cpp,
// its laying out at a new display scale in form_scaling_win32.cpp, its
// showing (and the modal loop) in form_showing_win32.cpp.
#pragma once

#include <windows.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/arrangement.h"
#include "gui/bound_window_win32.h"
#include "gui/control_host_win32.h"
#include "gui/controls_win32.h"
#include "gui/font_cache_win32.h"
#include "gui/handler_table.h"
#include "gui/layout.h"
#include "gui/status_bar_win32.h"
#include "win/handles.h"

namespace pagelift::gui {

class TForm : public TBoundWindow, public ControlHost {
 public:
  // `layout` names the RCDATA resource that holds the form's layout.
  explicit TForm(std::string layout);
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Builds the window and its controls, binds the handlers the layout names
  // (throwing when the form lacks one), then runs the creation handler. The
  // controls of a form other than the main one get their windows when it is
  // first shown or one of them is first asked for its window.
  void Create(bool is_main_form);
  HWND Handle() const { return handle_; }
  const FormLayout& Layout() const override { return layout_; }
  int Dpi() const override { return dpi_; }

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

  // Tab and arrow keys move the focus between the controls of our forms;
  // Enter clicks the focused button (Space is the button's own, and a
  // link's Enter and Space its own too); Escape ends a form's modal
  // showing, as its close box does. True when the message was handled so.
  static bool RouteDialogKeys(MSG& msg);

  // What the controls ask of their form, as their host.
  HFONT FontFor(const ControlLayout& design) override;
  COLORREF BackgroundOf(HWND window) const override;
  void MakeControlWindows() override;
  void MoveFocusFrom(HWND control) override;
  void RunHandler(const std::function<void()>& handler) override;
  void ShowError(const std::exception& error) override;
  // Gives `control` the focus: at once when the form is the active window,
  // else when it is active again (a box of its own over it is closed, the
  // person comes back to it).
  void FocusOn(HWND control);

 protected:
  using Handler = std::function<void()>;
  using DrawPanelHandler = std::function<void(TStatusBar&, const TStatusPanel&, const RECT&)>;
  // The entries of a form's handler tables: {"btnGoClick", &TfrmMain::btnGoClick}.
  template <typename F>
  using HandlerEntry = NamedMember<void (F::*)()>;
  template <typename F>
  using DrawPanelEntry = NamedMember<void (F::*)(TStatusBar&, const TStatusPanel&, const RECT&)>;

  // Called once the controls exist, before the creation handler: the place
  // to fill the form's fields.
  virtual void Loaded() {}
  // The form's handlers by the names the layout gives them; empty for a
  // name the form lacks.
  virtual Handler FindHandler(std::string_view name) = 0;
  virtual DrawPanelHandler FindDrawPanelHandler(std::string_view) { return {}; }
  // A message the form does not handle itself, a registered one say: true
  // when the form took it (its window procedure returns 0), false to leave
  // it to the default window procedure.
  virtual bool HandleOtherMessage(UINT, WPARAM, LPARAM) { return false; }
  // The main form was asked to close while a handler holds the thread; it
  // goes once the handler has returned.
  virtual void CloseDeferred() {}

  // The handler of that name in a table of this form's members, bound to
  // this form; empty when the table has no such name.
  template <typename F, typename... Args, std::size_t N>
  std::function<void(Args...)> BindHandler(const NamedMember<void (F::*)(Args...)> (&table)[N],
                                           std::string_view name) {
    const auto* member = FindNamed(table, name);
    if (!member) return {};
    return [form = static_cast<F*>(this), m = *member](Args... args) { (form->*m)(args...); };
  }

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
  // The window class of every form: how another program finds one.
  static constexpr wchar_t kFormClass[] = L"PageliftForm";

 private:
  static constexpr wchar_t kIconName[] = L"MAINICON";

  // The window and its message routing (form_win32.cpp).
  static void RegisterClasses(HINSTANCE instance);
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool HandleChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The form's control whose window that is; null for any other window,
  // and for a control's before its window is bound to it.
  TControl* ControlOf(HWND window) const;
  // Runs the control's click handler; nothing for a disabled control, which
  // another program may still send a click.
  void RaiseClick(const TControl& control);
  // The system's colours or its high contrast changed: the look is taken
  // anew and everything drawn again in it.
  void LookChanged(UINT message);

  // Building from the layout (form_builder_win32.cpp).
  void MakeControl(const ControlLayout& design);
  void CreateControlWindow(TControl& control, int index);
  HWND ParentWindow(const ControlLayout& design) const;
  // Where a control of the layout goes in its parent at the form's scale.
  // The form's own client area is its layout's, also while it is minimized
  // and has none.
  Rect BoundsOf(const ControlLayout& design) const;
  void ApplyTabOrder();
  // A dark title bar beside the style's dark windows, where the system
  // offers one; the system's own in high contrast.
  void MatchTitleBar();
  void BindHandlers();
  Handler HandlerNamed(std::string_view name);
  [[noreturn]] void MissingControl(std::string_view name) const;
  [[noreturn]] void MissingHandler(std::string_view name) const;

  // The display scale (form_scaling_win32.cpp).
  SIZE FrameAt(int dpi) const;
  // Lays the form out at `dpi`: its window takes `frame` where the system
  // suggests one, else keeps its place and takes its size at that scale;
  // its controls and fonts follow.
  void ChangeDpi(int dpi, const RECT* frame);
  // Sizes the window so that its client area is its layout's at its scale,
  // whatever its frame takes.
  void FitClientArea();
  void ScaleControl(TControl& control, int old_dpi);
  // The title bar's and the taskbar's icons drawn for `dpi`.
  void LoadIcons(int dpi);

  // Showing and the focus (form_showing_win32.cpp).
  void PlaceOnScreen();
  // The first enabled control in focus order after `after` (from the start
  // when null), going round; null when there is none.
  HWND NextFocusable(HWND after) const;
  HWND FirstControl() const { return NextFocusable(nullptr); }
  // WM_ACTIVATE: true when the focus was given to a control.
  bool Activate(WPARAM wParam);

  std::string layout_name_;
  FormLayout layout_;
  HWND handle_ = nullptr;
  int dpi_ = 96;
  DWORD style_ = 0;
  DWORD ex_style_ = 0;
  bool is_main_ = false;
  bool in_modal_ = false;
  HWND focused_ = nullptr;  // the control that had the focus when the form was last left
  std::map<std::string, std::unique_ptr<TControl>> controls_;
  std::vector<TControl*> creation_order_;
  FontCache fonts_;
  // The fonts of the scale before, kept until the next change, since a
  // change cut short may leave controls holding them.
  FontCache retired_fonts_;
  // The window's own icons once it is at a scale other than the system's;
  // until then its class's.
  Icon small_icon_;
  Icon big_icon_;
  bool windows_made_ = false;  // the controls' windows
  std::map<const TControl*, Handler> click_handlers_;
};

}  // namespace pagelift::gui
