// The file system as kernel32 shows it, for the tree listing: full paths,
// directories and their identities, and the entries of a directory.
#include "listing/directory_source_win32.h"

#include <windows.h>

#include <string>

#include "base/wide_text.h"
#include "listing/tree_listing.h"
#include "win/file_attributes.h"
#include "win/handles.h"
#include "win/message_pump.h"
#include "win/system_error.h"

namespace pagelift {
// The first call, given no buffer, returns the size with the terminating NUL, the second the
// length without it: "C:\a" gives 5, then 4.
FullPath Win32DirectorySource::ExpandFullPath(const std::u16string& path) {
  const DWORD size = GetFullPathNameW(Wide(path), 0, nullptr, nullptr);
  if (size != 0) {
    std::u16string full(size, u'\0');
    const DWORD n = GetFullPathNameW(Wide(path), size, Wide(full.data()), nullptr);
    // A result of `size` or more means the path outgrew the buffer between the calls, as when the
    // current directory changes, so the buffer is not used.
    if (n != 0 && n < size) {
      full.resize(n);
      return {full, std::nullopt};
    }
  }
  const DWORD error = GetLastError();
  // With these two codes the path goes back unexpanded and without an error, which leaves
  // CheckFolderPath to test it as given.
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_SUCCESS) return {path, std::nullopt};
  return {path, SystemErrorMessage(error)};
}

bool Win32DirectorySource::IsDirectory(const std::u16string& path) {
  return IsExistingDirectory(path);
}

std::optional<DirectoryId> Win32DirectorySource::IdentifyDirectory(const std::u16string& path) {
  // CreateFileW opens a directory only with backup semantics. Links are followed, so a link gets
  // its target's identity, by which Walk recognises a directory it has listed.
  const FileHandle directory(CreateFileW(
      Wide(path), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!directory || !GetFileInformationByHandle(directory.get(), &info)) return std::nullopt;
  // The index halves join into 64 bits: high 1 and low 2 give 0x100000002.
  return DirectoryId{info.dwVolumeSerialNumber,
                     (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

bool Win32DirectorySource::ListDirectory(const std::u16string& path,
                                         const std::function<void(const DirectoryEntry&)>& each) {
  const std::u16string pattern = JoinPath(path, u"*");
  WIN32_FIND_DATAW data;
  const FindHandle find(FindFirstFileExW(Wide(pattern), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH));
  if (!find) return GetLastError() == ERROR_FILE_NOT_FOUND;  // an empty root has no "."
  do {
    if (answering_) KeepAnswering(before_answering_);
    each({FromWide(data.cFileName), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
          (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
  } while (FindNextFileW(find.get(), &data));
  return true;
}

}  // namespace pagelift
