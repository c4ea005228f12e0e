// The run's key sequences on the real Win32 desktop, as the keyboard watch
// sees them go in: whether each went in whole, and the front kept until the
// window they went to has read them.
#pragma once

#include <windows.h>

#include <cstdint>

#include "keys/keystroke_platform_win32.h"
#include "watch/keyboard_watch_win32.h"

namespace pagelift {

// The keyboard watch judges each key by the window in front when the system
// hands the key to it, a moment after SendInput returned; and a key waits in
// the queue of the window it went to until that window's thread reads it.
// So before any request of `keys` that changes the front, the last
// sequence's keys are judged and read. Both live as long as this does.
class Win32KeyDelivery {
 public:
  Win32KeyDelivery(Win32KeystrokePlatform& keys, Win32KeyboardWatch& watch);
  Win32KeyDelivery(const Win32KeyDelivery&) = delete;
  Win32KeyDelivery& operator=(const Win32KeyDelivery&) = delete;

  // Plays a key sequence into the window in front. False when, as far as
  // the program can tell, it did not go in whole: one of its keys was held
  // back, the front changed while they went in, or a modifier of the
  // sequence was not down when a later key of it arrived.
  bool Send(const char16_t* sequence);

 private:
  void BeforeTheFrontChanges();
  void AwaitKeysRead();
  static bool FrontStillTheirs(HWND window);

  // How long the run waits at most for a window's thread to read its keys,
  // and for one answer of it; and after how long a thread that answers has
  // read them for sure.
  static constexpr unsigned kLongestReadingMs = 1000;
  static constexpr unsigned kOneAnswerMs = 100;
  static constexpr unsigned kReadByThenMs = 250;
  // The last keys, until their window has read them: it, how many events,
  // and when they went in.
  struct Unread {
    HWND window = nullptr;
    std::uint64_t events = 0;
    ULONGLONG sent_at = 0;
  };

  Win32KeystrokePlatform& keys_;
  Win32KeyboardWatch& watch_;
  Unread unread_;
  // The watch's count of the program's own events once it has judged the
  // last sequence's.
  std::uint64_t own_events_awaited_ = 0;
};

}  // namespace pagelift
