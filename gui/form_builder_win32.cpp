// The layout factory: a form built from its layout resource, its window,
// its controls in their fonts, their tab order and the handlers the layout
// names.
#include "gui/form_win32.h"

#include <algorithm>
#include <vector>

#include "base/error.h"
#include "base/step_marks.h"
#include "base/utf8.h"
#include "base/wide_text.h"
#include "gui/application_win32.h"
#include "gui/arrangement.h"
#include "gui/control_kinds.h"
#include "gui/controls_win32.h"
#include "gui/dpi.h"
#include "gui/dpi_win32.h"
#include "gui/style_manager_win32.h"
#include "win/module.h"
#include "win/system_library.h"

namespace pagelift::gui {
namespace {

constexpr int kFirstControlId = 100;

template <typename Kind>
std::unique_ptr<TControl> Make(TForm& form, const ControlLayout& design) {
  return std::make_unique<Kind>(form, design);
}

// How each kind is made, from the kinds' table, in its order.
using Maker = std::unique_ptr<TControl> (*)(TForm&, const ControlLayout&);
#define PAGELIFT_KIND_MAKER(id, name, type, container, stop) &Make<type>,
constexpr Maker kMakers[] = {PAGELIFT_CONTROL_KINDS(PAGELIFT_KIND_MAKER)};
#undef PAGELIFT_KIND_MAKER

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
                            CW_USEDEFAULT, frame.cx, frame.cy, owner, nullptr, instance,
                            static_cast<TBoundWindow*>(this));
  if (!handle_) throw Error(u"The window " + layout_.caption + u" cannot be created");
  if (const int dpi = WindowDpi(handle_); dpi != dpi_) ChangeDpi(dpi, nullptr);
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Get(layout_.font, dpi_)),
               FALSE);
  MatchTitleBar();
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

HFONT TForm::FontFor(const ControlLayout& design) {
  return fonts_.Get(layout_.FontOf(design), dpi_);
}

void TForm::MakeControl(const ControlLayout& design) {
  std::unique_ptr<TControl> control = kMakers[static_cast<int>(design.kind)](*this, design);
  creation_order_.push_back(control.get());
  controls_[design.name] = std::move(control);
}

void TForm::CreateControlWindow(TControl& control, int index) {
  const ControlLayout& design = control.Design();
  control.MakeWindow(ParentWindow(design), BoundsOf(design), kFirstControlId + index);
}

// The system's Tab goes by the windows' order among their siblings. Within
// each parent its tab stops and containers take, in their tab order, the
// places in that order they had; every other window keeps its own, so that
// where a grown label reaches into the control below it at some scale, it
// is still drawn over that control's blank edge rather than under it.
void TForm::ApplyTabOrder() {
  const auto order = [this](std::string_view parent) {
    std::vector<HWND> tab;
    for (const ControlLayout* control : TabOrder(layout_, parent)) {
      tab.push_back(controls_.at(control->name)->Handle());
    }
    if (tab.size() < 2) return;
    std::vector<HWND> stacked;
    HWND parent_window =
        parent == layout_.name ? handle_ : controls_.at(std::string(parent))->Handle();
    for (HWND child = GetWindow(parent_window, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
      stacked.push_back(child);
    }
    const std::vector<HWND> before = stacked;
    auto next = tab.begin();
    for (HWND& place : stacked) {
      if (std::find(tab.begin(), tab.end(), place) != tab.end()) place = *next++;
    }
    // The windows above the first one out of place keep theirs: each move
    // costs the system a round of its own, most of all under Wine.
    const std::size_t first_moved = static_cast<std::size_t>(
        std::mismatch(stacked.begin(), stacked.end(), before.begin()).first - stacked.begin());
    HWND after = first_moved == 0 ? HWND_TOP : stacked[first_moved - 1];
    for (std::size_t i = first_moved; i < stacked.size(); ++i) {
      SetWindowPos(stacked[i], after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      after = stacked[i];
    }
  };
  order(layout_.name);
  for (const ControlLayout& design : layout_.controls) order(design.name);
}

void TForm::MatchTitleBar() {
  if (!TStyleManager::Active()) return;
  using SetAttribute = HRESULT WINAPI(HWND, DWORD, LPCVOID, DWORD);
  if (auto set = SystemFunction<SetAttribute>(L"dwmapi.dll", "DwmSetWindowAttribute")) {
    const BOOL dark = TStyleManager::HighContrast() ? FALSE : TRUE;
    set(handle_, 20 /* DWMWA_USE_IMMERSIVE_DARK_MODE */, &dark, sizeof dark);
  }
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
      // Only a status bar has panels to draw.
      if (auto* bar = Find<TStatusBar>(design.name)) bar->OnDrawPanel = std::move(draw);
    }
  }
}

}  // namespace pagelift::gui
