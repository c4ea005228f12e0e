// The re-save run's world in virtual time, and the main window's view of it.
#include "tests/fakes/fake_resave_platform.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "base/text_case.h"
#include "base/utf8.h"
#include "listing/name_pattern.h"
#include "listing/tree_listing.h"
#include "run/file_names.h"

namespace pagelift::testing {

// Plays the desktop, the files, the viewer and the person at the keyboard, against a clock that
// Pause moves forward. Tests and opened files schedule changes, which ShowDueWindows applies once
// their time has come. Keys pass through SendKeys and the key guard to ApplyKeys, which acts on
// the window in front and leads from the viewer over its save dialog and confirmation to Save. All
// of this shares the window list, topmost first, and foreground_, an index into it that means no
// window when it is past the end. NoteFront follows changes of that index and delivers held
// letters.
FakeResavePlatform::FakeResavePlatform() {
  windows.push_back({Window::Own, u"Corvitan Pagelift", {}, true, NewHandle()});
  windows.push_back({Window::Own, u"About", {}, false, NewHandle()});
  // Known only once the windows exist, so not in the initialiser list.
  main_window_ = windows.front().handle;  // NOLINT(cppcoreguidelines-prefer-member-initializer)
}

// A count of 2 gives C:\t\f1.pdf and C:\t\f2.pdf. The number is a single character counted up from
// '0', so the count must not exceed 9.
void FakeResavePlatform::PickFolderWith(int count) {
  picks.emplace_back(u"C:\\t");
  for (int i = 1; i <= count; ++i) {
    trees[u"C:\\t"].push_back(u"C:\\t\\f" + std::u16string(1, char16_t(u'0' + i)) + u".pdf");
  }
}

// Puts a window on top without giving it the foreground. The insertion shifts every index, so the
// front window is remembered by handle and looked up again.
void FakeResavePlatform::AddWindow(Window window) {
  const Window* before = Foreground();
  const WindowHandle keep = before ? before->handle : WindowHandle::None;
  window.handle = NewHandle();
  windows.insert(windows.begin(), std::move(window));
  // Past the end means no window in front; that stands if there was none before.
  foreground_ = windows.size();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].handle == keep) foreground_ = i;
  }
}

void FakeResavePlatform::Note(const std::string& what) {
  timeline.push_back(std::to_string(now_ms) + " " + what);
}

// The click only waits in a queue: it runs at the first delivery at or after its time, when the
// run pumps messages or lists a directory while answering.
void FakeResavePlatform::ClickAt(std::int64_t at_ms, std::function<void()> click) {
  clicks_.push_back({at_ms, std::move(click)});
}

// The change is applied by the first ShowDueWindows at or after its time. An empty text keeps it
// out of the timeline.
void FakeResavePlatform::At(std::int64_t at_ms, std::string what, std::function<void()> change) {
  changes_.push_back({at_ms, std::move(what), std::move(change)});
}

void FakeResavePlatform::ForegroundAt(std::int64_t at_ms, const std::u16string& title) {
  At(at_ms, "user activates " + ToUtf8(title), [this, title] {
    // The user's click is not an activation request: no lock stops it.
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (windows[i].title == title) foreground_ = i;
    }
  });
}

// Points into the window list, so it is void once a window opens or closes; code that changes the
// list copies the window first.
const FakeResavePlatform::Window* FakeResavePlatform::Foreground() const {
  return foreground_ < windows.size() ? &windows[foreground_] : nullptr;
}

const FakeResavePlatform::Window* FakeResavePlatform::FindTitle(const std::u16string& title) const {
  for (const Window& w : windows) {
    if (w.title == title) return &w;
  }
  return nullptr;
}

// Leaves the foreground as it is when no window has the title.
void FakeResavePlatform::SetForegroundTitle(const std::u16string& title) {
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].title == title) foreground_ = i;
  }
}

// Hands out the scripted picks in turn, and an empty string once they are used up.
std::u16string FakeResavePlatform::PickFolder() {
  Note("pick");
  return next_pick_ < picks.size() ? picks[next_pick_++] : std::u16string();
}

// Each tree's files in the order given, with the directories their paths
// pass through, each entered where its first file comes. The real listing
// reads them, so a tree holds only PDF files under its folder: any other
// would be left out of the run without a word.
DirectorySource& FakeResavePlatform::Directories() {
  // Rebuilt from the trees on each call, so a test may change them between two listings.
  directories_.directories.clear();
  directories_.full_paths.clear();
  for (const auto& [folder, files] : trees) {
    // Naming the folder creates its entry, so a tree without files lists as an empty folder and
    // not as a missing one.
    directories_.directories[folder];
    for (const std::u16string& file : files) {
      if (!file.starts_with(folder + u"\\") || !MatchesPattern(FileNameOf(file), kPdfPattern)) {
        throw std::logic_error("a tree of the test holds " + ToUtf8(file) +
                               ", which is no PDF file under " + ToUtf8(folder));
      }
      std::u16string directory = folder;
      std::u16string_view rest = std::u16string_view(file).substr(folder.size() + 1);
      // Walks down one directory per backslash. For C:\t\a\b.pdf under C:\t, "a" is entered as a
      // directory of C:\t, and what is left, "b.pdf", as a file of C:\t\a.
      for (std::size_t cut = rest.find(u'\\'); cut != std::u16string_view::npos;
           cut = rest.find(u'\\')) {
        const std::u16string name(rest.substr(0, cut));
        auto& entries = directories_.directories[directory];
        // A second file under the same directory finds it already entered, so it is not listed
        // twice.
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const FakeDirectorySource::Entry& e) { return e.name == name; })) {
          entries.push_back({name, true});
        }
        directory = JoinPath(directory, name);
        directories_.directories[directory];
        rest.remove_prefix(cut + 1);
      }
      directories_.directories[directory].push_back({std::u16string(rest), false});
    }
  }
  // A folder that is to fail needs no tree of its own; its message goes into full_paths, under the
  // folder's name.
  for (const auto& [folder, message] : listing_errors) {
    directories_.directories[folder];
    directories_.full_paths[folder] = {folder, message};
  }
  return directories_;
}

