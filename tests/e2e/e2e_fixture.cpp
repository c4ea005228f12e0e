// The fixture of the end-to-end scenarios and the helpers they share.
#include "tests/e2e/e2e_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <sstream>
#include <stdexcept>

#include "run/resave_run.h"

namespace pagelift::e2e {

// Where the folder is picked by typing its name (PAGELIFT_E2E_PICKER is
// "type-ahead"), the driver cannot see which folder the picker hands over;
// the test's Desktop then holds only the test's own folders and this PDF
// file beside them, which only a run over the whole Desktop would open.
class DesktopDecoy {
 public:
  DesktopDecoy() : path_(DesktopFolder() + L"\\pl-e2e-outside.pdf") {
    // CREATE_ALWAYS replaces a file that an aborted run left behind. The handle closes when the
    // constructor ends, so the file is free to be opened or deleted afterwards.
    const FileHandle file(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !WriteFile(file.get(), kPdfBytes, sizeof kPdfBytes - 1, &written, nullptr))
      throw std::runtime_error("cannot write " + Utf8(path_));
  }
  ~DesktopDecoy() { DeleteFileW(path_.c_str()); }
  // A copy would delete the file at its own end while the first object still counts on it being
  // there.
  DesktopDecoy(const DesktopDecoy&) = delete;
  DesktopDecoy& operator=(const DesktopDecoy&) = delete;

  // Must stay the same as the name in the constructor's path: StrangersOnTheDesktop compares with
  // it, and would otherwise report the decoy itself as a stranger.
  static constexpr wchar_t kName[] = L"pl-e2e-outside.pdf";

