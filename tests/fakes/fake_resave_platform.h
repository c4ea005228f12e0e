// The re-save run's world in virtual time, and the main window's view of it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "run/progress_view.h"
#include "run/resave_platform.h"
#include "run/viewer_at_work.h"
#include "tests/fakes/fake_directory_source.h"
#include "watch/key_guard.h"

namespace pagelift::testing {

// How the scripted viewer behaves for every file it is asked to open.
struct ViewerBehaviour {
  // The viewer's window appears this long after the file was opened; never
  // when empty.
  std::optional<std::int32_t> window_after_ms = 0;
  // Its title: the file name and this. A title that does not begin with the
  // file's name can be had with `title_override`.
  std::u16string title_suffix = u" - Viewer";
  std::optional<std::u16string> title_override;
  bool shows_dialogs = true;
  bool closes = true;
  // A viewer with one window for every document (tabs): an open retitles
  // the viewer's window that is there already, when there is one, and
  // Ctrl+F4 closes the document shown, showing the one below again.
  bool reuses_window = false;
  // Its dialogs: owned by the window they come from (modal, so that window
  // takes no input while they are up), or unowned windows of its process;
  // or a picker hosted by another process and owned by the viewer's window.
  bool dialogs_owned = true;
  bool dialogs_in_other_process = false;
  // Enter in its "Save As" brings up an "Error" box over it and saves
  // nothing; the "Save As" stays up when the box is closed.
  bool error_after_save_as = false;
  // Files it shows no window for, whatever `window_after_ms` says.
  std::set<std::u16string> no_window_for;
  // Its dialogs' titles: in the system's language.
  std::u16string save_as_title = u"Save As";
  // Whether the system can read its Save As's buttons, Save (IDOK) and
  // Cancel.
  bool save_as_buttons_readable = true;
  std::u16string confirm_title = u"Confirm Save As";
  // The shell says which process an open started: the viewer's own, or
  // none when the file goes to a viewer that runs already.
  bool started_by_open = true;
  // Its window closes when asked to (a close request); one that only
  // Alt+F4 ends stays.
  bool closes_when_asked = true;
  // Its overwrite question: the ids of its Yes and its No, in that order,
  // as the system reads them (none: they cannot be read), and the one that
  // has the focus when it comes. Left and Right move the focus round them.
  std::vector<std::int32_t> confirm_buttons = {6, 7};
  std::size_t confirm_focus = 1;
  bool confirm_buttons_readable = true;
  // A window of its process titled "<file> - Loading..." shows first, for
  // this long, and then makes way for the viewer's own.
  std::optional<std::int32_t> splash_ms;
  // Before its window closes it asks whether to save the changes (Yes, No,
  // Cancel; Yes has the focus): never, at the first close of each file, or
  // at every close. Yes saves the file again and closes, No closes, Cancel
  // (and Alt+F4) leaves the window open.
  enum class Asks { Never, Once, Always } asks_before_closing = Asks::Never;
  bool question_buttons_readable = true;
  // After Ctrl+Shift+S it is busy this long and answers no message before
  // its Save As comes; keys sent meanwhile wait in its queue and then go to
  // whatever window it shows.
  std::int32_t busy_before_save_as_ms = 0;

