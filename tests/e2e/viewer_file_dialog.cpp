// The test viewer's newer Save As: the system's file dialog and its question.
#include "tests/e2e/viewer_file_dialog.h"

#include <shobjidl.h>

#include <string>

namespace pagelift::viewer {
namespace {

// Releases a COM interface at the end of its scope.
template <typename Interface>
class Held {
 public:
  Held() = default;
  ~Held() {
    if (pointer_) pointer_->Release();
  }
  // A copy would release the same reference a second time.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  // Overwrites the pointer without releasing what it held, so pass it only from a holder that is
  // still empty.
  Interface** put() { return &pointer_; }
  void** put_void() { return reinterpret_cast<void**>(&pointer_); }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  Interface* pointer_ = nullptr;
};

std::wstring Failure(const wchar_t* what, HRESULT hr) {
  wchar_t code[16] = {};
  wsprintfW(code, L"%08lX", static_cast<unsigned long>(hr));
  return std::wstring(what) + L": 0x" + code;
}

constexpr COMDLG_FILTERSPEC kPdfFiles[] = {{L"PDF files", L"*.pdf"}};

}  // namespace

void RunFileSaveDialog(HWND owner, const Document& document, const Log& log) {
  Held<IFileSaveDialog> dialog;
  HRESULT hr = CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IFileSaveDialog, dialog.put_void());
  if (FAILED(hr)) {
    log.Write(L"error", Failure(L"no file dialog", hr));
    return;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // Added to the options read just before, so the dialog's defaults stay. FOS_FORCEFILESYSTEM
  // limits the choice to items with a file system path, which SIGDN_FILESYSPATH below relies on.
  dialog->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM);
  dialog->SetFileTypes(1, kPdfFiles);
  dialog->SetFileName(document.name.c_str());
  Held<IShellItem> folder;
  // A folder that can't be resolved isn't an error here: the dialog then opens in a folder of its
  // own choosing.
  if (SUCCEEDED(SHCreateItemFromParsingName(document.folder.c_str(), nullptr, IID_IShellItem,
                                            folder.put_void()))) {
    dialog->SetFolder(folder.operator->());
  }
  // Logged before Show, which blocks until the dialog is closed.
  log.Write(L"dialog", L"file dialog");
  hr = dialog->Show(owner);
  if (FAILED(hr)) {
    // Cancelling arrives as a failed HRESULT too, so it is told apart here; either way nothing is
    // written.
    log.Write(L"dialog-closed", hr == HRESULT_FROM_WIN32(ERROR_CANCELLED)
                                    ? L"file dialog: cancelled"
                                    : Failure(L"file dialog", hr));
    return;
  }
  Held<IShellItem> chosen;
  PWSTR path = nullptr;
  if (FAILED(dialog->GetResult(chosen.put())) ||
      FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
    log.Write(L"error", L"file dialog: no file chosen");
    return;
  }
  // Copied first, because the shell allocated `path` and the caller must free it with
  // CoTaskMemFree.
  const std::wstring target = path;
  CoTaskMemFree(path);
  log.Write(L"dialog-closed", L"file dialog");
  SaveAndLog(document, target, log);
}

}  // namespace pagelift::viewer