 private:
  std::wstring path_;
};

namespace {

bool EndsWithPdf(const std::wstring& name) {
  // Without this check the subtraction below would wrap around for a short name, and substr would
  // throw. "A.PDF" gives the tail ".PDF", which is lowered to ".pdf" and matches.
  if (name.size() < 4) return false;
  std::wstring tail = name.substr(name.size() - 4);
  for (wchar_t& c : tail) c = static_cast<wchar_t>(std::towlower(c));
  return tail == L".pdf";
}

// The Desktop's entries that no test of this program made: a picker's wrong
// choice could touch them.
std::vector<std::string> StrangersOnTheDesktop() {
  std::vector<std::string> strangers;
  WIN32_FIND_DATAW data;
  const FindHandle find(FindFirstFileW((DesktopFolder() + L"\\*").c_str(), &data));
  if (!find) return strangers;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    // Folders pass by their prefix, files by the decoy's exact name alone, so a file called
    // pl-e2e-notes.txt still counts as a stranger.
    const bool ours = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                          ? name.starts_with(L"pl-e2e-")
                          : name == DesktopDecoy::kName;
    if (!ours) strangers.push_back(Utf8(name));
  } while (FindNextFileW(find.get(), &data));
  return strangers;
}

// The text of the box's message that says what the run re-saved; empty when
// it has none.
std::wstring RunMessageOf(HWND box) {
  struct Search {
    std::wstring text;
  } search;
  // The callback captures nothing, since it must convert to a plain function pointer; the result
  // travels through the LPARAM instead. Returning FALSE ends the search at the first match.
  EnumChildWindows(
      box,
      [](HWND child, LPARAM lParam) -> BOOL {
        wchar_t text[4096] = {};
        GetWindowTextW(child, text, 4096);
        const std::wstring message = text;
        // The run's message starts with a count, as in "2 of 3 PDF files were re-saved", which
        // tells it from the question that starts with "Re-save ".
        if (message.empty() || !std::iswdigit(message[0]) ||
            message.find(L" re-saved") == std::wstring::npos) {
          return TRUE;
        }
        reinterpret_cast<Search*>(lParam)->text = text;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.text;
}

// The texts of a window's children, one after the other: what a box says.
std::wstring TextsIn(HWND window) {
  std::wstring texts;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM lParam) -> BOOL {
        wchar_t text[1024] = {};
        GetWindowTextW(child, text, 1024);
        if (*text) *reinterpret_cast<std::wstring*>(lParam) += L"[" + std::wstring(text) + L"] ";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

// The text of the question before the first file; empty when the box has none.
std::wstring QuestionOf(HWND box) {
  std::wstring found;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM lParam) -> BOOL {
        wchar_t text[4096] = {};
        GetWindowTextW(child, text, 4096);
        if (!std::wstring(text).starts_with(L"Re-save ")) return TRUE;
        *reinterpret_cast<std::wstring*>(lParam) = text;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

std::wstring OwnFolder() {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring path = exe;
  // The backslash is cut off too, so callers put one before the name they append.
  return path.substr(0, path.rfind(L'\\'));
}

std::wstring Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  // The call returns 0 for a variable that is not set and for an empty one; both come out as an
  // empty string.
  return GetEnvironmentVariableW(name, value, MAX_PATH) ? value : L"";
}

// Goes depth first in the order the file system lists entries, so a subfolder's files stand where
// the subfolder itself was listed. It appends to `files` without clearing it, which the recursion
// relies on.
void ReferenceWalk(const std::wstring& folder, std::vector<std::wstring>& files) {
  WIN32_FIND_DATAW data;
  const FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
  if (!find) return;
  do {
    const std::wstring name = data.cFileName;
    // Asked before the name is looked at, so a folder called "x.pdf" is walked and not listed as a
    // file.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Following "." or ".." would walk the same folders again without end.
      if (name != L"." && name != L"..") ReferenceWalk(folder + L"\\" + name, files);
    } else if (EndsWithPdf(name)) {
      files.push_back(folder + L"\\" + name);
    }
  } while (FindNextFileW(find.get(), &data));
}

std::vector<std::wstring> FilesInListingOrder(DesktopTree& tree,
                                              std::initializer_list<const wchar_t*> names) {
  // All files are made before the walk, because their order comes from the file system's listing
  // and need not be the order of `names`.
  for (const wchar_t* name : names) tree.AddFile(name);
  std::vector<std::wstring> order;
  ReferenceWalk(tree.path(), order);
  return order;
}

std::wstring RelativeTo(const DesktopTree& tree, const std::wstring& file) {
  // The added 1 skips the backslash after the folder. `file` must lie under the tree's path, which
  // is not checked here.
  return file.substr(tree.path().size() + 1);
}

std::set<std::wstring> NamedIn(const std::wstring& warning) {
  std::set<std::wstring> paths;
  std::wistringstream lines(warning);
  std::wstring line;
  // The first line is the warning's heading and is dropped; each line after it is taken as a path.
  // A path named twice appears once in the set.
  std::getline(lines, line);
  while (std::getline(lines, line)) paths.insert(line);
  return paths;
}

std::wstring RunFigures(int resaved, int opened, std::size_t before, std::size_t now) {
  EXPECT_LT(now, 1024U) << "sizes given in bytes";
  EXPECT_GT(now, before) << "the test viewer appends to each file";
  // Adding half the divisor rounds to the nearest whole: 200 bytes grown to 303 give (10300 + 100)
  // / 200 = 52, for 51.5 per cent. `before` must not be 0.
  const std::size_t per_cent = ((now - before) * 100 + before / 2) / before;
  // The noun follows the number opened and the verb the number re-saved, so 1 and 2 give "1 of 2
  // PDF files was re-saved". The sizes are joined to their unit by a no-break space, which a
  // comparison with the box's text has to match.
  return std::to_wstring(resaved) + L" of " + std::to_wstring(opened) +
         (opened == 1 ? L" PDF file" : L" PDF files") + (resaved == 1 ? L" was" : L" were") +
         L" re-saved: " + std::to_wstring(before) + L"\u00A0bytes before, " + std::to_wstring(now) +
         L"\u00A0bytes now, " + std::to_wstring(per_cent) + L"% larger.";
}

std::vector<std::string> Utf8All(const std::vector<std::wstring>& paths) {
  std::vector<std::string> out;
  out.reserve(paths.size());
  for (const std::wstring& path : paths) out.push_back(Utf8(path));
  return out;
}

std::vector<std::string> EventsOf(const std::vector<ViewerEvent>& log, DWORD pid) {
  std::vector<std::string> events;
  for (const ViewerEvent& e : log) {
    // The space is added even when the detail is empty, so "closed" becomes "closed "; CountOf
    // compares prefixes and still finds it.
    if (e.pid == pid) events.push_back(e.event + " " + e.detail);
  }
  return events;
}

int CountOf(const std::vector<std::string>& events, const std::string& prefix) {
  return static_cast<int>(std::count_if(
      events.begin(), events.end(), [&](const std::string& e) { return e.starts_with(prefix); }));
}

int KeysOf(const std::vector<std::string>& events, const std::string& key) {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
    // The space before the key makes it match as a whole word: "key main Enter" counts for
    // "Enter", while a detail ending in "Alt+F4" would not count for "F4".
    return e.starts_with("key ") && e.ends_with(" " + key);
  }));
}