FullPath FakeResavePlatform::Trees::ExpandFullPath(const std::u16string& path) {
  // Noted before the path is expanded, so the timeline shows the attempt even when the listing
  // then fails.
  platform_.Note("list " + ToUtf8(path));
  return FakeDirectorySource::ExpandFullPath(path);
}

std::optional<FileStamp> FakeResavePlatform::ReadFileStamp(const std::u16string& path) {
  if (gone.contains(path)) return std::nullopt;
  auto size = sizes.find(path);
  // A file never saved has the stamp 0 and, unless a size is scripted, 1000 bytes.
  return FileStamp{written_[path], size == sizes.end() ? 1000 : size->second};
}

FileOpen FakeResavePlatform::OpenFile(const std::u16string& path) {
  // A refused file still counts as opened and leaves a timeline line, but gets neither a process
  // nor a window.
  if (const auto refusal = refused.find(path); refusal != refused.end()) {
    Note("open " + ToUtf8(path) + " refused");
    ++opens;
    FileOpen refused_open;
    refused_open.failed = true;
    refused_open.error = refusal->second.error;
    refused_open.message = refusal->second.message;
    return refused_open;
  }
  Note("open " + ToUtf8(path));
  ++opens;
  const std::uint32_t process = next_viewer_process_++;
  if (viewer.window_after_ms && !viewer.no_window_for.contains(path)) {
    // Opened at 1000 with a window after 300 ms and a splash of 500 ms, the splash shows at 1300,
    // goes at 1800, and the viewer comes at 1800 too.
    std::int64_t shown_ms = now_ms + *viewer.window_after_ms;
    if (viewer.splash_ms) {
      const std::u16string title = std::u16string(FileNameOf(path)) + u" - Loading...";
      At(shown_ms, "splash shows", [this, title, path, process] {
        Window splash{Window::Splash, title, path};
        splash.process = process;
        Open(std::move(splash));
      });
      shown_ms += *viewer.splash_ms;
      At(shown_ms, "splash goes", [this, title] {
        CloseWhere([&](const Window& w) { return w.kind == Window::Splash && w.title == title; });
      });
    }
    // Due changes are applied before waiting viewer windows, so at a shared moment the splash is
    // gone before the viewer looks for its place.
    pending_windows_.push_back({shown_ms, path, process});
  }
  // A window with no delay is up before this call returns.
  ShowDueWindows();
  FileOpen opened;
  // 0 says that no process is known for the open; the viewer's window carries its process number
  // all the same.
  opened.process = viewer.started_by_open ? process : 0;
  return opened;
}

// Time goes from one scripted moment to the next, so that the pause ends
// the moment a letter of the person's begins to wait.
std::int32_t FakeResavePlatform::Pause(std::int32_t ms) {
  const std::int64_t end = now_ms + ms;
  // Only a hold that begins during the pause cuts it short; letters already waiting at its start
  // let it run to the end.
  const bool held_before = HoldsOthersKeys();
  for (;;) {
    std::int64_t next = end;
    for (const Change& change : changes_) {
      // Only moments strictly after now count, so each round moves the clock or ends the pause.
      if (change.at_ms > now_ms && change.at_ms < next) next = change.at_ms;
    }
    now_ms = next;
    ShowDueWindows();
    if (now_ms == end) return 0;
    // Returns the time left: a pause of 500 ms begun at 1000 and cut short by a letter at 1200
    // returns 300.
    if (!held_before && HoldsOthersKeys()) return static_cast<std::int32_t>(end - now_ms);
  }
}

void FakeResavePlatform::ProcessMessages() {
  Note("pump");
  DeliverClicks();
}

void FakeResavePlatform::WhileAnswering(const std::function<void()>& work,
                                        const std::function<void()>& before_answering) {
  // Keeps the address of the caller's function, which is valid only during this call; that is why
  // it is cleared on an exception as well.
  before_answering_ = &before_answering;
  try {
    work();
  } catch (...) {
    before_answering_ = nullptr;
    throw;
  }
  before_answering_ = nullptr;
}

bool FakeResavePlatform::Trees::ListDirectory(
    const std::u16string& path, const std::function<void(const DirectoryEntry&)>& each) {
  // Inside WhileAnswering, each directory listed first runs the callback, if it holds one, and
  // then the clicks that are due. Outside it, the listing runs undisturbed.
  if (platform_.before_answering_) {
    if (*platform_.before_answering_) (*platform_.before_answering_)();
    platform_.DeliverClicks();
  }
  return FakeDirectorySource::ListDirectory(path, each);
}

