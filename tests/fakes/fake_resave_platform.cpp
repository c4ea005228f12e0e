// The re-save run's world in virtual time, and the main window's view of it.
#include "tests/fakes/fake_resave_platform.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "base/text_case.h"
#include "base/utf8.h"
#include "listing/name_pattern.h"
#include "listing/tree_listing.h"
#include "run/file_names.h"

namespace pagelift::testing {

FakeResavePlatform::FakeResavePlatform() {
  windows.push_back({Window::Own, u"Corvitan Pagelift", {}, true, NewHandle()});
  windows.push_back({Window::Own, u"About", {}, false, NewHandle()});
  // Known only once the windows exist, so not in the initialiser list.
  main_window_ = windows.front().handle;  // NOLINT(cppcoreguidelines-prefer-member-initializer)
}

void FakeResavePlatform::PickFolderWith(int count) {
  picks.emplace_back(u"C:\\t");
  for (int i = 1; i <= count; ++i) {
    trees[u"C:\\t"].push_back(u"C:\\t\\f" + std::u16string(1, char16_t(u'0' + i)) + u".pdf");
  }
}

void FakeResavePlatform::AddWindow(Window window) {
  const Window* before = Foreground();
  const WindowHandle keep = before ? before->handle : WindowHandle::None;
  window.handle = NewHandle();
  windows.insert(windows.begin(), std::move(window));
  foreground_ = windows.size();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].handle == keep) foreground_ = i;
  }
}

void FakeResavePlatform::Note(const std::string& what) {
  timeline.push_back(std::to_string(now_ms) + " " + what);
}

void FakeResavePlatform::ClickAt(std::int64_t at_ms, std::function<void()> click) {
  clicks_.push_back({at_ms, std::move(click)});
}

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

const FakeResavePlatform::Window* FakeResavePlatform::Foreground() const {
  return foreground_ < windows.size() ? &windows[foreground_] : nullptr;
}

const FakeResavePlatform::Window* FakeResavePlatform::FindTitle(const std::u16string& title) const {
  for (const Window& w : windows) {
    if (w.title == title) return &w;
  }
  return nullptr;
}

void FakeResavePlatform::SetForegroundTitle(const std::u16string& title) {
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].title == title) foreground_ = i;
  }
}

std::u16string FakeResavePlatform::PickFolder() {
  Note("pick");
  return next_pick_ < picks.size() ? picks[next_pick_++] : std::u16string();
}

// Each tree's files in the order given, with the directories their paths
// pass through, each entered where its first file comes. The real listing
// reads them, so a tree holds only PDF files under its folder: any other
// would be left out of the run without a word.
DirectorySource& FakeResavePlatform::Directories() {
  directories_.directories.clear();
  directories_.full_paths.clear();
  for (const auto& [folder, files] : trees) {
    directories_.directories[folder];
    for (const std::u16string& file : files) {
      if (!file.starts_with(folder + u"\\") || !MatchesPattern(FileNameOf(file), kPdfPattern)) {
        throw std::logic_error("a tree of the test holds " + ToUtf8(file) +
                               ", which is no PDF file under " + ToUtf8(folder));
      }
      std::u16string directory = folder;
      std::u16string_view rest = std::u16string_view(file).substr(folder.size() + 1);
      for (std::size_t cut = rest.find(u'\\'); cut != std::u16string_view::npos;
           cut = rest.find(u'\\')) {
        const std::u16string name(rest.substr(0, cut));
        auto& entries = directories_.directories[directory];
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
  for (const auto& [folder, message] : listing_errors) {
    directories_.directories[folder];
    directories_.full_paths[folder] = {folder, message};
  }
  return directories_;
}

FullPath FakeResavePlatform::Trees::ExpandFullPath(const std::u16string& path) {
  platform_.Note("list " + ToUtf8(path));
  return FakeDirectorySource::ExpandFullPath(path);
}

std::optional<FileStamp> FakeResavePlatform::ReadFileStamp(const std::u16string& path) {
  if (gone.contains(path)) return std::nullopt;
  auto size = sizes.find(path);
  return FileStamp{written_[path], size == sizes.end() ? 1000 : size->second};
}

FileOpen FakeResavePlatform::OpenFile(const std::u16string& path) {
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
    pending_windows_.push_back({now_ms + *viewer.window_after_ms, path, process});
  }
  ShowDueWindows();
  FileOpen opened;
  opened.process = viewer.started_by_open ? process : 0;
  return opened;
}

void FakeResavePlatform::Pause(std::int32_t ms) {
  now_ms += ms;
  ShowDueWindows();
}

void FakeResavePlatform::ProcessMessages() {
  Note("pump");
  DeliverClicks();
}

void FakeResavePlatform::WhileAnswering(const std::function<void()>& work,
                                        const std::function<void()>& before_answering) {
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
      due = clicks_.begin();
    } else {
      ++due;
    }
  }
}

