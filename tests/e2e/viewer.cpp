// A stand-in for a PDF viewer, for the end-to-end tests: it opens the file
// named on its command line in a window titled "<name> - Test Viewer" and
// answers Ctrl+Shift+S, Enter, Left and Alt+F4 the way a viewer on an
// English Windows does, with a "Save As" box and a "Confirm Save As"
// question. A save writes the file back with a marker line after it. Every
// key and step goes to a log that several viewers can share; faults a test
// asks for through PAGELIFT_VIEWER_FAULTS make it hide, show late, take
// another title, refuse to close, save slowly, bring itself to the front
// every two to three seconds or at a fixed interval (pushy: a program of the
// person's that wants attention), show a window of another process in front
// of its own as it starts and bring its document up to date each time it is
// activated (companion; busy: only the latter), answer Save with an error
// box and keep its Save As box up (errorbox), or keep one window for every
// document that the process started first holds as a stack (single: later
// starts hand their file over and end; Ctrl+F4 closes the current document,
// Alt+F4 the window; single:TEXT shows each document handed over in a
// window of its own titled TEXT), or title its dialogs as on a German
// Windows (german); or show the system's newer Save As with the system's own
// overwrite question (filedialog), an overwrite question of its own with
// Yes the default (yesdefault), a splash window titled like the file for
// 1.5 s before its own (splash), or ask whether to save the changes before
// it closes, at the first close (askonce) or at every one (askalways); or
// take its time over every step (slow: its window 6 s after its start, its
// Save As 2.5 s after Ctrl+Shift+S while its thread keeps answering, and a
// save that holds the file open to write for 3 s). As
// `editor` it is no viewer but the person's own editor, a window with an
// edit box that the person types into; what reaches it is logged as a
// viewer's keys are.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <cstdint>
#include <cwchar>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/viewer_companion.h"
#include "tests/e2e/viewer_dialogs.h"
#include "tests/e2e/viewer_env.h"
#include "tests/e2e/viewer_faults.h"
#include "tests/e2e/viewer_file_dialog.h"
#include "tests/e2e/viewer_keys.h"
#include "tests/e2e/viewer_log.h"
#include "tests/e2e/viewer_single.h"
#include "win/handles.h"

