/*
 * Builds a form's window and controls from a layout resource, then shows, paints and closes it.
 * Create parses the layout, makes the form window, makes the controls in layout order and last
 * runs the on-create handler. Notifications from controls reach the procedure of the form or of a
 * container, and both hand them to HandleChildMessage, which finds the control by its window and
 * runs its click handler, sets its colours or draws it. The map controls_ owns the controls, while
 * creation_order_ points into it. Windows hold raw pointers to these objects, so the destructor
 * destroys the window first.
 */
#include "gui/form.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>

#include "base/error.h"
#include "base/utf8.h"
#include "base/wide_text.h"
#include "gui/application.h"
#include "gui/style_manager.h"

namespace pagelift::gui {
namespace {

// RouteDialogKeys compares a window's class with this name to tell the program's forms from other
// top-level windows.
constexpr wchar_t kFormClass[] = L"PageliftForm";
constexpr wchar_t kContainerClass[] = L"PageliftContainer";
constexpr int kFirstControlId = 100;

std::u16string WindowText(HWND window) {
  // The extra character is room for the terminating zero that GetWindowTextW writes. The string is
  // then cut to the count really copied, so a window without text gives an empty string.
  std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  const int n = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()),
                               static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(n, 0)));
  return text;
}

void RegisterClasses(HINSTANCE instance) {
  // A window class is registered once for the whole process, so forms after the first skip this.
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = TForm::FormProc;
  form.hInstance = instance;
  form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form.hIcon =
      static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  form.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
  // The class has no background brush: HandleMessage fills the client area at WM_ERASEBKGND in the
  // form's own colour.
  form.lpszClassName = kFormClass;
  RegisterClassExW(&form);
  WNDCLASSEXW container{};
  container.cbSize = sizeof container;
  container.lpfnWndProc = TForm::ContainerProc;
  container.hInstance = instance;
  container.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  container.lpszClassName = kContainerClass;
  RegisterClassExW(&container);
}

// The style's edges: a dark outer line and a lighter inner one.
void DrawStyledEdge(HDC dc, RECT r, bool lowered) {
  const COLORREF dark = TStyleManager::Colour("edge-dark", COLOR_3DSHADOW);
  const COLORREF light = TStyleManager::Colour("edge-light", COLOR_3DHIGHLIGHT);
  // Light seems to fall from the upper left: a raised edge is light at the top and left and dark
  // at the right and bottom, and a lowered one is the reverse.
  const COLORREF top_left = lowered ? dark : light;
  const COLORREF bottom_right = lowered ? light : dark;
  HPEN first = CreatePen(PS_SOLID, 1, top_left);
  HPEN second = CreatePen(PS_SOLID, 1, bottom_right);
  HGDIOBJ old = SelectObject(dc, first);
  MoveToEx(dc, r.left, r.bottom - 1, nullptr);
  LineTo(dc, r.left, r.top);
  LineTo(dc, r.right - 1, r.top);
  SelectObject(dc, second);
  // The second pen goes on from where the first stopped. LineTo leaves out its end point, so the
  // top right corner takes the second colour, while the bottom left one keeps the first.
  LineTo(dc, r.right - 1, r.bottom - 1);
  LineTo(dc, r.left, r.bottom - 1);
  // A pen cannot be deleted while it is selected into a device context, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(first);
  DeleteObject(second);
}

// A darker title bar where the system offers one; nothing otherwise.
void AskForDarkTitleBar(HWND window) {
  using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  // The function is looked up at run time, so the program still starts where the library or the
  // function is absent. The result of the call is ignored, because a refusal just leaves the usual
  // title bar.
  HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
  if (!dwm) return;
  if (auto set = reinterpret_cast<SetAttribute>(
          reinterpret_cast<void*>(GetProcAddress(dwm, "DwmSetWindowAttribute")))) {
    const BOOL dark = TRUE;
    set(window, 20 /* DWMWA_USE_IMMERSIVE_DARK_MODE */, &dark, sizeof dark);
  }
  FreeLibrary(dwm);
}

