// A file's whole contents read in one go.
#include "tests/support/file_bytes.h"

#include <windows.h>

#include "win/handles.h"

namespace pagelift::e2e {

std::string ReadWholeFile(const std::wstring& path) {
  std::string bytes;
  // Sharing has to allow the writing and deleting another process already has open, or this open
  // fails with a sharing violation.
  const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
  if (!file) return bytes;
  char buffer[4096];
  DWORD read = 0;
  // End of file is a successful read of zero bytes; a failed read keeps what came before.
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  return bytes;
}

}  // namespace pagelift::e2e