DWORD ViewerOf(const std::vector<ViewerEvent>& log, const std::wstring& file) {
  for (const ViewerEvent& e : log) {
    // The first start in the log wins when a file was opened more than once. The 0 returned below
    // means that no viewer started for it.
    if (e.event == "start" && e.detail == Utf8(file)) return e.pid;
  }
  return 0;
}

std::vector<std::string> KeysTaken(const std::vector<ViewerEvent>& log, DWORD pid) {
  std::vector<std::string> keys;
  for (const ViewerEvent& e : log) {
    if (e.pid == pid && e.event == "key") keys.push_back(e.detail);
  }
  return keys;
}

std::vector<std::string> KeysWithoutTheLastEnter(std::vector<std::string> keys) {
  // Looks at the last key but one: {"main Enter", X} becomes {X}, whatever X is. An Enter at the
  // very end or further up stays, and so does a list of fewer than two keys.
  if (keys.size() >= 2 && keys[keys.size() - 2] == "main Enter") {
    keys.erase(keys.end() - 2);
  }
  return keys;
}

void ExpectEachViewer(const std::vector<ViewerEvent>& log, const std::vector<std::wstring>& order,
                      const std::function<void(const std::vector<std::string>& keys,
                                               const std::vector<std::string>& events)>& check) {
  for (const std::wstring& file : order) {
    const DWORD pid = ViewerOf(log, file);
    // A failed ASSERT leaves this function, so the files after this one go unchecked; the caller
    // carries on and has to look for failures itself.
    ASSERT_NE(pid, 0U) << "no viewer for " << Utf8(file);
    const std::vector<std::string> events = EventsOf(log, pid);
    // Names the file in each failure reported from here to the end of the round, those inside
    // `check` included.
    SCOPED_TRACE(Utf8(file));
    check(KeysTaken(log, pid), events);
    EXPECT_EQ(CountOf(events, "closed"), 1) << "its window was not closed";
    EXPECT_EQ(CountOf(events, "exit"), 1) << "it is still running";
    EXPECT_EQ(CountOf(events, "error"), 0);
  }
}

PersonsViewer::PersonsViewer(const std::wstring& document) {
  // Both paths are quoted because they may hold spaces. The string is not const, since
  // CreateProcessW may write into the command line it is given.
  std::wstring command = L"\"" + OwnFolder() + L"\\Viewer.exe\" \"" + document + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started)) {
    throw std::runtime_error("cannot start the person's viewer");
  }
  process_.reset(started.hProcess);
  thread_.reset(started.hThread);
  pid_ = started.dwProcessId;
}

HWND PersonsViewer::WaitShown(const wchar_t* window_class, const std::wstring& title) const {
  HWND window = nullptr;
  // The result of the wait can be dropped: after a timeout `window` still holds the null of the
  // last look, and that is what the caller gets.
  WaitUntil([&] { return (window = FindWindowW(window_class, title.c_str())) != nullptr; }, 60000);
  return window;
}

XInput& Hand() {
  // Made at the first call and kept until the process ends, so the tests share one.
  static XInput hand;
  return hand;
}

