// A fresh directory tree under the temporary folder for a test, and the
// conversions between the test's wide strings and the product's UTF-16.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "win/handles.h"

namespace pagelift::testing {

inline std::u16string U16(const std::wstring& s) {
  return std::u16string(s.begin(), s.end());
}
inline std::wstring W(const std::u16string& s) {
  return std::wstring(s.begin(), s.end());
}

inline void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  const FindHandle find(FindFirstFileW((path + L"\\*").c_str(), &data));
  if (find) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        RemoveDirectoryW(child.c_str());
      } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(find.get(), &data));
  }
  RemoveDirectoryW(path.c_str());
}

// A fresh directory under the temporary folder, removed with all it holds.
class TempTree {
 public:
  TempTree() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    root_ = std::wstring(temp) + L"pagelift-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount());
    CreateDirectoryW(root_.c_str(), nullptr);
  }
  ~TempTree() { RemoveTree(root_); }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::wstring& root() const { return root_; }
  std::wstring Dir(const std::wstring& relative) const {
    std::wstring path = root_ + L"\\" + relative;
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
  }
  std::wstring File(const std::wstring& relative, std::size_t size = 10,
                    DWORD attributes = 0) const {
    std::wstring path = root_ + L"\\" + relative;
    {
      const FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
      const std::string bytes(size, 'x');
      DWORD written = 0;
      WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    if (attributes) SetFileAttributesW(path.c_str(), attributes);
    return path;
  }

 private:
  std::wstring root_;
};

}  // namespace pagelift::testing
