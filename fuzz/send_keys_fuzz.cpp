// Arbitrary UTF-16 into SendKeys: no crash, no sanitizer report, and no
// return or raise with Shift, Ctrl or Alt still down.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/error.h"
#include "keys/send_keys.h"
#include "keys/virtual_keys.h"
#include "tests/fakes/fake_keystroke_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool wait = data[0] & 1;
  std::u16string keys((size - 1) / 2, u'\0');
  std::memcpy(keys.data(), data + 1, keys.size() * 2);

  pagelift::testing::FakeKeystrokePlatform platform;
  platform.record_events = false;  // a count of -1 is 131,070 events
  try {
    pagelift::SendKeys(platform, keys.c_str(), wait);
  } catch (const pagelift::ConvertError& e) {
    if (e.message().find(u"is not a valid integer value") == std::u16string::npos) std::abort();
  }
  if (platform.AnyModifierDown()) std::abort();
  return 0;
}
