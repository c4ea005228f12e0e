// The question before a run as a task dialog with command links, or as a
// dialog of the program's own where the system has no task dialog.
#include "run/run_offer_box_win32.h"

#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/wide_text.h"

namespace pagelift {
namespace {

std::optional<RunPace> PaceOf(int answer) {
  if (answer == kAtViewersPace) return RunPace::Viewers;
  if (answer == kAtFixedPace) return RunPace::Fixed;
  return std::nullopt;
}

// Empty when the system has no task dialog (comctl32 before version 6) or
// it could not be shown.
std::optional<int> AskInTaskDialog(HWND owner, const std::u16string& title, const RunOffer& offer) {
  using TaskDialogIndirectFn = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
  // The comctl32 the manifest asked for, loaded with the program: a load by
  // the system folder's path would be the old one, without task dialogs.
  HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
  if (!comctl) return std::nullopt;
  auto show = reinterpret_cast<TaskDialogIndirectFn>(
      reinterpret_cast<void*>(GetProcAddress(comctl, "TaskDialogIndirect")));
  if (!show) return std::nullopt;
  // A command link's text up to its first '\n' is its title, the rest its
  // note, as the offer's answers are written.
  const TASKDIALOG_BUTTON buttons[] = {{kAtViewersPace, Wide(offer.viewers_pace)},
                                       {kAtFixedPace, Wide(offer.fixed_pace)}};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.dwFlags =
      TDF_USE_COMMAND_LINKS | TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
  config.pszWindowTitle = Wide(title);
  config.pszContent = Wide(offer.question);
  config.cButtons = static_cast<UINT>(std::size(buttons));
  config.pButtons = buttons;
  config.nDefaultButton = IDCANCEL;
  int answer = IDCANCEL;
  if (FAILED(show(&config, &answer, nullptr, nullptr))) return std::nullopt;
  return answer;
}

// An in-memory dialog template, its items DWORD-aligned as the system reads
// them; sizes in dialog units.
class DialogTemplate {
 public:
  DialogTemplate(const std::u16string& title, short width, short height) {
    Align();
    const DWORD style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    Dword(style);
    Dword(0);  // extended style
    Word(0);   // items, counted as they are added
    Word(0);
    Word(0);
    Word(static_cast<WORD>(width));
    Word(static_cast<WORD>(height));
    Word(0);  // no menu
    Word(0);  // the standard dialog class
    Text(title);
    Word(8);  // the system's dialog font at 8 points
    Text(u"MS Shell Dlg");
  }

  void Add(DWORD style, short x, short y, short cx, short cy, WORD id, WORD control_class,
           const std::u16string& text) {
    Align();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (short value : {x, y, cx, cy}) Word(static_cast<WORD>(value));
    Word(id);
    Word(0xFFFF);  // a predefined class by its atom
    Word(control_class);
    Text(text);
    Word(0);  // no creation data
    ++words_[kCountAt];
  }

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Text(const std::u16string& text) {
    for (char16_t c : text) Word(c);
    Word(0);
  }
  void Align() {
    if (words_.size() % 2 != 0) Word(0);
  }

  // Where the items' count is: after the style and the extended style.
  static constexpr std::size_t kCountAt = 4;
  std::vector<WORD> words_;
};

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;

INT_PTR CALLBACK OwnDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // Cancel is the default, and where the focus starts.
      SetFocus(GetDlgItem(dialog, IDCANCEL));
      return FALSE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == kAtViewersPace || id == kAtFixedPace || id == IDCANCEL) {
        EndDialog(dialog, id);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

int AskInOwnDialog(HWND owner, const std::u16string& title, const RunOffer& offer) {
  constexpr short kWidth = 280;
  constexpr short kMargin = 7;
  constexpr short kInner = kWidth - 2 * kMargin;
  constexpr short kQuestionHeight = 40;
  constexpr short kAnswerHeight = 34;
  constexpr short kGap = 4;
  constexpr short kCancelTop = kMargin + kQuestionHeight + kGap + 2 * (kAnswerHeight + kGap);
  DialogTemplate form(title, kWidth, kCancelTop + 14 + kMargin);
  form.Add(SS_LEFT | SS_NOPREFIX, kMargin, kMargin, kInner, kQuestionHeight, 0xFFFF, kStaticClass,
           offer.question);
  // Two lines each, as a command link has them: the pace with its time,
  // and what it waits for.
  short top = kMargin + kQuestionHeight + kGap;
  for (const auto& [id, text] : {std::pair{kAtViewersPace, &offer.viewers_pace},
                                 std::pair{kAtFixedPace, &offer.fixed_pace}}) {
    form.Add(BS_PUSHBUTTON | BS_MULTILINE | BS_LEFT | WS_TABSTOP, kMargin, top, kInner,
             kAnswerHeight, static_cast<WORD>(id), kButtonClass, *text);
    top = static_cast<short>(top + kAnswerHeight + kGap);
  }
  form.Add(BS_DEFPUSHBUTTON | WS_TABSTOP, kWidth - kMargin - 50, kCancelTop, 50, 14, IDCANCEL,
           kButtonClass, u"Cancel");
  const INT_PTR answer =
      DialogBoxIndirectParamW(GetModuleHandleW(nullptr), form.Get(), owner, OwnDialogProc, 0);
  return answer <= 0 ? IDCANCEL : static_cast<int>(answer);
}

}  // namespace

std::optional<RunPace> AskRunOffer(HWND owner, const std::u16string& title, const RunOffer& offer,
                                   OfferBox box) {
  if (box == OfferBox::Best) {
    if (const std::optional<int> answer = AskInTaskDialog(owner, title, offer)) {
      return PaceOf(*answer);
    }
  }
  return PaceOf(AskInOwnDialog(owner, title, offer));
}

}  // namespace pagelift
