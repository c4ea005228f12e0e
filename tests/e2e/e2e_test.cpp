// The whole program as a user sees it: Pagelift.exe started as a process, Go
// clicked, a folder chosen in the real folder picker, the test viewer
// (registered for .pdf) opened for each file and driven by the program's
// keystrokes. Everything is observed from outside: the viewer's log, the
// files' bytes, the main window's status and progress, the process's exit.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cwctype>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "run/resave_run.h"
#include "tests/e2e/viewer_single.h"
#include "tests/support/driver.h"
#include "tests/support/screen_shot.h"
#include "tests/support/x_input.h"
#include "win/handles.h"

namespace pagelift::e2e {
namespace {

std::wstring OwnFolder() {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring path = exe;
  return path.substr(0, path.rfind(L'\\'));
}

std::wstring Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  return GetEnvironmentVariableW(name, value, MAX_PATH) ? value : L"";
}

bool EndsWithPdf(const std::wstring& name) {
  if (name.size() < 4) return false;
  std::wstring tail = name.substr(name.size() - 4);
  for (wchar_t& c : tail) c = static_cast<wchar_t>(std::towlower(c));
  return tail == L".pdf";
}

// The order the program is expected to hand files over in: depth first, in
// the system's own order of entries, every directory entered.
void ReferenceWalk(const std::wstring& folder, std::vector<std::wstring>& files) {
  WIN32_FIND_DATAW data;
  const FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
  if (!find) return;
  do {
    const std::wstring name = data.cFileName;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (name != L"." && name != L"..") ReferenceWalk(folder + L"\\" + name, files);
    } else if (EndsWithPdf(name)) {
      files.push_back(folder + L"\\" + name);
    }
  } while (FindNextFileW(find.get(), &data));
}

// Where the folder is picked by typing its name (PAGELIFT_E2E_PICKER is
// "type-ahead"), the driver cannot see which folder the picker hands over;
// the test's Desktop then holds only the test's own folders and this PDF
// file beside them, which only a run over the whole Desktop would open.
class DesktopDecoy {
 public:
  DesktopDecoy() : path_(DesktopFolder() + L"\\pl-e2e-outside.pdf") {
    const FileHandle file(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !WriteFile(file.get(), kPdfBytes, sizeof kPdfBytes - 1, &written, nullptr))
      throw std::runtime_error("cannot write " + Utf8(path_));
  }
  ~DesktopDecoy() { DeleteFileW(path_.c_str()); }
  DesktopDecoy(const DesktopDecoy&) = delete;
  DesktopDecoy& operator=(const DesktopDecoy&) = delete;

  static constexpr wchar_t kName[] = L"pl-e2e-outside.pdf";

 private:
  std::wstring path_;
};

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
  EnumChildWindows(
      box,
      [](HWND child, LPARAM lParam) -> BOOL {
        wchar_t text[4096] = {};
        GetWindowTextW(child, text, 4096);
        const std::wstring message = text;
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

// The paths a warning names, one a line below its first.
std::set<std::wstring> NamedIn(const std::wstring& warning) {
  std::set<std::wstring> paths;
  std::wistringstream lines(warning);
  std::wstring line;
  std::getline(lines, line);
  while (std::getline(lines, line)) paths.insert(line);
  return paths;
}

// A viewer the person opened on a document of their own, before the run;
// the fixture's TearDown ends it with the run's viewers.
class PersonsViewer {
 public:
  explicit PersonsViewer(const std::wstring& document) {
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

  // Its window of that class and title, once shown; null when it did not show.
  HWND WaitShown(const wchar_t* window_class, const std::wstring& title) const {
    HWND window = nullptr;
    WaitUntil([&] { return (window = FindWindowW(window_class, title.c_str())) != nullptr; },
              60000);
    return window;
  }
  DWORD pid() const { return pid_; }
  bool Running() const { return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }
  // Holds its one thread still, and lets it go again.
  void Hold() const { SuspendThread(thread_.get()); }
  void Release() const { ResumeThread(thread_.get()); }

 private:
  KernelHandle process_;
  KernelHandle thread_;
  DWORD pid_ = 0;
};

struct PersonAtWork;

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPdfViewer(OwnFolder() + L"\\Viewer.exe");
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    log_ =
        std::wstring(temp) + L"pagelift-viewer-" + std::to_wstring(GetCurrentProcessId()) + L".log";
    DeleteFileW(log_.c_str());
    // The program passes its environment on to the viewers it opens.
    SetEnvironmentVariableW(L"PAGELIFT_VIEWER_LOG", log_.c_str());
    SetEnvironmentVariableW(L"PAGELIFT_VIEWER_FAULTS", nullptr);
    started_ = GetTickCount64();
  }

  void TearDown() override {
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

  static void Faults(const wchar_t* faults) {
    SetEnvironmentVariableW(L"PAGELIFT_VIEWER_FAULTS", faults);
  }

  std::vector<ViewerEvent> Log() const { return ReadViewerLog(log_); }

  // How a run is started: Go clicked, or Enter on the button that has the
  // focus once the main window is shown.
  enum class Start { ClickGo, EnterOnFocus };

  double SecondsSinceStart() const {
    return static_cast<double>(GetTickCount64() - started_) / 1000;
  }

  // Starts the program, starts a run and chooses the tree's folder.
  // Whether the question before the first file is waited for and answered
  // OK, or left alone (a folder the listing refuses asks nothing). Each step
  // waits for the one before to have gone right, whatever failed before
  // the start (a run before it in the same test).
  enum class Question { Answer, None };

  std::unique_ptr<Program> StartRun(const std::wstring& folder_name,
                                    const char16_t* then_keys = u"",
                                    const std::wstring& expected = {}, Start start = Start::ClickGo,
                                    Question question = Question::Answer) {
    const int failures = Failures();
    const auto fine = [&] { return Failures() == failures; };
    const bool typing = Environment(L"PAGELIFT_E2E_PICKER") == L"type-ahead";
    if (typing) {
      EXPECT_EQ(*then_keys, u'\0') << "typing picks only a folder on the Desktop";
      decoy_.reset();  // before the next one is made: its end deletes the same file
      decoy_ = std::make_unique<DesktopDecoy>();
      EXPECT_EQ(StrangersOnTheDesktop(), std::vector<std::string>{})
          << "the folder is picked by typing only on a Desktop of the test's own";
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
    if (fine() && question == Question::Answer) AnswerTheQuestion(*program);
    return program;
  }

  // The question before the first file, answered OK (a click that needs no
  // focus); its text is kept in `question_`.
  void AnswerTheQuestion(Program& program) {
    HWND box = nullptr;
    const bool asked = WaitUntil(
        [&] {
          box = program.FindWindowOfProcess(L"Pagelift", program.MainWindow());
          return box && (question_ = QuestionOf(box)).starts_with(L"Re-save ");
        },
        120000);
    EXPECT_TRUE(asked) << "no question before the run";
    if (!asked) return;
    Click(FindChildByCaption(box, L"OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 10000)) << "the question stayed up";
  }
  static std::wstring QuestionOf(HWND box) {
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
  std::wstring question_;

  // Waits for "Done!", meanwhile watching that no key the run plays lands in
  // the program's own window: that would open the About box or a second
  // folder picker, or close the main window. The box that says what the run
  // did comes after "Done!" and is not counted.
  void WaitForDone(
      Program& program, int timeout_ms, const std::function<void()>& each_poll = [] {}) {
    HWND main = program.MainWindow();
    const bool done = WaitUntil(
        [&] {
          each_poll();
          if (!IsWindow(main) || program.StatusText() == L"Done!") return true;
          if (HWND other = program.FindWindowOfProcess(nullptr, main)) {
            wchar_t title[128] = {};
            GetWindowTextW(other, title, 128);
            ADD_FAILURE() << "a window of the program came up during the run: \"" << Utf8(title)
                          << "\": " << Utf8(TextsIn(other));
            return true;
          }
          return false;
        },
        timeout_ms, 200);
    EXPECT_TRUE(done) << "no \"Done!\" within " << timeout_ms / 1000 << " s";
    EXPECT_TRUE(IsWindow(main)) << "the main window went away";
  }

  // The box that follows "Done!", dismissed with its OK button (a click
  // that needs no focus): its message's first line, which counts the files
  // re-saved, and the warning after it that names those that were not
  // (empty when there is none); nothing when no box came within
  // `timeout_ms`.
  struct RunBox {
    std::wstring first_line;
    std::wstring warning;
    std::wstring whole;
  };
  RunBox TakeRunBox(Program& program, int timeout_ms) {
    HWND box = nullptr;
    std::wstring message;
    WaitUntil(
        [&] {
          box = program.FindWindowOfProcess(L"Pagelift", program.MainWindow());
          return box && !(message = RunMessageOf(box)).empty();
        },
        timeout_ms);
    if (message.empty()) return {};
    RunBox taken{message.substr(0, message.find(L'\n')), L"", message};
    if (const std::size_t at = message.find(L"\n\n"); at != std::wstring::npos) {
      taken.warning = message.substr(at + 2);
    }
    Click(FindChildByCaption(box, L"OK"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 10000)) << "the box stayed up";
    return taken;
  }
  // The warning of files not re-saved that the box gives; empty when it
  // names none.
  std::wstring TakeWarning(Program& program, int timeout_ms) {
    return TakeRunBox(program, timeout_ms).warning;
  }

  // The `start` time of each file's first viewer, for the time per file.
  void PrintTimePerFile(const std::vector<std::wstring>& order) const {
    const std::vector<ViewerEvent> log = Log();
    std::vector<std::uint64_t> starts;
    for (const std::wstring& file : order) {
      const auto it = std::find_if(log.begin(), log.end(), [&](const ViewerEvent& e) {
        return e.event == "start" && e.detail == Utf8(file);
      });
      if (it != log.end()) starts.push_back(it->ms);
    }
    for (std::size_t i = 1; i < starts.size(); ++i) {
      const auto ms = static_cast<long long>(starts[i] - starts[i - 1]);
      std::printf("file %zu: %lld ms, %lld ms beyond the pauses\n", i, ms,
                  ms - kPrescribedMsPerFile);
    }
  }

  // A run over a tree of `names` on the Desktop, with the viewer's `faults`,
  // that re-saves each file once and names none: the files in the run's
  // order.
  std::vector<std::wstring> ResaveEachOnce(const wchar_t* folder,
                                           std::initializer_list<const wchar_t*> names,
                                           const wchar_t* faults) {
    DesktopTree tree(folder);
    std::vector<std::wstring> order;
    for (const wchar_t* name : names) tree.AddFile(name);
    ReferenceWalk(tree.path(), order);
    Faults(faults);
    auto program = StartRun(folder);
    EXPECT_FALSE(HasFailure()) << "the run did not start";
    if (HasFailure()) return order;
    WaitForDone(*program, 120000);
    EXPECT_EQ(TakeWarning(*program, 30000), L"");
    for (const wchar_t* name : names) EXPECT_EQ(tree.Resaves(name), 1) << Utf8(name);
    PrintTimePerFile(order);
    return order;
  }

  // The failures of the test so far.
  static int Failures() {
    const ::testing::TestResult* result =
        ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
      failures += result->GetTestPartResult(i).failed();
    return failures;
  }

  // The scenarios that differ only in their data.
  void AProgramTakesTheFront(const wchar_t* faults, int at_least);
  void APersonWorksThroughThreeRuns(const PersonAtWork& work);

  std::wstring log_;
  std::uint64_t started_ = 0;
  std::unique_ptr<DesktopDecoy> decoy_;
};

// A person's hand, through the X server as a real mouse and keyboard reach
// it: one for the whole test program.
XInput& Hand() {
  static XInput hand;
  return hand;
}

// The pointer is moved there and has a moment to arrive before the click.
bool PersonClicksAt(POINT at) {
  return Hand().Ready() && Hand().MoveTo(at) && Hand().Run("sleep 0.1 click 1").status == 0;
}

// As a person would: when another window covers the middle of `window`
// (a viewer's dialog over the main window's Cancel), its own window is
// brought forward first, with a click where that shows and nothing is.
bool PersonClicks(HWND window) {
  RECT r;
  if (!window || !GetWindowRect(window, &r)) return false;
  const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  HWND top = GetAncestor(window, GA_ROOT);
  if (WindowFromPoint(middle) != window) {
    RECT frame;
    GetClientRect(top, &frame);
    MapWindowPoints(top, HWND_DESKTOP, reinterpret_cast<POINT*>(&frame), 2);
    bool brought = false;
    for (LONG y = frame.top + 4; y < frame.bottom && !brought; y += 8) {
      for (LONG x = frame.left + 4; x < frame.right && !brought; x += 8) {
        if (WindowFromPoint({x, y}) != top) continue;
        if (!PersonClicksAt({x, y})) return false;
        brought = WaitUntil([&] { return WindowFromPoint(middle) == window; }, 2000);
      }
    }
    if (!brought) return false;
  }
  return PersonClicksAt(middle);
}

// Keys pressed in the window in front, in xdotool's names ("alt+F4").
bool PersonPresses(const char* keys) {
  return Hand().Ready() && Hand().Run(std::string("key ") + keys).status == 0;
}

// Writes the small PDF files into the tree: the order the run is expected to
// take them in.
std::vector<std::wstring> FilesInListingOrder(DesktopTree& tree,
                                              std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* name : names) tree.AddFile(name);
  std::vector<std::wstring> order;
  ReferenceWalk(tree.path(), order);
  return order;
}

// The first line of the box after a run whose files, each under a kilobyte,
// grew from `before` to `now` bytes in all.
std::wstring RunFigures(int resaved, int opened, std::size_t before, std::size_t now) {
  EXPECT_LT(now, 1024U) << "sizes given in bytes";
  EXPECT_GT(now, before) << "the test viewer appends to each file";
  const std::size_t per_cent = ((now - before) * 100 + before / 2) / before;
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

TEST_F(EndToEnd, EveryPdfFileOfTheTreeIsResavedOnceInListingOrder) {
  DesktopTree tree(L"pl-e2e-happy");
  for (const wchar_t* name : {L"a.pdf", L"sub\\b.pdf", L"REPORT.PDF", L"old.pdf\\c.pdf"}) {
    tree.AddFile(name);
  }
  tree.AddFile(L"x.pdf", /*hidden=*/true);
  for (const wchar_t* name : {L"x.pdfx", L"x.pdf.bak"}) tree.AddFile(name);
  std::vector<std::wstring> order;
  ReferenceWalk(tree.path(), order);
  ASSERT_EQ(order.size(), 5U);

  // Pictures of the run for the README, when a folder for them is given.
  const std::wstring shots_folder = Environment(L"PAGELIFT_SHOTS");
  const std::wstring shots = shots_folder.empty() ? L"" : WindowsPathOf(Utf8(shots_folder));
  auto program = StartRun(L"pl-e2e-happy");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  EXPECT_TRUE(question_.starts_with(L"Re-save 5 PDF files in ")) << Utf8(question_);
  EXPECT_NE(question_.find(L" and its sub-folders? This takes about 51 seconds. Each file is "
                           L"opened in your PDF viewer and saved over itself."),
            std::wstring::npos)
      << Utf8(question_);
  bool shot_during = false;
  WaitForDone(*program, 180000, [&] {
    if (!shots.empty() && !shot_during && program->Position() == 2) {
      Sleep(300);
      shot_during =
          testing::SaveWindowShot(program->MainWindow(), (shots + L"\\run-during.bmp").c_str());
    }
  });
  if (!shots.empty()) {
    Sleep(500);
    testing::SaveWindowShot(program->MainWindow(), (shots + L"\\run-done.bmp").c_str());
  }

  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 5);
  EXPECT_EQ(program->Max(), 5);
  // The box that follows says so, with what the files weigh now: the test
  // viewer appends a line to each.
  const RunBox box = TakeRunBox(*program, 30000);
  std::size_t now = 0;
  for (const std::wstring& file : order)
    now += tree.Bytes(file.substr(tree.path().size() + 1)).size();
  EXPECT_EQ(box.first_line, RunFigures(5, 5, 5 * (sizeof kPdfBytes - 1), now));
  EXPECT_EQ(box.warning, L"") << "every file was re-saved";
  const std::vector<ViewerEvent> log = Log();
  EXPECT_EQ(DetailsOf(log, "start"), Utf8All(order));
  EXPECT_EQ(DetailsOf(log, "wrote").size(), 5U);
  for (const std::wstring& file : order) {
    EXPECT_EQ(tree.Resaves(file.substr(tree.path().size() + 1)), 1) << Utf8(file);
  }
  for (const wchar_t* name : {L"x.pdfx", L"x.pdf.bak"}) {
    EXPECT_EQ(tree.Bytes(name), kPdfBytes) << "untouched: " << Utf8(name);
  }
  // Each file saw the whole sequence, in order, and nothing reached the
  // viewer's main window but Ctrl+Shift+S, the stray Enter and Alt+F4.
  std::map<DWORD, std::vector<std::string>> by_viewer;
  for (const ViewerEvent& e : log) {
    if (e.event != "start") by_viewer[e.pid].push_back(e.event + " " + e.detail);
  }
  ASSERT_EQ(by_viewer.size(), 5U);
  for (const auto& [pid, events] : by_viewer) {
    std::vector<std::string> keys;
    for (const std::string& e : events) {
      if (e.starts_with("key ") || e.starts_with("dialog ") || e.starts_with("wrote ") ||
          e == "closed ") {
        keys.push_back(e.starts_with("wrote ") ? "wrote" : e);
      }
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"key main Ctrl+Shift+S", "dialog Save As",
                                        "key Save As Enter", "dialog Confirm Save As",
                                        "key Confirm Save As Left", "key Confirm Save As Enter",
                                        "wrote", "key main Enter", "key main Alt+F4", "closed "}))
        << "viewer " << pid;
  }
  PrintTimePerFile(order);

  PostMessageW(program->MainWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(program->WaitForExit(60000));
  EXPECT_EQ(program->ExitCode(), 0U);
}

// Go has the focus when the main window is shown; Enter starts the run as a
// click does, and the run's own keys still reach the viewer alone.
TEST_F(EndToEnd, EnterOnTheShownMainWindowStartsARunAsAClickOnGoDoes) {
  DesktopTree tree(L"pl-e2e-enter");
  for (const wchar_t* name : {L"one.pdf", L"two.pdf"}) tree.AddFile(name);

  auto program = StartRun(L"pl-e2e-enter", u"", {}, Start::EnterOnFocus);
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 120000);

  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 2);
  EXPECT_EQ(DetailsOf(Log(), "wrote").size(), 2U);
  for (const wchar_t* name : {L"one.pdf", L"two.pdf"}) {
    EXPECT_EQ(tree.Resaves(name), 1) << Utf8(name);
  }
}

TEST_F(EndToEnd, CancelDuringTheSecondOfFourFilesFinishesThatFileAndStops) {
  DesktopTree tree(L"pl-e2e-cancel");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"one.pdf", L"two.pdf", L"three.pdf", L"four.pdf"});
  ASSERT_EQ(order.size(), 4U);

  auto program = StartRun(L"pl-e2e-cancel");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<std::string> starts = DetailsOf(Log(), "start");
        return starts.size() >= 2;
      },
      60000));
  Click(FindChildByCaption(program->MainWindow(), L"Cancel"));
  bool saw_canceling = false;
  WaitForDone(*program, 120000,
              [&] { saw_canceling = saw_canceling || program->StatusText() == L"Canceling ..."; });

  EXPECT_TRUE(saw_canceling);
  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 2);
  EXPECT_EQ(program->Max(), 4);
  EXPECT_EQ(DetailsOf(Log(), "start"), Utf8All({order[0], order[1]}));
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(tree.Resaves(order[i].substr(tree.path().size() + 1)), i < 2 ? 1 : 0)
        << Utf8(order[i]);
  }
}

