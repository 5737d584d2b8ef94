// Cropping and averaging in integer arithmetic, so every platform gets the same pixels.
#include "editor/home/basics/cover_pixels.h"

#include <algorithm>

#include "editor/picture/png_codec.h"

namespace tvu::home {
namespace {

constexpr int32_t kCoverAspectW = 16;
constexpr int32_t kCoverAspectH = 9;
constexpr int32_t kCoverMaxWidth = 480;
constexpr int32_t kIconMaxWidth = 192;

// The average of one source box: colours weighted by alpha, alpha plain.
uint32_t boxAverage(const std::vector<uint32_t>& src, int32_t stride, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  uint64_t r = 0, g = 0, b = 0, a = 0;
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) {
      const uint32_t p = src[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
      const uint64_t alpha = p & 0xFF;
      r += (p >> 24) * alpha;
      g += (p >> 16 & 0xFF) * alpha;
      b += (p >> 8 & 0xFF) * alpha;
      a += alpha;
    }
  }
  const uint64_t count = static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
  if (a == 0) return static_cast<uint32_t>(0);
  return static_cast<uint32_t>((r / a) << 24 | (g / a) << 16 | (b / a) << 8 | (a / count));
}

// [start, end) of output cell i among n over a span of `span` source pixels; never empty.
void cell(int32_t i, int32_t n, int32_t span, int32_t* start, int32_t* end) {
  *start = static_cast<int32_t>(int64_t{i} * span / n);
  *end = std::max(*start + 1, static_cast<int32_t>(int64_t{i + 1} * span / n));
}

}  // namespace

bool decodeCoverPixels(const uint8_t* png, uint64_t length, int32_t aspectW, int32_t aspectH, int32_t maxWidth,
                       Cover* out) {
  if (!png || length == 0 || aspectW < 1 || aspectH < 1 || maxWidth < 1) return false;
  pixel::Pixels decoded;
  int32_t w = 0, h = 0;
  // decodePng refuses anything over 8,192 a side before taking memory, so a hostile cover cannot exhaust it.
  if (!pixel::decodePng(png, length, &decoded, &w, &h) || !decoded || w < 1 || h < 1) return false;
  int32_t cropW = w, cropH = h, left = 0, top = 0;
  if (int64_t{w} * aspectH <= int64_t{h} * aspectW) {
    cropH = static_cast<int32_t>(int64_t{w} * aspectH / aspectW);
    top = (h - cropH) / 2;
  } else {
    cropW = static_cast<int32_t>(int64_t{h} * aspectW / aspectH);
    left = (w - cropW) / 2;
  }
  if (cropW < 1 || cropH < 1) return false;
  const int32_t outW = std::min(cropW, maxWidth);
  const int32_t outH = std::max(1, static_cast<int32_t>(int64_t{cropH} * outW / cropW));
  std::vector<uint32_t> pixels(static_cast<size_t>(outW) * static_cast<size_t>(outH));
  for (int32_t r = 0; r < outH; ++r) {
    int32_t y0, y1;
    cell(r, outH, cropH, &y0, &y1);
    for (int32_t c = 0; c < outW; ++c) {
      int32_t x0, x1;
      cell(c, outW, cropW, &x0, &x1);
      pixels[static_cast<size_t>(r) * static_cast<size_t>(outW) + static_cast<size_t>(c)] =
          boxAverage(*decoded, w, left + x0, left + x1, top + y0, top + y1);
    }
  }
  out->width = outW;
  out->height = outH;
  out->pixels = std::move(pixels);
  return true;
}

bool decodeCover(const uint8_t* png, uint64_t length, Cover* out) {
  return decodeCoverPixels(png, length, kCoverAspectW, kCoverAspectH, kCoverMaxWidth, out);
}

bool decodeAppIcon(const uint8_t* png, uint64_t length, Cover* out) {
  return decodeCoverPixels(png, length, 1, 1, kIconMaxWidth, out);
}

}  // namespace tvu::home