void FakeResavePlatform::DeliverClicks() {
  // Clicks run in the order they were made; one may start a nested run that
  // pumps again, so each is taken off the queue before it runs.
  for (auto due = clicks_.begin(); due != clicks_.end();) {
    if (due->at_ms <= now_ms) {
      std::function<void()> click = std::move(due->click);
      clicks_.erase(due);
      click();
      // Starts over from the front, as the erase and the click itself may have changed the queue
      // and made the iterator void.
      due = clicks_.begin();
    } else {
      ++due;
    }
  }
}

void FakeResavePlatform::TypesAt(std::int64_t at_ms, const std::u16string& text,
                                 std::int32_t ms_a_letter) {
  // Changes nothing; it only puts the typing as a whole into the timeline, as the single letters
  // carry no text.
  At(at_ms, "person types " + ToUtf8(text), [] {});
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t letter = text[i];
    // With 50 ms a letter, "abc" at 1000 is typed at 1000, 1050 and 1100.
    const std::int64_t when = at_ms + static_cast<std::int64_t>(i) * ms_a_letter;
    At(when, {}, [this, letter, when] {
      // Uses the scripted time and not the clock, which may already be further on when the change
      // is applied.
      last_others_input_ms_ = when;
      others_input_ms.push_back(when);
      ++letters_typed;
      // A held letter waits in held_letters_ for DeliverHeld. Any other verdict types it into the
      // window in front; with none there it is counted but goes nowhere.
      if (Judge(false) == KeyGuard::Verdict::Hold) {
        held_letters_ += letter;
      } else if (foreground_ < windows.size()) {
        windows[foreground_].typed += letter;
        last_input_window_ = windows[foreground_].handle;
      }
    });
  }
}

// Both the press and the release count as input, but the time between them does not: while the
// button is down, the time since the last input keeps growing.
void FakeResavePlatform::HoldsButton(std::int64_t from_ms, std::int64_t to_ms) {
  At(from_ms, "person holds a button", [this, from_ms] {
    button_held_ = true;
    last_others_input_ms_ = from_ms;
    others_input_ms.push_back(from_ms);
    if (const Window* front = Foreground()) last_input_window_ = front->handle;
  });
  At(to_ms, "person lets go", [this, to_ms] {
    button_held_ = false;
    last_others_input_ms_ = to_ms;
    others_input_ms.push_back(to_ms);
  });
}

void FakeResavePlatform::ClicksInto(std::int64_t at_ms, const std::u16string& title) {
  At(at_ms, "person clicks into " + ToUtf8(title), [this, at_ms, title] {
    last_others_input_ms_ = at_ms;
    others_input_ms.push_back(at_ms);
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (windows[i].title != title) continue;
      foreground_ = i;
      last_input_window_ = windows[i].handle;
    }
    // Noted at once, so the new front is recorded before any other change due at the same moment
    // is applied.
    NoteFront();
  });
}

void FakeResavePlatform::NoteFront() {
  const Window* front = Foreground();
  const std::u16string title = front ? front->title : std::u16string();
  // Only a change of title adds an entry, so two windows of one title in succession count as the
  // same front.
  if (fronts.empty() || fronts.back().second != title) fronts.emplace_back(now_ms, title);
  DeliverHeld();
}

// A change at the very moment asked for counts: with "A" in front from 0 and "B" from 500, 499
// gives "A" and 500 gives "B".
std::u16string FakeResavePlatform::FrontAfter(std::int64_t at_ms) const {
  std::u16string title;
  for (const auto& [when, front] : fronts) {
    if (when <= at_ms) title = front;
  }
  return title;
}

std::int64_t FakeResavePlatform::MsSinceOthersInput() {
  // Applies what is due first, so input scripted for this very moment is counted.
  ShowDueWindows();
  // With no input so far the answer is a huge time; half the maximum leaves room to add to it
  // without overflow.
  return last_others_input_ms_ ? now_ms - *last_others_input_ms_
                               : std::numeric_limits<std::int64_t>::max() / 2;
}

// A null pointer means that no windows are kept, which Judge passes on to the guard.
void FakeResavePlatform::KeepOthersKeysOutOf(std::shared_ptr<const KeptWindows> kept) {
  kept_ = std::move(kept);
}

void FakeResavePlatform::Watch(bool on) {
  watching = on;
  if (on) return;
  // What still waits for its window is let go of, never typed.
  guard_.ForgetHeld();
  letters_never_typed += static_cast<int>(held_letters_.size());
  held_letters_.clear();
}

// Types the letters at once if the window is already in front; otherwise NoteFront does so when it
// gets there.
void FakeResavePlatform::HandHeldKeysTo(WindowHandle window) {
  hand_held_to_ = window;
  DeliverHeld();
}

// The held letters go into the window they are handed to once it is in
// front, in the order they were typed.
void FakeResavePlatform::DeliverHeld() {
  if (held_letters_.empty() || hand_held_to_ == WindowHandle::None ||
      ForegroundWindow() != hand_held_to_) {
    return;
  }
  // The guard gives up its held keys before they are typed, in step with held_letters_. The window
  // stays set, so letters held later go to it too.
  guard_.TakeHeld();
  windows[foreground_].typed += held_letters_;
  Note("held letters typed into " + ToUtf8(windows[foreground_].title));
  held_letters_.clear();
}