// Closing the window during a run is a cancel: the file in the viewer is
// finished, no further one is opened, and the program ends.
TEST_F(EndToEnd, ClosingTheMainWindowDuringARunEndsTheProcessAfterTheCurrentFile) {
  DesktopTree tree(L"pl-e2e-close");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"one.pdf", L"two.pdf", L"three.pdf"});

  auto program = StartRun(L"pl-e2e-close");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  ASSERT_TRUE(WaitUntil([&] { return DetailsOf(Log(), "start").size() >= 2; }, 60000));
  // What the title bar's close box sends.
  PostMessageW(program->MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(WaitUntil([&] { return program->StatusText() == L"Closing ..."; }, 5000))
      << "the window did not say it closes";
  ASSERT_TRUE(program->WaitForExit(60000)) << "the program did not end after the current file";
  EXPECT_EQ(program->ExitCode(), 0U);
  const std::vector<ViewerEvent> log = Log();
  EXPECT_EQ(DetailsOf(log, "start"), Utf8All({order[0], order[1]})) << "no file after the close";
  EXPECT_EQ(DetailsOf(log, "closed").size(), 2U) << "every viewer closed before the exit";
  for (const std::wstring& file : {order[0], order[1]}) {
    EXPECT_EQ(tree.Resaves(file.substr(tree.path().size() + 1)), 1) << Utf8(file);
  }
  EXPECT_EQ(tree.Bytes(order[2].substr(tree.path().size() + 1)), kPdfBytes);
}

// A folder on the command line (as Windows passes one dropped on the exe)
// starts the same run as Go with that folder picked, question included.
TEST_F(EndToEnd, AFolderOnTheCommandLineStartsTheRun) {
  DesktopTree tree(L"pl-e2e-argument");
  const std::vector<std::wstring> order = FilesInListingOrder(tree, {L"one.pdf", L"two.pdf"});
  Program program(WindowsPathOf(Utf8(Environment(L"PAGELIFT_EXE"))), tree.path());
  ASSERT_NE(program.MainWindow(240000), nullptr);
  AnswerTheQuestion(program);
  EXPECT_NE(question_.find(L"Re-save 2 PDF files in " + tree.path() + L" and its sub-folders?"),
            std::wstring::npos)
      << Utf8(question_);
  WaitForDone(program, 120000);
  EXPECT_EQ(TakeRunBox(program, 30000).warning, L"");
  for (const std::wstring& file : order) {
    EXPECT_EQ(tree.Resaves(file.substr(tree.path().size() + 1)), 1) << Utf8(file);
  }
}

