// The viewer's Save As box, its overwrite question and its error box.
#include "tests/e2e/viewer_dialogs.h"

#include "tests/e2e/viewer_resources.h"
#include "tests/e2e/viewer_save.h"

namespace pagelift::viewer {
namespace {

constexpr const wchar_t* kSaveAsTitle = L"Save As";
constexpr const wchar_t* kConfirmTitle = L"Confirm Save As";
constexpr const wchar_t* kErrorTitle = L"Error";
constexpr const wchar_t* kGermanSaveAsTitle = L"Speichern unter";
constexpr const wchar_t* kGermanConfirmTitle = L"Speichern unter best\u00E4tigen";
// A viewer's own question is titled like the viewer.
constexpr const wchar_t* kOwnQuestionTitle = L"Test Viewer";

const wchar_t* SaveAsTitle(const Document& document) {
  return document.german_dialogs ? kGermanSaveAsTitle : kSaveAsTitle;
}
const wchar_t* ConfirmTitle(const Document& document) {
  return document.german_dialogs ? kGermanConfirmTitle : kConfirmTitle;
}

struct SaveAsState {
  HINSTANCE instance = nullptr;
  const Document& document;
  const Log& log;
  bool shown = false;
};

struct ConfirmState {
  SaveAsState& save_as;
  std::wstring name;
  std::wstring target;
  bool shown = false;
};

template <typename State>
State* StateOf(HWND dialog) {
  return reinterpret_cast<State*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

void KeepState(HWND dialog, LPARAM lParam) {
  SetWindowLongPtrW(dialog, DWLP_USER, lParam);
}

std::wstring TextOf(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(control, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

// A bare name goes into the document's folder; a path is taken as it is.
std::wstring TargetOf(const Document& document, const std::wstring& name) {
  if (name.find_first_of(L"\\/:") != std::wstring::npos || document.folder.empty()) return name;
  const wchar_t last = document.folder.back();
  return document.folder + (last == L'\\' || last == L':' ? L"" : L"\\") + name;
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void Save(const SaveAsState& state, const std::wstring& target) {
  SaveAndLog(state.document, target, state.log);
}

// The ids of the question's Yes and No: the system's, or, for a viewer's
// own question, its own.
bool IsYes(WORD id) {
  return id == IDYES || id == IDC_OWN_YES;
}
bool IsNo(WORD id) {
  return id == IDNO || id == IDC_OWN_NO;
}

void LogShownOnce(bool& shown, const Log& log, const wchar_t* title) {
  if (shown) return;
  shown = true;
  log.Write(L"dialog", title);
}

INT_PTR CALLBACK ConfirmProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  try {
    switch (message) {
      case WM_INITDIALOG: {
        KeepState(dialog, lParam);
        const auto& state = *reinterpret_cast<const ConfirmState*>(lParam);
        if (!state.save_as.document.yes_default) {
          SetWindowTextW(dialog, ConfirmTitle(state.save_as.document));
        }
        const std::wstring text = state.name + L" already exists.\nDo you want to replace it?";
        SetDlgItemTextW(dialog, IDC_MESSAGE, text.c_str());
        // No is where the focus starts, as in the system's own question;
        // Yes in a viewer's own that takes it for the usual answer.
        const int focused = state.save_as.document.yes_default ? IDC_OWN_YES : IDNO;
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, focused)),
                     TRUE);
        return FALSE;
      }
      case WM_SHOWWINDOW:
        if (ConfirmState* state = StateOf<ConfirmState>(dialog); state && wParam) {
          LogShownOnce(state->shown, state->save_as.log,
                       state->save_as.document.yes_default ? kOwnQuestionTitle
                                                           : ConfirmTitle(state->save_as.document));
        }
        return FALSE;
      case WM_COMMAND: {
        const WORD id = LOWORD(wParam);
        if (IsYes(id)) {
          const ConfirmState& state = *StateOf<ConfirmState>(dialog);
          state.save_as.log.Write(L"answered", L"Yes");
          Save(state.save_as, state.target);
          EndDialog(dialog, IDYES);
          return TRUE;
        }
        if (IsNo(id) || id == IDCANCEL) {
          StateOf<ConfirmState>(dialog)->save_as.log.Write(L"answered",
                                                           IsNo(id) ? L"No" : L"Cancel");
          EndDialog(dialog, IDNO);
          return TRUE;
        }
        return FALSE;
      }
    }
  } catch (...) {
    // Nothing unwinds into the dialog manager; the box stays as it was.
  }
  return FALSE;
}

// The end of a modal box as the log shows it.
void LogEnded(const Log& log, const wchar_t* title, INT_PTR result) {
  if (result == -1) {
    log.Write(L"error",
              std::wstring(title) + L": no dialog, error " + std::to_wstring(GetLastError()));
  } else {
    log.Write(L"dialog-closed", title);
  }
}

// Asks before `target` is replaced; true once it was saved.
bool ConfirmAndSave(HWND save_as, SaveAsState& state, std::wstring name, std::wstring target) {
  ConfirmState confirm{state, std::move(name), std::move(target)};
  const bool own = state.document.yes_default;
  const INT_PTR answer = DialogBoxParamW(
      state.instance, MAKEINTRESOURCEW(own ? IDD_OWN_QUESTION : IDD_CONFIRM_SAVE_AS), save_as,
      ConfirmProc, reinterpret_cast<LPARAM>(&confirm));
  LogEnded(state.log, own ? kOwnQuestionTitle : ConfirmTitle(state.document), answer);
  return answer == IDYES;
}

void OnSave(HWND dialog, SaveAsState& state) {
  const std::wstring name = TextOf(GetDlgItem(dialog, IDC_FILE_NAME));
  if (name.empty()) {
    MessageBeep(MB_ICONWARNING);
    return;
  }
  if (state.document.save_fails) {
    // As a viewer that cannot write reports it: a box of its own over the
    // Save As box, which stays up for another try once the box is gone.
    state.log.Write(L"dialog", kErrorTitle);
    MessageBoxW(dialog, L"The file could not be saved.", kErrorTitle, MB_OK | MB_ICONERROR);
    state.log.Write(L"dialog-closed", kErrorTitle);
    return;
  }
  const std::wstring target = TargetOf(state.document, name);
  if (FileExists(target)) {
    if (ConfirmAndSave(dialog, state, name, target)) EndDialog(dialog, IDOK);
    return;
  }
  Save(state, target);
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK SaveAsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  try {
    switch (message) {
      case WM_INITDIALOG: {
        KeepState(dialog, lParam);
        const auto& state = *reinterpret_cast<const SaveAsState*>(lParam);
        SetWindowTextW(dialog, SaveAsTitle(state.document));
        SetDlgItemTextW(dialog, IDC_FILE_NAME, state.document.name.c_str());
        // The name box takes the focus with its text selected, ready to be
        // typed over or kept with Enter.
        SendMessageW(dialog, WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_FILE_NAME)), TRUE);
        return FALSE;
      }
      case WM_SHOWWINDOW:
        if (SaveAsState* state = StateOf<SaveAsState>(dialog); state && wParam) {
          LogShownOnce(state->shown, state->log, SaveAsTitle(state->document));
        }
        return FALSE;
      case WM_COMMAND:
        switch (LOWORD(wParam)) {
          case IDOK:
            OnSave(dialog, *StateOf<SaveAsState>(dialog));
            return TRUE;
          case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
  } catch (...) {
    // Nothing unwinds into the dialog manager; the box stays as it was.
  }
  return FALSE;
}

}  // namespace

// Blocks the UI thread for the slow-save fault, then writes, as a viewer
// busy with a big document would.
void SaveAndLog(const Document& document, const std::wstring& target, const Log& log) {
  if (document.slow_save_seconds > 0) Sleep(document.slow_save_seconds * 1000);
  const std::wstring failure = SaveWithMarker(document.path, target, document.save_holding_ms);
  if (failure.empty()) {
    log.Write(L"wrote", target);
  } else {
    log.Write(L"error", failure);
  }
}

void RunSaveAs(HINSTANCE instance, HWND owner, const Document& document, const Log& log) {
  SaveAsState state{instance, document, log};
  const INT_PTR result = DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SAVE_AS), owner, SaveAsProc,
                                         reinterpret_cast<LPARAM>(&state));
  LogEnded(log, SaveAsTitle(document), result);
}

}  // namespace pagelift::viewer
