#include "tests/fakes/fake_resave_platform.h"

#include <algorithm>

#include "app/file_names.h"
#include "base/error.h"
#include "base/text_case.h"
#include "base/utf8.h"

namespace pagelift::testing {
namespace {

bool BeginsWith(std::u16string_view title, std::u16string_view prefix) {
  return title.size() >= prefix.size() &&
         EqualIgnoringAsciiCase(title.substr(0, prefix.size()), prefix);
}

}  // namespace

FakeResavePlatform::FakeResavePlatform() {
  windows.push_back({Window::Own, u"Corvitan Pagelift", {}});
}

void FakeResavePlatform::Note(const std::string& what) {
  timeline.push_back(std::to_string(now_ms) + " " + what);
}

void FakeResavePlatform::ClickAt(std::int64_t at_ms, std::function<void()> click) {
  clicks_.push_back({at_ms, std::move(click)});
}

void FakeResavePlatform::ForegroundAt(std::int64_t at_ms, std::u16string title) {
  foreground_changes_.emplace_back(at_ms, std::move(title));
}

const FakeResavePlatform::Window* FakeResavePlatform::Foreground() const {
  return foreground_ < windows.size() ? &windows[foreground_] : nullptr;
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

bool FakeResavePlatform::IsDirectory(const std::u16string& path) {
  return trees.contains(path) || listing_errors.contains(path);
}

std::vector<std::u16string> FakeResavePlatform::ListTree(const std::u16string& folder) {
  Note("list " + ToUtf8(folder));
  if (auto error = listing_errors.find(folder); error != listing_errors.end()) {
    throw Error(error->second);
  }
  return trees.at(folder);
}

std::int64_t FakeResavePlatform::FileSize(const std::u16string& path) {
  Note("size " + ToUtf8(path));
  auto size = sizes.find(path);
  return size == sizes.end() ? 1000 : size->second;
}

void FakeResavePlatform::OpenFile(const std::u16string& path) {
  Note("open " + ToUtf8(path));
  ++opens;
  if (viewer.window_after_ms) pending_windows_.push_back({now_ms + *viewer.window_after_ms, path});
  ShowDueWindows();
}

void FakeResavePlatform::Pause(std::int32_t ms) {
  now_ms += ms;
  ShowDueWindows();
}

void FakeResavePlatform::ProcessMessages() {
  Note("pump");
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

void FakeResavePlatform::SendKeys(const char16_t* keys) {
  const Window* target = Foreground();
  const std::string line =
      ToUtf8(keys) + " > " + (target ? ToUtf8(target->title) : std::string("(no window)"));
  Note("keys " + line);
  keys_sent.push_back(line);
  ApplyKeys(keys);
}

bool FakeResavePlatform::ActivateWindowByTitle(const char16_t* title) {
  ++polls;
  ShowDueWindows();
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < windows.size() && !found; ++i) {
    if (EqualIgnoringAsciiCase(windows[i].title, title)) found = i;
  }
  for (std::size_t i = 0; i < windows.size() && !found; ++i) {
    if (BeginsWith(windows[i].title, title)) found = i;
  }
  Note("poll " + ToUtf8(title) + (found ? ": found" : ": none"));
  if (found) foreground_ = *found;
  return found.has_value();
}

bool FakeResavePlatform::ForegroundWindowIsOurs() {
  const Window* w = Foreground();
  return w && w->kind == Window::Own;
}

bool FakeResavePlatform::ForegroundWindowIsTheDesktop() {
  const Window* w = Foreground();
  return !w || w->kind == Window::Desktop;
}

void FakeResavePlatform::ShowDueWindows() {
  for (auto change = foreground_changes_.begin(); change != foreground_changes_.end();) {
    if (change->first <= now_ms) {
      Note("user activates " + ToUtf8(change->second));
      SetForegroundTitle(change->second);
      change = foreground_changes_.erase(change);
    } else {
      ++change;
    }
  }
  for (auto due = pending_windows_.begin(); due != pending_windows_.end();) {
    if (due->at_ms <= now_ms) {
      const std::u16string title =
          viewer.title_override ? *viewer.title_override
                                : std::u16string(FileNameOf(due->file)) + viewer.title_suffix;
      Open({Window::Viewer, title, due->file});
      due = pending_windows_.erase(due);
    } else {
      ++due;
    }
  }
}

// A new window comes up on top and takes the foreground.
void FakeResavePlatform::Open(Window window) {
  windows.insert(windows.begin(), std::move(window));
  foreground_ = 0;
}

// Closed windows hand the foreground back to the topmost that is left.
void FakeResavePlatform::CloseWhere(const std::function<bool(const Window&)>& which) {
  const Window* before = Foreground();
  const std::u16string keep = before && !which(*before) ? before->title : std::u16string();
  std::erase_if(windows, which);
  foreground_ = windows.empty() ? windows.size() : 0;
  if (!keep.empty()) SetForegroundTitle(keep);
}

void FakeResavePlatform::ApplyKeys(const std::u16string& keys) {
  const Window* target = Foreground();
  if (!target) return;
  const Window w = *target;
  switch (w.kind) {
    case Window::Viewer:
      if (keys == u"^+S" && viewer.shows_dialogs) Open({Window::SaveAs, u"Save As", w.file});
      if (keys == u"%{F4}" && viewer.closes) {
        Note("closed " + ToUtf8(w.title));
        CloseWhere([&](const Window& x) { return x.file == w.file && x.kind != Window::Own; });
        SetForegroundTitle(u"Corvitan Pagelift");
      }
      break;
    case Window::SaveAs:
      if (keys == u"~") {
        confirm_on_yes_ = false;
        Open({Window::Confirm, u"Confirm Save As", w.file});
      }
      break;
    case Window::Confirm:
      if (keys == u"{LEFT}") confirm_on_yes_ = true;
      if (keys == u"~") {
        if (confirm_on_yes_) {
          Note("saved " + ToUtf8(w.file));
          saved.push_back(w.file);
          CloseWhere([&](const Window& x) {
            return x.file == w.file && (x.kind == Window::SaveAs || x.kind == Window::Confirm);
          });
        } else {
          CloseWhere(
              [&](const Window& x) { return x.file == w.file && x.kind == Window::Confirm; });
        }
      }
      break;
    case Window::Own:
    case Window::Other:
    case Window::Desktop:
      break;
  }
}

void FakeProgressView::SetStatusText(const std::u16string& text) {
  status = text;
  platform_.Note("status " + ToUtf8(text));
}

void FakeProgressView::SetMax(int value) {
  max = value;
  platform_.Note("max " + std::to_string(value));
}

void FakeProgressView::SetPosition(int value) {
  position = value;
  platform_.Note("position " + std::to_string(value));
}

}  // namespace pagelift::testing