void PaintProgress(HWND window, HDC dc) {
  RECT r;
  GetClientRect(window, &r);
  FillRect(dc, &r, TStyleManager::Brush(TStyleManager::Colour("face", COLOR_BTNFACE)));
  DrawStyledEdge(dc, r, true);
  // The values are 64-bit because the width times the progress, computed below, could overflow 32
  // bits with a large range.
  const auto min = static_cast<long long>(SendMessageW(window, PBM_GETRANGE, TRUE, 0));
  const auto max = static_cast<long long>(SendMessageW(window, PBM_GETRANGE, FALSE, 0));
  const auto position = static_cast<long long>(SendMessageW(window, PBM_GETPOS, 0, 0));
  // This leaves the trough empty and also keeps the division below from dividing by zero when the
  // range is empty.
  if (max <= min || position <= min) return;
  RECT bar = r;
  InflateRect(&bar, -2, -2);
  const long long span = bar.right - bar.left;
  // In a client area 204 wide the bar has a span of 200; at position 20 of 0 to 50 it is 200 * 20
  // / 50 = 80 pixels long. Capping the position at the maximum keeps it inside the edge.
  bar.right = bar.left + static_cast<LONG>(span * (std::min(position, max) - min) / (max - min));
  FillRect(dc, &bar, TStyleManager::Brush(TStyleManager::Colour("accent", COLOR_HIGHLIGHT)));
}

// Fonts equal in name, height, weight and the status-font flag share one key, and so one GDI font
// in MakeFont.
std::string FontKey(const Font& f) {
  return std::string(f.name.begin(), f.name.end()) + "/" + std::to_string(f.height) +
         (f.bold ? "b" : "") + (f.system_status_font ? "s" : "");
}

}  // namespace

// ---- TControl ----

std::u16string TControl::Caption() const {
  return WindowText(handle_);
}

void TControl::SetCaption(const std::u16string& caption) {
  SetWindowTextW(handle_, Wide(caption));
  // The text must be set before this, since FitToText reads the caption back from the window.
  // Labels without auto-size keep their bounds, whatever the length of the text.
  if (design_.auto_size && design_.kind == ControlKind::Label) owner_.FitToText(*this);
  InvalidateRect(handle_, nullptr, TRUE);
}