// A big file's settle time is long; all through it and the rest of the run
// the window answers as fast as Windows asks of a window that is not to be
// called "Not Responding".
TEST_F(EndToEnd, TheWindowAnswersThroughoutARunOverABigFile) {
  DesktopTree tree(L"pl-e2e-big");
  const std::wstring big = tree.AddFile(L"big.pdf");
  {
    const FileHandle file(CreateFileW(big.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    SetFilePointer(file.get(), 0, nullptr, FILE_END);
    const std::string padding(1 << 20, '%');
    DWORD written = 0;
    for (int mb = 0; mb < 20; ++mb) {
      ASSERT_TRUE(WriteFile(file.get(), padding.data(), static_cast<DWORD>(padding.size()),
                            &written, nullptr));
    }
  }
  auto program = StartRun(L"pl-e2e-big");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  HWND main = program->MainWindow();
  std::atomic<bool> stop{false};
  std::atomic<long long> longest{0};
  std::atomic<int> asked{0};
  std::thread probe([&] {
    while (!stop) {
      const std::uint64_t start = GetTickCount64();
      DWORD_PTR result = 0;
      SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
      const auto took = static_cast<long long>(GetTickCount64() - start);
      if (took > longest) longest = took;
      ++asked;
      Sleep(50);
    }
  });
  WaitForDone(*program, 180000);
  stop = true;
  probe.join();
  std::printf("asked %d times, the longest answer took %lld ms\n", asked.load(), longest.load());
  EXPECT_GT(asked, 100);
  EXPECT_LE(longest, 250);
  EXPECT_EQ(TakeRunBox(*program, 30000).warning, L"");
  EXPECT_EQ(tree.Resaves(L"big.pdf"), 1);
}

// The run's bounds: 21 polls for a window that never comes, then the file is
// opened a second time; 52 Alt+F4 for a viewer that never closes.
TEST_F(EndToEnd, AViewerThatNeverShowsItsWindowIsOpenedTwiceAndPassedOver) {
  DesktopTree tree(L"pl-e2e-hidden");
  tree.AddFile(L"hidden.pdf");
  tree.AddFile(L"plain.pdf");
  Faults(L"hidden.pdf=hidden");

  auto program = StartRun(L"pl-e2e-hidden");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 120000);

  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 2);
  EXPECT_TRUE(program->Running());
  const std::vector<std::string> starts = DetailsOf(Log(), "start");
  EXPECT_EQ(std::count(starts.begin(), starts.end(), Utf8(tree.path() + L"\\hidden.pdf")), 2);
  EXPECT_EQ(tree.Resaves(L"hidden.pdf"), 0);
  EXPECT_EQ(tree.Resaves(L"plain.pdf"), 1);

  // The run says which file it could not have re-saved, after the figures of
  // the one it did.
  const RunBox box = TakeRunBox(*program, 30000);
  EXPECT_EQ(box.first_line,
            RunFigures(1, 2, sizeof kPdfBytes - 1, tree.Bytes(L"plain.pdf").size()));
  EXPECT_EQ(box.warning, L"1 of 2 PDF files was not re-saved:\n" + tree.path() + L"\\hidden.pdf");
}

TEST_F(EndToEnd, AViewerThatNeverClosesGetsFiftyTwoAltF4AndTheRunGoesOn) {
  DesktopTree tree(L"pl-e2e-stuck");
  tree.AddFile(L"stuck.pdf");
  tree.AddFile(L"plain.pdf");
  Faults(L"stuck.pdf=noclose");

  auto program = StartRun(L"pl-e2e-stuck");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 300000);

  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 2);
  EXPECT_TRUE(program->Running());
  const std::vector<ViewerEvent> log = Log();
  DWORD stuck = 0;
  for (const ViewerEvent& e : log) {
    if (e.event == "start" && e.detail == Utf8(tree.path() + L"\\stuck.pdf")) stuck = e.pid;
  }
  EXPECT_EQ(std::count_if(
                log.begin(), log.end(),
                [&](const ViewerEvent& e) { return e.pid == stuck && e.event == "refused-close"; }),
            52);
  EXPECT_EQ(tree.Resaves(L"stuck.pdf"), 1);
  EXPECT_EQ(tree.Resaves(L"plain.pdf"), 1);
}

// Hidden top-level windows of another program, as every GUI thread owns
// ("Default IME" and the like), on a thread of their own that answers the
// activation requests a run would send them, and counts them.
class HiddenBystanders {
 public:
  explicit HiddenBystanders(std::vector<std::wstring> titles)
      : titles_(std::move(titles)), ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this] { Run(); });
    WaitForSingleObject(ready_.get(), 10000);
  }
  ~HiddenBystanders() {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HiddenBystanders(const HiddenBystanders&) = delete;
  HiddenBystanders& operator=(const HiddenBystanders&) = delete;

  int requests() const { return requests_; }
  bool AnyShownOrInFront() const {
    for (HWND w : windows_) {
      if (IsWindowVisible(w) || GetForegroundWindow() == w) return true;
    }
    return false;
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND) {
      auto* self = reinterpret_cast<HiddenBystanders*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (self) ++self->requests_;
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  void Run() {
    thread_id_ = GetCurrentThreadId();
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PageliftE2eBystander";
    RegisterClassW(&wc);
    for (const std::wstring& title : titles_) {
      HWND w = CreateWindowExW(0, wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100,
                               100, nullptr, nullptr, wc.hInstance, nullptr);
      SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
      windows_.push_back(w);
    }
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists now
    SetEvent(ready_.get());
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    for (HWND w : windows_) DestroyWindow(w);
  }

  std::vector<std::wstring> titles_;
  std::vector<HWND> windows_;
  std::atomic<int> requests_{0};
  KernelHandle ready_;
  DWORD thread_id_ = 0;
  std::thread thread_;
};

TEST_F(EndToEnd, HiddenWindowsWhoseTitlesBeginLikeAFileAreNotItsViewer) {
  DesktopTree tree(L"pl-e2e-ime");
  tree.AddFile(L"d.pdf");
  tree.AddFile(L"sub\\e.pdf");
  // Each viewer comes late, so the first polls would meet only the hidden windows.
  Faults(L"d.pdf=late:3;e.pdf=late:3");
  const HiddenBystanders bystanders({L"Default IME", L"Engine Helper"});

  auto program = StartRun(L"pl-e2e-ime");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  bool disturbed = false;
  WaitForDone(*program, 120000, [&] { disturbed = disturbed || bystanders.AnyShownOrInFront(); });

  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 2);
  EXPECT_FALSE(disturbed) << "a hidden window was shown or brought to the front";
  EXPECT_EQ(bystanders.requests(), 0) << "activation requests reached a hidden window";
  EXPECT_EQ(tree.Resaves(L"d.pdf"), 1);
  EXPECT_EQ(tree.Resaves(L"sub\\e.pdf"), 1);
  EXPECT_EQ(DetailsOf(Log(), "closed").size(), 2U) << "each viewer was closed";
}

// Another program shows a document named like a PDF file of the tree
// before the run, and the viewer is slow to show: the run's first polls
// meet only that window, which must get no key.
TEST_F(EndToEnd, AWindowNamedLikeTheFileBeforeItsOpenGetsNoKey) {
  DesktopTree other(L"pl-e2e-bystander-doc");
  const std::wstring document = other.AddFile(L"report.txt");
  DesktopTree tree(L"pl-e2e-bystander");
  tree.AddFile(L"report.pdf");
  tree.AddFile(L"plain.pdf");
  Faults(L"report.pdf=late:3");

  const PersonsViewer bystander(document);
  ASSERT_TRUE(bystander.WaitShown(nullptr, L"report.txt - Test Viewer"))
      << "the bystander did not show";

  auto program = StartRun(L"pl-e2e-bystander");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 120000);

  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(program->Position(), 2);
  EXPECT_EQ(tree.Resaves(L"report.pdf"), 1);
  EXPECT_EQ(tree.Resaves(L"plain.pdf"), 1);
  EXPECT_EQ(other.Bytes(L"report.txt"), kPdfBytes) << "the bystander's document was saved";
  for (const ViewerEvent& e : Log()) {
    EXPECT_FALSE(e.pid == bystander.pid() && e.event != "start" && e.event != "shown")
        << "the bystander saw " << e.event << " " << e.detail;
  }
  EXPECT_TRUE(bystander.Running()) << "the bystander was closed";
}

// The events of one process in the log, as "event detail".
std::vector<std::string> EventsOf(const std::vector<ViewerEvent>& log, DWORD pid) {
  std::vector<std::string> events;
  for (const ViewerEvent& e : log) {
    if (e.pid == pid) events.push_back(e.event + " " + e.detail);
  }
  return events;
}

// How many of those events begin with `prefix`.
int CountOf(const std::vector<std::string>& events, const std::string& prefix) {
  return static_cast<int>(std::count_if(
      events.begin(), events.end(), [&](const std::string& e) { return e.starts_with(prefix); }));
}

// How many of those events are the key `key`, into whichever window.
int KeysOf(const std::vector<std::string>& events, const std::string& key) {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
    return e.starts_with("key ") && e.ends_with(" " + key);
  }));
}

// The viewer's process of the file: the one whose start the log names it in.
DWORD ViewerOf(const std::vector<ViewerEvent>& log, const std::wstring& file) {
  for (const ViewerEvent& e : log) {
    if (e.event == "start" && e.detail == Utf8(file)) return e.pid;
  }
  return 0;
}

// A person stops the run while the first file's Save As is up (4 s into the
// file), or its overwrite question (6 s in): with Cancel clicked, or the main
// window closed with Alt+F4. The run gives the file up at its next keys,
// asks the dialogs to close and then the viewer, and opens no other file;
// nothing of the run's is left open, and the file is named at the end, or
// re-saved when the click came too late for its keys. Closed, the program
// ends after that.
constexpr wchar_t kWarning[] = L"Warning! Files are overwritten in place. Make a copy first.";

TEST_F(EndToEnd, CancelWithTheSaveAsOrTheConfirmationUpLeavesNothingOpen) {
  const struct {
    const wchar_t* folder;
    const char* dialog;
    int after_ms;  // after the dialog showed
    bool close;    // Alt+F4 on the main window, in place of Cancel
  } moments[] = {
      {L"pl-e2e-stop-saveas", "Save As", 1300, false},
      {L"pl-e2e-stop-confirm", "Confirm Save As", 700, false},
      {L"pl-e2e-stop-closed", "Save As", 1300, true},
  };
  for (const auto& moment : moments) {
    SCOPED_TRACE(std::string(moment.close ? "closed" : "cancelled") + " with the " + moment.dialog +
                 " up");
    DesktopTree tree(moment.folder);
    const std::vector<std::wstring> order =
        FilesInListingOrder(tree, {L"one.pdf", L"two.pdf", L"three.pdf"});
    ASSERT_EQ(order.size(), 3U);
    const std::size_t logged = Log().size();
    auto program = StartRun(moment.folder);
    ASSERT_FALSE(HasFailure()) << "the run did not start";
    HWND main = program->MainWindow();
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::vector<ViewerEvent> log = Log();
          return std::any_of(log.begin() + static_cast<std::ptrdiff_t>(logged), log.end(),
                             [&](const ViewerEvent& e) {
                               return e.event == "dialog" && e.detail == moment.dialog;
                             });
        },
        60000))
        << "no " << moment.dialog;
    Sleep(static_cast<DWORD>(moment.after_ms));
    if (moment.close) {
      // Into the window's warning, which does nothing with a click, and the
      // window in front gets Alt+F4.
      ASSERT_TRUE(PersonClicks(FindChildByCaption(main, kWarning))) << "xdotool";
      ASSERT_TRUE(PersonPresses("alt+F4")) << "xdotool";
    } else {
      ASSERT_TRUE(PersonClicks(FindChildByCaption(main, L"Cancel"))) << "xdotool";
    }
    // Closed, the program shows the box only when it has a file to name.
    if (!moment.close) WaitForDone(*program, 120000);
    const RunBox box = TakeRunBox(*program, moment.close ? 90000 : 30000);
    if (moment.close) {
      EXPECT_TRUE(program->WaitForExit(60000)) << "the program did not end";
    }

    const std::vector<ViewerEvent> all = Log();
    const std::vector<ViewerEvent> log(all.begin() + static_cast<std::ptrdiff_t>(logged),
                                       all.end());
    EXPECT_EQ(DetailsOf(log, "start"), Utf8All({order[0]})) << "another file was opened";
    const DWORD viewer = ViewerOf(log, order[0]);
    const std::vector<std::string> events = EventsOf(log, viewer);
    EXPECT_EQ(CountOf(events, "closed"), 1) << "the viewer was not closed";
    EXPECT_EQ(CountOf(events, "exit"), 1) << "the viewer still runs";
    EXPECT_EQ(CountOf(events, "dialog-closed"), CountOf(events, "dialog ")) << "a dialog stayed up";
    const int resaves = tree.Resaves(L"one.pdf");
    const bool named = NamedIn(box.warning).contains(order[0]);
    EXPECT_TRUE((resaves == 1 && !named) || (resaves == 0 && named))
        << "re-saved " << resaves << " times, " << (named ? "" : "not ") << "named";
    std::printf("%s with the %s up: %s, %d Alt+F4 reached the viewer\n",
                moment.close ? "closed" : "cancelled", moment.dialog, named ? "named" : "re-saved",
                KeysOf(events, "Alt+F4"));
    for (const wchar_t* name : {L"two.pdf", L"three.pdf"}) {
      EXPECT_EQ(tree.Bytes(name), kPdfBytes) << Utf8(name);
    }
    if (!moment.close) {
      EXPECT_NE(box.whole.find(L"The run was canceled with 2 files left unopened."),
                std::wstring::npos)
          << Utf8(box.whole);
      PostMessageW(main, WM_CLOSE, 0, 0);
      EXPECT_TRUE(program->WaitForExit(60000));
    }
  }
}

