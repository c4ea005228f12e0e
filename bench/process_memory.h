// A process's memory as the system counts it, for the benchmarks' figures.
#pragma once

#include <windows.h>

#include <psapi.h>

#include <cstddef>

namespace pagelift::bench {

// What the system counts of a process's memory. Wine fills these from the
// Linux process's status: the private figures are its resident anonymous
// memory (so its private working set), "peak private" is the current value.
struct ProcessMemory {
  std::size_t private_bytes = 0;
  std::size_t peak_private_bytes = 0;
  std::size_t working_set = 0;
  std::size_t peak_working_set = 0;
};

inline bool QueryMemory(HANDLE process, ProcessMemory& memory) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return false;
  }
  // Wine leaves PrivateUsage at 0 for another process but fills
  // PagefileUsage, which Windows makes the same figure.
  const std::size_t private_bytes =
      counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
  memory = {private_bytes, counters.PeakPagefileUsage, counters.WorkingSetSize,
            counters.PeakWorkingSetSize};
  return true;
}

}  // namespace pagelift::bench
