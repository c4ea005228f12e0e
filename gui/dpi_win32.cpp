// Display scaling on Win32: the scale of the screen and of windows, from
// the system's per-monitor calls where it has them.
#include "gui/dpi_win32.h"

#include "gui/dpi.h"
#include "win/handles.h"
#include "win/system_library.h"

namespace pagelift::gui {
namespace {

// Looked up by name at run time rather than linked, so the program still starts on a system whose
// user32.dll lacks the function; callers test the pointer for null before using it.
template <typename F>
F* User32(const char* name) {
  return SystemFunction<F>(L"user32.dll", name);
}

using GetDpiForSystemFn = UINT WINAPI();
using GetDpiForWindowFn = UINT WINAPI(HWND);
using AdjustWindowRectExForDpiFn = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFn = BOOL WINAPI(UINT, UINT, void*, UINT, UINT);
using EnableNonClientDpiScalingFn = BOOL WINAPI(HWND);
using GetSystemMetricsForDpiFn = int WINAPI(int, UINT);

int ScreenCaps() {
  const WindowDc screen(nullptr);
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int SystemDpi() {
  // Read once, on the first call, and kept for the life of the process.
  static const int dpi = [] {
    if (auto get = User32<GetDpiForSystemFn>("GetDpiForSystem")) return static_cast<int>(get());
    return ScreenCaps();
  }();
  return dpi;
}

int WindowDpi(HWND window) {
  static auto* const get = User32<GetDpiForWindowFn>("GetDpiForWindow");
  // GetDpiForWindow gives 0 for an invalid window, which takes the same fallback as a system
  // without the call.
  const UINT dpi = get ? get(window) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : SystemDpi();
}

SIZE FrameSize(SIZE client, DWORD style, DWORD ex_style, int dpi) {
  static auto* const adjust = User32<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
  // With the client area at the origin, the frame's left and top come out negative, so the size is
  // taken from differences.
  RECT frame{0, 0, client.cx, client.cy};
  if (!adjust || !adjust(&frame, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  }
  return {frame.right - frame.left, frame.bottom - frame.top};
}

int SystemMetric(int index, int dpi) {
  static auto* const get = User32<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
  if (get) return get(index, static_cast<UINT>(dpi));
  // The plain metric is at the system's scale: 17 at 96 DPI becomes 26 at 144 (25.5, the half
  // rounded up).
  return Rescaled(GetSystemMetrics(index), SystemDpi(), dpi);
}

NONCLIENTMETRICSW NonClientMetrics(int dpi) {
  static auto* const get = User32<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  // The system checks this size, so it must be set before either call.
  metrics.cbSize = sizeof metrics;
  if (get && get(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) {
    return metrics;
  }
  // Without the per-DPI call the metrics are the system scale's.
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  const int system = SystemDpi();
  if (dpi != system) {
    // Only the status font's height is converted here; the other fields stay at the system's
    // scale. The sign survives: -15 at 96 DPI becomes -19 at 120.
    metrics.lfStatusFont.lfHeight = Rescaled(metrics.lfStatusFont.lfHeight, system, dpi);
  }
  return metrics;
}

void ScaleNonClientArea(HWND window) {
  static auto* const enable = User32<EnableNonClientDpiScalingFn>("EnableNonClientDpiScaling");
  if (enable) enable(window);
}

}  // namespace pagelift::gui
