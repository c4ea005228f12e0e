/*
 * Releases Win32 handles and task memory when their owner goes out of scope. UniqueHandle leaves
 * to its traits which value means none and which call releases it, so file and search handles,
 * both plain HANDLE values, become distinct types. Ownership can be moved but not copied.
 */
#pragma once

#include <windows.h>

#include <utility>

namespace pagelift {

// Owns one Win32 handle: Traits names the value that means "none" and how
// the handle is closed.
template <typename Traits>
class UniqueHandle {
 public:
  using Handle = decltype(Traits::Invalid());

  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  ~UniqueHandle() { reset(); }
  // The source is left at the none value, so its destructor closes nothing.
  UniqueHandle(UniqueHandle&& other) noexcept
      : handle_(std::exchange(other.handle_, Traits::Invalid())) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    // Without this test a self-move would close the handle and end up empty.
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, Traits::Invalid());
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::Invalid(); }
  void reset() {
    if (handle_ != Traits::Invalid()) Traits::Close(handle_);
    handle_ = Traits::Invalid();
  }

 private:
  Handle handle_ = Traits::Invalid();
};

struct FileHandleTraits {
  // CreateFileW reports failure with this value, not null, so a failed open tests false.
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { CloseHandle(h); }
};
struct FindHandleTraits {
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { FindClose(h); }
};
template <typename T>
struct TaskMemoryTraits {
  static T* Invalid() { return nullptr; }
  static void Close(T* p) { CoTaskMemFree(p); }
};

using FileHandle = UniqueHandle<FileHandleTraits>;  // CreateFileW
using FindHandle = UniqueHandle<FindHandleTraits>;  // FindFirstFileExW

}  // namespace pagelift