RECT TControl::Bounds() const {
  RECT r;
  GetWindowRect(handle_, &r);
  // The rectangle is converted as two points, from the screen to the client area of the present
  // parent. The result is in the coordinates SetBounds takes, so the two can be used as a pair.
  MapWindowPoints(HWND_DESKTOP, GetParent(handle_), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  MoveWindow(handle_, left, top, width, height, TRUE);
}

void TControl::SetParent(TControl& parent) {
  // The bounds are read while the old parent still holds the control. A control at 10, 20 in the
  // old parent is therefore at 10, 20 in the new one, with its size unchanged. The design's parent
  // is not updated, so FontFor still follows the layout.
  const RECT r = Bounds();
  ::SetParent(handle_, parent.Handle());
  SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

int TProgressBar::Max() const {
  return static_cast<int>(SendMessageW(handle_, PBM_GETRANGE, FALSE, 0));
}
void TProgressBar::SetMax(int max) {
  // PBM_SETRANGE32 sets both ends at once, so the present minimum is read and passed back.
  const int min = static_cast<int>(SendMessageW(handle_, PBM_GETRANGE, TRUE, 0));
  SendMessageW(handle_, PBM_SETRANGE32, static_cast<WPARAM>(min), max);
}
int TProgressBar::Position() const {
  return static_cast<int>(SendMessageW(handle_, PBM_GETPOS, 0, 0));
}
void TProgressBar::SetPosition(int position) {
  SendMessageW(handle_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}
// This and the setters below change one value and pass the rest back from Bounds, so a new top or
// left moves the bar without resizing it.
void TProgressBar::SetTop(int top) {
  const RECT r = Bounds();
  SetBounds(r.left, top, r.right - r.left, r.bottom - r.top);
}
void TProgressBar::SetLeft(int left) {
  const RECT r = Bounds();
  SetBounds(left, r.top, r.right - r.left, r.bottom - r.top);
}
void TProgressBar::SetWidth(int width) {
  const RECT r = Bounds();
  SetBounds(r.left, r.top, width, r.bottom - r.top);
}
void TProgressBar::SetHeight(int height) {
  const RECT r = Bounds();
  SetBounds(r.left, r.top, r.right - r.left, height);
}

void TStatusBar::SetPanelText(int index, const std::u16string& text) {
  // The checked access comes first: an index out of range, a negative one included, throws here
  // before the unchecked ones below are reached.
  texts_.at(static_cast<std::size_t>(index)) = text;
  // The bar stores no text for an owner-drawn panel. DrawStatusPanel takes it from texts_, or
  // leaves the panel to its handler, when the bar asks for it to be drawn; the invalidation below
  // brings that about.
  const bool owner_drawn = TStyleManager::Active() || panels_[index].style == PanelStyle::OwnerDraw;
  SendMessageW(handle_, SB_SETTEXTW, static_cast<WPARAM>(index) | (owner_drawn ? SBT_OWNERDRAW : 0),
               owner_drawn ? 0 : reinterpret_cast<LPARAM>(Wide(texts_[index])));
  InvalidateRect(handle_, nullptr, FALSE);
}

RECT TStatusBar::PanelRect(int index) const {
  // The rectangle starts as zeros, so it is empty if the bar does not fill it in.
  RECT r{};
  SendMessageW(handle_, SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return r;
}

// ---- TForm ----

TForm::TForm(std::string layout) : layout_name_(std::move(layout)) {}

// With the pointer cleared first, FormProc sends the messages of the destruction to the default
// procedure, so no quit message is posted from here. The controls are members and still exist
// while their windows go, and the fonts are deleted once no window uses them.
TForm::~TForm() {
  if (handle_) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
  for (const auto& [key, font] : fonts_) DeleteObject(font);
}

void TForm::MissingControl(std::string_view name) const {
  throw Error(u"The layout " + FromUtf8(layout_name_) + u" has no control " + FromUtf8(name));
}

void TForm::Create(bool is_main_form) {
  is_main_ = is_main_form;
  HINSTANCE instance = Application.Instance();
  RegisterClasses(instance);

  const std::wstring resource(layout_name_.begin(), layout_name_.end());
  HRSRC found = FindResourceW(instance, resource.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!bytes) throw Error(u"The layout " + FromUtf8(layout_name_) + u" is missing");
  // The resource need not end in a zero, so its size sets the length of the text.
  layout_ = ParseLayout(std::string_view(bytes, SizeofResource(instance, found)));

  DWORD style = WS_CAPTION | WS_CLIPCHILDREN;
  DWORD ex_style = WS_EX_CONTROLPARENT;
  if (layout_.border == BorderStyle::Dialog) {
    // A dialog gets its system menu in any case; the layout's flags for the menu and the minimize
    // and maximize boxes count for the other border styles.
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
  RECT frame{0, 0, layout_.client_width, layout_.client_height};
  // The layout gives the client size. The call grows the rectangle outwards, which makes left and
  // top negative, so the window's size is taken from the differences.
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  // A secondary form is owned by the main form, if there is one by now, and so stays above it and
  // is destroyed with it.
  HWND owner = is_main_ || !Application.MainForm() ? nullptr : Application.MainForm()->Handle();
  handle_ = CreateWindowExW(ex_style, kFormClass, Wide(layout_.caption), style, CW_USEDEFAULT,
                            CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                            owner, nullptr, instance, nullptr);
  if (!handle_) throw Error(u"The window " + layout_.caption + u" cannot be created");
  // Messages sent during CreateWindowExW arrive before this pointer is set and get the default
  // handling, so HandleMessage does not see WM_CREATE. From here on the form must stay at its
  // address.
  SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(MakeFont(layout_.font)), FALSE);
  if (TStyleManager::Active()) AskForDarkTitleBar(handle_);

  for (const Control& design : layout_.controls) CreateControl(design);

  // Tab order: within each parent, the stops by their tab order.
  std::vector<TControl*> stops;
  for (TControl* c : creation_order_) {
    if (GetWindowLongW(c->Handle(), GWL_STYLE) & WS_TABSTOP) stops.push_back(c);
  }
  // The sort is stable, so stops with equal tab orders stay in the order they were created.
  std::stable_sort(stops.begin(), stops.end(), [](const TControl* a, const TControl* b) {
    return a->Design().tab_order < b->Design().tab_order;
  });
  HWND after = HWND_TOP;
  for (TControl* c : stops) {
    SetWindowPos(c->Handle(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = c->Handle();
  }

  // The controls all exist by now, so code run from here on can use them; the layout's on-create
  // handler follows.
  Loaded();
  if (!layout_.on_create.empty()) {
    if (Handler on_create = FindHandler(layout_.on_create)) {
      Application.RunHandler(on_create);
    }
  }
}

HWND TForm::ParentWindow(const Control& design) const {
  if (design.parent == layout_.name) return handle_;
  // A parent that has not been created yet makes at() throw, so the layout must list containers
  // before the controls in them.
  return controls_.at(design.parent)->Handle();
}

HFONT TForm::MakeFont(const Font& font) {
  const std::string key = FontKey(font);
  if (auto known = fonts_.find(key); known != fonts_.end()) return known->second;
  LOGFONTW log{};
  if (font.system_status_font) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    log = metrics.lfStatusFont;
  } else {
    log.lfHeight = font.height;
    log.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfQuality = CLEARTYPE_QUALITY;
    // At most LF_FACESIZE - 1 characters are copied, so the zeros log was initialised with still
    // end the name.
    std::copy_n(font.name.begin(), std::min<std::size_t>(font.name.size(), LF_FACESIZE - 1),
                log.lfFaceName);
  }
  HFONT made = CreateFontIndirectW(&log);
  // The form owns the font until its destructor; callers such as FitToText select it and must not
  // delete it.
  fonts_[key] = made;
  return made;
}

// The nearest font wins: the control's own, else that of the closest parent with one, else the
// form's. A button without a font in a panel with one therefore uses the panel's.
HFONT TForm::FontFor(const Control* design) {
  while (design) {
    if (design->font) return MakeFont(*design->font);
    design = layout_.Find(design->parent);
  }
  return MakeFont(layout_.font);
}

void TForm::CreateControl(const Control& design) {
  HINSTANCE instance = Application.Instance();
  const bool styled = TStyleManager::Active();
  const wchar_t* window_class = WC_STATICW;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  DWORD ex_style = 0;
  std::unique_ptr<TControl> control;
  switch (design.kind) {
    case ControlKind::Label:
      // Without SS_NOTIFY a static control sends no STN_CLICKED, and a label's click handler would
      // not run.
      style |= SS_NOTIFY | (design.word_wrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
      control = std::make_unique<TLabel>(*this, design);
      break;
    case ControlKind::Panel:
    case ControlKind::GroupBox:
      // Controls notify their direct parent, so panels and group boxes use a class whose procedure
      // passes those messages on to the form. WS_EX_CONTROLPARENT lets the Tab key reach the
      // controls inside them.
      window_class = kContainerClass;
      style |= WS_CLIPCHILDREN;
      ex_style |= WS_EX_CONTROLPARENT;
      if (design.kind == ControlKind::Panel) {
        control = std::make_unique<TPanel>(*this, design);
      } else {
        control = std::make_unique<TGroupBox>(*this, design);
      }
      break;
    case ControlKind::Button:
      window_class = WC_BUTTONW;
      // With a style, buttons are owner-drawn: the system asks for them through WM_DRAWITEM, which
      // leads to DrawButton.
      style |= WS_TABSTOP | (styled ? BS_OWNERDRAW : BS_PUSHBUTTON);
      control = std::make_unique<TButton>(*this, design);
      break;
    case ControlKind::StatusBar:
      window_class = STATUSCLASSNAMEW;
      // These styles stop the bar from sizing and placing itself, so it keeps the bounds given
      // below.
      style |= CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
      control = std::make_unique<TStatusBar>(*this, design);
      break;
    case ControlKind::ProgressBar:
      window_class = PROGRESS_CLASSW;
      control = std::make_unique<TProgressBar>(*this, design);
      break;
    case ControlKind::Image:
      style |= SS_OWNERDRAW;
      control = std::make_unique<TImage>(*this, design);
      break;
  }

  RECT bounds{design.left, design.top, design.left + design.width, design.top + design.height};
  HWND parent = ParentWindow(design);
  // A client-aligned control fills its parent except for the bottom-aligned siblings made before
  // it: in a client area 300 high with a status bar of 20, it ends at 280. Siblings that come
  // later in the layout are not counted.
  if (design.align == Align::Client) {
    GetClientRect(parent, &bounds);
    for (const TControl* sibling : creation_order_) {
      if (sibling->Design().parent == design.parent && sibling->Design().align == Align::Bottom) {
        bounds.bottom -= sibling->Design().height;
      }
    }
  }
  // The first control gets 100, the next 101. The code here finds controls by window, not by this
  // number.
  const int id = kFirstControlId + static_cast<int>(creation_order_.size());
  HWND window =
      CreateWindowExW(ex_style, window_class, Wide(design.caption), style, bounds.left, bounds.top,
                      bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (!window) throw Error(u"The control " + FromUtf8(design.name) + u" cannot be created");
  // The handle must be in place before the steps below, since SetPanelText, SetPosition and
  // FitToText work through it.
  control->handle_ = window;
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(&design)), FALSE);
  if (window_class == kContainerClass) {
    // As with the form, messages sent while the container is being created get the default
    // handling, because this pointer is not yet set.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control.get()));
  }
  SetWindowSubclass(window, ControlSubclassProc, 1, reinterpret_cast<DWORD_PTR>(control.get()));

  if (auto* bar = dynamic_cast<TStatusBar*>(control.get())) {
    std::vector<int> edges;
    int right = 0;
    for (std::size_t i = 0; i < design.panels.size(); ++i) {
      // The bar wants right edges, not widths: panels of 100, 50 and 80 give 100, 150 and -1.
      right += design.panels[i].width;
      // The last panel takes the rest of the bar.
      edges.push_back(i + 1 == design.panels.size() ? -1 : right);
      bar->panels_.push_back({static_cast<int>(i), design.panels[i].style});
      bar->texts_.emplace_back();
    }
    SendMessageW(window, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    if (styled) {
      SetWindowTheme(window, L"", L"");
      SendMessageW(window, SB_SETBKCOLOR, 0, TStyleManager::Colour("panel", COLOR_BTNFACE));
    }
    for (int i = 0; i < bar->PanelCount(); ++i) bar->SetPanelText(i, u"");
  }
  if (auto* progress = dynamic_cast<TProgressBar*>(control.get())) {
    // The range goes first because the bar limits a position to the range it has at that moment.
    SendMessageW(window, PBM_SETRANGE32, static_cast<WPARAM>(design.min), design.max);
    progress->SetPosition(design.position);
  }
  if (auto* image = dynamic_cast<TImage*>(control.get())) {
    if (!design.picture.empty()) {
      image->picture_.LoadResource(std::wstring(design.picture.begin(), design.picture.end()));
    }
    // Without a loaded bitmap the image keeps the size from the layout.
    if (design.auto_size && image->picture_.Bitmap()) {
      SetWindowPos(window, nullptr, 0, 0, image->picture_.Width(), image->picture_.Height(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (design.kind == ControlKind::Label && design.auto_size) FitToText(*control);
  if (!design.on_click.empty()) {
    if (Handler handler = FindHandler(design.on_click))
      click_handlers_[window] = std::move(handler);
  }
  // The plain pointer is stored before the ownership moves into the map. Names must be unique
  // within a layout: a second control of the same name would destroy the first, which this list
  // still points to.
  creation_order_.push_back(control.get());
  controls_[design.name] = std::move(control);
}

// Gives null for the form's own window and for windows that are not its controls, so callers test
// the result.
TControl* TForm::ControlOf(HWND window) const {
  for (TControl* c : creation_order_) {
    if (c->Handle() == window) return c;
  }
  return nullptr;
}

// Panels and group boxes have the panel colour; anything else, the form included, gives the form's
// colour. To learn what lies behind a control, callers pass its parent window.
COLORREF TForm::BackgroundOf(HWND window) const {
  const TControl* c = ControlOf(window);
  if (c && (c->Design().kind == ControlKind::Panel || c->Design().kind == ControlKind::GroupBox)) {
    return TStyleManager::Colour("panel", COLOR_BTNFACE);
  }
  return TStyleManager::ResolveColour(layout_.colour, GetSysColor(COLOR_BTNFACE));
}

void TForm::RaiseClick(const TControl& control) {
  auto handler = click_handlers_.find(control.Handle());
  if (handler == click_handlers_.end()) return;
  const Handler run = handler->second;  // the handler may outlive a re-entry
  Application.RunHandler(run);
}

// A label sized to its text, as one line in its own font.
void TForm::FitToText(TControl& label) {
  const std::u16string text = label.Caption();
  HDC dc = GetDC(label.Handle());
  // A fresh device context holds the system's default font, so the label's own must be selected
  // before measuring.
  HGDIOBJ old = SelectObject(dc, FontFor(&label.Design()));
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT draws nothing and only sets the rectangle, whose right and bottom are then the
  // text's size because it starts at 0, 0.
  DrawTextW(dc, Wide(text), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(label.Handle(), dc);
  SetWindowPos(label.Handle(), nullptr, 0, 0, r.right, r.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Show() {
  // The form is centred again each time it is shown, even if the user had moved it.
  PlaceOnScreen();
  ShowWindow(handle_, SW_SHOWNORMAL);
  UpdateWindow(handle_);
}

void TForm::Hide() {
  ShowWindow(handle_, SW_HIDE);
}

void TForm::Close() {
  // The message is handled before this returns: a modal form gets its cancel result, the main form
  // is destroyed or its close deferred, and another form is hidden.
  SendMessageW(handle_, WM_CLOSE, 0, 0);
}

void TForm::Destroy() {
  // WM_DESTROY clears handle_, so a second call, or the destructor later, finds nothing left to
  // destroy.
  if (handle_) DestroyWindow(handle_);
}

void TForm::PlaceOnScreen() {
  RECT frame;
  GetWindowRect(handle_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT area;
  TForm* main = Application.MainForm();
  // The main form itself, or a form shown when there is no main form, is centred in its monitor's
  // work area instead.
  if (layout_.position == FormPosition::MainFormCenter && main && main != this) {
    GetWindowRect(main->Handle(), &area);
  } else {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(handle_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    area = monitor.rcWork;
  }
  // Half the spare room goes on each side: a form 800 wide in an area from 0 to 1920 starts at
  // 560.
  SetWindowPos(handle_, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TForm::ShowModal() {
  TForm* main = Application.MainForm();
  HWND owner = main && main != this ? main->Handle() : nullptr;
  if (owner) EnableWindow(owner, FALSE);
  // The result is reset before the form appears, so that one left from an earlier showing does not
  // end the loop at once. A handler ends it by setting a value other than 0.
  ModalResult = 0;
  in_modal_ = true;
  Show();
  SetForegroundWindow(handle_);
  MSG msg;
  while (ModalResult == 0) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // The loop has taken the quit message off the queue, so it is posted again for the loop
      // outside this one. ShowModal then returns 0 unless a result was set.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (RouteDialogKeys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  in_modal_ = false;
  // The owner is enabled before the form is hidden; while it was disabled, the system would
  // activate some other window, perhaps another program's.
  if (owner) EnableWindow(owner, TRUE);
  Hide();
  if (owner) SetActiveWindow(owner);
  return ModalResult;
}

bool TForm::RouteDialogKeys(MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP && msg.message != WM_CHAR) return false;
  // Enter and Escape are not passed on, so IsDialogMessageW does not turn them into its OK and
  // Cancel commands.
  if (msg.wParam != VK_TAB && msg.wParam != VK_LEFT && msg.wParam != VK_RIGHT &&
      msg.wParam != VK_UP && msg.wParam != VK_DOWN) {
    return false;
  }
  // The form is found from the message's own window, so the keys work in whichever form has the
  // focus. True means the message has been used up and must not be dispatched again.
  HWND top = GetAncestor(msg.hwnd, GA_ROOT);
  wchar_t name[32] = {};
  if (!top || !GetClassNameW(top, name, 32) || std::wstring(name) != kFormClass) return false;
  return IsDialogMessageW(top, &msg) != 0;
}

LRESULT CALLBACK TForm::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  // An exception must not pass through the system's code that calls this procedure, so it is
  // caught here and shown, and the message counts as handled.
  try {
    return form->HandleMessage(window, message, wParam, lParam);
  } catch (const std::exception& error) {
    Application.ShowException(error);
  } catch (...) {
  }
  return 0;
}

LRESULT CALLBACK TForm::ContainerProc(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept {
  auto* container = reinterpret_cast<TControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!container) return DefWindowProcW(window, message, wParam, lParam);
  try {
    LRESULT result = 0;
    // Notifications from the controls inside go to the form first, as if they had been placed on
    // the form directly.
    if (container->Owner().HandleChildMessage(message, wParam, lParam, result)) return result;
    // Nothing is erased here because PaintContainer fills the whole area itself; erasing first
    // would make it flicker.
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      container->Owner().PaintContainer(*container, dc);
      EndPaint(window, &paint);
      return 0;
    }
  } catch (const std::exception& error) {
    Application.ShowException(error);
    return 0;
  } catch (...) {
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Per-control behaviour: the hand cursor, and the hot state of styled buttons.
LRESULT CALLBACK TForm::ControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR data) noexcept {
  const auto* control = reinterpret_cast<const TControl*>(data);
  switch (message) {
    case WM_SETCURSOR:
      if (control->Design().cursor == Cursor::HandPoint) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        // Returning here keeps the default handling from setting the arrow again.
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      // The property marks a button as hot until the mouse leaves, and DrawButton reads it. One
      // request to TrackMouseEvent gives one WM_MOUSELEAVE, so it is made on the first move after
      // entering, not on each move.
      if (control->Design().kind == ControlKind::Button && !GetPropW(window, L"PageliftHot")) {
        SetPropW(window, L"PageliftHot", reinterpret_cast<HANDLE>(1));
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        InvalidateRect(window, nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      RemovePropW(window, L"PageliftHot");
      InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_ERASEBKGND:
      // The painting below covers the whole bar, so erasing it first is not needed.
      if (control->Design().kind == ControlKind::ProgressBar && TStyleManager::Active()) return 1;
      break;
    case WM_PAINT:
      // The system's progress bar keeps its own colours under some themes:
      // with a style, the bar is ours to draw.
      if (control->Design().kind == ControlKind::ProgressBar && TStyleManager::Active()) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintProgress(window, dc);
        EndPaint(window, &paint);
        return 0;
      }
      break;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      // Drawn by us, the panels hold no text of the system's; the status bar
      // still answers with its first panel's text, as the plain control does,
      // for screen readers and other programs.
      if (const auto* bar = dynamic_cast<const TStatusBar*>(control)) {
        const std::u16string& text = bar->PanelCount() > 0 ? bar->PanelText(0) : std::u16string();
        if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
        if (wParam == 0) return 0;
        // The buffer size counts the terminating zero: "Ready" with a size of 3 copies "Re", ends
        // it and returns 2. A size of 0 has returned above, since subtracting 1 from it would wrap
        // around.
        const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(wParam) - 1);
        std::copy_n(text.data(), copied, reinterpret_cast<char16_t*>(lParam));
        reinterpret_cast<char16_t*>(lParam)[copied] = u'\0';
        return static_cast<LRESULT>(copied);
      }
      break;
    case WM_NCDESTROY:
      RemovePropW(window, L"PageliftHot");
      // WM_NCDESTROY is the last message a window gets, so the subclass and the property are
      // removed here before it is passed on.
      RemoveWindowSubclass(window, ControlSubclassProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// True means the message is handled and result is the answer; false leaves it to the caller's own
// handling. Both the form's and the containers' procedures call this.
bool TForm::HandleChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND: {
      const auto notification = HIWORD(wParam);
      if (notification == BN_CLICKED || notification == STN_CLICKED) {
        if (TControl* control = ControlOf(reinterpret_cast<HWND>(lParam))) RaiseClick(*control);
        result = 0;
        return true;
      }
      return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      HWND child = reinterpret_cast<HWND>(lParam);
      const TControl* control = ControlOf(child);
      const COLORREF text = TStyleManager::Colour("text", COLOR_WINDOWTEXT);
      SetTextColor(dc,
                   control ? TStyleManager::ResolveColour(control->Design().colour, text) : text);
      SetBkMode(dc, TRANSPARENT);
      // The background is that of the window the control lies in now, so a label in a panel blends
      // with the panel and not with the form.
      const COLORREF back = BackgroundOf(GetParent(child));
      SetBkColor(dc, back);
      result = reinterpret_cast<LRESULT>(TStyleManager::Brush(back));
      return true;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      TControl* control = ControlOf(item.hwndItem);
      if (!control) return false;
      if (auto* bar = dynamic_cast<TStatusBar*>(control)) {
        DrawStatusPanel(*bar, item);
      } else if (auto* image = dynamic_cast<TImage*>(control)) {
        // The background is filled first, for whatever part of the image's area the picture does
        // not cover.
        FillRect(item.hDC, &item.rcItem,
                 TStyleManager::Brush(BackgroundOf(GetParent(item.hwndItem))));
        image->Picture().Draw(item.hDC, 0, 0);
      } else if (control->Design().kind == ControlKind::Button) {
        DrawButton(item);
      }
      result = TRUE;
      return true;
    }
    default:
      return false;
  }
}

LRESULT TForm::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleChildMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(window, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, TStyleManager::Brush(BackgroundOf(window)));
      return 1;
    }
    case WM_CLOSE:
      // The modal case is tested first: closing then only sets the result, and ShowModal hides the
      // form when its loop sees it.
      if (in_modal_) {
        ModalResult = mrCancel;
      } else if (is_main_) {
        // A run in progress owns the thread: the program ends once it is over.
        if (Application.InHandler()) {
          Application.DeferMainFormClose();
        } else {
          Destroy();
        }
      } else {
        // Other forms are hidden, not destroyed, so they keep their controls and can be shown
        // again.
        Hide();
      }
      return 0;
    case WM_DESTROY:
      if (is_main_) PostQuitMessage(0);
      // The window is going, so the form forgets it and its destructor will not destroy it again.
      handle_ = nullptr;
      return 0;
    default:
      if (HandleOtherMessage(message, wParam, lParam)) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void TForm::PaintContainer(TControl& container, HDC dc) {
  RECT r;
  GetClientRect(container.Handle(), &r);
  const bool styled = TStyleManager::Active();
  const COLORREF back = BackgroundOf(container.Handle());
  if (container.Design().kind == ControlKind::GroupBox) {
    FillRect(dc, &r, TStyleManager::Brush(BackgroundOf(GetParent(container.Handle()))));
    HGDIOBJ old_font = SelectObject(dc, FontFor(&container.Design()));
    const std::u16string caption = container.Caption();
    SIZE text{};
    GetTextExtentPoint32W(dc, Wide(caption), static_cast<int>(caption.size()), &text);
    RECT frame = r;
    // The frame starts at half the text's height, so that its top line runs through the middle of
    // the caption: text 14 high moves it down by 7.
    frame.top += text.cy / 2;
    if (styled) {
      DrawStyledEdge(dc, frame, true);
    } else {
      DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    }
    // This strip clears the frame's line behind the caption, so it comes after the edge. Text 50
    // wide is drawn from 10 to 60 and the strip runs from 8 to 62, a gap of 2 on either side.
    RECT label{8, 0, 8 + text.cx + 4, text.cy};
    FillRect(dc, &label, TStyleManager::Brush(BackgroundOf(GetParent(container.Handle()))));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TStyleManager::Colour("text", COLOR_WINDOWTEXT));
    TextOutW(dc, 10, 0, Wide(caption), static_cast<int>(caption.size()));
    SelectObject(dc, old_font);
    return;
  }
  FillRect(dc, &r, TStyleManager::Brush(back));
  const Bevel bevel = container.Design().bevel_outer;
  if (bevel != Bevel::None) {
    if (styled) {
      DrawStyledEdge(dc, r, bevel == Bevel::Lowered);
    } else {
      DrawEdge(dc, &r, bevel == Bevel::Lowered ? BDR_SUNKENOUTER : BDR_RAISEDOUTER, BF_RECT);
    }
  }
}

void TForm::DrawButton(const DRAWITEMSTRUCT& item) {
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  const bool hot = GetPropW(item.hwndItem, L"PageliftHot") != nullptr;
  // Pressed wins over hot, as the mouse is usually over the button while it is held down.
  const COLORREF face = pressed ? TStyleManager::Colour("pressed", COLOR_3DSHADOW)
                        : hot   ? TStyleManager::Colour("hot", COLOR_3DLIGHT)
                                : TStyleManager::Colour("face", COLOR_BTNFACE);
  RECT r = item.rcItem;
  FillRect(item.hDC, &r, TStyleManager::Brush(face));
  DrawStyledEdge(item.hDC, r, pressed);
  if (focused) {
    RECT ring = r;
    InflateRect(&ring, -1, -1);
    FrameRect(item.hDC, &ring,
              TStyleManager::Brush(TStyleManager::Colour("accent", COLOR_HIGHLIGHT)));
  }
  const std::u16string caption = WindowText(item.hwndItem);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, TStyleManager::Colour("text", COLOR_BTNTEXT));
  // The face and edge are already drawn, so the shift moves just the caption, which makes the
  // button look pushed in.
  if (pressed) OffsetRect(&r, 1, 1);
  DrawTextW(item.hDC, Wide(caption), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TForm::DrawStatusPanel(TStatusBar& bar, const DRAWITEMSTRUCT& item) {
  const int index = static_cast<int>(item.itemID);
  if (index < 0 || index >= bar.PanelCount()) return;
  const TStatusPanel& panel = bar.Panels(index);
  // These panels are drawn by the handler the layout names; if none is found, nothing is drawn
  // here.
  if (panel.style == PanelStyle::OwnerDraw) {
    if (DrawPanelHandler draw = FindDrawPanelHandler(bar.Design().on_draw_panel)) {
      const RECT rect = item.rcItem;
      Application.RunHandler([&] { draw(bar, panel, rect); });
    }
    return;
  }
  // With a style the text panels are ours to draw.
  RECT r = item.rcItem;
  FillRect(item.hDC, &r, TStyleManager::Brush(TStyleManager::Colour("panel", COLOR_BTNFACE)));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, TStyleManager::Colour("text", COLOR_BTNTEXT));
  // A small margin keeps the text off the panel's left edge.
  r.left += 3;
  DrawTextW(item.hDC, Wide(bar.PanelText(index)), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace pagelift::gui