// A key press and its release, as the keyboard watch judges them.
KeyGuard::Verdict FakeResavePlatform::Judge(bool own) {
  const KeyArrival arrival{own, kept_ != nullptr, kept_ && kept_->Covers(ForegroundWindow())};
  // The same key stands for every letter: the guard is asked about the arrival and not about which
  // key it is.
  const KeyGuard::Verdict press = guard_.Judge({'K', 0, 0}, arrival);
  // The release is judged as well, so the guard does not take the key for still down at the next
  // press; its verdict is not needed.
  guard_.Judge({'K', 0, 2}, arrival);
  return press;
}

// Returns true only when everything arrived and was reported so. Keys that the guard drops or that
// are lost on the way reach no window and are left out of keys_sent.
bool FakeResavePlatform::SendKeys(const char16_t* keys) {
  if (Judge(true) == KeyGuard::Verdict::Drop) {
    Note("keys " + ToUtf8(keys) + " held back");
    return false;
  }
  std::u16string arrived = keys;
  // Each keystroke text has its own count of losses; once it is used up, the same keys get
  // through.
  if (auto lost = lost_on_the_way.find(arrived);
      lost != lost_on_the_way.end() && lost->second > 0) {
    --lost->second;
    Note("keys " + ToUtf8(keys) + " lost on the way");
    return false;
  }
  // A lost Ctrl turns "^+S" into "+S": the viewer still gets the keys, but they open no save
  // dialog, and the call reports a failure.
  bool whole = !(arrived == u"^+S" && ctrl_lost > 0);
  if (!whole) {
    --ctrl_lost;
    arrived = u"+S";
  } else if (misreported > 0) {
    // Here the keys arrive and take full effect, yet the call reports a failure.
    --misreported;
    whole = false;
  }
  const Window* target = Foreground();
  const std::string line =
      ToUtf8(arrived) + " > " + (target ? ToUtf8(target->title) : std::string("(no window)"));
  Note("keys " + line);
  keys_sent.push_back(line);
  // Recorded before the keys act, as they may close this window or put another at its index.
  if (target) windows[foreground_].got.emplace_back(ToUtf8(arrived));
  ApplyKeys(arrived);
  NoteFront();
  return whole;
}

WindowHandle FakeResavePlatform::FindWindowByTitle(const char16_t* title,
                                                   const WindowFilter& accept) {
  ++polls;
  ShowDueWindows();
  // Runs the program's own title search with this fake as its desktop, so its matching rules are
  // under test too.
  const WindowHandle found = pagelift::FindWindowByTitle(*this, title, accept);
  Note("poll " + ToUtf8(title) + (found != WindowHandle::None ? ": found" : ": none"));
  return found;
}

// A close request does what the window's close box does: the viewer closes
// as Alt+F4 would close it, a dialog as its Cancel would.
void FakeResavePlatform::AskToClose(WindowHandle window) {
  const Window* w = Find(window);
  if (!w) return;
  Note("close request " + ToUtf8(w->title));
  const auto at = std::find_if(windows.begin(), windows.end(),
                               [&](const Window& x) { return x.handle == window; });
  ++at->close_requests;
  // A copy, because the closing below removes the element that w points to.
  const Window asked = *w;
  // A viewer that ignores the request has still had it counted.
  if (asked.kind == Window::Viewer && (!viewer.closes || !viewer.closes_when_asked)) return;
  if (asked.kind == Window::Viewer) {
    CloseViewer(asked);
    NoteFront();
    return;
  }
  if (asked.kind != Window::SaveAs && asked.kind != Window::Confirm &&
      asked.kind != Window::Error && asked.kind != Window::Question &&
      asked.kind != Window::Splash) {
    return;
  }
  Note("closed " + ToUtf8(asked.title));
  CloseWhere([&](const Window& x) { return x.handle == asked.handle; });
  NoteFront();
}

// Closes the viewer's window, or asks first when it is a viewer that asks.
void FakeResavePlatform::CloseViewer(const Window& viewer_window) {
  // For Once, the insertion succeeds only the first time a file is seen, so the second attempt to
  // close it goes through without a question.
  const bool asks = viewer.asks_before_closing == ViewerBehaviour::Asks::Always ||
                    (viewer.asks_before_closing == ViewerBehaviour::Asks::Once &&
                     asked_before_closing_.insert(viewer_window.file).second);
  if (asks) {
    Window question = DialogOf(viewer_window, Window::Question, u"Save changes?");
    question.owner = viewer_window.handle;
    question.buttons = {6, 7, 2};  // Yes, No, Cancel
    question.buttons_read = viewer.question_buttons_readable;
    Open(std::move(question));
    return;
  }
  Note("closed " + ToUtf8(viewer_window.title));
  const std::u16string file = viewer_window.file;
  // Takes the file's dialogs along with its viewer window.
  CloseWhere([&](const Window& x) { return x.file == file && x.kind != Window::Own; });
}

void FakeResavePlatform::Save(const std::u16string& file, const char* what) {
  Note(what + (" " + ToUtf8(file)));
  saved.push_back(file);
  // One more than the clock, so that even a save at time 0 differs from the stamp 0 of a file
  // never saved.
  written_[file] = static_cast<std::uint64_t>(now_ms) + 1;
  // A save brings a missing file back.
  gone.erase(file);
  if (auto after = sizes_after_save.find(file); after != sizes_after_save.end()) {
    sizes[file] = after->second;
  }
}