  // How long it takes over each step, for a run that waits for what it
  // waits for. Its window takes no keys for `deaf_ms` after it shows: its
  // thread answers nothing, its process is not input-idle, and keys that
  // come meanwhile are lost. Its Save As and its overwrite question come so
  // long after the keys that ask for them. The save holds the file open to
  // write for `save_ms` after the Yes, its dialogs up and its thread busy
  // (keys wait in its queue), the new size and time there from its start.
  // Its window closes so long after Alt+F4 or a close request.
  std::int32_t deaf_ms = 0;
  std::int32_t save_as_after_ms = 0;
  std::int32_t confirm_after_ms = 0;
  std::int32_t save_ms = 0;
  std::int32_t closes_after_ms = 0;
  // Its overwrite question's Yes closes its dialogs and writes nothing.
  bool never_saves = false;
};

// The run's world in virtual time: a clock that pauses advance, a desktop of
// top-level windows with a scripted viewer that reacts to the keys played
// into the foreground window, clicks that the pump delivers at chosen
// moments, a person who types and holds mouse buttons at chosen moments, and
// one timeline of everything that happened.
class FakeResavePlatform : public ResavePlatform,
                           public DesktopWindows,
                           public KeyboardWatch,
                           public ViewerAtWork {
 public:
  FakeResavePlatform();

  // The timeline: "<ms> <what>", in order.
  std::vector<std::string> timeline;
  void Note(const std::string& what);
  std::int64_t now_ms = 0;

  // What a user sees of a run from elsewhere, in order and without times:
  // the view's writes (also in the timeline), the taskbar button's
  // ("taskbar normal", "taskbar 2/5"), the awake request ("awake on") and
  // the flash, which the timeline leaves out.
  std::vector<std::string> signals;
  void Signal(const std::string& what) { signals.push_back(what); }
  bool awake = false;  // the system's state, as the last request left it

  // Folders the picker returns, one per call (then empty), and what listing
  // them gives: files, or the system's message when the folder's path
  // cannot be expanded, which the listing throws as Error. The file system
  // the listing reads is made from them when the run asks for it.
  std::vector<std::u16string> picks;
  std::map<std::u16string, std::vector<std::u16string>> trees;
  std::map<std::u16string, std::u16string> listing_errors;
  std::map<std::u16string, std::int64_t> sizes;  // default 1000 bytes
  // What a file's save makes its size; a save keeps it otherwise.
  std::map<std::u16string, std::int64_t> sizes_after_save;
  // Files that cannot be read (deleted, moved); a save writes a file anew.
  std::set<std::u16string> gone;
  // Files the shell refuses to open, with the system's error code and its
  // message; the timeline gets "open <path> refused".
  struct Refusal {
    std::uint32_t error = 0;
    std::u16string message;
  };
  std::map<std::u16string, Refusal> refused;
  ViewerBehaviour viewer;
  // The picker's next folder is C:\t, holding f1.pdf ... fN.pdf.
  void PickFolderWith(int count);

  // A click waiting for the first pump at or after `at_ms`.
  void ClickAt(std::int64_t at_ms, std::function<void()> click);
  // Something happens on the desktop at that moment, whatever the program
  // is doing (the window manager does not wait for a pump); the timeline
  // gets `what`.
  void At(std::int64_t at_ms, std::string what, std::function<void()> change);
  // The user brings a window to the front at that moment.
  void ForegroundAt(std::int64_t at_ms, const std::u16string& title);
  // While set, no program can take the foreground from the window in front
  // (the system refuses the activation); the user still can.
  bool foreground_locked = false;

  // A person types `text` from that moment on, a letter every `ms_a_letter`,
  // into whatever window is in front when the letter comes, unless the
  // keyboard watch holds it back; the timeline gets "person types <text>".
  void TypesAt(std::int64_t at_ms, const std::u16string& text, std::int32_t ms_a_letter = 150);
  // A person holds a mouse button down over that span (a drag), in the
  // window in front.
  void HoldsButton(std::int64_t from_ms, std::int64_t to_ms);
  // A person clicks into the window with that title, which comes to the
  // front (no lock stops a click).
  void ClicksInto(std::int64_t at_ms, const std::u16string& title);
  bool watching = false;  // the keyboard watch is on
  int letters_typed = 0;
  // Letters the watch held while a viewer's window was in front and let go
  // of at its end, never typed into any window.
  int letters_never_typed = 0;
  std::vector<std::int64_t> others_input_ms;  // every letter, press and release
  // Each change of the window in front: when, and its title ("" for none).
  std::vector<std::pair<std::int64_t, std::u16string>> fronts;
  // The window in front once everything of that moment has happened.
  std::u16string FrontAfter(std::int64_t at_ms) const;

  // Counters for the tests that look at totals rather than the timeline.
  int polls = 0;
  int opens = 0;
  std::vector<std::string> keys_sent;  // "<keys> > <window title>"
  // The next so many Ctrl+Shift+S lose their Ctrl on the way (the window
  // gets Shift+S), and the keys report that they did not go in whole.
  int ctrl_lost = 0;
  // The next so many sequences of these keys reach no window (the front
  // changed before the viewer read them), and report that they did not go
  // in whole.
  std::map<std::u16string, int> lost_on_the_way;
  // The next so many sequences go in whole and report that they did not.
  int misreported = 0;
  std::vector<std::u16string> saved;
  std::vector<std::u16string> activated;  // titles the search brought to the front

  // The desktop, topmost first. It starts with the program's own two
  // windows: the main window in front and the About window, hidden.
  struct Window {
    // Desktop: the desktop and the shell's windows (taskbar, WorkerW).
    // Question: the viewer's question before it closes; Splash: the window
    // it shows while it starts.
    enum Kind { Own, Other, Desktop, Viewer, SaveAs, Confirm, Error, Question, Splash } kind;
    std::u16string title;
    std::u16string file;  // the viewer's file
    bool visible = true;
    WindowHandle handle = WindowHandle::None;  // given when it is added
    WindowHandle owner = WindowHandle::None;
    std::uint32_t process = 0;  // 0: a process of its own (ours for Own)
    // A tabbed viewer's documents below the one it shows: title and file.
    std::vector<std::pair<std::u16string, std::u16string>> tabs_below = {};
    // What the run did to it: the keys it got, its activation requests.
    std::vector<std::string> got = {};
    int activations = 0;
    // The person's letters that reached it, and the close requests it got.
    std::u16string typed = {};
    int close_requests = 0;
    // A dialog's push buttons as the system reads them (empty: they cannot
    // be read), and which one has the focus, whether they can be read or not.
    std::vector<std::int32_t> buttons = {};
    std::size_t focus = 0;
    bool buttons_read = true;
    // False: it takes no input, whatever it owns (a window that shows the
    // viewer is busy).
    bool enabled = true;
    // Its thread answers nothing and its keys are lost until then.
    std::int64_t deaf_until_ms = 0;
  };
  std::vector<Window> windows;
  // Puts a window on top without giving it the foreground.
  void AddWindow(Window window);
  const Window* Foreground() const;
  const Window* FindTitle(const std::u16string& title) const;
  void SetForegroundTitle(const std::u16string& title);

  // What the folder picker gives the main window: "pick" in the timeline.
  std::u16string PickFolder();
  DirectorySource& Directories() override;
  std::optional<FileStamp> ReadFileStamp(const std::u16string& path) override;
  FileOpen OpenFile(const std::u16string& path) override;
  std::int32_t Pause(std::int32_t ms) override;
  std::int64_t NowMs() override { return now_ms; }
  void ProcessMessages() override;
  // The window answers before each directory is listed: the clicks due
  // then are handled, with no "pump" in the timeline.
  void WhileAnswering(const std::function<void()>& work,
                      const std::function<void()>& before_answering) override;
  bool SendKeys(const char16_t* keys) override;
  WindowHandle FindWindowByTitle(const char16_t* title, const WindowFilter& accept) override;
  DesktopWindows& Windows() override { return *this; }
  ViewerAtWork& Viewer() override { return *this; }
  KeyboardWatch& Persons() override { return *this; }
  // The main window's own acts, which its view hands on.
  void KeepSystemAwake(bool on);
  bool MainWindowInFront();
  void BringMainWindowToFront();
  void FlashMainWindow();

  // The viewer at work: a close request does what the window's close box
  // does; what the run sees of the viewer is counted in `signs_asked`, and
  // is not in the timeline.
  void AskToClose(WindowHandle window) override;
  bool AnswersAtOnce(WindowHandle window) override;
  bool InputIdle(std::uint32_t process) override;
  bool ClosedToWriters(const std::u16string& path) override;
  int signs_asked = 0;

  // The desktop as the window search sees it.
  WindowHandle FindTopLevelWindow(WindowHandle after, const char16_t* title) override;
  void EnumTopLevelWindows(EnumWindowsCallback callback, std::intptr_t context) override;
  void ReadWindowTitle(WindowHandle window, char16_t* buffer, int capacity) override;
  void SendSysCommand(WindowHandle, std::uint32_t, std::intptr_t) override {}
  void BringToForeground(WindowHandle window) override;
  bool IsWindowVisible(WindowHandle window) override;
  std::uint32_t WindowProcess(WindowHandle window) override;
  std::uint32_t OwnProcess() override { return kOwnProcess; }
  WindowHandle ForegroundWindow() override;
  bool IsShellWindow(WindowHandle window) override;
  WindowHandle WindowOwner(WindowHandle window) override;
  bool IsWindowEnabled(WindowHandle window) override;
  int ReadDialogButtons(WindowHandle dialog, DialogButton* buttons, int capacity) override;
  // A dialog's buttons answer as Enter does with the focus on them, whatever
  // window is in front, which they leave as it is; the timeline gets
  // "pressed <id> in <title>".
  bool PressDialogButton(WindowHandle dialog, std::int32_t id) override;
  bool AnswersMessages(WindowHandle window) override;
  int presses = 0;

  // The person, as the keyboard watch sees them.
  void Watch(bool on) override;
  std::int64_t MsSinceOthersInput() override;
  bool MouseButtonHeld() override { return button_held_; }
  WindowHandle WindowOfOthersInput() override { return last_input_window_; }
  void KeepOthersKeysOutOf(std::shared_ptr<const KeptWindows> kept) override;
  bool HoldsOthersKeys() override { return !held_letters_.empty(); }
  void HandHeldKeysTo(WindowHandle window) override;

 private:
  // The trees as directories; the timeline gets "list <folder>" when the
  // listing begins with a folder.
  class Trees : public FakeDirectorySource {
   public:
    explicit Trees(FakeResavePlatform& platform) : platform_(platform) {}
    FullPath ExpandFullPath(const std::u16string& path) override;
    bool ListDirectory(const std::u16string& path,
                       const std::function<void(const DirectoryEntry&)>& each) override;

   private:
    FakeResavePlatform& platform_;
  };
  Trees directories_{*this};

  static constexpr std::uint32_t kOwnProcess = 1;
  // Hosts the file pickers of viewers whose dialogs are another process's.
  static constexpr std::uint32_t kPickerProcess = 0x7000;
  WindowHandle main_window_ = WindowHandle::None;
  const Window* Find(WindowHandle handle) const;
  WindowHandle NewHandle() { return static_cast<WindowHandle>(next_handle_++); }
  void ShowDueWindows();
  void Open(Window window);
  Window DialogOf(const Window& from, Window::Kind kind, std::u16string title);
  void CloseWhere(const std::function<bool(const Window&)>& which);
  void ApplyKeys(const std::u16string& keys);
  Window SaveAsOf(const Window& viewer_window);
  // The Save As's Save, and the overwrite question's answer (`yes` or not).
  void SaveAsSaves(const Window& save_as);
  void ConfirmAnswers(const Window& confirm, bool yes);
  // The viewer's answer to Alt+F4 or a close request: closed, or its question.
  void CloseViewer(const Window& viewer_window);
  void Save(const std::u16string& file, const char* what);
  // The overwrite question's Yes: written at once, or over `save_ms`.
  void AnswerOverwrite(const Window& confirm);
  // `what` happens so long from now, at once when that is 0.
  void After(std::int32_t ms, const std::string& what, std::function<void()> change);
  bool Busy(std::uint32_t process) const {
    return now_ms < busy_until_ms_ && process == busy_process_;
  }

  struct Pending {
    std::int64_t at_ms;
    std::u16string file;
    std::uint32_t process;
  };
  std::vector<Pending> pending_windows_;
  struct Click {
    std::int64_t at_ms;
    std::function<void()> click;
  };
  std::vector<Click> clicks_;
  void DeliverClicks();
  const std::function<void()>* before_answering_ = nullptr;  // while listing
  struct Change {
    std::int64_t at_ms;
    std::string what;
    std::function<void()> change;
  };
  std::vector<Change> changes_;
  std::uint32_t next_viewer_process_ = 0x100;
  std::size_t foreground_ = 0;  // index into windows; windows.size() for none
  std::set<std::u16string> asked_before_closing_;
  std::int64_t busy_until_ms_ = 0;
  std::uint32_t busy_process_ = 0;
  std::vector<std::u16string> queued_keys_;
  std::size_t next_pick_ = 0;
  std::map<std::u16string, std::uint64_t> written_;  // last-write times
  std::map<std::u16string, std::int64_t> writing_until_ms_;
  std::uintptr_t next_handle_ = 0x10;
  std::optional<std::int64_t> last_others_input_ms_;
  bool button_held_ = false;
  std::shared_ptr<const KeptWindows> kept_;
  KeyGuard guard_;
  WindowHandle last_input_window_ = WindowHandle::None;
  WindowHandle hand_held_to_ = WindowHandle::None;
  std::u16string held_letters_;
  KeyGuard::Verdict Judge(bool own);
  void DeliverHeld();
  void NoteFront();
};

// The main window's status text and progress bar, writing into the timeline
// and the signals, and its taskbar button, writing into the signals.
class FakeProgressView : public ProgressView {
 public:
  explicit FakeProgressView(FakeResavePlatform& platform) : platform_(platform) {}
  std::u16string status;
  std::u16string StatusText() const override { return status; }
  int max = 140;
  int position = 0;

