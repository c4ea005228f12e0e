// Pixels at another display scale.
#include "gui/dpi.h"

#include <cstdint>

namespace pagelift::gui {

int Rescaled(int value, int from_dpi, int to_dpi) {
  if (from_dpi == to_dpi) return value;
  const std::int64_t product = static_cast<std::int64_t>(value) * to_dpi;
  const std::int64_t magnitude = product >= 0 ? product : -product;
  // Twice the quotient plus one, halved: the nearest whole, a half upwards.
  const std::int64_t rounded =
      (2 * magnitude + from_dpi) / (2 * static_cast<std::int64_t>(from_dpi));
  return static_cast<int>(product >= 0 ? rounded : -rounded);
}

Font ScaledFont(Font font, int dpi) {
  if (!font.system_status_font) font.height = Scaled(font.height, dpi);
  return font;
}

}  // namespace pagelift::gui