bool PersonClicksAt(POINT at) {
  return Hand().Ready() && Hand().MoveTo(at) && Hand().Run("sleep 0.1 click 1").status == 0;
}

// Clicks the middle of `window` as a person would, with the real pointer. When something covers
// that point, it first clicks a free spot of the top-level window to bring it forward. It returns
// false when the window is missing or cannot be uncovered.
bool PersonClicks(HWND window) {
  RECT r;
  if (!window || !GetWindowRect(window, &r)) return false;
  const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  HWND top = GetAncestor(window, GA_ROOT);
  if (WindowFromPoint(middle) != window) {
    RECT frame;
    GetClientRect(top, &frame);
    // A RECT is two points in a row, so a count of 2 converts both corners to screen coordinates
    // at once.
    MapWindowPoints(top, HWND_DESKTOP, reinterpret_cast<POINT*>(&frame), 2);
    bool brought = false;
    // Tries a grid of points 8 apart, starting 4 inside the edge: an area from 100 to 124 is tried
    // at 104, 112 and 120.
    for (LONG y = frame.top + 4; y < frame.bottom && !brought; y += 8) {
      for (LONG x = frame.left + 4; x < frame.right && !brought; x += 8) {
        // WindowFromPoint gives the child at a point where there is one, so this passes over other
        // windows and also over the window's own controls, which the click must not press.
        if (WindowFromPoint({x, y}) != top) continue;
        if (!PersonClicksAt({x, y})) return false;
        // Coming forward takes a moment after the click. If the middle is still covered after 2
        // seconds, the next free point is tried.
        brought = WaitUntil([&] { return WindowFromPoint(middle) == window; }, 2000);
      }
    }
    if (!brought) return false;
  }
  return PersonClicksAt(middle);
}

bool PersonPresses(const char* keys) {
  return Hand().Ready() && Hand().Run(std::string("key ") + keys).status == 0;
}

FrontWatch::FrontWatch() {
  // Started in the body, when the members the thread uses have been initialised.
  thread_ = std::thread([this] { Watch(); });
}

FrontWatch::~FrontWatch() {
  Stop();
}

// Can be called again, as the destructor does: a joined thread is no longer joinable. Read the
// changes after this has returned, since the thread appends to them without a lock.
void FrontWatch::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

// Gives the change in force at `ms`: with changes at 100 and 250, 200 gives the one at 100, and 99
// gives null. Stopping at the first later entry relies on their being in order of time.
const FrontWatch::Front* FrontWatch::At(std::uint64_t ms) const {
  const Front* at = nullptr;
  for (const Front& f : changes_) {
    if (f.ms > ms) break;
    at = &f;
  }
  return at;
}

const FrontWatch::Front* FrontWatch::FirstOf(DWORD pid) const {
  for (const Front& f : changes_) {
    // Entries for moments with no window in front are kept with a null window and process 0, and
    // are passed over here.
    if (f.window && f.pid == pid) return &f;
  }
  return nullptr;
}

void FrontWatch::Watch() {
  // A value no front window has, so the first look is recorded even when nothing is in front and
  // the handle is null.
  HWND last = reinterpret_cast<HWND>(-1);
  while (!stop_) {
    HWND front = GetForegroundWindow();
    if (front != last) {
      Front f{GetTickCount64(), front, 0, ""};
      if (front) {
        GetWindowThreadProcessId(front, &f.pid);
        // The title is read once, when the window comes to the front; a later change of title
        // makes no new entry.
        wchar_t title[128] = {};
        GetWindowTextW(front, title, 128);
        f.title = Utf8(title);
      }
      changes_.push_back(std::move(f));
      last = front;
    }
    // A window in front for less time than this pause can be missed.
    Sleep(2);
  }
}

double SecondsFrom(std::uint64_t origin, std::uint64_t ms) {
  // The unsigned difference wraps when `ms` lies before `origin`; the signed cast turns it back
  // into a negative number, so 4000 seen from 5000 gives -1.0.
  return static_cast<double>(static_cast<long long>(ms - origin)) / 1000;
}

