// The system's own text for an error code.
#include "win/system_error.h"
#include "base/wide_text.h"

#include <windows.h>

#include <string>

#include "win/handles.h"

namespace pagelift {

// Lets the system allocate the text, copies it, trims its end and falls back to the number if
// nothing is left.
std::u16string SystemErrorMessage(unsigned long code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the buffer argument is really the address of a pointer, hence the cast.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  const LocalMemory<wchar_t*> owned(buffer);
  std::u16string message(FromWide(buffer), buffer ? n : 0);
  // Strips one unit a pass, so "\r\n" takes two.
  while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r'))
    message.pop_back();
  if (message.empty()) {
    for (char c : "System error " + std::to_string(code)) message += static_cast<char16_t>(c);
  }
  return message;
}

}  // namespace pagelift
