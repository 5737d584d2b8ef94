// Area averaging one output row at a time: each source row is reduced across and
// added into the row it covers, so memory grows with the output's width only.
#include "shells/linux/thumbnail/downscale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tavlo_thumbnail {
namespace {

// Shrinks a picture by weighted sums. A coverage table for each axis says which source columns or
// rows an output index overlaps and by how much; both are built once, then each output row sums
// its source rows, already reduced across. Colours are summed multiplied by alpha and divided by
// the alpha sum at the end, so the sums stay in double until then.
struct Contribution {
  int source = 0;
  double weight = 0;
};

// For each output index, the source indices it covers and how much of each.
std::vector<std::vector<Contribution>> coverage(int sourceLength, int outLength) {
  std::vector<std::vector<Contribution>> table(static_cast<std::size_t>(outLength));
  // For 3 into 2 the ratio is 1.5: output 0 takes source 0 whole and half of 1, output 1 takes the
  // other half of 1 and all of 2.
  const double ratio = static_cast<double>(sourceLength) / outLength;
  for (int out = 0; out < outLength; ++out) {
    const double start = out * ratio;
    const double end = (out + 1) * ratio;
    const int first = static_cast<int>(std::floor(start));
    // ceil(end) - 1 is the last index the interval touches; the min keeps a product rounded
    // slightly upwards from naming a source past the end.
    const int last = std::min(sourceLength - 1, static_cast<int>(std::ceil(end)) - 1);
    for (int s = first; s <= last; ++s) {
      const double weight = std::min<double>(s + 1, end) - std::max<double>(s, start);
      if (weight > 0) table[static_cast<std::size_t>(out)].push_back({s, weight});
    }
  }
  return table;
}

std::uint8_t toByte(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0l, 255l));
}

}  // namespace

std::vector<std::uint8_t> downscaleArea(std::span<const std::uint8_t> rgba, int width, int height,
                                        int outWidth, int outHeight) {
  // Besides saving work, the plain copy keeps the colour of fully transparent pixels, which the
  // averaging would turn to 0.
  if (outWidth == width && outHeight == height) return {rgba.begin(), rgba.end()};
  const auto across = coverage(width, outWidth);
  const auto down = coverage(height, outHeight);
  const std::size_t rowValues = static_cast<std::size_t>(outWidth) * kChannels;
  std::vector<double> reduced(rowValues);
  std::vector<double> sum(rowValues);
  std::vector<std::uint8_t> out(rowValues * static_cast<std::size_t>(outHeight));
  for (int y = 0; y < outHeight; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0);
    double rowWeight = 0;
    // A source row straddling two output rows appears in both lists and is reduced again for the
    // second.
    for (const Contribution& row : down[static_cast<std::size_t>(y)]) {
      const std::uint8_t* source = rgba.data() + static_cast<std::size_t>(row.source) * width * kChannels;
      for (int x = 0; x < outWidth; ++x) {
        double r = 0, g = 0, b = 0, a = 0;
        for (const Contribution& column : across[static_cast<std::size_t>(x)]) {
          const std::uint8_t* p = source + static_cast<std::size_t>(column.source) * kChannels;
          const double alpha = p[3] * column.weight;
          r += p[0] * alpha;
          g += p[1] * alpha;
          b += p[2] * alpha;
          a += alpha;
        }
        double* cell = &reduced[static_cast<std::size_t>(x) * kChannels];
        cell[0] = r, cell[1] = g, cell[2] = b, cell[3] = a;
      }
      for (std::size_t i = 0; i < rowValues; ++i) sum[i] += reduced[i] * row.weight;
      rowWeight += row.weight;
    }
    std::uint8_t* target = out.data() + static_cast<std::size_t>(y) * rowValues;
    for (int x = 0; x < outWidth; ++x) {
      const double* cell = &sum[static_cast<std::size_t>(x) * kChannels];
      double area = 0;
      for (const Contribution& column : across[static_cast<std::size_t>(x)]) area += column.weight;
      area *= rowWeight;
      std::uint8_t* p = target + static_cast<std::size_t>(x) * kChannels;
      const double alphaSum = cell[3];
      p[3] = toByte(area > 0 ? alphaSum / area : 0);
      // Dividing by the alpha sum undoes the weighting by alpha; a sum of 0 leaves no colour to
      // recover and would divide by zero, so black is stored.
      for (int c = 0; c < 3; ++c) p[c] = alphaSum > 0 ? toByte(cell[c] / alphaSum) : 0;
    }
  }
  return out;
}

}  // namespace tavlo_thumbnail
