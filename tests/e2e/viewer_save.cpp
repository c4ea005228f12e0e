// The test viewer's save: the document's bytes written back with a marker line.
#include "tests/e2e/viewer_save.h"

#include <windows.h>

#include <algorithm>
#include <new>
#include <optional>

#include "win/handles.h"

namespace pagelift::viewer {
namespace {

// Reads and writes go in pieces that a DWORD count always holds.
constexpr DWORD kChunk = 1 << 20;

std::wstring Failure(const wchar_t* what, const std::wstring& path) {
  return std::wstring(what) + L" " + path + L": error " + std::to_wstring(GetLastError());
}

// An empty file gives an empty string; nothing is returned only when opening, sizing or reading
// fails. Sharing is as wide as possible, so another program holding the file open for writing
// doesn't by itself block the read.
std::optional<std::string> ReadWhole(const std::wstring& path) {
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t done = 0;
  // A file of 2.5 MiB takes three reads: 1 MiB, 1 MiB and 0.5 MiB.
  while (done < bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kChunk, bytes.size() - done));
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr)) return std::nullopt;
    if (got == 0) break;  // the file shrank meanwhile: keep what is there
    done += got;
  }
  // Cuts off the zero bytes left over when the file ended early.
  bytes.resize(done);
  return bytes;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kChunk, bytes.size()));
    DWORD put = 0;
    // A write that succeeds with no bytes counts as failure, or the loop would never end.
    if (!WriteFile(file, bytes.data(), want, &put, nullptr) || put == 0) return false;
    bytes.remove_prefix(put);
  }
  return true;
}

// CREATE_ALWAYS empties an existing file at once, so a failure later leaves it partly written.
// While the handle is open others may read the file but not write to it.
bool WriteWhole(const std::wstring& path, std::string_view bytes, unsigned hold_ms) {
  FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  if (hold_ms == 0) return WriteAll(file.get(), bytes);
  // 101 bytes split into 50 and 51.
  const std::size_t half = bytes.size() / 2;
  if (!WriteAll(file.get(), bytes.substr(0, half))) return false;
  // Pushes the first half out before the wait, so the pause falls with half the document in the
  // file.
  FlushFileBuffers(file.get());
  Sleep(hold_ms);
  return WriteAll(file.get(), bytes.substr(half));
}

}  // namespace

std::wstring SaveWithMarker(const std::wstring& source, const std::wstring& target,
                            unsigned hold_ms) {
  try {
    // ReadWhole has closed its handle by the time it returns, so `target` may be the same file as
    // `source`.
    std::optional<std::string> bytes = ReadWhole(source);
    if (!bytes) return Failure(L"cannot read", source);
    // An empty document needs no line break: the marker is then its first line.
    if (!bytes->empty() && bytes->back() != '\n' && bytes->back() != '\r') bytes->push_back('\n');
    bytes->append(kResaveMarker);
    if (!WriteWhole(target, *bytes, hold_ms)) return Failure(L"cannot write", target);
    return {};
  } catch (const std::bad_alloc&) {
    return L"out of memory";
  }
}

}  // namespace pagelift::viewer
