// The shared Win32 plumbing (win/) on a real system: the message pump, a
// module's path and its resources' bytes. Built into gui_win32_test, whose
// resources the resource cases read.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/wide_text.h"
#include "win/handles.h"
#include "win/message_pump.h"
#include "win/module.h"

namespace pagelift {
namespace {

int handled = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    ++handled;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(MessagePump, AQuitRequestIsKeptForTheLoopAndTheRestIsHandled) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PageliftPumpTest";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"pump", 0, 0, 0, 10, 10, HWND_MESSAGE,
                                nullptr, wc.hInstance, nullptr);

  PostMessageW(window, WM_APP, 0, 0);
  PostQuitMessage(3);
  PostMessageW(window, WM_APP, 0, 0);
  EXPECT_FALSE(QuitRequested());
  ProcessMessages();
  EXPECT_EQ(handled, 2) << "messages after the quit request are still handled";
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(QuitExitCode(), 3);

  // A nested pump later on does not forget it.
  ProcessMessages();
  EXPECT_TRUE(QuitRequested());
  DestroyWindow(window);
}

// A module's path as the plain call with a buffer of MAX_PATH has it, for a
// path that fits in one.
std::u16string PathCutAtMaxPath(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  return n < MAX_PATH ? std::u16string(FromWide(path), n) : std::u16string();
}

TEST(ModulePath, AShortPathIsTheOneTheSystemGivesAndAModuleNotLoadedHasNone) {
  for (HMODULE module : {static_cast<HMODULE>(nullptr), GetModuleHandleW(L"kernel32.dll")}) {
    const std::u16string expected = PathCutAtMaxPath(module);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ModulePath(module), expected);
  }
  // An address on the stack is no module's.
  int not_a_module = 0;
  EXPECT_EQ(ModulePath(reinterpret_cast<HMODULE>(&not_a_module)), u"");
}

// A directory chain whose path is far longer than MAX_PATH, under the
// temporary folder, removed with what it holds.
class LongDirectory {
 public:
  LongDirectory() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(L"\\\\?\\") + temp + L"pagelift-long-" +
            std::to_wstring(GetCurrentProcessId());
    levels_.push_back(path_);
    CreateDirectoryW(path_.c_str(), nullptr);
    for (int i = 0; i < 3; ++i) {
      path_ += L"\\" + std::wstring(120, static_cast<wchar_t>(L'a' + i));
      levels_.push_back(path_);
      CreateDirectoryW(path_.c_str(), nullptr);
    }
  }
  ~LongDirectory() {
    for (const std::wstring& file : files_) DeleteFileW(file.c_str());
    for (; !levels_.empty(); levels_.pop_back()) RemoveDirectoryW(levels_.back().c_str());
  }
  LongDirectory(const LongDirectory&) = delete;
  LongDirectory& operator=(const LongDirectory&) = delete;

  // A copy of this program in the directory, by `name`.
  std::wstring CopyOfThisProgram(const std::wstring& name) {
    const std::u16string own = ModulePath(nullptr);
    std::wstring copy = path_ + L"\\" + name;
    if (!CopyFileW(Wide(own), copy.c_str(), FALSE)) return {};
    files_.push_back(copy);
    return copy;
  }

 private:
  std::wstring path_;
  std::vector<std::wstring> levels_;
  std::vector<std::wstring> files_;
};

TEST(ModulePath, APathLongerThanMaxPathIsGivenWhole) {
  LongDirectory directory;
  const std::wstring copy = directory.CopyOfThisProgram(L"pagelift-copy.exe");
  ASSERT_FALSE(copy.empty()) << "the copy could not be made";
  // Mapped as a module, neither started nor bound to its DLLs.
  const Library module(LoadLibraryExW(copy.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES));
  ASSERT_TRUE(module) << "error " << GetLastError();

  std::wstring whole(32768, L'\0');
  whole.resize(GetModuleFileNameW(module.get(), whole.data(), static_cast<DWORD>(whole.size())));
  ASSERT_GT(whole.size(), std::size_t{MAX_PATH});
  ASSERT_TRUE(whole.ends_with(L"\\pagelift-copy.exe"));
  wchar_t cut[MAX_PATH] = {};
  EXPECT_EQ(GetModuleFileNameW(module.get(), cut, MAX_PATH), DWORD{MAX_PATH})
      << "the plain call cuts it";

  const std::u16string path = ModulePath(module.get());
  EXPECT_EQ(path, std::u16string(FromWide(whole.c_str()), whole.size()));
}

// The bytes of a resource as the program was built with them, whole.
TEST(ResourceBytes, AResourceIsGivenWholeAndAMissingOneAsNothing) {
  HMODULE own = GetModuleHandleW(nullptr);
  const struct {
    const char* what;
    HMODULE module;
    const wchar_t* name;
    const wchar_t* type;
    std::string_view first_line;  // empty: no resource
    std::string_view last_line;
  } cases[] = {
      {"a layout", own, L"TESTFORM", RT_RCDATA,
       "# A form that names a handler of each kind, all of which it has.\n",
       "  ondrawpanel StatusBarDrawPanel\n"},
      {"another layout", own, L"MISSPELTCREATE", RT_RCDATA, "# The creation handler misspelt.\n",
       "  oncreate FormCreat\n"},
      {"a name the program lacks", own, L"NOSUCHFORM", RT_RCDATA, "", ""},
      {"a type the resource is not", own, L"TESTFORM", RT_HTML, "", ""},
      {"a module without it", GetModuleHandleW(L"kernel32.dll"), L"TESTFORM", RT_RCDATA, "", ""},
  };
  for (const auto& c : cases) {
    const std::string_view bytes = ResourceBytes(c.module, c.name, c.type);
    if (c.first_line.empty()) {
      EXPECT_TRUE(bytes.empty()) << c.what;
      continue;
    }
    EXPECT_TRUE(bytes.starts_with(c.first_line)) << c.what;
    EXPECT_TRUE(bytes.ends_with(c.last_line)) << c.what;
  }
}
}  // namespace
}  // namespace pagelift