// Whether a window of the process `pid` is in front, watched on a thread of
// its own from now on: the first moment it is.
class FirstInFront {
 public:
  explicit FirstInFront(DWORD pid)
      : thread_([this, pid] {
          while (!stop_) {
            DWORD front = 0;
            GetWindowThreadProcessId(GetForegroundWindow(), &front);
            if (front == pid && !seen_) {
              seen_at_ = GetTickCount64();
              seen_ = true;
            }
            Sleep(10);
          }
        }) {}
  ~FirstInFront() { Stop(); }
  FirstInFront(const FirstInFront&) = delete;
  FirstInFront& operator=(const FirstInFront&) = delete;
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  bool seen() const { return seen_; }
  std::uint64_t seen_at() const { return seen_at_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> seen_{false};
  std::atomic<std::uint64_t> seen_at_{0};
  std::thread thread_;
};

// Pagelift started a second time while a run goes on, with a folder of its
// own on the command line (as a folder dropped on the exe): it ends without
// a window of its own, the first one comes to the front from behind the
// person's editor and says in its status that a run is going, and its run
// goes on to its end; the second folder is never listed or opened. The run's
// viewers show no window (so that nothing else takes the front meanwhile):
// it stops after its three files, which it names.
TEST_F(EndToEnd, ASecondStartDuringARunBringsTheFirstToTheFrontAndStartsNoRun) {
  DesktopTree desk(L"pl-e2e-desk2");
  const std::wstring notes = desk.AddFile(L"notes.txt");
  DesktopTree tree(L"pl-e2e-first");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"h1.pdf", L"h2.pdf", L"h3.pdf"});
  DesktopTree second_tree(L"pl-e2e-second");
  const std::wstring other = second_tree.AddFile(L"other.pdf");
  Faults(L"notes.txt=editor;*=hidden");
  const PersonsViewer editor(notes);
  HWND editor_window = editor.WaitShown(nullptr, L"notes.txt - Test Editor");
  ASSERT_TRUE(editor_window) << "the editor did not show";

  auto program = StartRun(L"pl-e2e-first");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  HWND main = program->MainWindow();
  ASSERT_TRUE(WaitUntil([&] { return !DetailsOf(Log(), "start").empty(); }, 60000));
  SetForegroundWindow(editor_window);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == editor_window; }, 5000))
      << "the editor is not in front";
  DWORD first_pid = 0;
  GetWindowThreadProcessId(main, &first_pid);
  FirstInFront front(first_pid);
  const std::uint64_t started = GetTickCount64();
  Program second(WindowsPathOf(Utf8(Environment(L"PAGELIFT_EXE"))), second_tree.path());
  ASSERT_TRUE(second.WaitForExit(240000)) << "the second start did not end";
  const std::uint64_t ended = GetTickCount64();
  EXPECT_EQ(second.ExitCode(), 0U);
  std::printf("the second start took %.1f s\n", static_cast<double>(ended - started) / 1000);
  EXPECT_TRUE(WaitUntil([&] { return program->StatusText() == L"Already working ..."; }, 10000))
      << "the status says " << Utf8(program->StatusText());
  Sleep(1000);
  front.Stop();
  EXPECT_TRUE(front.seen()) << "the first window did not come to the front";
  // Brought there by the hand-over, before the second start ended.
  EXPECT_GE(front.seen_at(), started);
  EXPECT_LE(front.seen_at(), ended + 100);

  WaitForDone(*program, 180000);
  const std::set<std::wstring> named = NamedIn(TakeWarning(*program, 30000));
  EXPECT_EQ(named, std::set<std::wstring>(order.begin(), order.end()));
  const std::vector<std::string> starts = DetailsOf(Log(), "start");
  EXPECT_EQ(std::count(starts.begin(), starts.end(), Utf8(other)), 0) << "a second run opened it";
  EXPECT_EQ(second_tree.Bytes(L"other.pdf"), kPdfBytes);
  EXPECT_EQ(program->Position(), 3);
}

// Two starts at once when none runs, one with a folder: the one that comes
// second finds the first, hands the folder over and ends; one program is
// left, which runs over that folder.
TEST_F(EndToEnd, TwoStartsAtOnceLeaveOneProgramWhichRunsOverTheFolder) {
  DesktopTree tree(L"pl-e2e-twice");
  const std::vector<std::wstring> order = FilesInListingOrder(tree, {L"one.pdf", L"two.pdf"});
  const std::wstring exe = WindowsPathOf(Utf8(Environment(L"PAGELIFT_EXE")));
  Program plain(exe);
  Program with_folder(exe, tree.path());
  ASSERT_TRUE(WaitUntil([&] { return !plain.Running() || !with_folder.Running(); }, 120000))
      << "both still run";
  Program& left = plain.Running() ? plain : with_folder;
  Program& gone = plain.Running() ? with_folder : plain;
  EXPECT_EQ(gone.ExitCode(), 0U);
  std::printf("the one %s a folder is left\n", &left == &plain ? "without" : "with");
  ASSERT_NE(left.MainWindow(240000), nullptr);
  AnswerTheQuestion(left);
  EXPECT_NE(question_.find(L"Re-save 2 PDF files in " + tree.path() + L" and its sub-folders?"),
            std::wstring::npos)
      << Utf8(question_);
  WaitForDone(left, 120000);
  EXPECT_EQ(TakeRunBox(left, 30000).warning, L"");
  for (const std::wstring& file : order) {
    EXPECT_EQ(tree.Resaves(file.substr(tree.path().size() + 1)), 1) << Utf8(file);
  }
  EXPECT_TRUE(left.Running());
}

// A file behind a path longer than the shell takes, between two others: the
// shell's open of it fails without a box of the system's (any window of the
// program's own during the run fails the wait for "Done!"), it gets no key
// and no viewer, the run goes on, and the box at the end names it with why.
TEST_F(EndToEnd, AFileBehindAPathTheShellRefusesIsNamedWithoutABoxAndTheRunGoesOn) {
  DesktopTree tree(L"pl-e2e-refused");
  std::wstring deep = L"a-folder-deep-down";
  while ((tree.path() + L"\\" + deep).size() < 230) deep += L"\\a-folder-deep-down";
  const std::wstring refused = deep + L"\\a-file-whose-whole-path-is-too-long.pdf";
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"first.pdf", refused.c_str(), L"last.pdf"});
  ASSERT_EQ(order.size(), 3U);
  const std::wstring long_path = tree.path() + L"\\" + refused;
  ASSERT_GE(long_path.size(), static_cast<std::size_t>(MAX_PATH));

  auto program = StartRun(L"pl-e2e-refused");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 180000);
  EXPECT_EQ(program->Position(), 3);
  const RunBox box = TakeRunBox(*program, 30000);
  EXPECT_EQ(box.warning, L"1 of 3 PDF files was not re-saved:\n" + long_path +
                             L" (could not be opened: the path is too long)");
  const std::vector<std::string> starts = DetailsOf(Log(), "start");
  EXPECT_EQ(std::count(starts.begin(), starts.end(), Utf8(long_path)), 0) << "a viewer had it";
  EXPECT_EQ(starts.size(), 2U);
  EXPECT_EQ(tree.Resaves(L"first.pdf"), 1);
  EXPECT_EQ(tree.Resaves(L"last.pdf"), 1);
  EXPECT_EQ(tree.Bytes(refused), kPdfBytes);
  PrintTimePerFile(order);
}

// Which window had the front, and since when, as seen from here every few
// milliseconds: what the keys that went astray are read against.
class FrontWatch {
 public:
  struct Front {
    std::uint64_t ms = 0;
    HWND window = nullptr;
    DWORD pid = 0;
    std::string title;
  };

  FrontWatch() {
    thread_ = std::thread([this] { Watch(); });
  }
  ~FrontWatch() { Stop(); }
  FrontWatch(const FrontWatch&) = delete;
  FrontWatch& operator=(const FrontWatch&) = delete;

  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // Once stopped: every change, in order.
  const std::vector<Front>& changes() const { return changes_; }
  // The front at `ms`: the last change before it.
  const Front* At(std::uint64_t ms) const {
    const Front* at = nullptr;
    for (const Front& f : changes_) {
      if (f.ms > ms) break;
      at = &f;
    }
    return at;
  }

 private:
  void Watch() {
    HWND last = reinterpret_cast<HWND>(-1);
    while (!stop_) {
      HWND front = GetForegroundWindow();
      if (front != last) {
        Front f{GetTickCount64(), front, 0, ""};
        if (front) {
          GetWindowThreadProcessId(front, &f.pid);
          wchar_t title[128] = {};
          GetWindowTextW(front, title, 128);
          f.title = Utf8(title);
        }
        changes_.push_back(std::move(f));
        last = front;
      }
      Sleep(2);
    }
  }

  std::atomic<bool> stop_{false};
  std::vector<Front> changes_;
  std::thread thread_;
};

// Seconds from `origin` to `ms`, either way.
double SecondsFrom(std::uint64_t origin, std::uint64_t ms) {
  return static_cast<double>(static_cast<long long>(ms - origin)) / 1000;
}

// Every change of the front during a run, for reading lost keys against.
void PrintFronts(const FrontWatch& front, std::uint64_t origin) {
  std::printf("  the front:");
  for (const FrontWatch::Front& f : front.changes()) {
    std::printf(" %+.3f %lu \"%s\";", SecondsFrom(origin, f.ms), f.pid, f.title.c_str());
  }
  std::printf("\n");
}

