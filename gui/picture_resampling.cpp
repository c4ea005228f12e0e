// Area-average resampling of premultiplied pixels, one axis at a time.
#include "gui/picture_resampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace pagelift::gui {
namespace {

using Channels = std::array<double, 4>;

Channels Split(std::uint32_t value) {
  Channels c{};
  for (int i = 0; i < 4; ++i) c[static_cast<std::size_t>(i)] = (value >> (8 * i)) & 0xFF;
  return c;
}

std::uint32_t Join(const Channels& c) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const double channel = std::clamp(std::round(c[static_cast<std::size_t>(i)]), 0.0, 255.0);
    value |= static_cast<std::uint32_t>(channel) << (8 * i);
  }
  return value;
}

// The source pixels the new pixel `index` of `to` covers out of `from`,
// with the share of each that it covers.
struct Span {
  int first = 0;
  std::vector<double> weights;
};

std::vector<Span> Spans(int from, int to) {
  std::vector<Span> spans(static_cast<std::size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double start = i * step;
    const double end = std::min<double>(from, (i + 1) * step);
    Span& span = spans[static_cast<std::size_t>(i)];
    span.first = static_cast<int>(start);
    for (int s = span.first; s < from && s < end; ++s) {
      const double covered = std::min<double>(end, s + 1) - std::max<double>(start, s);
      span.weights.push_back(covered / (end - start));
    }
  }
  return spans;
}

// One axis: `count` lines of `from` values each resampled to `to` values;
// the lines are the rows of a picture `from` wide, or its columns when it is
// `from` high and `count` wide.
std::vector<Channels> ResampleLines(const std::vector<Channels>& in, int count, int from, int to,
                                    bool along_rows) {
  const std::vector<Span> spans = Spans(from, to);
  std::vector<Channels> out(static_cast<std::size_t>(count) * static_cast<std::size_t>(to));
  for (int line = 0; line < count; ++line) {
    for (int i = 0; i < to; ++i) {
      const Span& span = spans[static_cast<std::size_t>(i)];
      Channels sum{};
      for (std::size_t k = 0; k < span.weights.size(); ++k) {
        const int s = span.first + static_cast<int>(k);
        const Channels& c =
            in[static_cast<std::size_t>(along_rows ? line * from + s : s * count + line)];
        for (std::size_t ch = 0; ch < 4; ++ch) sum[ch] += c[ch] * span.weights[k];
      }
      out[static_cast<std::size_t>(along_rows ? line * to + i : i * count + line)] = sum;
    }
  }
  return out;
}

}  // namespace

Pixels Resampled(const Pixels& source, int width, int height) {
  std::vector<Channels> pixels;
  pixels.reserve(source.values.size());
  for (std::uint32_t value : source.values) pixels.push_back(Split(value));
  // Across each row first, then down each column of the narrower result.
  pixels = ResampleLines(pixels, source.height, source.width, width, true);
  pixels = ResampleLines(pixels, width, source.height, height, false);
  Pixels result{width, height, {}};
  result.values.reserve(pixels.size());
  for (const Channels& c : pixels) result.values.push_back(Join(c));
  return result;
}

}  // namespace pagelift::gui