void PrintFronts(const FrontWatch& front, std::uint64_t origin) {
  std::printf("  the front:");
  for (const FrontWatch::Front& f : front.changes()) {
    std::printf(" %+.3f %lu \"%s\";", SecondsFrom(origin, f.ms), f.pid, f.title.c_str());
  }
  std::printf("\n");
}

void PrintViewerKeys(const std::vector<ViewerEvent>& log, std::size_t from, std::uint64_t origin) {
  for (std::size_t i = from; i < log.size(); ++i) {
    const ViewerEvent& e = log[i];
    // Each start opens one block of output, and the inner loop gathers the later events of the
    // same process. Companions get no block of their own.
    if (e.event != "start" || e.detail.starts_with("companion of ")) continue;
    std::printf("  viewer %lu: %s, from %+.3f s\n   ", e.pid, e.detail.c_str(),
                SecondsFrom(origin, e.ms));
    for (std::size_t j = i + 1; j < log.size(); ++j) {
      const ViewerEvent& x = log[j];
      if (x.pid != e.pid || x.event == "shown") continue;
      std::printf(" %+.3f %s %s;", SecondsFrom(origin, x.ms), x.event.c_str(), x.detail.c_str());
    }
    std::printf("\n");
  }
}

// Defined here and not in the header, because destroying the decoy through its unique_ptr needs
// the whole DesktopDecoy class, which this file defines.
EndToEnd::EndToEnd() = default;
EndToEnd::~EndToEnd() = default;

void EndToEnd::SetUp() {
  RegisterPdfViewer(OwnFolder() + L"\\Viewer.exe");
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // The process id keeps test programs that run at the same time from writing to one log. Ids are
  // used again, so a leftover with the same name is deleted below.
  log_ =
      std::wstring(temp) + L"pagelift-viewer-" + std::to_wstring(GetCurrentProcessId()) + L".log";
  DeleteFileW(log_.c_str());
  // The program passes its environment on to the viewers it opens.
  SetEnvironmentVariableW(L"PAGELIFT_VIEWER_LOG", log_.c_str());
  // A null value removes the variable, so faults set by the test before do not reach this one's
  // viewers.
  SetEnvironmentVariableW(L"PAGELIFT_VIEWER_FAULTS", nullptr);
  started_ = GetTickCount64();
}

void EndToEnd::TearDown() {
  // Read before the viewers are ended, since EndViewers works from it, and before the file is
  // deleted. What they log while being ended is therefore not in the printout.
  const std::vector<ViewerEvent> log = Log();
  EndViewers(log);
  if (HasFailure()) {
    std::printf("the viewer's log:\n");
    for (const ViewerEvent& e : log) {
      std::printf("  %llu %lu %s %s\n", static_cast<unsigned long long>(e.ms), e.pid,
                  e.event.c_str(), e.detail.c_str());
    }
  }
  std::printf("wall time: %.1f s\n", SecondsSinceStart());
  DeleteFileW(log_.c_str());
  decoy_.reset();
}

