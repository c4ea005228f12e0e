// Lists a tree as the re-save run does, or with a plain FindFirstFileW walk
// for reference, and prints how many PDF files it found, how long it took,
// and what memory the process holds once done with the last run's list:
//   list_tree [--plain] FOLDER [RUNS]
// One key=value line a figure, for scripts/bench to read: walk (pagelift or
// plain); files, median_s and best_s of runs; peak_private_bytes and
// peak_working_set_bytes; and for the program's listing the list's
// list_bytes (estimate: path characters * 2 + string_overhead_bytes a
// string) and held_bytes (with spare capacity).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/process_memory.h"
#include "listing/directory_source_win32.h"
#include "listing/tree_listing.h"
#include "win/handles.h"

namespace {

bool EndsWithPdf(const wchar_t* name) {
  const std::size_t n = std::wcslen(name);
  return n >= 4 && _wcsicmp(name + n - 4, L".pdf") == 0;
}

// The reference: the least a depth-first walk with FindFirstFileW can do.
std::size_t PlainWalk(const std::wstring& directory) {
  std::size_t files = 0;
  WIN32_FIND_DATAW data;
  const pagelift::FindHandle find(FindFirstFileW((directory + L"\\*").c_str(), &data));
  if (!find) return 0;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (std::wcscmp(data.cFileName, L".") != 0 && std::wcscmp(data.cFileName, L"..") != 0) {
        files += PlainWalk(directory + L"\\" + data.cFileName);
      }
    } else if (EndsWithPdf(data.cFileName)) {
      ++files;
    }
  } while (FindNextFileW(find.get(), &data));
  return files;
}

// What a string of the list costs besides its characters: the string object
// in the vector, the terminator, and the heap's header of its block (two
// pointers, as the Windows heap has it). Wine's heap, where the benchmark
// runs, takes n + 8 bytes rounded up to 16 for a block of n bytes, which
// comes to within 0.5% of this estimate on the benchmark's tree.
constexpr std::size_t kStringOverhead = sizeof(std::u16string) + 2 + 2 * sizeof(void*);

std::size_t EstimatedListBytes(const std::vector<std::u16string>& list) {
  std::size_t bytes = 0;
  for (const std::u16string& path : list) bytes += path.size() * 2 + kStringOverhead;
  return bytes;
}

// The same with each string's spare capacity and the vector's spare slots:
// what the list really holds.
std::size_t HeldListBytes(const std::vector<std::u16string>& list) {
  std::size_t bytes = (list.capacity() - list.size()) * sizeof(std::u16string);
  for (const std::u16string& path : list) bytes += path.capacity() * 2 + kStringOverhead;
  return bytes;
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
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
  std::vector<std::u16string> list;
  std::size_t files = 0;
  for (int i = 0; i < runs; ++i) {
    list = {};  // so that two lists are never held at once
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    if (plain) {
      files = PlainWalk(folder);
    } else {
      pagelift::Win32DirectorySource source;
      list = pagelift::ListPdfFiles(source, path);
      files = list.size();
    }
    QueryPerformanceCounter(&end);
    seconds.push_back(Seconds(start, end));
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("walk=%s\nfiles=%zu\nmedian_s=%.3f\nruns=%d\nbest_s=%.3f\n",
              plain ? "plain" : "pagelift", files, seconds[seconds.size() / 2], runs,
              seconds.front());
  pagelift::bench::ProcessMemory memory;
  if (pagelift::bench::QueryMemory(GetCurrentProcess(), memory)) {
    std::printf("peak_private_bytes=%zu\npeak_working_set_bytes=%zu\n", memory.peak_private_bytes,
                memory.peak_working_set);
  }
  if (!plain) {
    std::printf("list_bytes=%zu\nstring_overhead_bytes=%zu\nheld_bytes=%zu\n",
                EstimatedListBytes(list), kStringOverhead, HeldListBytes(list));
  }
  return 0;
}