  void SetStatusText(const std::u16string& text) override;
  int Max() const override { return max; }
  void SetMax(int value) override;
  int Position() const override { return position; }
  void SetPosition(int value) override;
  // The end-of-run boxes: the timeline gets "warning" or "summary" (the
  // information box) and the first line; the whole texts are kept.
  std::vector<std::u16string> warnings;
  std::vector<std::u16string> summaries;
  void ShowRunSummary(const std::u16string& text, bool warning) override;
  char16_t DecimalPoint() const override { return u'.'; }
  char16_t ThousandsSeparator() const override { return u','; }
  bool closing = false;  // the main window closed during the run
  bool Closing() const override { return closing; }
  // Go and Cancel as the run leaves them: "0 go off, cancel on" and the
  // like, each change with the time it came.
  std::vector<std::string> buttons;
  RunState run_state = RunState::Idle;
  void SetRunState(RunState to) override;
  // The questions asked before a run (their texts, and the whole offers),
  // the answer each gets (the fixed pace unless a test says otherwise, none
  // for Cancel), and how many files had been opened when the last was asked.
  std::vector<std::u16string> questions;
  std::vector<RunOffer> offers;
  std::optional<RunPace> answer = RunPace::Fixed;
  int opens_when_asked = -1;
  // The picker of the platform's world.
  std::u16string PickFolder() override { return platform_.PickFolder(); }
  std::optional<RunPace> AskToStart(const RunOffer& offer) override;
  std::vector<std::u16string> told;
  void Tell(const std::u16string& text) override { told.push_back(text); }
  void SetTaskbarState(TaskbarState state) override;
  void SetTaskbarValue(int value, int of) override;
  void KeepSystemAwake(bool awake) override { platform_.KeepSystemAwake(awake); }
  bool MainWindowInFront() override { return platform_.MainWindowInFront(); }
  void BringMainWindowToFront() override { platform_.BringMainWindowToFront(); }
  void FlashMainWindow() override { platform_.FlashMainWindow(); }

 private:
  void Write(const std::string& what);
  FakeResavePlatform& platform_;
};

}  // namespace pagelift::testing