std::unique_ptr<Program> EndToEnd::StartRun(const std::wstring& folder_name,
                                            const char16_t* then_keys, const std::wstring& expected,
                                            Start start, Question question) {
  // ASSERT macros need a function that returns void, so this one uses EXPECT and compares counts.
  // `fine` then tells whether a step here failed, apart from failures the test had before the
  // call.
  const int failures = Failures();
  const auto fine = [&] { return Failures() == failures; };
  const bool typing = Environment(L"PAGELIFT_E2E_PICKER") == L"type-ahead";
  if (typing) {
    EXPECT_EQ(*then_keys, u'\0') << "typing picks only a folder on the Desktop";
    decoy_.reset();  // before the next one is made: its end deletes the same file
    decoy_ = std::make_unique<DesktopDecoy>();
    EXPECT_EQ(StrangersOnTheDesktop(), std::vector<std::string>{})
        << "the folder is picked by typing only on a Desktop of the test's own";
    // The one case that returns null, and it comes before the program is started. Later failures
    // return the program all the same, so callers check for failures and not for null.
    if (!fine()) return nullptr;
  }
  const std::wstring exe = Environment(L"PAGELIFT_EXE");
  auto program = std::make_unique<Program>(WindowsPathOf(Utf8(exe)));
  HWND main = program->MainWindow(240000);  // a 32-bit Wine may be emulated
  EXPECT_NE(main, nullptr) << "the main window did not show";
  if (!main) return program;
  std::printf("main window: %.1f s\n", SecondsSinceStart());
  Sleep(500);  // let it finish painting before the click
  SetForegroundWindow(main);
  if (start == Start::ClickGo) {
    Click(FindChildByCaption(main, L"Go"));
  } else {
    Type(u"~");
  }
  if (typing) {
    EXPECT_TRUE(TypeInFolderPicker(*program, folder_name)) << "no folder picker";
  } else {
    EXPECT_TRUE(ChooseInFolderPicker(*program, folder_name, then_keys,
                                     expected.empty() ? folder_name : expected))
        << "no folder picker";
  }
  if (fine()) std::printf("folder taken: %.1f s\n", SecondsSinceStart());
  // Skipped after a failure, which would otherwise add a wait of up to two minutes for a question
  // that may not come.
  if (fine() && question == Question::Answer) AnswerTheQuestion(*program);
  return program;
}

void EndToEnd::AnswerTheQuestion(Program& program) {
  HWND box = nullptr;
  const bool asked = WaitUntil(
      [&] {
        box = program.FindWindowOfProcess(L"Pagelift", program.MainWindow());
        // The box can be found before its text is there, so the look is repeated until the text
        // fits. It is kept in question_ for use after the box has gone.
        return box && (question_ = QuestionOf(box)).starts_with(L"Re-save ");
      },
      120000);
  EXPECT_TRUE(asked) << "no question before the run";
  if (!asked) return;
  Click(FindChildByCaption(box, L"OK"));
  // The box at the end of the run is looked up by the same title, so this one must be gone before
  // anything searches for that.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 10000)) << "the question stayed up";
}

void EndToEnd::WaitForDone(Program& program, int timeout_ms,
                           const std::function<void()>& each_poll) {
  HWND main = program.MainWindow();
  const bool done = WaitUntil(
      [&] {
        // Runs at each look, the last one included, before the state is judged.
        each_poll();
        // Asked before the search for other windows, so that a box shown once the run is done is
        // not taken for an interruption. A main window that has gone ends the wait too and is
        // reported after it.
        if (!IsWindow(main) || program.StatusText() == L"Done!") return true;
        if (HWND other = program.FindWindowOfProcess(nullptr, main)) {
          wchar_t title[128] = {};
          GetWindowTextW(other, title, 128);
          ADD_FAILURE() << "a window of the program came up during the run: \"" << Utf8(title)
                        << "\": " << Utf8(TextsIn(other));
          // True ends the wait at once with the failure already recorded; false would keep polling
          // and add a timeout to it.
          return true;
        }
        return false;
      },
      timeout_ms, 200);
  EXPECT_TRUE(done) << "no \"Done!\" within " << timeout_ms / 1000 << " s";
  EXPECT_TRUE(IsWindow(main)) << "the main window went away";
}

EndToEnd::RunBox EndToEnd::TakeRunBox(Program& program, int timeout_ms) {
  HWND box = nullptr;
  std::wstring message;
  WaitUntil(
      [&] {
        box = program.FindWindowOfProcess(L"Pagelift", program.MainWindow());
        return box && !(message = RunMessageOf(box)).empty();
      },
      timeout_ms);
  // A box that did not come gives an empty RunBox and no failure here; judging that is left to the
  // caller.
  if (message.empty()) return {};
  RunBox taken{message.substr(0, message.find(L'\n')), L"", message};
  // The warning is what follows the first blank line: "1 of 1 ...\n\nHeading\nC:\\a.pdf" gives
  // "Heading\nC:\\a.pdf", the form NamedIn reads. Without a blank line it stays empty.
  if (const std::size_t at = message.find(L"\n\n"); at != std::wstring::npos) {
    taken.warning = message.substr(at + 2);
  }
  Click(FindChildByCaption(box, L"OK"));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 10000)) << "the box stayed up";
  return taken;
}

