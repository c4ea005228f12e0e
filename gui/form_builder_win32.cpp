// The layout factory: a form built from its layout resource, its window,
// its controls in their fonts, their tab order and the handlers the layout
// names.
#include "gui/form_win32.h"

#include <commctrl.h>

#include "base/error.h"
#include "base/step_marks.h"
#include "base/utf8.h"
#include "base/wide_text.h"
#include "gui/application_win32.h"
#include "gui/arrangement.h"
#include "gui/display_scale.h"
#include "gui/screen_dpi_win32.h"
#include "gui/style_manager_win32.h"
#include "win/module.h"
#include "win/system_library.h"

namespace pagelift::gui {
namespace {

constexpr int kFirstControlId = 100;

// A darker title bar where the system offers one; nothing otherwise.
void AskForDarkTitleBar(HWND window) {
  using SetAttribute = HRESULT WINAPI(HWND, DWORD, LPCVOID, DWORD);
  if (auto set = SystemFunction<SetAttribute>(L"dwmapi.dll", "DwmSetWindowAttribute")) {
    const BOOL dark = TRUE;
    set(window, 20 /* DWMWA_USE_IMMERSIVE_DARK_MODE */, &dark, sizeof dark);
  }
}

template <typename T>
std::unique_ptr<TControl> Make(TForm& form, const ControlLayout& design) {
  return std::make_unique<T>(form, design);
}

// What each kind of control is made as: its class, its window's class (none
// for our containers) and the styles it always has.
struct ControlClass {
  ControlKind kind;
  std::unique_ptr<TControl> (*make)(TForm&, const ControlLayout&);
  const wchar_t* window_class;
  DWORD style;
  DWORD ex_style;
};

constexpr ControlClass kControlClasses[] = {
    {ControlKind::Label, Make<TLabel>, WC_STATICW, SS_NOTIFY, 0},
    {ControlKind::Panel, Make<TPanel>, nullptr, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT},
    {ControlKind::GroupBox, Make<TGroupBox>, nullptr, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT},
    {ControlKind::Button, Make<TButton>, WC_BUTTONW, 0, 0},
    {ControlKind::StatusBar, Make<TStatusBar>, STATUSCLASSNAMEW,
     CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0},
    {ControlKind::ProgressBar, Make<TProgressBar>, PROGRESS_CLASSW, 0, 0},
    {ControlKind::Image, Make<TImage>, WC_STATICW, SS_OWNERDRAW, 0},
};

const ControlClass& ClassOf(ControlKind kind) {
  for (const ControlClass& entry : kControlClasses) {
    if (entry.kind == kind) return entry;
  }
  throw Error(u"A control of a kind this program cannot make");
}

}  // namespace

void TForm::MissingControl(std::string_view name) const {
  throw Error(u"The layout " + FromUtf8(layout_name_) + u" has no control " + FromUtf8(name));
}

void TForm::MissingHandler(std::string_view name) const {
  throw Error(u"The form " + FromUtf8(layout_.name) + u" has no handler " + FromUtf8(name));
}

void TForm::Create(bool is_main_form) {
  is_main_ = is_main_form;
  HINSTANCE instance = Application.Instance();
  RegisterClasses(instance);

  const std::wstring resource(layout_name_.begin(), layout_name_.end());
  const std::string_view bytes =
      ResourceBytes(instance, resource.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (bytes.empty()) throw Error(u"The layout " + FromUtf8(layout_name_) + u" is missing");
  layout_ = ParseLayout(bytes);
  MarkStep("layout read");

  DWORD style = WS_CAPTION | WS_CLIPCHILDREN;
  DWORD ex_style = WS_EX_CONTROLPARENT;
  if (layout_.border == BorderStyle::Dialog) {
    style |= WS_POPUP | WS_SYSMENU | DS_MODALFRAME;
    ex_style |= WS_EX_DLGMODALFRAME;
  } else {
    style |= WS_OVERLAPPED | WS_BORDER;
    if (layout_.system_menu) style |= WS_SYSMENU;
    if (layout_.minimize_box) style |= WS_MINIMIZEBOX;
    if (layout_.maximize_box) style |= WS_MAXIMIZEBOX;
  }
  if (layout_.stay_on_top) ex_style |= WS_EX_TOPMOST;
  if (is_main_ && Application.MainFormOnTaskBar) ex_style |= WS_EX_APPWINDOW;
  style_ = style;
  ex_style_ = ex_style;
  // Made at the primary screen's scale; a window the system puts on a
  // monitor of another takes that one's before anything is laid out in it.
  dpi_ = SystemDpi();
  const SIZE frame = FrameAt(dpi_);
  HWND owner = is_main_ || !Application.MainForm() ? nullptr : Application.MainForm()->Handle();
  // The window procedure binds the form to its window at WM_NCCREATE.
  handle_ = CreateWindowExW(ex_style, kFormClass, Wide(layout_.caption), style, CW_USEDEFAULT,
                            CW_USEDEFAULT, frame.cx, frame.cy, owner, nullptr, instance, this);
  if (!handle_) throw Error(u"The window " + layout_.caption + u" cannot be created");
  if (const int dpi = WindowDpi(handle_); dpi != dpi_) ChangeDpi(dpi, nullptr);
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Get(layout_.font, dpi_)),
               FALSE);
  if (TStyleManager::Active()) AskForDarkTitleBar(handle_);
  MarkStep("window");