void FakeResavePlatform::AnswerOverwrite(const Window& confirm) {
  const std::u16string file = confirm.file;
  // Holds the file name by value, as with a slow save it runs long after the confirmation is gone.
  const auto close_dialogs = [this, file] {
    CloseWhere([&](const Window& x) {
      return x.file == file && (x.kind == Window::SaveAs || x.kind == Window::Confirm);
    });
  };
  // The dialogs close as after a save, but the file's stamp and size stay as they were.
  if (viewer.never_saves) {
    Note("wrote nothing " + ToUtf8(file));
    close_dialogs();
    return;
  }
  // The new stamp shows at once even for a slow save. Saved at 2000 with a save of 400 ms, the
  // file is stamped 2001, but ClosedToWriters denies it and the dialogs stay until 2400.
  Save(file, "saved");
  if (viewer.save_ms <= 0) {
    close_dialogs();
    return;
  }
  // The save goes on in the question's answer: the dialogs stay up and the
  // thread answers nothing until it is over.
  writing_until_ms_[file] = now_ms + viewer.save_ms;
  busy_process_ = confirm.process != 0 ? confirm.process : WindowProcess(confirm.handle);
  busy_until_ms_ = now_ms + viewer.save_ms;
  At(busy_until_ms_, "save ends", [this, close_dialogs] {
    close_dialogs();
    NoteFront();
    // The queue is emptied before its keys are applied, as a key may make the viewer busy again
    // and queue the ones after it.
    for (const std::u16string& queued : std::exchange(queued_keys_, {})) {
      if (foreground_ < windows.size()) windows[foreground_].got.emplace_back(ToUtf8(queued));
      ApplyKeys(queued);
    }
  });
}

void FakeResavePlatform::After(std::int32_t ms, const std::string& what,
                               std::function<void()> change) {
  // Without a delay the change happens within this call and its text does not reach the timeline.
  if (ms <= 0) {
    change();
    return;
  }
  At(now_ms + ms, what, std::move(change));
}

void FakeResavePlatform::KeepSystemAwake(bool on) {
  Signal(on ? "awake on" : "awake off");
  awake = on;
}

bool FakeResavePlatform::MainWindowInFront() {
  return ForegroundWindow() == main_window_;
}

void FakeResavePlatform::BringMainWindowToFront() {
  BringToForeground(main_window_);
}

void FakeResavePlatform::FlashMainWindow() {
  Signal("flash");
}

const FakeResavePlatform::Window* FakeResavePlatform::Find(WindowHandle handle) const {
  for (const Window& w : windows) {
    if (w.handle == handle) return &w;
  }
  return nullptr;
}

WindowHandle FakeResavePlatform::FindTopLevelWindow(WindowHandle after, const char16_t* title) {
  // The search goes on below the window given, which is itself left out, so repeated calls move
  // down the list. A window closed in the meantime is no longer passed, and the search finds
  // nothing.
  bool past = after == WindowHandle::None;
  for (const Window& w : windows) {
    if (past && EqualIgnoringAsciiCase(w.title, title)) return w.handle;
    if (w.handle == after) past = true;
  }
  return WindowHandle::None;
}

void FakeResavePlatform::EnumTopLevelWindows(EnumWindowsCallback callback, std::intptr_t context) {
  // By handle, as the callback sees the desktop as it is.
  std::vector<WindowHandle> handles;
  for (const Window& w : windows) handles.push_back(w.handle);
  for (WindowHandle handle : handles) {
    // Windows closed by an earlier callback are skipped, and those opened during the enumeration
    // are not visited.
    if (Find(handle) && !callback(handle, context)) return;
  }
}

void FakeResavePlatform::ReadWindowTitle(WindowHandle window, char16_t* buffer, int capacity) {
  const Window* w = Find(window);
  const std::u16string title = w ? w->title : std::u16string();
  // The capacity includes the terminator and must be at least 1; a longer title is cut.
  const std::size_t n = std::min<std::size_t>(title.size(), static_cast<std::size_t>(capacity - 1));
  title.copy(buffer, n);
  buffer[n] = u'\0';
}

void FakeResavePlatform::BringToForeground(WindowHandle window) {
  // While the foreground is locked, a request leaves no trace in activated or in the window's
  // count.
  if (foreground_locked) return;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].handle == window) {
      foreground_ = i;
      activated.push_back(windows[i].title);
      ++windows[i].activations;
    }
  }
  NoteFront();
}

bool FakeResavePlatform::IsWindowVisible(WindowHandle window) {
  const Window* w = Find(window);
  return w && w->visible;
}

std::uint32_t FakeResavePlatform::WindowProcess(WindowHandle window) {
  const Window* w = Find(window);
  if (!w) return 0;
  // A process given to the window wins over the numbers made up below, which differ by handle.
  if (w->process != 0) return w->process;
  // Every other program's window a process of its own.
  return w->kind == Window::Own ? kOwnProcess
                                : kOwnProcess + 1 + static_cast<std::uint32_t>(w->handle);
}

WindowHandle FakeResavePlatform::ForegroundWindow() {
  const Window* w = Foreground();
  return w ? w->handle : WindowHandle::None;
}

bool FakeResavePlatform::IsShellWindow(WindowHandle window) {
  const Window* w = Find(window);
  return w && w->kind == Window::Desktop;
}

WindowHandle FakeResavePlatform::WindowOwner(WindowHandle window) {
  const Window* w = Find(window);
  return w ? w->owner : WindowHandle::None;
}