// What each file's viewer took from the log's entry `from` on, a line a
// viewer: its keys and characters, dialogs, answers, save, activation and
// close, each at its seconds from the run's start `origin`; for reading
// where a sequence broke.
void PrintViewerKeys(const std::vector<ViewerEvent>& log, std::size_t from, std::uint64_t origin) {
  for (std::size_t i = from; i < log.size(); ++i) {
    const ViewerEvent& e = log[i];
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

// A program comes to the front now and then all through a run (`faults`
// makes the viewer on the person's notes.pdf pushy): the run's keys must go
// to the viewers alone and never into it; every file is re-saved or named,
// and at least `at_least` of the four are re-saved.
void EndToEnd::AProgramTakesTheFront(const wchar_t* faults, int at_least) {
  // Apart from the tree's folder, whose name a typed pick in the picker begins.
  DesktopTree persons(L"pl-e2e-notes");
  const std::wstring notes = persons.AddFile(L"notes.pdf");
  DesktopTree tree(L"pl-e2e-pushy");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"one.pdf", L"two.pdf", L"three.pdf", L"sub\\four.pdf"});
  ASSERT_EQ(order.size(), 4U);
  Faults(faults);

  const PersonsViewer pushy(notes);
  ASSERT_TRUE(pushy.WaitShown(nullptr, L"notes.pdf - Test Viewer")) << "it did not show";
  // Held while the test picks the folder with the keyboard: those keys are
  // the test's, not the run's, and they must reach the picker.
  pushy.Hold();
  auto program = StartRun(L"pl-e2e-pushy");
  pushy.Release();
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  const std::uint64_t run_start = GetTickCount64();
  const std::size_t from = Log().size();
  FrontWatch front;
  WaitForDone(*program, 300000);
  front.Stop();
  EXPECT_EQ(program->StatusText(), L"Done!");

  const std::set<std::wstring> named = NamedIn(TakeWarning(*program, 5000));
  const std::vector<ViewerEvent> log = Log();
  // It did come to the front during the run, or the scenario shows nothing.
  const auto pushes = std::count_if(log.begin(), log.end(), [&](const ViewerEvent& e) {
    return e.pid == pushy.pid() && e.event == "pushed-front" && e.detail.empty() &&
           e.ms >= run_start;
  });
  std::printf("the pushy window came to the front %d times during the run\n",
              static_cast<int>(pushes));
  EXPECT_GE(pushes, static_cast<std::ptrdiff_t>(order.size()));
  for (const std::string& e : EventsOf(log, pushy.pid())) {
    EXPECT_TRUE(e.starts_with("start ") || e.starts_with("shown ") ||
                e.starts_with("pushed-front "))
        << "the pushy program saw " << e;
  }
  EXPECT_TRUE(pushy.Running()) << "the pushy program was closed";
  EXPECT_EQ(persons.Bytes(L"notes.pdf"), kPdfBytes) << "notes.pdf was written";
  int resaved = 0;
  for (const std::wstring& file : order) {
    const int resaves = tree.Resaves(file.substr(tree.path().size() + 1));
    const bool warned = named.contains(file);
    resaved += resaves == 1;
    EXPECT_TRUE((resaves == 1 && !warned) || (resaves == 0 && warned))
        << Utf8(file) << ": re-saved " << resaves << " times, " << (warned ? "named" : "not named")
        << " in the warning";
  }
  std::printf("%d of %zu files re-saved, %zu named in the warning\n", resaved, order.size(),
              named.size());
  EXPECT_GE(resaved, at_least) << "too few files re-saved";
  PrintFronts(front, run_start);
  PrintViewerKeys(log, from, run_start);
  PrintTimePerFile(order);
}

// A program of the person's comes to the front every two to three seconds
// all through the run, every 2.3 s, every 250 ms. At a person's pace most
// files still find a pause of the front's; at 250 ms the run may find none.
// At the fixed paces each viewer brings its document up to date for 50 ms
// whenever it is activated, reading no input meanwhile, as a viewer busy
// with a page does.
TEST_F(EndToEnd, AProgramThatKeepsComingToTheFrontGetsNoKeyOfTheRun) {
  AProgramTakesTheFront(L"notes.pdf=pushy", 0);
}
TEST_F(EndToEnd, AProgramThatTakesTheFrontEvery2300MsGetsNoKeyAndThreeOfFourFilesAreResaved) {
  AProgramTakesTheFront(L"notes.pdf=pushy:2300;*=busy:50", 3);
}
TEST_F(EndToEnd, AProgramThatTakesTheFrontEvery250MsGetsNoKeyAndEachFileIsResavedOrNamed) {
  AProgramTakesTheFront(L"notes.pdf=pushy:250;*=busy:50", 0);
}

// Each viewer's start shows a window of another process in front of its
// own, which stays in front for the rest of the file, as a console host's
// window, a launcher's or an updater's does: it is no window of the person's
// and gets no key, and every file is re-saved. Each viewer brings its
// document up to date for 50 ms whenever it is activated, reading no input
// meanwhile, as a viewer busy with a page does: a front handed elsewhere
// before it has read a sequence takes that sequence from it.
TEST_F(EndToEnd, AWindowOfAnotherProcessInFrontOfEachViewerGetsNoKeyAndEveryFileIsResaved) {
  DesktopTree tree(L"pl-e2e-companion");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"one.pdf", L"two.pdf", L"three.pdf", L"sub\\four.pdf"});
  ASSERT_EQ(order.size(), 4U);
  Faults(L"*=companion:50");
  auto program = StartRun(L"pl-e2e-companion");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  const std::uint64_t run_start = GetTickCount64();
  const std::size_t from = Log().size();
  FrontWatch front;
  WaitForDone(*program, 300000);
  front.Stop();
  EXPECT_EQ(program->StatusText(), L"Done!");
  const std::set<std::wstring> named = NamedIn(TakeWarning(*program, 30000));

  const std::vector<ViewerEvent> log = Log();
  std::set<DWORD> companions;
  for (const ViewerEvent& e : log) {
    if (e.event == "start" && e.detail.starts_with("companion of ")) companions.insert(e.pid);
  }
  // Each came up and took the front, or the scenario shows nothing.
  EXPECT_EQ(companions.size(), order.size()) << "a companion for each viewer";
  int resaved = 0;
  for (const DWORD companion : companions) {
    const std::vector<std::string> events = EventsOf(log, companion);
    EXPECT_GE(CountOf(events, "activated"), 1)
        << "companion " << companion << " never had the front";
    for (const std::string& e : events) {
      EXPECT_FALSE(e.starts_with("key ") || e.starts_with("char "))
          << "companion " << companion << " got " << e;
    }
  }
  for (const std::wstring& file : order) {
    const int resaves = tree.Resaves(file.substr(tree.path().size() + 1));
    resaved += resaves == 1;
    EXPECT_EQ(resaves, 1) << Utf8(file);
    EXPECT_FALSE(named.contains(file)) << Utf8(file) << " is named in the warning";
  }
  std::printf("%d of %zu files re-saved, %zu named in the warning\n", resaved, order.size(),
              named.size());
  PrintFronts(front, run_start);
  PrintViewerKeys(log, from, run_start);
  PrintTimePerFile(order);
}

// Every file below `folder`, whatever its name.
void EveryFileUnder(const std::wstring& folder, std::vector<std::wstring>& files) {
  WIN32_FIND_DATAW data;
  const FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
  if (!find) return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      EveryFileUnder(path, files);
    } else {
      files.push_back(path);
    }
  } while (FindNextFileW(find.get(), &data));
}

// The same, sorted.
std::vector<std::wstring> EveryFileUnder(const std::wstring& folder) {
  std::vector<std::wstring> files;
  EveryFileUnder(folder, files);
  std::sort(files.begin(), files.end());
  return files;
}

// The key or the character of a `key` or `char` event: its last word.
std::string KeyOrCharOf(const ViewerEvent& e) {
  return e.detail.substr(e.detail.rfind(' ') + 1);
}

// A bare letter or a space, as a key or a character: what the person types,
// and nothing the run types.
bool IsPersons(const std::string& key) {
  return key == "Space" || (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])));
}

// A character the person types, as the person typed it: a lowercase letter
// or a space; 0 for any other (the run types none of these).
char PersonsCharacter(const ViewerEvent& e) {
  if (e.event != "char") return 0;
  const std::string c = KeyOrCharOf(e);
  if (c == "Space") return ' ';
  return c.size() == 1 && c[0] >= 'a' && c[0] <= 'z' ? c[0] : '\0';
}

// How a person works at their editor all through a run.
enum class Pattern {
  Words,       // words of 3 to 6 letters, 60-150 ms apart, a pause of 1.5-4 s after each
  Bursts,      // a letter every 120-200 ms for 10-20 s, a space now and then, a pause of 4-8 s
  HeldButton,  // words, and after every third one the mouse button held 4-8 s in the editor
};

// A person at the keyboard and the mouse of the X server, on a thread of
// their own: a click into their editor's edit box, then letters and spaces
// typed into it in the pattern's rhythm. Before each word or burst, an
// editor that lost the front gets a click back into it, as from a person who
// finds their window gone. 'y' and 'n', which answer the viewer's overwrite
// question, come up more often than the other letters. The letters come from
// a fixed seed, so that a failure repeats.
class Person {
 public:
  // What the person typed: the letter or space and when its press began.
  struct Stroke {
    char c = 0;
    std::uint64_t ms = 0;
  };

  Person(XInput& hand, HWND editor, HWND edit, Pattern pattern, std::uint32_t seed)
      : hand_(hand),
        editor_(editor),
        edit_(edit),
        pattern_(pattern),
        random_(seed),
        stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this] { Work(); });
  }
  ~Person() { Stop(); }
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

  // Takes the hands off the keyboard and the mouse; returns once the last
  // key and the button are let go.
  void Stop() {
    SetEvent(stop_.get());
    if (thread_.joinable()) thread_.join();
  }
  // Once stopped.
  const std::vector<Stroke>& strokes() const { return strokes_; }
  std::string typed() const {
    std::string text;
    for (const Stroke& s : strokes_) text += s.c;
    return text;
  }
  int clicks_back() const { return clicks_back_; }
  int holds() const { return holds_; }
  // Steps that xdotool did not carry out: none, or the person's input shows nothing.
  int failed_steps() const { return failed_steps_; }

 private:
  // False when the person was told to stop meanwhile.
  bool Wait(int ms) const {
    return WaitForSingleObject(stop_.get(), static_cast<DWORD>(std::max(ms, 0))) == WAIT_TIMEOUT;
  }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  POINT EditCentre() const {
    RECT r;
    GetWindowRect(edit_, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Count(bool done) { failed_steps_ += !done; }
  void Press(char c) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzynyn";
    if (c == 0) c = kLetters[Between(0, sizeof kLetters - 2)];
    const std::uint64_t at = GetTickCount64();
    const bool done = hand_.Key(c == ' ' ? std::string("space") : std::string(1, c),
                                static_cast<unsigned>(Between(20, 50)));
    Count(done);
    if (done) strokes_.push_back({c, at});
  }
  bool BackToTheEditor() {
    if (GetForegroundWindow() == editor_) return true;
    Count(hand_.Click(EditCentre()));
    ++clicks_back_;
    return Wait(Between(200, 400));
  }
  bool Word() {
    for (int i = Between(3, 6); i > 0; --i) {
      Press(0);
      if (!Wait(Between(60, 150))) return false;
    }
    Press(' ');
    return true;
  }
  bool Burst() {
    const std::uint64_t end = GetTickCount64() + static_cast<std::uint64_t>(Between(10000, 20000));
    int until_space = Between(3, 7);
    while (GetTickCount64() < end) {
      const std::uint64_t next = GetTickCount64() + static_cast<std::uint64_t>(Between(120, 200));
      Press(--until_space == 0 ? ' ' : 0);
      if (until_space == 0) until_space = Between(3, 7);
      if (!Wait(static_cast<int>(next - std::min(next, GetTickCount64())))) return false;
    }
    return true;
  }
  bool HoldTheButton() {
    Count(hand_.ButtonDown(EditCentre()));
    ++holds_;
    const bool going = Wait(Between(4000, 8000));
    Count(hand_.ButtonUp());
    return going && Wait(Between(300, 600));
  }
  void Work() {
    Count(hand_.Click(EditCentre()));
    if (!Wait(Between(300, 600))) return;
    for (int words = 1;; ++words) {
      if (!BackToTheEditor()) return;
      if (pattern_ == Pattern::Bursts) {
        if (!Burst() || !Wait(Between(4000, 8000))) return;
        continue;
      }
      if (!Word()) return;
      if (pattern_ == Pattern::HeldButton && words % 3 == 0 && !HoldTheButton()) return;
      if (!Wait(Between(1500, 4000))) return;
    }
  }

  XInput& hand_;
  HWND editor_;
  HWND edit_;
  Pattern pattern_;
  std::mt19937 random_;
  KernelHandle stop_;
  std::vector<Stroke> strokes_;
  std::atomic<int> clicks_back_{0};
  std::atomic<int> holds_{0};
  std::atomic<int> failed_steps_{0};
  std::thread thread_;
};

