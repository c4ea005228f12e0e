// Lists a tree as the re-save run does, or with a plain FindFirstFileW walk
// for reference, and prints how many PDF files it found and how long it took:
//   list_tree [--plain] FOLDER [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "app/directory_source_win32.h"
#include "app/tree_listing.h"

namespace {

bool EndsWithPdf(const wchar_t* name) {
  const std::size_t n = std::wcslen(name);
  return n >= 4 && _wcsicmp(name + n - 4, L".pdf") == 0;
}

// The reference: the least a depth-first walk with FindFirstFileW can do.
std::size_t PlainWalk(const std::wstring& directory) {
  std::size_t files = 0;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((directory + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (std::wcscmp(data.cFileName, L".") != 0 && std::wcscmp(data.cFileName, L"..") != 0) {
        files += PlainWalk(directory + L"\\" + data.cFileName);
      }
    } else if (EndsWithPdf(data.cFileName)) {
      ++files;
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return files;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int arg = 1;
  const bool plain = argc > arg && std::wcscmp(argv[arg], L"--plain") == 0;
  if (plain) ++arg;
  if (argc <= arg) {
    std::fprintf(stderr, "usage: list_tree [--plain] FOLDER [RUNS]\n");
    return 2;
  }
  const std::wstring folder = argv[arg];
  const int runs = argc > arg + 1 ? std::max(1, _wtoi(argv[arg + 1])) : 5;
  const std::u16string path(folder.begin(), folder.end());
  std::vector<double> seconds;
  std::size_t files = 0;
  for (int i = 0; i < runs; ++i) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (plain) {
      files = PlainWalk(folder);
    } else {
      pagelift::Win32DirectorySource source;
      files = pagelift::ListPdfFiles(source, path).size();
    }
    QueryPerformanceCounter(&end);
    seconds.push_back(double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart));
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("%s: files %zu, median %.3f s of %d runs (best %.3f s)\n",
              plain ? "plain FindFirstFileW walk" : "Pagelift listing", files,
              seconds[seconds.size() / 2], runs, seconds.front());
  return 0;
}