// A window is disabled while a dialog it owns is up, as a modal one does.
bool FakeResavePlatform::IsWindowEnabled(WindowHandle window) {
  const Window* asked = Find(window);
  if (!asked || !asked->enabled) return false;
  // Only dialogs that name this window as their owner disable it, so a viewer whose dialogs are
  // not owned stays enabled beneath them.
  return std::none_of(windows.begin(), windows.end(), [&](const Window& w) {
    return w.owner == window && (w.kind == Window::SaveAs || w.kind == Window::Confirm ||
                                 w.kind == Window::Error || w.kind == Window::Question);
  });
}

// The focus is a dialog's default: Enter presses the button that has it.
int FakeResavePlatform::ReadDialogButtons(WindowHandle dialog, DialogButton* buttons,
                                          int capacity) {
  const Window* w = Find(dialog);
  // Buttons marked unreadable look like a dialog without any, though PressDialogButton can still
  // press them.
  if (!w || !w->buttons_read) return 0;
  int count = 0;
  for (std::size_t i = 0; i < w->buttons.size() && count < capacity; ++i) {
    buttons[count++] = {w->buttons[i], i == w->focus, i == w->focus};
  }
  return count;
}

bool FakeResavePlatform::AnswersMessages(WindowHandle window) {
  const Window* w = Find(window);
  // A window is silent for two reasons: its process is busy, or it is too new and still deaf.
  return w && !Busy(WindowProcess(window)) && now_ms >= w->deaf_until_ms;
}

bool FakeResavePlatform::AnswersAtOnce(WindowHandle window) {
  ++signs_asked;
  // Brought up to date first, as the answer depends on the clock and on changes now due.
  ShowDueWindows();
  return AnswersMessages(window);
}

// A process is idle once none of its windows is still deaf and it is not
// busy; a process the run does not know of shows nothing.
bool FakeResavePlatform::InputIdle(std::uint32_t process) {
  ++signs_asked;
  ShowDueWindows();
  if (process == 0) return true;
  return !Busy(process) && std::none_of(windows.begin(), windows.end(), [&](const Window& w) {
    return w.process == process && now_ms < w.deaf_until_ms;
  });
}

bool FakeResavePlatform::ClosedToWriters(const std::u16string& path) {
  ++signs_asked;
  ShowDueWindows();
  // A missing file never counts as finished, even when no save is under way.
  if (gone.contains(path)) return false;
  const auto writing = writing_until_ms_.find(path);
  return writing == writing_until_ms_.end() || now_ms >= writing->second;
}

void FakeResavePlatform::ShowDueWindows() {
  // The earliest first, those of one moment in the order they were made.
  for (;;) {
    const auto change =
        std::min_element(changes_.begin(), changes_.end(),
                         [](const Change& a, const Change& b) { return a.at_ms < b.at_ms; });
    if (change == changes_.end() || change->at_ms > now_ms) break;
    if (!change->what.empty()) Note(change->what);
    // Taken off the list before it runs, as it may schedule more; anything it schedules for now is
    // applied in this same loop.
    const std::function<void()> apply = std::move(change->change);
    changes_.erase(change);
    apply();
  }
  for (auto due = pending_windows_.begin(); due != pending_windows_.end();) {
    if (due->at_ms <= now_ms) {
      const std::u16string title =
          viewer.title_override ? *viewer.title_override
                                : std::u16string(FileNameOf(due->file)) + viewer.title_suffix;
      const auto shown = std::find_if(windows.begin(), windows.end(),
                                      [](const Window& w) { return w.kind == Window::Viewer; });
      // A viewer that reuses its window keeps its old handle and process. The document shown so
      // far goes below as a tab, for "^{F4}" to bring back.
      if (viewer.reuses_window && shown != windows.end()) {
        Note("retitled " + ToUtf8(shown->title) + " > " + ToUtf8(title));
        shown->tabs_below.emplace_back(shown->title, shown->file);
        shown->title = title;
        shown->file = due->file;
        foreground_ = static_cast<std::size_t>(shown - windows.begin());
      } else {
        Window window{Window::Viewer, title, due->file};
        window.process = due->process;
        // Counted from the moment the window shows and not from the opening of the file.
        window.deaf_until_ms = now_ms + viewer.deaf_ms;
        Open(std::move(window));
      }
      due = pending_windows_.erase(due);
    } else {
      ++due;
    }
  }
  // Runs even when nothing was due, so a foreground switched by a scripted change is recorded
  // here.
  NoteFront();
}

// A new window comes up on top and takes the foreground.
void FakeResavePlatform::Open(Window window) {
  // Every window shown gets a fresh handle. The insertion moves the others down by one and makes
  // pointers into the list void.
  window.handle = NewHandle();
  windows.insert(windows.begin(), std::move(window));
  foreground_ = 0;
}

// A dialog of the viewer's, coming from `from` (its window or a dialog).
FakeResavePlatform::Window FakeResavePlatform::DialogOf(const Window& from, Window::Kind kind,
                                                        std::u16string title) {
  Window dialog{kind, std::move(title), from.file};
  // Error dialogs are owned whatever the viewer's setting, so they disable the window they come
  // from.
  const bool owned = viewer.dialogs_owned || kind == Window::Error;
  dialog.owner = owned ? from.handle : WindowHandle::None;
  // Only a dialog opened by the viewer itself moves to the picker's process; one that comes from
  // another dialog shares that dialog's process.
  dialog.process = from.kind == Window::Viewer && viewer.dialogs_in_other_process
                       ? kPickerProcess
                       : WindowProcess(from.handle);
  return dialog;
}