// The person's own editor, open on a text file of theirs before any run.
class EditorOfThePersons {
 public:
  explicit EditorOfThePersons(DesktopTree& desk) : viewer_(desk.AddFile(L"notes.txt")) {
    window_ = viewer_.WaitShown(nullptr, L"notes.txt - Test Editor");
    // Its title is there a moment before its edit box.
    if (window_) {
      WaitUntil(
          [&] { return (edit_ = FindWindowExW(window_, nullptr, L"Edit", nullptr)) != nullptr; },
          10000);
    }
  }
  HWND window() const { return window_; }
  HWND edit() const { return edit_; }
  DWORD pid() const { return viewer_.pid(); }
  bool Running() const { return viewer_.Running(); }
  // The person's characters that it took, from the log's entry `from` on.
  std::string Took(const std::vector<ViewerEvent>& log, std::size_t from) const {
    std::string text;
    for (std::size_t i = from; i < log.size(); ++i) {
      if (log[i].pid != pid()) continue;
      if (const char c = PersonsCharacter(log[i])) text += c;
    }
    return text;
  }

 private:
  PersonsViewer viewer_;
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
};

// Where a stroke of the person's went: the window that took its character
// (within 1.5 s of the press, the first such one not matched yet), or none.
struct Arrival {
  char c = 0;
  std::uint64_t ms = 0;
  DWORD pid = 0;
  std::string window;
};
std::vector<const Arrival*> WhereEachWent(const std::vector<Person::Stroke>& strokes,
                                          const std::vector<ViewerEvent>& log, std::size_t from,
                                          std::vector<Arrival>& arrivals) {
  for (std::size_t i = from; i < log.size(); ++i) {
    if (const char c = PersonsCharacter(log[i])) {
      const std::string& d = log[i].detail;
      arrivals.push_back({c, log[i].ms, log[i].pid, d.substr(0, d.rfind(' '))});
    }
  }
  std::vector<bool> used(arrivals.size(), false);
  std::vector<const Arrival*> went;
  for (const Person::Stroke& s : strokes) {
    const Arrival* found = nullptr;
    for (std::size_t j = 0; j < arrivals.size() && !found; ++j) {
      const Arrival& a = arrivals[j];
      if (!used[j] && a.c == s.c && a.ms + 5 >= s.ms && a.ms < s.ms + 1500) {
        used[j] = true;
        found = &a;
      }
    }
    went.push_back(found);
  }
  return went;
}

// The strokes that reached no window, in spells of strokes lost one after
// another: when, and which window had the front at the first and meanwhile.
void PrintLostSpells(const std::vector<Person::Stroke>& strokes,
                     const std::vector<const Arrival*>& went, const FrontWatch& front,
                     std::uint64_t origin) {
  for (std::size_t i = 0; i < strokes.size();) {
    if (went[i]) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < strokes.size() && !went[end]) ++end;
    const std::uint64_t first = strokes[i].ms;
    const std::uint64_t last = strokes[end - 1].ms;
    std::printf("  lost: %zu strokes from %+.3f s to %+.3f s;", end - i, SecondsFrom(origin, first),
                SecondsFrom(origin, last));
    if (const FrontWatch::Front* at = front.At(first)) {
      std::printf(" front %lu \"%s\" since %+.3f s", at->pid, at->title.c_str(),
                  SecondsFrom(origin, at->ms));
      // The window that had it before, leaving out a moment of none.
      for (const FrontWatch::Front* before = at; before != &front.changes().front();) {
        --before;
        if (!before->window) continue;
        std::printf(" (after %lu \"%s\")", before->pid, before->title.c_str());
        break;
      }
    }
    for (const FrontWatch::Front& f : front.changes()) {
      if (f.ms > first && f.ms <= last) {
        std::printf(", %lu \"%s\" at %+.3f s", f.pid, f.title.c_str(), SecondsFrom(origin, f.ms));
      }
    }
    std::printf("\n");
    i = end;
  }
}

// How long the window takes to answer, asked as another program asks it
// (a message with a 250 ms timeout every 250 ms) on a thread of its own from
// now on: the longest, a timeout counting as 250 ms.
class AnswerWatch {
 public:
  explicit AnswerWatch(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const std::uint64_t start = GetTickCount64();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 250, &result);
            const auto took = static_cast<long long>(GetTickCount64() - start);
            if (took > longest_) longest_ = took;
            ++asked_;
            Sleep(250);
          }
        }) {}
  ~AnswerWatch() { Stop(); }
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  long long longest() const { return longest_; }
  int asked() const { return asked_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long long> longest_{0};
  std::atomic<int> asked_{0};
  std::thread thread_;
};

// How a person works in each scenario, and whether the run's time is held to
// that of a run with nobody at the keyboard.
struct PersonAtWork {
  Pattern pattern;
  const wchar_t* folder;  // the trees' names begin so
  std::uint32_t seed;
  bool timed;
};
constexpr PersonAtWork kTypingWords{Pattern::Words, L"pl-e2e-words", 20240611, true};
constexpr PersonAtWork kTypingInBursts{Pattern::Bursts, L"pl-e2e-bursts", 20240612, false};
constexpr PersonAtWork kHoldingTheButton{Pattern::HeldButton, L"pl-e2e-held", 20240613, false};

// Three runs of four files one after the other, the person at work in their
// editor all through each: every file re-saved, every letter of theirs in
// their editor in the order typed, none in a viewer or its dialogs, no word
// of theirs a file's name or an answer, no key of the run's in the editor,
// the window answering all through; with `timed`, each run at most 1.5
// times as long as one with nobody there.
void EndToEnd::APersonWorksThroughThreeRuns(const PersonAtWork& work) {
  XInput hand;
  std::printf("X input: %s\n", hand.Description().c_str());
  ASSERT_TRUE(hand.Ready()) << hand.Description();
  DesktopTree desk(L"pl-e2e-desk");
  Faults(L"notes.txt=editor");
  const EditorOfThePersons editor(desk);
  ASSERT_TRUE(editor.window()) << "the editor did not show";
  ASSERT_TRUE(editor.edit()) << "the editor has no edit box";
  const std::initializer_list<const wchar_t*> names = {L"one.pdf", L"two.pdf", L"three.pdf",
                                                       L"sub\\four.pdf"};
  const auto close = [](Program& program) {
    PostMessageW(program.MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.WaitForExit(60000)) << "the program did not end";
  };

  // Nobody at the keyboard: the time the run takes on its own.
  double alone_seconds = 0;
  if (work.timed) {
    const std::wstring folder = std::wstring(work.folder) + L"-alone";
    DesktopTree alone(folder);
    const std::vector<std::wstring> order = FilesInListingOrder(alone, names);
    auto program = StartRun(folder);
    ASSERT_FALSE(HasFailure()) << "the run with nobody at the keyboard did not start";
    const std::uint64_t start = GetTickCount64();
    WaitForDone(*program, 180000);
    alone_seconds = static_cast<double>(GetTickCount64() - start) / 1000;
    ASSERT_EQ(TakeWarning(*program, 30000), L"") << "the run with nobody at the keyboard";
    for (const std::wstring& file : order)
      ASSERT_EQ(alone.Resaves(file.substr(alone.path().size() + 1)), 1) << Utf8(file);
    close(*program);
    std::printf("the run took %.1f s with nobody at the keyboard\n", alone_seconds);
  }

  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const std::wstring folder = std::wstring(work.folder) + std::to_wstring(run);
    DesktopTree tree(folder);
    const std::vector<std::wstring> order = FilesInListingOrder(tree, names);
    ASSERT_EQ(order.size(), 4U);
    const std::size_t from = Log().size();
    const int failures = Failures();
    auto program = StartRun(folder);
    ASSERT_EQ(Failures(), failures) << "the run did not start";
    const std::uint64_t start = GetTickCount64();
    FrontWatch front;
    AnswerWatch window_answers(program->MainWindow());
    Person person(hand, editor.window(), editor.edit(), work.pattern,
                  work.seed + static_cast<std::uint32_t>(run));
    // Three times the time alone tells a run that takes too long; where the
    // person leaves few pauses, each of the run's keys may wait long for one.
    WaitForDone(*program, work.timed ? static_cast<int>(alone_seconds * 3000) + 30000 : 480000);
    const double seconds = static_cast<double>(GetTickCount64() - start) / 1000;
    window_answers.Stop();
    person.Stop();
    front.Stop();
    std::printf(
        "the window was asked %d times beside the person; its longest answer took %lld ms\n",
        window_answers.asked(), window_answers.longest());
    // What Windows waits for before it calls a window not responding is far
    // longer; a wait of the run's on the window's thread shows here first.
    EXPECT_LE(window_answers.longest(), 250) << "the window stopped answering beside the person";
    EXPECT_EQ(program->StatusText(), L"Done!");
    const std::set<std::wstring> named = NamedIn(TakeWarning(*program, 30000));
    const std::string typed = person.typed();
    WaitUntil([&] { return editor.Took(Log(), from).size() >= typed.size(); }, 3000);

    const std::vector<ViewerEvent> log = Log();
    const std::string took = editor.Took(log, from);
    std::vector<std::string> in_viewers;         // the person's characters in another window
    std::vector<std::string> not_the_persons;    // keys in the editor that the person did not type
    std::vector<std::string> answers;            // overwrite questions not answered Yes by an Enter
    std::vector<std::string> written_elsewhere;  // names saved under that are no file of the tree
    std::map<DWORD, std::string> last_key;       // of each viewer, so far
    std::set<std::string> files;
    for (const std::wstring& file : order) files.insert(Utf8(file));
    for (std::size_t i = from; i < log.size(); ++i) {
      const ViewerEvent& e = log[i];
      const std::string line = std::to_string(e.ms - start) + " ms " + std::to_string(e.pid) + " " +
                               e.event + " " + e.detail;
      if (e.pid == editor.pid()) {
        if (e.event == "key" && !IsPersons(KeyOrCharOf(e))) not_the_persons.push_back(line);
        continue;
      }
      if (PersonsCharacter(e)) in_viewers.push_back(line);
      if (e.event == "key" || e.event == "char") last_key[e.pid] = e.event + " " + e.detail;
      // Answered Yes: by an Enter into the question, or, while the person
      // is at work, through its button, with no key into it.
      const bool key_into_question = last_key[e.pid].rfind("key Confirm Save As", 0) == 0;
      if (e.event == "answered" &&
          (e.detail != "Yes" ||
           (key_into_question && last_key[e.pid] != "key Confirm Save As Enter"))) {
        answers.push_back(line + " after " + last_key[e.pid]);
      }
      if (e.event == "wrote" && !files.contains(e.detail)) written_elsewhere.push_back(line);
    }
    int resaved = 0;
    for (const std::wstring& file : order)
      resaved += tree.Resaves(file.substr(tree.path().size() + 1)) == 1;

    std::vector<Arrival> arrivals;
    const std::vector<const Arrival*> went = WhereEachWent(person.strokes(), log, from, arrivals);
    const auto lost = std::count(went.begin(), went.end(), nullptr);
    std::printf(
        "run %d: %d of 4 files re-saved, %zu named; the person typed %zu letters and spaces: %zu "
        "reached the editor, %zu another window, %d none; %d clicks back into the editor, %d "
        "holds of the button; %.1f s\n",
        run, resaved, named.size(), typed.size(), took.size(), in_viewers.size(),
        static_cast<int>(lost), person.clicks_back(), person.holds(), seconds);
    PrintLostSpells(person.strokes(), went, front, start);
    PrintFronts(front, start);
    PrintViewerKeys(log, from, start);

    EXPECT_EQ(person.failed_steps(), 0) << "steps of the person's that xdotool did not carry out";
    EXPECT_GE(typed.size(), 20U) << "too few letters typed to show anything";
    EXPECT_EQ(took, typed) << "every letter and space of the person's, in order, in the editor";
    EXPECT_EQ(in_viewers, std::vector<std::string>{}) << "the person's letters reached a viewer";
    EXPECT_EQ(answers, std::vector<std::string>{})
        << "an overwrite question was answered otherwise";
    EXPECT_EQ(written_elsewhere, std::vector<std::string>{})
        << "a file was saved under another name";
    EXPECT_EQ(EveryFileUnder(tree.path()), std::vector<std::wstring>(order.begin(), order.end()))
        << "files came or went in the tree";
    for (const std::wstring& file : order) {
      EXPECT_EQ(tree.Resaves(file.substr(tree.path().size() + 1)), 1) << Utf8(file);
      EXPECT_FALSE(named.contains(file)) << Utf8(file) << " is named in the warning";
    }
    EXPECT_TRUE(editor.Running()) << "the editor was closed";
    EXPECT_EQ(not_the_persons, std::vector<std::string>{}) << "the run's keys reached the editor";
    if (work.timed) {
      EXPECT_LE(seconds, 1.5 * alone_seconds) << "the run with the person took too long";
    }
    close(*program);
  }
}

