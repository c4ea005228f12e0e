// Whether high contrast is on: the system's answer, or the setting the
// system keeps it in.
#include "gui/high_contrast_win32.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "win/handles.h"

namespace pagelift::gui {
namespace {

// The flags of HKCU\Control Panel\Accessibility\HighContrast: a number in
// text, as Windows writes it, or a DWORD; none when there is neither.
DWORD StoredFlags() {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Accessibility\\HighContrast", 0,
                    KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) {
    return 0;
  }
  const RegistryKey key(opened);
  wchar_t value[32] = {};
  DWORD type = 0;
  DWORD size = sizeof value - sizeof value[0];
  if (RegQueryValueExW(key.get(), L"Flags", nullptr, &type, reinterpret_cast<BYTE*>(value),
                       &size) != ERROR_SUCCESS) {
    return 0;
  }
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD flags = 0;
    std::memcpy(&flags, value, sizeof flags);
    return flags;
  }
  if (type != REG_SZ) return 0;
  return static_cast<DWORD>(std::wcstoul(value, nullptr, 10));
}

}  // namespace

bool SystemHighContrast() {
  HIGHCONTRASTW answer{};
  answer.cbSize = sizeof answer;
  if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof answer, &answer, 0) &&
      (answer.dwFlags & HCF_AVAILABLE) != 0) {
    return (answer.dwFlags & HCF_HIGHCONTRASTON) != 0;
  }
  return (StoredFlags() & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace pagelift::gui