// Closed windows hand the foreground back to the topmost that is left.
void FakeResavePlatform::CloseWhere(const std::function<bool(const Window&)>& which) {
  const Window* before = Foreground();
  // The title is copied before the erase, after which the pointer is void.
  const std::u16string keep = before && !which(*before) ? before->title : std::u16string();
  std::erase_if(windows, which);
  if (keep.empty()) {
    foreground_ = windows.empty() ? windows.size() : 0;
  } else {
    SetForegroundTitle(keep);
  }
}

// Keys meet three obstacles in turn: a busy process queues them, a window still deaf loses them,
// and one disabled by its dialog ignores them.
void FakeResavePlatform::ApplyKeys(const std::u16string& keys) {
  const Window* target = Foreground();
  // A busy viewer takes its keys once it answers again.
  if (target && Busy(WindowProcess(target->handle))) {
    Note("queued " + ToUtf8(keys));
    queued_keys_.push_back(keys);
    return;
  }
  if (target && now_ms < target->deaf_until_ms) {
    Note("lost " + ToUtf8(keys) + ": " + ToUtf8(target->title) + " takes no keys yet");
    return;
  }
  // A window that a dialog of its own disables takes no input.
  if (!target || !IsWindowEnabled(target->handle)) return;
  // The handlers below may erase or move the window, so they work on a copy; focused is used only
  // to move the focus, before anything else changes.
  const Window w = *target;
  Window& focused = windows[foreground_];
  const auto move_focus = [&](std::size_t by) {
    if (!focused.buttons.empty()) {
      // Moving left adds the count less one: with three buttons, focus 0 goes to (0 + 2) % 3 = 2,
      // the last.
      focused.focus = (focused.focus + by) % focused.buttons.size();
    }
  };
  const auto close_this = [&] {
    Note("closed " + ToUtf8(w.title));
    CloseWhere([&](const Window& x) { return x.handle == w.handle; });
  };
  switch (w.kind) {
    case Window::Viewer:
      if (keys == u"^+S" && viewer.shows_dialogs && viewer.busy_before_save_as_ms > 0) {
        busy_process_ = WindowProcess(w.handle);
        busy_until_ms_ = now_ms + viewer.busy_before_save_as_ms;
        // Holds the handle and not a pointer, as the viewer may be gone by then. Keys sent during
        // the wait go to the new dialog, so an early "~" presses its button.
        At(busy_until_ms_, "viewer answers again", [this, handle = w.handle] {
          const Window* from = Find(handle);
          if (!from) return;
          Open(SaveAsOf(*from));
          for (const std::u16string& queued : std::exchange(queued_keys_, {})) {
            windows[foreground_].got.emplace_back(ToUtf8(queued));
            ApplyKeys(queued);
          }
        });
      } else if (keys == u"^+S" && viewer.shows_dialogs) {
        After(viewer.save_as_after_ms, "save as shows", [this, handle = w.handle] {
          if (const Window* from = Find(handle)) Open(SaveAsOf(*from));
        });
      }
      if (keys == u"%{F4}" && viewer.closes) {
        After(viewer.closes_after_ms, "viewer closes", [this, handle = w.handle] {
          const Window* shown = Find(handle);
          if (!shown) return;
          const Window closing = *shown;
          CloseViewer(closing);
          // If the viewer asked a question instead, it is still open and the question keeps the
          // foreground.
          if (!Find(handle)) SetForegroundTitle(u"Corvitan Pagelift");
        });
      }
      if (keys == u"^{F4}") {
        Note("closed document " + ToUtf8(w.file));
        Window& shown = *std::find_if(windows.begin(), windows.end(),
                                      [&](const Window& x) { return x.handle == w.handle; });
        // With no tab left, the viewer stays open under its bare title and without a file.
        if (shown.tabs_below.empty()) {
          shown.title = u"Viewer";
          shown.file.clear();
        } else {
          std::tie(shown.title, shown.file) = shown.tabs_below.back();
          shown.tabs_below.pop_back();
        }
      }
      break;
    case Window::SaveAs:
      if (keys == u"~") SaveAsSaves(w);
      if (keys == u"%{F4}") close_this();  // its Cancel
      break;
    case Window::Error:
      if (keys == u"~" || keys == u"%{F4}") close_this();
      break;
    case Window::Confirm:
      if (keys == u"{LEFT}") move_focus(w.buttons.size() - 1);
      if (keys == u"{RIGHT}") move_focus(1);
      if (keys == u"~") ConfirmAnswers(w, w.focus == 0);  // the first is its Yes
      if (keys == u"%{F4}") close_this();                 // its No
      break;
    case Window::Question:
      if (keys == u"{LEFT}") move_focus(w.buttons.size() - 1);
      if (keys == u"{RIGHT}") move_focus(1);
      // The buttons stand as CloseViewer set them: focus 0 saves and closes, 1 closes, and 2 falls
      // to the branch below, which closes the question alone.
      if (keys == u"~" && w.focus < 2) {  // Yes saves again, No does not; both close
        if (w.focus == 0) Save(w.file, "saved again");
        if (const Window* owner = Find(w.owner)) Note("closed " + ToUtf8(owner->title));
        CloseWhere([&](const Window& x) { return x.file == w.file && x.kind != Window::Own; });
        SetForegroundTitle(u"Corvitan Pagelift");
      } else if (keys == u"~" || keys == u"%{F4}") {
        close_this();  // its Cancel
      }
      break;
    case Window::Splash:
    case Window::Own:
    case Window::Other:
    case Window::Desktop:
      break;
  }
}