// What the person of these scenarios types, through the X server, reaches
// their editor whole with no run going: the measure the scenarios hold a
// run to is one that this input meets.
TEST_F(EndToEnd, APersonAtTheXServerGetsEveryLetterIntoTheirEditorWithNoRunGoing) {
  XInput hand;
  std::printf("X input: %s\n", hand.Description().c_str());
  ASSERT_TRUE(hand.Ready()) << hand.Description();
  DesktopTree desk(L"pl-e2e-desk");
  Faults(L"notes.txt=editor");
  const EditorOfThePersons editor(desk);
  ASSERT_TRUE(editor.window()) << "the editor did not show";
  ASSERT_TRUE(editor.edit()) << "the editor has no edit box";
  // Long enough for twenty letters and more, and for a hold of the button.
  const struct {
    Pattern pattern;
    DWORD ms;
  } kPatterns[] = {{Pattern::Words, 15000}, {Pattern::Bursts, 15000}, {Pattern::HeldButton, 30000}};
  for (const auto [pattern, ms] : kPatterns) {
    SCOPED_TRACE("pattern " + std::to_string(static_cast<int>(pattern)));
    const std::size_t from = Log().size();
    Person person(hand, editor.window(), editor.edit(), pattern, 7);
    Sleep(ms);
    person.Stop();
    const std::string typed = person.typed();
    WaitUntil([&] { return editor.Took(Log(), from).size() >= typed.size(); }, 3000);
    std::printf("typed %zu letters and spaces, %d holds of the button: %zu reached the editor\n",
                typed.size(), person.holds(), editor.Took(Log(), from).size());
    EXPECT_EQ(person.failed_steps(), 0);
    EXPECT_GE(typed.size(), 20U);
    EXPECT_EQ(editor.Took(Log(), from), typed);
    EXPECT_EQ(pattern == Pattern::HeldButton, person.holds() > 0);
  }
}

// The same person beside a program that takes the front every 2.3 s, with
// no run going: each letter reaches the window in front as it is typed, the
// editor or that program, and none is lost; the front changes of another
// program leave the display's keyboard where the system's front is.
TEST_F(EndToEnd, APersonAtTheXServerLosesNoLetterToAProgramTakingTheFrontWithNoRunGoing) {
  XInput hand;
  ASSERT_TRUE(hand.Ready()) << hand.Description();
  DesktopTree desk(L"pl-e2e-desk");
  const std::wstring other = desk.AddFile(L"other.pdf");
  Faults(L"notes.txt=editor;other.pdf=pushy:2300");
  const EditorOfThePersons editor(desk);
  ASSERT_TRUE(editor.window()) << "the editor did not show";
  ASSERT_TRUE(editor.edit()) << "the editor has no edit box";
  const PersonsViewer pushy(other);
  ASSERT_TRUE(pushy.WaitShown(nullptr, L"other.pdf - Test Viewer")) << "it did not show";
  const std::size_t from = Log().size();
  const std::uint64_t start = GetTickCount64();
  FrontWatch front;
  Person person(hand, editor.window(), editor.edit(), Pattern::Words, 11);
  Sleep(30000);
  person.Stop();
  front.Stop();
  Sleep(1000);
  const std::vector<ViewerEvent> log = Log();
  std::vector<Arrival> arrivals;
  const std::vector<const Arrival*> went = WhereEachWent(person.strokes(), log, from, arrivals);
  const auto lost = std::count(went.begin(), went.end(), nullptr);
  const auto in_pushy = std::count_if(went.begin(), went.end(),
                                      [&](const Arrival* a) { return a && a->pid == pushy.pid(); });
  std::printf(
      "typed %zu letters and spaces: %zu reached the editor, %d the other program, %d none; "
      "%d clicks back into the editor\n",
      person.strokes().size(), editor.Took(log, from).size(), static_cast<int>(in_pushy),
      static_cast<int>(lost), person.clicks_back());
  PrintLostSpells(person.strokes(), went, front, start);
  EXPECT_EQ(person.failed_steps(), 0);
  EXPECT_GE(person.strokes().size(), 20U);
  EXPECT_GE(person.clicks_back(), 3) << "the program took the front too seldom to show anything";
  EXPECT_EQ(lost, 0) << "letters that reached no window";
}

TEST_F(EndToEnd, APersonTypingWordsThroughTheXServerKeepsEveryLetterAndTheRunEveryFile) {
  APersonWorksThroughThreeRuns(kTypingWords);
}
TEST_F(EndToEnd, APersonTypingInBurstsThroughTheXServerKeepsEveryLetterAndTheRunEveryFile) {
  APersonWorksThroughThreeRuns(kTypingInBursts);
}
TEST_F(EndToEnd, APersonHoldingTheMouseButtonInTheirEditorKeepsEveryLetterAndTheRunEveryFile) {
  APersonWorksThroughThreeRuns(kHoldingTheButton);
}

// A viewer that answers Save with an error box of its own and leaves its
// Save As box up: the close loop's Alt+F4 closes the box, then the dialog,
// then the viewer, within a few rounds.
TEST_F(EndToEnd, AViewerWhoseSaveFailsIsClosedInAFewRoundsAndNamed) {
  DesktopTree tree(L"pl-e2e-errorbox");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"bad1.pdf", L"bad2.pdf", L"plain.pdf"});
  ASSERT_EQ(order.size(), 3U);
  Faults(L"bad1.pdf=errorbox;bad2.pdf=errorbox");

  auto program = StartRun(L"pl-e2e-errorbox");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 300000);
  const std::uint64_t done = GetTickCount64();
  EXPECT_EQ(program->StatusText(), L"Done!");

  // At most this many Alt+F4 reach a viewer whose save failed: the
  // sequence's one, then one a round for the box, the dialog, the window,
  // and a spare; never the 52 of a viewer that does not close.
  constexpr int kHandful = 6;
  const std::vector<ViewerEvent> log = Log();
  std::wstring expected = L"2 of 3 PDF files were not re-saved:";
  for (const std::wstring& file : order) {
    const bool fails = !file.ends_with(L"\\plain.pdf");
    DWORD pid = 0;
    for (const ViewerEvent& e : log) {
      if (e.event == "start" && e.detail == Utf8(file)) pid = e.pid;
    }
    ASSERT_NE(pid, 0U) << "no viewer for " << Utf8(file);
    const std::vector<std::string> events = EventsOf(log, pid);
    const int alt_f4 = KeysOf(events, "Alt+F4");
    std::printf("%s: %d Alt+F4, %d error boxes\n", Utf8(file).c_str(), alt_f4,
                CountOf(events, "dialog Error"));
    EXPECT_LE(alt_f4, kHandful) << Utf8(file);
    EXPECT_EQ(CountOf(events, "dialog Error") > 0, fails) << Utf8(file);
    for (const char* end : {"closed", "exit"}) {
      EXPECT_TRUE(std::any_of(
          log.begin(), log.end(),
          [&](const ViewerEvent& e) { return e.pid == pid && e.event == end && e.ms <= done; }))
          << Utf8(file) << ": no \"" << end << "\" before \"Done!\"";
    }
    EXPECT_EQ(tree.Resaves(file.substr(tree.path().size() + 1)), fails ? 0 : 1) << Utf8(file);
    if (fails) expected += L"\n" + file;
  }
  EXPECT_EQ(TakeWarning(*program, 30000), expected);
  PrintTimePerFile(order);
}

// A viewer that keeps one window for every document, already open on one
// of the person's: each file of the run comes and goes as a document of
// that window (Ctrl+F4), which stays with the person's document alone.
TEST_F(EndToEnd, ASingleWindowViewerKeepsThePersonsDocumentAndClosesEachFileAlone) {
  DesktopTree persons(L"pl-e2e-mine");
  const std::wstring mine = persons.AddFile(L"mine.pdf");
  DesktopTree tree(L"pl-e2e-single");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"one.pdf", L"two.pdf", L"three.pdf"});
  ASSERT_EQ(order.size(), 3U);
  Faults(L"*=single");

  const PersonsViewer single(mine);
  HWND window = single.WaitShown(viewer::kSingleClassName, L"mine.pdf - Test Viewer");
  ASSERT_TRUE(window) << "the single window did not show";
  auto program = StartRun(L"pl-e2e-single");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 300000);
  EXPECT_EQ(program->StatusText(), L"Done!");
  EXPECT_EQ(TakeWarning(*program, 5000), L"");

  for (const std::wstring& file : order) {
    EXPECT_EQ(tree.Resaves(file.substr(tree.path().size() + 1)), 1) << Utf8(file);
  }
  EXPECT_EQ(persons.Bytes(L"mine.pdf"), kPdfBytes) << "mine.pdf was written";
  EXPECT_TRUE(IsWindow(window)) << "the single window was closed";
  if (IsWindow(window)) {
    EXPECT_EQ(TextOf(window), L"mine.pdf - Test Viewer");
    DWORD_PTR documents = 0;
    EXPECT_TRUE(SendMessageTimeoutW(window, viewer::kDocumentCountMessage, 0, 0, SMTO_ABORTIFHUNG,
                                    5000, &documents));
    EXPECT_EQ(documents, 1U) << "documents left in the window";
  }

  const std::vector<ViewerEvent> log = Log();
  EXPECT_EQ(DetailsOf(log, "handed-over"), Utf8All(order)) << "each file went to that window";
  const std::vector<std::string> events = EventsOf(log, single.pid());
  EXPECT_EQ(DetailsOf(log, "closed-document"), Utf8All(order));
  EXPECT_EQ(KeysOf(events, "Ctrl+F4"), static_cast<int>(order.size()));
  EXPECT_EQ(KeysOf(events, "Alt+F4"), 0);
  PrintTimePerFile(order);
}

// A viewer on a Windows in another language: its dialogs come up as
// "Speichern unter" and "Speichern unter bestätigen", and each is answered
// as the English ones are.
TEST_F(EndToEnd, DialogsTitledInAnotherLanguageAreAnsweredAsInEnglish) {
  ResaveEachOnce(L"pl-e2e-german", {L"eins.pdf", L"zwei.pdf"}, L"*=german");
  EXPECT_EQ(DetailsOf(Log(), "dialog"),
            (std::vector<std::string>{"Speichern unter", "Speichern unter best\u00E4tigen",
                                      "Speichern unter", "Speichern unter best\u00E4tigen"}));
}

// The keys that process took, as "window key", in order.
std::vector<std::string> KeysTaken(const std::vector<ViewerEvent>& log, DWORD pid) {
  std::vector<std::string> keys;
  for (const ViewerEvent& e : log) {
    if (e.pid == pid && e.event == "key") keys.push_back(e.detail);
  }
  return keys;
}

// The same without the sequence's last Enter into the viewer's window,
// which goes only once its dialogs are gone: a moment later than the run
// looks, and it is left out.
std::vector<std::string> KeysWithoutTheLastEnter(std::vector<std::string> keys) {
  if (keys.size() >= 2 && keys[keys.size() - 2] == "main Enter") {
    keys.erase(keys.end() - 2);
  }
  return keys;
}