namespace pagelift::viewer {
namespace {

constexpr wchar_t kClassName[] = L"PageliftTestViewer";
constexpr wchar_t kViewerName[] = L"Test Viewer";
constexpr wchar_t kEditorClassName[] = L"PageliftTestEditor";
constexpr wchar_t kEditorName[] = L"Test Editor";
constexpr unsigned kHiddenSeconds = 60;
constexpr unsigned kSplashMs = 1500;
constexpr UINT_PTR kPushTimer = 1;
constexpr UINT_PTR kSaveAsTimer = 2;
// The slow viewer's timings.
constexpr unsigned kSlowWindowSeconds = 6;
constexpr UINT kSlowSaveAsMs = 2500;
constexpr unsigned kSlowSaveMs = 3000;

struct Viewer {
  HINSTANCE instance = nullptr;
  const Log& log;
  // The open documents, the current one last; one but in single mode.
  std::vector<Document> documents;
  Fault fault;
  std::uint32_t push_seed = 0;
  HWND edit = nullptr;  // the editor's edit box
  // Single mode with a title: the windows of the documents handed over,
  // which leave the process running when they close.
  std::list<Viewer> handed_over = {};
  bool ends_process = true;
  bool asked_before_closing = false;
};

const Document* CurrentDocument(const Viewer& viewer) {
  return viewer.documents.empty() ? nullptr : &viewer.documents.back();
}

const wchar_t* ClassNameOf(const Fault& fault) {
  switch (fault.kind) {
    case Fault::Single:
      return kSingleClassName;
    case Fault::Editor:
      return kEditorClassName;
    default:
      return kClassName;
  }
}

struct ThreadTimer {
  explicit ThreadTimer(unsigned ms) : id(SetTimer(nullptr, 0, ms, nullptr)) {}
  ~ThreadTimer() {
    if (id) KillTimer(nullptr, id);
  }
  ThreadTimer(const ThreadTimer&) = delete;
  ThreadTimer& operator=(const ThreadTimer&) = delete;
  UINT_PTR id;
};

// The command line's argument at `index`, the program's path being 0.
std::wstring ArgumentAt(int index) {
  int count = 0;
  const LocalMemory<wchar_t**> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!arguments || count <= index) return {};
  return arguments.get()[index];
}

Document DocumentOf(const std::wstring& path, const Fault& fault) {
  Document document;
  document.path = path;
  document.folder = FolderOf(path);
  document.name = FileNameOf(path);
  if (fault.kind == Fault::SlowSave) document.slow_save_seconds = fault.seconds;
  if (fault.kind == Fault::Slow) document.save_holding_ms = kSlowSaveMs;
  document.save_fails = fault.kind == Fault::ErrorBox;
  document.german_dialogs = fault.kind == Fault::German;
  document.yes_default = fault.kind == Fault::YesDefault;
  return document;
}

std::wstring TitleOf(const Viewer& viewer) {
  if (!viewer.fault.title.empty()) return viewer.fault.title;
  const Document* document = CurrentDocument(viewer);
  const wchar_t* program = viewer.fault.kind == Fault::Editor ? kEditorName : kViewerName;
  if (!document || document->name.empty()) return program;
  return document->name + L" - " + program;
}

// The interval the test asked for; else 2000 to 3000 ms, another each time,
// so that the pushes keep no step with the run's own pauses.
UINT NextPushMs(Viewer& viewer) {
  if (viewer.fault.interval_ms > 0) return viewer.fault.interval_ms;
  viewer.push_seed = viewer.push_seed * 1664525U + 1013904223U;
  return 2000 + (viewer.push_seed >> 8) % 1001;
}

// Single mode: the document becomes the current one, and the window comes
// to the front with it, as for a file the person just opened.
void OpenDocument(HWND window, Viewer& viewer, const std::wstring& path) {
  viewer.documents.push_back(DocumentOf(path, viewer.fault));
  viewer.log.Write(L"opened-document", path);
  SetWindowTextW(window, TitleOf(viewer).c_str());
  InvalidateRect(window, nullptr, TRUE);
  SetForegroundWindow(window);
}

// Single mode with a title: the document handed over comes up in a window of
// its own, titled like every other, as a viewer that titles its windows by
// the documents' own titles shows them.
void OpenInWindowOfItsOwn(Viewer& viewer, const std::wstring& path) {
  Fault titled{Fault::Title, 0, viewer.fault.title};
  Viewer& shown =
      viewer.handed_over.emplace_back(Viewer{viewer.instance, viewer.log, {}, std::move(titled)});
  shown.documents.push_back(DocumentOf(path, shown.fault));
  shown.ends_process = false;
  viewer.log.Write(L"opened-document", path);
  const int offset = 20 * static_cast<int>(viewer.handed_over.size() % 10);
  HWND window =
      CreateWindowExW(0, kClassName, TitleOf(shown).c_str(), WS_OVERLAPPEDWINDOW, 40 + offset,
                      40 + offset, 300, 200, nullptr, nullptr, viewer.instance, &shown);
  if (!window) return;
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
}

// Single mode: the current document goes, the one below it is shown again.
void CloseDocument(HWND window, Viewer& viewer) {
  if (viewer.documents.empty()) return;
  viewer.log.Write(L"closed-document", viewer.documents.back().path);
  viewer.documents.pop_back();
  SetWindowTextW(window, TitleOf(viewer).c_str());
  InvalidateRect(window, nullptr, TRUE);
}

// Serves the message queue for a while with no window: the shell waits for
// a program it started to go idle, so even a viewer that shows nothing
// takes its messages. False when the thread was asked to quit meanwhile.
bool ServeMessagesForMs(unsigned ms) {
  if (ms == 0) return true;
  ThreadTimer timer(ms);
  if (!timer.id) {
    Sleep(ms);
    return true;
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer.id) return true;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return false;
}

bool ServeMessagesFor(unsigned seconds) {
  return ServeMessagesForMs(seconds * 1000);
}

// A window titled like the file while the viewer starts, as some viewers
// show one before their own: shown for a while, then gone. False when the
// thread was asked to quit meanwhile.
bool ShowSplash(HINSTANCE instance, const Document& document, const Log& log) {
  const std::wstring title = document.name + L" - Loading...";
  HWND splash =
      CreateWindowExW(0, L"STATIC", title.c_str(), WS_POPUP | WS_BORDER | WS_CAPTION | SS_CENTER,
                      40, 40, 300, 120, nullptr, nullptr, instance, nullptr);
  if (!splash) {
    log.Write(L"error", L"no splash: error " + std::to_wstring(GetLastError()));
    return true;
  }
  ShowWindow(splash, SW_SHOWNORMAL);
  UpdateWindow(splash);
  SetForegroundWindow(splash);
  log.Write(L"splash", title);
  const bool served = ServeMessagesForMs(kSplashMs);
  DestroyWindow(splash);
  log.Write(L"splash-closed", title);
  return served;
}

// The question before closing, as a viewer asks it about a document it
// holds: Yes saves it once more and closes, No closes, Cancel keeps the
// window. True when the window may close.
bool MayClose(HWND window, Viewer& viewer) {
  const bool asks = viewer.fault.kind == Fault::AskAlways ||
                    (viewer.fault.kind == Fault::AskOnce && !viewer.asked_before_closing);
  const Document* document = CurrentDocument(viewer);
  if (!asks || !document) return true;
  viewer.asked_before_closing = true;
  const std::wstring question = L"Save changes to " + document->name + L" before closing?";
  viewer.log.Write(L"dialog", L"close question");
  const int answer =
      MessageBoxW(window, question.c_str(), kViewerName, MB_YESNOCANCEL | MB_ICONQUESTION);
  viewer.log.Write(L"answered", answer == IDYES ? L"Yes" : answer == IDNO ? L"No" : L"Cancel");
  if (answer == IDYES) SaveAndLog(*document, document->path, viewer.log);
  return answer == IDYES || answer == IDNO;
}

bool Held(int vk) {
  return GetKeyState(vk) < 0;
}

void Paint(HWND window, const Viewer& viewer) {
  const PaintScope painting(window);
  RECT area;
  GetClientRect(window, &area);
  InflateRect(&area, -12, -12);
  const SelectedObject font(painting.dc(), GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(painting.dc(), TRANSPARENT);
  const Document* document = CurrentDocument(viewer);
  const std::wstring text = (!document || document->path.empty() ? L"(no file)" : document->path) +
                            L"\n\nCtrl+Shift+S: Save As\nAlt+F4: close";
  DrawTextW(painting.dc(), text.c_str(), -1, &area, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Viewer& viewer) {
  switch (message) {
    case WM_CREATE:
      if (viewer.fault.kind == Fault::Editor) {
        viewer.edit =
            CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0,
                            0, 0, 0, window, nullptr, viewer.instance, nullptr);
      }
      break;
    case WM_SIZE:
      if (viewer.edit) MoveWindow(viewer.edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      break;
    case WM_SETFOCUS:
      // As an editor does: whichever way the window came back to the front,
      // the typing goes on in its text.
      if (viewer.edit) {
        SetFocus(viewer.edit);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      if (viewer.edit) {
        viewer.log.Write(LOWORD(wParam) == WA_INACTIVE ? L"deactivated" : L"activated");
      }
      // As a viewer that brings its document up to date whenever it comes
      // to the front: its thread reads no input meanwhile.
      if ((viewer.fault.kind == Fault::Companion || viewer.fault.kind == Fault::Busy) &&
          LOWORD(wParam) != WA_INACTIVE && viewer.fault.interval_ms > 0) {
        Sleep(viewer.fault.interval_ms);
      }
      break;
    case WM_SHOWWINDOW:
      if (wParam && lParam == 0) {
        wchar_t title[256] = {};
        GetWindowTextW(window, title, 256);
        viewer.log.Write(L"shown", title);
        if (viewer.fault.kind == Fault::Pushy) {
          SetTimer(window, kPushTimer, NextPushMs(viewer), nullptr);
        }
      }
      break;
    case WM_TIMER:
      if (wParam == kSaveAsTimer) {
        KillTimer(window, kSaveAsTimer);
        if (const Document* document = CurrentDocument(viewer)) {
          const Document saved = *document;
          RunSaveAs(viewer.instance, window, saved, viewer.log);
        }
        return 0;
      }
      if (wParam == kPushTimer) {
        SetForegroundWindow(window);
        viewer.log.Write(L"pushed-front", GetForegroundWindow() == window ? L"" : L"refused");
        SetTimer(window, kPushTimer, NextPushMs(viewer), nullptr);
        return 0;
      }
      break;
    case WM_COPYDATA:
      if (viewer.fault.kind == Fault::Single) {
        const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (const std::optional<std::wstring> path = HandedOverPath(data)) {
          if (viewer.fault.title.empty()) {
            OpenDocument(window, viewer, *path);
          } else {
            OpenInWindowOfItsOwn(viewer, *path);
          }
          return TRUE;
        }
      }
      break;
    case kDocumentCountMessage:
      return static_cast<LRESULT>(viewer.documents.size());
    case WM_KEYDOWN:
      if (wParam == 'S' && Held(VK_CONTROL) && Held(VK_SHIFT) && !Held(VK_MENU)) {
        // A copy: the document may close while its Save As box is up.
        if (const Document* document = CurrentDocument(viewer)) {
          const Document saved = *document;
          if (viewer.fault.kind == Fault::FileDialog) {
            RunFileSaveDialog(window, saved, viewer.log);
          } else if (viewer.fault.kind == Fault::Slow) {
            // As a viewer that prepares its dialog first: the thread takes
            // its messages meanwhile, and the box comes later.
            SetTimer(window, kSaveAsTimer, kSlowSaveAsMs, nullptr);
          } else {
            RunSaveAs(viewer.instance, window, saved, viewer.log);
          }
        }
        return 0;
      }
      if (wParam == VK_F4 && Held(VK_CONTROL) && !Held(VK_SHIFT) && !Held(VK_MENU) &&
          viewer.fault.kind == Fault::Single) {
        CloseDocument(window, viewer);
        return 0;
      }
      // Enter and every other key: logged by the key hook, otherwise ignored.
      return 0;
    case WM_PAINT:
      if (viewer.edit) break;  // the edit box fills the window
      Paint(window, viewer);
      return 0;
    case WM_CLOSE:
      if (viewer.fault.kind == Fault::NoClose) {
        viewer.log.Write(L"refused-close");
        return 0;
      }
      if (!MayClose(window, viewer)) return 0;
      DestroyWindow(window);
      return 0;
    case WM_ENDSESSION:
      // The system ends the process after this without destroying the
      // window: the log gets its end here.
      if (wParam) viewer.log.Write(L"exit", L"session ends");
      return 0;
    case WM_DESTROY:
      viewer.log.Write(L"closed");
      if (viewer.ends_process) PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* viewer = reinterpret_cast<Viewer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (viewer) {
    try {
      return OnMessage(window, message, wParam, lParam, *viewer);
    } catch (...) {
      // Nothing unwinds into the system; the message gets the default.
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int ShowAndServe(Viewer& viewer, int show) {
  const wchar_t* class_name = ClassNameOf(viewer.fault);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = MainProc;
  window_class.hInstance = viewer.instance;
  window_class.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = class_name;
  if (!RegisterClassExW(&window_class)) {
    viewer.log.Write(L"error", L"no window class: error " + std::to_wstring(GetLastError()));
    return 1;
  }
  // The windows of documents handed over are plain viewer windows.
  if (viewer.fault.kind == Fault::Single) {
    window_class.lpszClassName = kClassName;
    RegisterClassExW(&window_class);
  }
  const std::wstring title = TitleOf(viewer);
  // Top left and narrow, clear of the program's centred window, which the
  // pictures of a run show; the editor at the bottom right, clear of that
  // window, of the viewers and of their centred dialogs, so that a click
  // into it lands in it whatever is in front.
  RECT place{0, 0, 300, 200};
  if (viewer.fault.kind == Fault::Editor) {
    RECT work{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    place = {work.right - 368, work.bottom - 168, work.right - 8, work.bottom - 8};
  }
  HWND window = CreateWindowExW(0, class_name, title.c_str(), WS_OVERLAPPEDWINDOW, place.left,
                                place.top, place.right - place.left, place.bottom - place.top,
                                nullptr, nullptr, viewer.instance, &viewer);
  if (!window) {
    viewer.log.Write(L"error", L"no window: error " + std::to_wstring(GetLastError()));
    return 1;
  }
  ShowWindow(window, show == SW_HIDE ? SW_SHOWNORMAL : show);
  UpdateWindow(window);
  SetForegroundWindow(window);
  if (viewer.fault.kind == Fault::Companion) StartCompanion(viewer.log);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

int Run(HINSTANCE instance, int show) noexcept {
  try {
    const Log log(LogPath());
    const std::wstring path = ArgumentAt(1);
    if (path == kCompanionSwitch) {
      return RunCompanion(
          instance, static_cast<DWORD>(std::wcstoul(ArgumentAt(2).c_str(), nullptr, 10)), log);
    }
    log.Write(L"start", path);

    const std::wstring faults = EnvironmentVariable(L"PAGELIFT_VIEWER_FAULTS").value_or(L"");
    const Fault fault = FaultFor(faults, FileNameOf(path));
    if (fault.kind == Fault::Single && HandToRunningViewer(path)) {
      log.Write(L"handed-over", path);
      log.Write(L"exit");
      return 0;
    }
    Viewer viewer{instance, log, {}, fault};
    viewer.push_seed = GetCurrentProcessId() ^ static_cast<std::uint32_t>(GetTickCount64());
    viewer.documents.push_back(DocumentOf(path, fault));
    if (fault.kind == Fault::Single) log.Write(L"opened-document", path);
    const KeyLogger keys(log, ClassNameOf(fault));

    // The system's file dialog is a COM object of this thread's apartment.
    const bool com = fault.kind == Fault::FileDialog &&
                     SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    int code = 0;
    if (fault.kind == Fault::Hidden) {
      ServeMessagesFor(kHiddenSeconds);
    } else if (ServeMessagesFor(fault.kind == Fault::Late   ? fault.seconds
                                : fault.kind == Fault::Slow ? kSlowWindowSeconds
                                                            : 0) &&
               (fault.kind != Fault::Splash ||
                ShowSplash(instance, viewer.documents.back(), log))) {
      code = ShowAndServe(viewer, show);
    }
    if (com) CoUninitialize();
    log.Write(L"exit");
    return code;
  } catch (...) {
    return 1;
  }
}

}  // namespace
}  // namespace pagelift::viewer

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  return pagelift::viewer::Run(instance, show);
}