void FakeResavePlatform::TypesAt(std::int64_t at_ms, const std::u16string& text,
                                 std::int32_t ms_a_letter) {
  At(at_ms, "person types " + ToUtf8(text), [] {});
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t letter = text[i];
    const std::int64_t when = at_ms + static_cast<std::int64_t>(i) * ms_a_letter;
    At(when, {}, [this, letter, when] {
      last_others_input_ms_ = when;
      others_input_ms.push_back(when);
      ++letters_typed;
      if (HoldsBack(false)) {
        ++letters_held_back;
      } else if (foreground_ < windows.size()) {
        windows[foreground_].typed += letter;
      }
    });
  }
}

void FakeResavePlatform::HoldsButton(std::int64_t from_ms, std::int64_t to_ms) {
  At(from_ms, "person holds a button", [this, from_ms] {
    button_held_ = true;
    last_others_input_ms_ = from_ms;
    others_input_ms.push_back(from_ms);
  });
  At(to_ms, "person lets go", [this, to_ms] {
    button_held_ = false;
    last_others_input_ms_ = to_ms;
    others_input_ms.push_back(to_ms);
  });
}

void FakeResavePlatform::NoteFront() {
  const Window* front = Foreground();
  const std::u16string title = front ? front->title : std::u16string();
  if (fronts.empty() || fronts.back().second != title) fronts.emplace_back(now_ms, title);
}

std::u16string FakeResavePlatform::FrontAfter(std::int64_t at_ms) const {
  std::u16string title;
  for (const auto& [when, front] : fronts) {
    if (when <= at_ms) title = front;
  }
  return title;
}

std::int64_t FakeResavePlatform::MsSinceOthersInput() {
  ShowDueWindows();
  return last_others_input_ms_ ? now_ms - *last_others_input_ms_
                               : std::numeric_limits<std::int64_t>::max() / 2;
}

void FakeResavePlatform::KeepKeysFrom(std::shared_ptr<const KeptWindows> kept) {
  kept_ = std::move(kept);
}

// A key press and its release, as the keyboard watch judges them.
bool FakeResavePlatform::HoldsBack(bool own) {
  const bool covered = kept_ && kept_->Covers(ForegroundWindow());
  const bool held = guard_.HoldsBack('K', false, own, kept_ != nullptr, covered);
  guard_.HoldsBack('K', true, own, kept_ != nullptr, covered);
  return held;
}

bool FakeResavePlatform::SendKeys(const char16_t* keys) {
  if (HoldsBack(true)) {
    Note("keys " + ToUtf8(keys) + " held back");
    return false;
  }
  std::u16string arrived = keys;
  const bool whole = !(arrived == u"^+S" && ctrl_lost > 0);
  if (!whole) {
    --ctrl_lost;
    arrived = u"+S";
  }
  const Window* target = Foreground();
  const std::string line =
      ToUtf8(arrived) + " > " + (target ? ToUtf8(target->title) : std::string("(no window)"));
  Note("keys " + line);
  keys_sent.push_back(line);
  if (target) windows[foreground_].got.emplace_back(ToUtf8(arrived));
  ApplyKeys(arrived);
  NoteFront();
  return whole;
}

WindowHandle FakeResavePlatform::FindWindowByTitle(const char16_t* title,
                                                   const WindowFilter& accept) {
  ++polls;
  ShowDueWindows();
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
  const Window asked = *w;
  if (asked.kind == Window::Viewer && (!viewer.closes || !viewer.closes_when_asked)) return;
  if (asked.kind != Window::Viewer && asked.kind != Window::SaveAs &&
      asked.kind != Window::Confirm && asked.kind != Window::Error) {
    return;
  }
  Note("closed " + ToUtf8(asked.title));
  CloseWhere([&](const Window& x) {
    return asked.kind == Window::Viewer ? x.file == asked.file && x.kind != Window::Own
                                        : x.handle == asked.handle;
  });
  NoteFront();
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
    if (Find(handle) && !callback(handle, context)) return;
  }
}

void FakeResavePlatform::ReadWindowTitle(WindowHandle window, char16_t* buffer, int capacity) {
  const Window* w = Find(window);
  const std::u16string title = w ? w->title : std::u16string();
  const std::size_t n = std::min<std::size_t>(title.size(), static_cast<std::size_t>(capacity - 1));
  title.copy(buffer, n);
  buffer[n] = u'\0';
}

void FakeResavePlatform::BringToForeground(WindowHandle window) {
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
  if (!Find(window)) return false;
  return std::none_of(windows.begin(), windows.end(), [&](const Window& w) {
    return w.owner == window &&
           (w.kind == Window::SaveAs || w.kind == Window::Confirm || w.kind == Window::Error);
  });
}