// Everything each file's viewer took and did: its keys, with no key that
// was not meant for one of its windows, and that it closed before "Done!".
void ExpectEachViewer(const std::vector<ViewerEvent>& log, const std::vector<std::wstring>& order,
                      const std::function<void(const std::vector<std::string>& keys,
                                               const std::vector<std::string>& events)>& check) {
  for (const std::wstring& file : order) {
    const DWORD pid = ViewerOf(log, file);
    ASSERT_NE(pid, 0U) << "no viewer for " << Utf8(file);
    const std::vector<std::string> events = EventsOf(log, pid);
    SCOPED_TRACE(Utf8(file));
    check(KeysTaken(log, pid), events);
    EXPECT_EQ(CountOf(events, "closed"), 1) << "its window was not closed";
    EXPECT_EQ(CountOf(events, "exit"), 1) << "it is still running";
    EXPECT_EQ(CountOf(events, "error"), 0);
  }
}

// The system's newer Save As (IFileSaveDialog), with the system's own
// question before it replaces the file: under Wine 8 that question is
// titled like the dialog and has Yes focused, so Enter alone answers it yes
// and no Left goes.
TEST_F(EndToEnd, TheSystemsNewerSaveAsAndItsOverwriteQuestionAreAnsweredYes) {
  const std::vector<std::wstring> order =
      ResaveEachOnce(L"pl-e2e-filedialog", {L"one.pdf", L"two.pdf", L"three.pdf", L"sub\\four.pdf"},
                     L"*=filedialog");
  ASSERT_EQ(order.size(), 4U);
  ExpectEachViewer(Log(), order, [](const std::vector<std::string>& all, const auto& events) {
    const std::vector<std::string> keys = KeysWithoutTheLastEnter(all);
    std::printf("keys: ");
    for (const std::string& key : all) std::printf("\"%s\" ", key.c_str());
    std::printf("\n");
    ASSERT_EQ(keys.size(), 4U);
    EXPECT_EQ(keys[0], "main Ctrl+Shift+S");
    // The dialog's Enter and the question's, each into a window of the dialog's.
    for (const std::string& key : {keys[1], keys[2]}) {
      EXPECT_TRUE(key.ends_with(" Enter") && !key.starts_with("main ")) << key;
    }
    EXPECT_EQ(keys[3], "main Alt+F4");
    EXPECT_EQ(CountOf(events, "wrote"), 1);
  });
}

// A viewer's own overwrite question, titled like the viewer, with Yes first
// and the default and buttons of the viewer's own ids: answered yes with its
// Enter alone.
TEST_F(EndToEnd, AViewersOwnOverwriteQuestionWithYesAsItsDefaultIsAnsweredYes) {
  const std::vector<std::wstring> order =
      ResaveEachOnce(L"pl-e2e-yesdefault", {L"one.pdf", L"two.pdf", L"three.pdf", L"sub\\four.pdf"},
                     L"*=yesdefault");
  ASSERT_EQ(order.size(), 4U);
  ExpectEachViewer(Log(), order, [](const std::vector<std::string>& keys, const auto& events) {
    EXPECT_EQ(KeysWithoutTheLastEnter(keys),
              (std::vector<std::string>{"main Ctrl+Shift+S", "Save As Enter", "Test Viewer Enter",
                                        "main Alt+F4"}));
    EXPECT_EQ(CountOf(events, "answered Yes"), 1);
    EXPECT_EQ(CountOf(events, "answered"), 1);
  });
}

// Each viewer shows "<file> - Loading..." for 1.5 s before its own window:
// the run's wait may take the splash, which goes before the first key; the
// keys all go to the window that stays, none to the splash, and nothing is
// left open.
TEST_F(EndToEnd, ASplashTitledLikeTheFileIsNotTakenForTheViewer) {
  const std::vector<std::wstring> order = ResaveEachOnce(
      L"pl-e2e-splash", {L"one.pdf", L"two.pdf", L"three.pdf", L"sub\\four.pdf"}, L"*=splash");
  ASSERT_EQ(order.size(), 4U);
  ExpectEachViewer(Log(), order, [](const std::vector<std::string>& keys, const auto& events) {
    EXPECT_EQ(CountOf(events, "splash "), 1) << "no splash shown";
    EXPECT_EQ(
        KeysWithoutTheLastEnter(keys),
        (std::vector<std::string>{"main Ctrl+Shift+S", "Save As Enter", "Confirm Save As Left",
                                  "Confirm Save As Enter", "main Alt+F4"}));
  });
}

// A viewer that asks whether to save the changes before it closes ("Save
// changes to one.pdf before closing?", Yes, No, Cancel, Yes the default),
// once or at every close: its file re-saved, the run moves the focus to No
// and presses it, and the viewer closes without saving again, after one
// Alt+F4 and not the 52 of a viewer that does not close.
void ExpectToldNo(const std::vector<ViewerEvent>& log, const std::vector<std::wstring>& order) {
  ExpectEachViewer(log, order, [](const std::vector<std::string>& keys, const auto& events) {
    EXPECT_EQ(CountOf(events, "dialog close question"), 1);
    EXPECT_EQ(CountOf(events, "answered No"), 1);
    EXPECT_EQ(CountOf(events, "answered"), 2) << "the overwrite question's Yes, the No";
    EXPECT_EQ(CountOf(events, "wrote"), 1) << "saved again";
    EXPECT_EQ(KeysOf(events, "Alt+F4"), 1);
    // The sequence as ever, then in the question a Right or more from Yes
    // to No, and its Enter.
    const auto close = std::find(keys.begin(), keys.end(), "main Alt+F4");
    ASSERT_NE(close, keys.end());
    EXPECT_EQ(
        KeysWithoutTheLastEnter(std::vector<std::string>(keys.begin(), close + 1)),
        (std::vector<std::string>{"main Ctrl+Shift+S", "Save As Enter", "Confirm Save As Left",
                                  "Confirm Save As Enter", "main Alt+F4"}));
    const std::vector<std::string> answer(close + 1, keys.end());
    ASSERT_GE(answer.size(), 2U);
    EXPECT_EQ(answer.back(), "Test Viewer Enter");
    for (std::size_t i = 0; i + 1 < answer.size(); ++i) EXPECT_EQ(answer[i], "Test Viewer Right");
  });
}

TEST_F(EndToEnd, AViewerThatAsksBeforeItsFirstCloseIsToldNoAndCloses) {
  ExpectToldNo(Log(), ResaveEachOnce(L"pl-e2e-askonce",
                                     {L"one.pdf", L"two.pdf", L"three.pdf", L"sub\\four.pdf"},
                                     L"*=askonce"));
}

TEST_F(EndToEnd, AViewerThatAsksAtEveryCloseIsToldNoAndCloses) {
  ExpectToldNo(Log(), ResaveEachOnce(L"pl-e2e-askalways",
                                     {L"one.pdf", L"two.pdf", L"three.pdf", L"sub\\four.pdf"},
                                     L"*=askalways"));
}

// A viewer that titles its window by the document's own title, as browsers
// do for a PDF file with a title: found through the process the open
// started, and re-saved like any other.
TEST_F(EndToEnd, AViewerTitledByItsDocumentIsFoundThroughItsProcess) {
  const std::vector<std::wstring> order = ResaveEachOnce(
      L"pl-e2e-doctitle", {L"q1.pdf", L"q2.pdf"}, L"*=title:Quarterly figures - Test Viewer");
  const std::vector<ViewerEvent> log = Log();
  EXPECT_EQ(DetailsOf(log, "start"), Utf8All(order)) << "each file opened once";
  EXPECT_EQ(DetailsOf(log, "closed").size(), 2U) << "each viewer closed";
}

// A viewer that runs already, started by the person, and shows each file the
// shell hands it in a window of its own titled by the document: the open
// starts only the short start that hands the file over, which shows nothing
// and ends. No window of the file's name, none of a process the open
// started: no key, no second open, and after three such files the run
// stops, naming the window that came up; the person's viewer and its
// windows are left alone, and nothing the run started is left running.
TEST_F(EndToEnd, AViewerElsewhereGetsNoKeyAndThreeFilesWithoutOneStopTheRun) {
  DesktopTree persons(L"pl-e2e-theirs");
  const std::wstring mine = persons.AddFile(L"mine.pdf");
  DesktopTree tree(L"pl-e2e-elsewhere");
  const std::vector<std::wstring> order =
      FilesInListingOrder(tree, {L"e1.pdf", L"e2.pdf", L"e3.pdf", L"e4.pdf", L"e5.pdf"});
  ASSERT_EQ(order.size(), 5U);
  Faults(L"*=single:Quarterly figures - Test Viewer");
  const PersonsViewer host(mine);
  ASSERT_TRUE(host.WaitShown(viewer::kSingleClassName, L"Quarterly figures - Test Viewer"))
      << "the person's viewer did not show";
  auto program = StartRun(L"pl-e2e-elsewhere");
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  WaitForDone(*program, 240000);
  EXPECT_EQ(program->Position(), 3);
  const RunBox box = TakeRunBox(*program, 30000);
  EXPECT_NE(box.whole.find(L"The run stopped after 3 files in a row for which no viewer window "
                           L"came up, with 2 files left unopened.\nWindows that came up instead: "
                           L"\u201CQuarterly figures - Test Viewer\u201D."),
            std::wstring::npos)
      << Utf8(box.whole);

  const std::vector<ViewerEvent> log = Log();
  const std::vector<std::string> first_three = Utf8All({order[0], order[1], order[2]});
  std::vector<std::string> started = {Utf8(mine)};
  started.insert(started.end(), first_three.begin(), first_three.end());
  EXPECT_EQ(DetailsOf(log, "start"), started) << "each opened once, the last two never";
  EXPECT_EQ(DetailsOf(log, "handed-over"), first_three);
  EXPECT_TRUE(host.Running());
  const std::vector<std::string> hosts = EventsOf(log, host.pid());
  EXPECT_EQ(CountOf(hosts, "closed"), 0) << "a window of the person's viewer was closed";
  for (const ViewerEvent& e : log) {
    if (e.pid == host.pid() || e.event != "start") continue;
    EXPECT_TRUE(
        std::any_of(log.begin(), log.end(),
                    [&](const ViewerEvent& x) { return x.pid == e.pid && x.event == "exit"; }))
        << "the start of " << e.detail << " is still running";
  }
  for (const wchar_t* name : {L"e1.pdf", L"e2.pdf", L"e3.pdf", L"e4.pdf", L"e5.pdf"}) {
    EXPECT_EQ(tree.Resaves(name), 0) << Utf8(name);
  }
}

TEST_F(EndToEnd, AFolderWhosePathIsTooLongIsRefusedWithTheErrorBox) {
  DesktopTree tree(L"pl-e2e-long");
  // Long enough to be refused, short enough for the picker to hand over.
  const std::size_t room = 252 - tree.path().size() - 1;
  const std::wstring deep(room, L'd');
  tree.AddFile(deep + L"\\a.pdf");
  ASSERT_EQ((tree.path() + L"\\" + deep).size(), 252U);

  auto program = StartRun(L"pl-e2e-long", u"{RIGHT}{RIGHT}", deep, Start::ClickGo, Question::None);
  ASSERT_FALSE(HasFailure()) << "the run did not start";
  HWND main = program->MainWindow();
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        box = program->FindWindowOfProcess(nullptr, main);
        return box && FindChildByCaption(box, L"The specified path is too long.");
      },
      30000))
      << "no error box with the message";
  SetForegroundWindow(box);
  Type(u"~");
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 10000));
  EXPECT_TRUE(DetailsOf(Log(), "start").empty()) << "a file was opened";
  EXPECT_EQ(program->StatusText(), L"");
  EXPECT_TRUE(program->Running());
}

}  // namespace
}  // namespace pagelift::e2e