  for (const ControlLayout& design : layout_.controls) MakeControl(design);
  // The main form is shown at once. Another form's controls get their
  // windows when it is first shown, or one of them is asked for: until then
  // nothing shows them, and the program starts sooner.
  if (is_main_) MakeControlWindows();

  Loaded();
  BindHandlers();
  if (!layout_.on_create.empty()) {
    const Handler on_create = HandlerNamed(layout_.on_create);
    Application.RunHandler(on_create);
  }
}

void TForm::MakeControlWindows() {
  if (windows_made_) return;
  windows_made_ = true;
  for (std::size_t i = 0; i < creation_order_.size(); ++i) {
    CreateControlWindow(*creation_order_[i], static_cast<int>(i));
  }
  ApplyTabOrder();
  MarkStep("controls");
}

HWND TForm::ParentWindow(const ControlLayout& design) const {
  if (design.parent == layout_.name) return handle_;
  return controls_.at(design.parent)->Handle();
}

Rect TForm::BoundsOf(const ControlLayout& design) const {
  HWND parent = ParentWindow(design);
  Size client{Scaled(layout_.client_width, dpi_), Scaled(layout_.client_height, dpi_)};
  if (parent != handle_) {
    RECT r{};
    GetClientRect(parent, &r);
    client = {r.right - r.left, r.bottom - r.top};
  }
  return AlignedBounds(layout_, design, client, dpi_);
}

void TForm::FitToContent(TControl& control) {
  if (auto* image = dynamic_cast<TImage*>(&control)) image->FitToPicture(control.Owner().Dpi());
  control.FitToText();
}

HFONT TForm::FontFor(const ControlLayout& design) {
  return fonts_.Get(layout_.FontOf(design), dpi_);
}

void TForm::MakeControl(const ControlLayout& design) {
  std::unique_ptr<TControl> control = ClassOf(design.kind).make(*this, design);
  if (auto* image = dynamic_cast<TImage*>(control.get()); image && !design.picture.empty()) {
    image->picture_.LoadResource(std::wstring(design.picture.begin(), design.picture.end()));
    MarkStep("picture read");
  }
  creation_order_.push_back(control.get());
  controls_[design.name] = std::move(control);
}

void TForm::CreateControlWindow(TControl& control, int index) {
  const ControlLayout& design = control.Design();
  HINSTANCE instance = Application.Instance();
  const bool styled = TStyleManager::Active();
  const ControlClass& kind = ClassOf(design.kind);
  const bool container = kind.window_class == nullptr;
  const wchar_t* window_class = container ? kContainerClass : kind.window_class;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kind.style;
  if (IsTabStop(design)) style |= WS_TABSTOP;
  if (design.kind == ControlKind::Label) style |= design.word_wrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
  if (design.kind == ControlKind::Button) style |= styled ? BS_OWNERDRAW : BS_PUSHBUTTON;
  // Painted by us with a style, the status bar leaves the progress bar in
  // it to paint itself.
  if (design.kind == ControlKind::StatusBar && styled) style |= WS_CLIPCHILDREN;

  HWND parent = ParentWindow(design);
  const Rect bounds = BoundsOf(design);
  const int id = kFirstControlId + index;
  // A container's window procedure binds the control to its window at
  // WM_NCCREATE; the system's classes ignore the parameter.
  HWND window = CreateWindowExW(
      kind.ex_style, window_class, Wide(control.caption_), style, bounds.left, bounds.top,
      bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, container ? &control : nullptr);
  if (!window) throw Error(u"The control " + FromUtf8(design.name) + u" cannot be created");
  control.handle_ = window;
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(design)), FALSE);
  SetWindowSubclass(window, ControlSubclassProc, 1, reinterpret_cast<DWORD_PTR>(&control));

  if (auto* bar = dynamic_cast<TStatusBar*>(&control)) bar->SetUpPanels(dpi_);
  if (auto* progress = dynamic_cast<TProgressBar*>(&control)) {
    SendMessageW(window, PBM_SETRANGE32, static_cast<WPARAM>(design.min), design.max);
    progress->SetPosition(design.position);
  }
  FitToContent(control);
}

// Within each parent, its tab stops by their tab order.
void TForm::ApplyTabOrder() {
  const auto order = [this](std::string_view parent) {
    HWND after = HWND_TOP;
    for (const ControlLayout* stop : TabOrder(layout_, parent)) {
      HWND window = controls_.at(stop->name)->Handle();
      SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      after = window;
    }
  };
  order(layout_.name);
  for (const ControlLayout& design : layout_.controls) order(design.name);
}

TForm::Handler TForm::HandlerNamed(std::string_view name) {
  Handler handler = FindHandler(name);
  if (!handler) MissingHandler(name);
  return handler;
}

void TForm::BindHandlers() {
  for (const TControl* control : creation_order_) {
    const ControlLayout& design = control->Design();
    if (!design.on_click.empty()) click_handlers_[control] = HandlerNamed(design.on_click);
    if (!design.on_draw_panel.empty()) {
      DrawPanelHandler draw = FindDrawPanelHandler(design.on_draw_panel);
      if (!draw) MissingHandler(design.on_draw_panel);
      draw_panel_handlers_[control] = std::move(draw);
    }
  }
}

}  // namespace pagelift::gui