void FakeResavePlatform::ShowDueWindows() {
  // The earliest first, those of one moment in the order they were made.
  for (;;) {
    const auto change =
        std::min_element(changes_.begin(), changes_.end(),
                         [](const Change& a, const Change& b) { return a.at_ms < b.at_ms; });
    if (change == changes_.end() || change->at_ms > now_ms) break;
    if (!change->what.empty()) Note(change->what);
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
      if (viewer.reuses_window && shown != windows.end()) {
        Note("retitled " + ToUtf8(shown->title) + " > " + ToUtf8(title));
        shown->tabs_below.emplace_back(shown->title, shown->file);
        shown->title = title;
        shown->file = due->file;
        foreground_ = static_cast<std::size_t>(shown - windows.begin());
      } else {
        Window window{Window::Viewer, title, due->file};
        window.process = due->process;
        Open(std::move(window));
      }
      due = pending_windows_.erase(due);
    } else {
      ++due;
    }
  }
  NoteFront();
}

// A new window comes up on top and takes the foreground.
void FakeResavePlatform::Open(Window window) {
  window.handle = NewHandle();
  windows.insert(windows.begin(), std::move(window));
  foreground_ = 0;
}

// A dialog of the viewer's, coming from `from` (its window or a dialog).
FakeResavePlatform::Window FakeResavePlatform::DialogOf(const Window& from, Window::Kind kind,
                                                        std::u16string title) {
  Window dialog{kind, std::move(title), from.file};
  const bool owned = viewer.dialogs_owned || kind == Window::Error;
  dialog.owner = owned ? from.handle : WindowHandle::None;
  dialog.process = from.kind == Window::Viewer && viewer.dialogs_in_other_process
                       ? kPickerProcess
                       : WindowProcess(from.handle);
  return dialog;
}

// Closed windows hand the foreground back to the topmost that is left.
void FakeResavePlatform::CloseWhere(const std::function<bool(const Window&)>& which) {
  const Window* before = Foreground();
  const std::u16string keep = before && !which(*before) ? before->title : std::u16string();
  std::erase_if(windows, which);
  if (keep.empty()) {
    foreground_ = windows.empty() ? windows.size() : 0;
  } else {
    SetForegroundTitle(keep);
  }
}

void FakeResavePlatform::ApplyKeys(const std::u16string& keys) {
  const Window* target = Foreground();
  // A window that a dialog of its own disables takes no input.
  if (!target || !IsWindowEnabled(target->handle)) return;
  const Window w = *target;
  const auto close_this = [&] {
    Note("closed " + ToUtf8(w.title));
    CloseWhere([&](const Window& x) { return x.handle == w.handle; });
  };
  switch (w.kind) {
    case Window::Viewer:
      if (keys == u"^+S" && viewer.shows_dialogs) {
        Open(DialogOf(w, Window::SaveAs, viewer.save_as_title));
      }
      if (keys == u"%{F4}" && viewer.closes) {
        Note("closed " + ToUtf8(w.title));
        CloseWhere([&](const Window& x) { return x.file == w.file && x.kind != Window::Own; });
        SetForegroundTitle(u"Corvitan Pagelift");
      }
      if (keys == u"^{F4}") {
        Note("closed document " + ToUtf8(w.file));
        Window& shown = *std::find_if(windows.begin(), windows.end(),
                                      [&](const Window& x) { return x.handle == w.handle; });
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
      if (keys == u"~" && viewer.error_after_save_as) {
        Open(DialogOf(w, Window::Error, u"Error"));
      } else if (keys == u"~") {
        confirm_on_yes_ = false;
        Open(DialogOf(w, Window::Confirm, viewer.confirm_title));
      }
      if (keys == u"%{F4}") close_this();  // its Cancel
      break;
    case Window::Error:
      if (keys == u"~" || keys == u"%{F4}") close_this();
      break;
    case Window::Confirm:
      if (keys == u"{LEFT}") confirm_on_yes_ = true;
      if (keys == u"~") {
        if (confirm_on_yes_) {
          Note("saved " + ToUtf8(w.file));
          saved.push_back(w.file);
          written_[w.file] = static_cast<std::uint64_t>(now_ms) + 1;
          gone.erase(w.file);
          if (auto after = sizes_after_save.find(w.file); after != sizes_after_save.end()) {
            sizes[w.file] = after->second;
          }
          CloseWhere([&](const Window& x) {
            return x.file == w.file && (x.kind == Window::SaveAs || x.kind == Window::Confirm);
          });
        } else {
          CloseWhere(
              [&](const Window& x) { return x.file == w.file && x.kind == Window::Confirm; });
        }
      }
      if (keys == u"%{F4}") close_this();  // its No
      break;
    case Window::Own:
    case Window::Other:
    case Window::Desktop:
      break;
  }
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
  Write((warning ? "warning " : "summary ") + ToUtf8(text.substr(0, text.find(u'\n'))));
}

void FakeProgressView::SetRunState(RunState to) {
  run_state = to;
  buttons.push_back(std::to_string(platform_.now_ms) + (to == RunState::Idle ? " go on, cancel off"
                                                        : to == RunState::Preparing
                                                            ? " go off, cancel off"
                                                            : " go off, cancel on"));
}

bool FakeProgressView::AskToStart(const std::u16string& question) {
  questions.push_back(question);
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
