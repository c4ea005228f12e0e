// Lists a tree as the re-save run does and prints how many PDF files it
// found and how long it took: list_tree FOLDER [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/directory_source_win32.h"
#include "app/tree_listing.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: list_tree FOLDER [RUNS]\n");
    return 2;
  }
  const std::wstring folder = argv[1];
  const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 5;
  const std::u16string path(folder.begin(), folder.end());
  std::vector<double> seconds;
  std::size_t files = 0;
  for (int i = 0; i < runs; ++i) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    pagelift::Win32DirectorySource source;
    files = pagelift::ListPdfFiles(source, path).size();
    QueryPerformanceCounter(&end);
    seconds.push_back(double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart));
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("files %zu median %.3f s (of %d runs, best %.3f s)\n", files,
              seconds[seconds.size() / 2], runs, seconds.front());
  return 0;
}