void EndToEnd::PrintTimePerFile(const std::vector<std::wstring>& order) const {
  const std::vector<ViewerEvent> log = Log();
  std::vector<std::uint64_t> starts;
  for (const std::wstring& file : order) {
    const auto it = std::find_if(log.begin(), log.end(), [&](const ViewerEvent& e) {
      return e.event == "start" && e.detail == Utf8(file);
    });
    // A file without a start in the log is left out, so the numbers printed below count the starts
    // found, not places in `order`.
    if (it != log.end()) starts.push_back(it->ms);
  }
  // Time is taken from one start to the next: 1000 and 9000 give 8000 ms for file 1. The last file
  // has no next start and gets no line.
  for (std::size_t i = 1; i < starts.size(); ++i) {
    const auto ms = static_cast<long long>(starts[i] - starts[i - 1]);
    std::printf("file %zu: %lld ms, %lld ms beyond the pauses\n", i, ms, ms - kPrescribedMsPerFile);
  }
}

std::vector<std::wstring> EndToEnd::ResaveEachOnce(const wchar_t* folder,
                                                   std::initializer_list<const wchar_t*> names,
                                                   const wchar_t* faults) {
  DesktopTree tree(folder);
  std::vector<std::wstring> order;
  for (const wchar_t* name : names) tree.AddFile(name);
  ReferenceWalk(tree.path(), order);
  Faults(faults);
  auto program = StartRun(folder);
  EXPECT_FALSE(HasFailure()) << "the run did not start";
  // HasFailure covers the whole test, so a failure from before this call also ends it here, with
  // the order still returned.
  if (HasFailure()) return order;
  WaitForDone(*program, 120000);
  EXPECT_EQ(TakeWarning(*program, 30000), L"");
  for (const wchar_t* name : names) EXPECT_EQ(tree.Resaves(name), 1) << Utf8(name);
  PrintTimePerFile(order);
  return order;
}

void EndToEnd::TimeARunAlone(const std::wstring& folder,
                             std::initializer_list<const wchar_t*> names, double& seconds) {
  DesktopTree alone(folder);
  const std::vector<std::wstring> order = FilesInListingOrder(alone, names);
  auto program = StartRun(folder);
  ASSERT_FALSE(HasFailure()) << "the run with nobody at the keyboard did not start";
  // Starts after StartRun has picked the folder and answered the question, so the time leaves out
  // the program's start. `seconds` is an out parameter because the ASSERTs need a void function.
  const std::uint64_t start = GetTickCount64();
  WaitForDone(*program, 180000);
  seconds = static_cast<double>(GetTickCount64() - start) / 1000;
  ASSERT_EQ(TakeWarning(*program, 30000), L"") << "the run with nobody at the keyboard";
  for (const std::wstring& file : order)
    ASSERT_EQ(alone.Resaves(RelativeTo(alone, file)), 1) << Utf8(file);
  CloseTheProgram(*program);
  std::printf("the run took %.1f s with nobody at the keyboard\n", seconds);
}

void EndToEnd::CloseTheProgram(Program& program) {
  // Posted and not sent, so this thread does not hang in a program that is slow to close; the
  // limit is the wait below.
  PostMessageW(program.MainWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(program.WaitForExit(60000)) << "the program did not end";
}

int EndToEnd::Failures() {
  const ::testing::TestResult* result =
      ::testing::UnitTest::GetInstance()->current_test_info()->result();
  int failures = 0;
  // failed() is true for fatal and non-fatal failures alike and adds 1 for each; parts that record
  // a success or a skip add 0.
  for (int i = 0; i < result->total_part_count(); ++i)
    failures += result->GetTestPartResult(i).failed();
  return failures;
}

}  // namespace pagelift::e2e