FakeResavePlatform::Window FakeResavePlatform::SaveAsOf(const Window& viewer_window) {
  Window save_as = DialogOf(viewer_window, Window::SaveAs, viewer.save_as_title);
  save_as.buttons = {1, 2};
  save_as.buttons_read = viewer.save_as_buttons_readable;
  return save_as;
}

void FakeResavePlatform::SaveAsSaves(const Window& save_as) {
  // The error comes in place of the confirmation; nothing is saved, and the save dialog stays open
  // beneath it.
  if (viewer.error_after_save_as) {
    Window error = DialogOf(save_as, Window::Error, u"Error");
    error.buttons = {1};  // OK
    Open(std::move(error));
    return;
  }
  After(viewer.confirm_after_ms, "confirmation shows", [this, handle = save_as.handle] {
    // A save dialog cancelled during the delay brings up no confirmation.
    const Window* from = Find(handle);
    if (!from) return;
    Window confirm = DialogOf(*from, Window::Confirm, viewer.confirm_title);
    confirm.buttons = viewer.confirm_buttons;
    confirm.focus = viewer.confirm_focus;
    confirm.buttons_read = viewer.confirm_buttons_readable;
    // Yes and No when the test scripts no buttons. Whatever the ids, the first button is the one
    // that overwrites.
    if (confirm.buttons.empty()) confirm.buttons = {6, 7};
    Open(std::move(confirm));
  });
}

void FakeResavePlatform::ConfirmAnswers(const Window& confirm, bool yes) {
  if (yes) {
    AnswerOverwrite(confirm);
  } else {
    // A No leaves the save dialog open, ready for another try.
    CloseWhere(
        [&](const Window& x) { return x.file == confirm.file && x.kind == Window::Confirm; });
  }
}

// Reports false, and counts no press, when the dialog is gone or has no button of that id. The
// focus plays no part, unlike with Enter.
bool FakeResavePlatform::PressDialogButton(WindowHandle dialog, std::int32_t id) {
  const Window* found = Find(dialog);
  if (!found ||
      std::find(found->buttons.begin(), found->buttons.end(), id) == found->buttons.end()) {
    return false;
  }
  const Window w = *found;
  ++presses;
  Note("pressed " + std::to_string(id) + " in " + ToUtf8(w.title));
  switch (w.kind) {
    case Window::SaveAs:
      if (id == 1) SaveAsSaves(w);
      if (id == 2) CloseWhere([&](const Window& x) { return x.handle == w.handle; });
      break;
    case Window::Confirm:
      // Yes is told by its place and not by its id, as the keyboard path does with the focus.
      ConfirmAnswers(w, id == w.buttons[0]);
      break;
    case Window::Error:
      CloseWhere([&](const Window& x) { return x.handle == w.handle; });
      break;
    default:
      break;
  }
  NoteFront();
  return true;
}

void FakeProgressView::Write(const std::string& what) {
  platform_.Note(what);
  platform_.Signal(what);
}

void FakeProgressView::SetStatusText(const std::u16string& text) {
  status = text;
  Write("status " + ToUtf8(text));
}

void FakeProgressView::ShowRunSummary(const std::u16string& text, bool warning) {
  (warning ? warnings : summaries).push_back(text);
  // Only the first line goes into the timeline; without a line break, find gives npos and the
  // whole text is taken. The list above keeps all of it.
  Write((warning ? "warning " : "summary ") + ToUtf8(text.substr(0, text.find(u'\n'))));
}

// Keeps a dated line of which buttons each state enables, such as "1200 go off, cancel on" for a
// run under way.
void FakeProgressView::SetRunState(RunState to) {
  run_state = to;
  buttons.push_back(std::to_string(platform_.now_ms) + (to == RunState::Idle ? " go on, cancel off"
                                                        : to == RunState::Preparing
                                                            ? " go off, cancel off"
                                                            : " go off, cancel on"));
}

std::optional<RunPace> FakeProgressView::AskToStart(const RunOffer& offer) {
  questions.push_back(offer.question);
  offers.push_back(offer);
  // Keeps how many files had been opened when the question came, so a test can check that none was
  // opened before the answer.
  opens_when_asked = platform_.opens;
  return answer;
}

void FakeProgressView::SetMax(int value) {
  max = value;
  Write("max " + std::to_string(value));
}

void FakeProgressView::SetPosition(int value) {
  position = value;
  Write("position " + std::to_string(value));
}

void FakeProgressView::SetTaskbarState(TaskbarState state) {
  switch (state) {
    case TaskbarState::None:
      platform_.Signal("taskbar none");
      break;
    case TaskbarState::Normal:
      platform_.Signal("taskbar normal");
      break;
    case TaskbarState::Paused:
      platform_.Signal("taskbar paused");
      break;
    case TaskbarState::Error:
      platform_.Signal("taskbar error");
      break;
  }
}

void FakeProgressView::SetTaskbarValue(int value, int of) {
  platform_.Signal("taskbar " + std::to_string(value) + "/" + std::to_string(of));
}

}  // namespace pagelift::testing
