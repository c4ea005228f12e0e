// The form's window: its window classes, the form bound to its window from
// WM_NCCREATE to WM_NCDESTROY (and a container control to its own, through
// the one binding of bound_window_win32.h), and the routing of every message
// to the form and its controls.
#include "gui/form_win32.h"

#include "gui/application_win32.h"
#include "gui/dpi_win32.h"
#include "gui/style_manager_win32.h"
#include "gui/styled_paint_win32.h"
#include "win/handles.h"

namespace pagelift::gui {

void TForm::RegisterClasses(HINSTANCE instance) {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = FormProc;
  form.hInstance = instance;
  form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form.hIcon =
      static_cast<HICON>(LoadImageW(instance, kIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  form.hIconSm =
      static_cast<HICON>(LoadImageW(instance, kIconName, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), 0));
  form.lpszClassName = kFormClass;
  RegisterClassExW(&form);
  WNDCLASSEXW container{};
  container.cbSize = sizeof container;
  container.lpfnWndProc = ContainerProc;
  container.hInstance = instance;
  container.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  container.lpszClassName = kContainerClass;
  RegisterClassExW(&container);
}

TForm::TForm(std::string layout) : layout_name_(std::move(layout)) {}

TForm::~TForm() {
  if (handle_) {
    // What the window is sent while it is destroyed is no longer ours to
    // handle: the derived form is gone already.
    Unbind(handle_);
    DestroyWindow(handle_);
  }
}

void TForm::Close() {
  SendMessageW(handle_, WM_CLOSE, 0, 0);
}

void TForm::Destroy() {
  if (handle_) DestroyWindow(handle_);
}

LRESULT CALLBACK TForm::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  auto* form = dynamic_cast<TForm*>(AtMessage(window, message, lParam));
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCCREATE) {
    form->handle_ = window;
    ScaleNonClientArea(window);
  }
  LRESULT result = 0;
  try {
    result = form->HandleMessage(window, message, wParam, lParam);
  } catch (const std::exception& error) {
    Application.ShowException(error);
  } catch (...) {
  }
  if (message == WM_NCDESTROY) {
    Unbind(window);
    form->handle_ = nullptr;
  }
  return result;
}

LRESULT CALLBACK TForm::ContainerProc(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept {
  auto* container = dynamic_cast<TControl*>(AtMessage(window, message, lParam));
  if (!container) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCCREATE) container->Attach(window);
  if (message == WM_NCDESTROY) {
    Unbind(window);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  try {
    LRESULT result = 0;
    // What the controls in a container send it is its form's to answer.
    auto* form = dynamic_cast<TForm*>(&container->Host());
    if (form && form->HandleChildMessage(message, wParam, lParam, result)) return result;
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
      const PaintScope paint(window);
      container->Paint(paint.dc());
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

// What the controls send their parent, the form or a container.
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
      HWND child = reinterpret_cast<HWND>(lParam);
      const TControl* control = ControlOf(child);
      result = reinterpret_cast<LRESULT>(ColourChild(reinterpret_cast<HDC>(wParam),
                                                     control ? &control->Design() : nullptr,
                                                     BackgroundOf(GetParent(child))));
      return true;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      TControl* control = ControlOf(item.hwndItem);
      if (!control) return false;
      control->DrawItem(item);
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
    case WM_ERASEBKGND:
      FillBackground(window, reinterpret_cast<HDC>(wParam), BackgroundOf(window));
      return 1;
    case WM_CLOSE:
      if (in_modal_) {
        ModalResult = mrCancel;
      } else if (is_main_) {
        // A run in progress owns the thread: the program ends once it is over.
        if (Application.InHandler()) {
          Application.DeferMainFormClose();
          CloseDeferred();
        } else {
          Destroy();
        }
      } else {
        Hide();
      }
      return 0;
    case WM_ACTIVATE:
      if (Activate(wParam)) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    // Moved to a monitor of another scale: the size the window will take
    // there, asked before the move, and the move itself.
    case kGetDpiScaledSize:
      *reinterpret_cast<SIZE*>(lParam) = FrameAt(LOWORD(wParam));
      return TRUE;
    case WM_DPICHANGED:
      ChangeDpi(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SIZE:
      // Restored after a change of scale while minimized, where only the
      // size to restore to could be set: the frame may take another size
      // than was reckoned.
      if (wParam == SIZE_RESTORED) FitClientArea();
      return 0;
    case WM_SYSCOLORCHANGE:
      LookChanged(message);
      return 0;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETHIGHCONTRAST) LookChanged(message);
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_DESTROY:
      if (is_main_) PostQuitMessage(0);
      handle_ = nullptr;
      return 0;
    default:
      if (HandleOtherMessage(message, wParam, lParam)) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

TControl* TForm::ControlOf(HWND window) const {
  TControl* control = TControl::AttachedTo(window);
  return control && &control->Host() == static_cast<const ControlHost*>(this) ? control : nullptr;
}

// The common controls are told of new system colours by their parent, as
// a dialog box tells its own.
void TForm::LookChanged(UINT message) {
  TStyleManager::UpdateHighContrast();
  if (message == WM_SYSCOLORCHANGE) {
    for (HWND child = GetWindow(handle_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
    }
  }
  MatchTitleBar();
  RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

COLORREF TForm::BackgroundOf(HWND window) const {
  const TControl* control = ControlOf(window);
  return control ? control->Background() : FormColour(layout_);
}

void TForm::RunHandler(const std::function<void()>& handler) {
  Application.RunHandler(handler);
}

void TForm::ShowError(const std::exception& error) {
  Application.ShowException(error);
}

void TForm::RaiseClick(const TControl& control) {
  if (!IsWindowEnabled(control.Window())) return;
  auto handler = click_handlers_.find(&control);
  if (handler == click_handlers_.end()) return;
  const Handler run = handler->second;  // the handler may outlive a re-entry
  Application.RunHandler(run);
}

}  // namespace pagelift::gui
