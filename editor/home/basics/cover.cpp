// Decoding a cover: the centred 16:9 crop and an alpha-weighted box filter, so
// the colour of fully transparent pixels (stored as 0) does not darken edges.
#include "editor/home/basics/cover.h"

#include <algorithm>

#include "editor/picture/png_codec.h"

namespace tvu::home {
namespace {

// Turns PNG bytes into a small 16:9 cover in integer arithmetic. decodeCover decodes the picture,
// picks a centred crop, divides it into one source box per output pixel and lets Sums average each
// box.
constexpr uint64_t kAspectWide = 16;
constexpr uint64_t kAspectHigh = 9;
constexpr uint32_t kChannelBits = 8;
constexpr uint32_t kChannelMask = 0xFF;

struct Sums {
  uint64_t red = 0, green = 0, blue = 0, alpha = 0, count = 0;

  void add(uint32_t pixel) {
    const uint64_t a = pixel & kChannelMask;
    red += ((pixel >> 24) & kChannelMask) * a;
    green += ((pixel >> 16) & kChannelMask) * a;
    blue += ((pixel >> kChannelBits) & kChannelMask) * a;
    alpha += a;
    ++count;
  }

  uint32_t pixel() const {
    // Leaves before the divisions below, which would otherwise divide by zero.
    if (alpha == 0 || count == 0) return 0;
    const auto channel = [&](uint64_t sum) { return static_cast<uint32_t>((sum + alpha / 2) / alpha); };
    const auto a = static_cast<uint32_t>((alpha + count / 2) / count);
    // A faint box can round to no alpha: a single pixel of alpha 1 among 16 gives (1 + 8) / 16 =
    // 0, and its colour is dropped too.
    if (a == 0) return 0;
    return channel(red) << 24 | channel(green) << 16 | channel(blue) << kChannelBits | a;
  }
};

}  // namespace

// On failure *out is left as it was.
bool decodeCover(const uint8_t* bytes, uint64_t length, Cover* out) {
  pixel::Pixels picture;
  int32_t width = 0;
  int32_t height = 0;
  if (!pixel::decodePng(bytes, length, &picture, &width, &height) || !picture || width < 1 || height < 1) {
    return false;
  }
  // The widest 16:9 window that fits, around the centre.
  uint64_t cropWidth = static_cast<uint64_t>(width);
  uint64_t cropHeight = static_cast<uint64_t>(height);
  // A 1920 × 1200 picture has 17280 against 19200, so it keeps its width and is cut to 1080 rows,
  // 60 from the top. The rounded crop never exceeds the source, so the subtractions for left and
  // top cannot wrap.
  if (cropWidth * kAspectHigh > cropHeight * kAspectWide) {
    cropWidth = std::max<uint64_t>(1, (cropHeight * kAspectWide + kAspectHigh / 2) / kAspectHigh);
  } else {
    cropHeight = std::max<uint64_t>(1, (cropWidth * kAspectHigh + kAspectWide / 2) / kAspectWide);
  }
  const uint64_t left = (static_cast<uint64_t>(width) - cropWidth) / 2;
  const uint64_t top = (static_cast<uint64_t>(height) - cropHeight) / 2;
  // Narrow pictures keep their crop width and are not enlarged.
  const uint64_t outWidth = std::min<uint64_t>(cropWidth, kCoverWidth);
  const uint64_t outHeight = std::max<uint64_t>(1, (cropHeight * outWidth + cropWidth / 2) / cropWidth);

  Cover cover;
  cover.width = static_cast<int32_t>(outWidth);
  cover.height = static_cast<int32_t>(outHeight);
  cover.pixels.resize(outWidth * outHeight);
  for (uint64_t y = 0; y < outHeight; ++y) {
    const uint64_t y0 = top + y * cropHeight / outHeight;
    // Each box ends where the next begins, so no row is skipped or counted twice; 1080 rows into
    // 270 gives 4 each.
    const uint64_t y1 = std::max(y0 + 1, top + (y + 1) * cropHeight / outHeight);
    for (uint64_t x = 0; x < outWidth; ++x) {
      const uint64_t x0 = left + x * cropWidth / outWidth;
      const uint64_t x1 = std::max(x0 + 1, left + (x + 1) * cropWidth / outWidth);
      Sums sums;
      for (uint64_t sy = y0; sy < y1; ++sy) {
        for (uint64_t sx = x0; sx < x1; ++sx) sums.add((*picture)[sy * static_cast<uint64_t>(width) + sx]);
      }
      cover.pixels[y * outWidth + x] = sums.pixel();
    }
  }
  *out = std::move(cover);
  return true;
}

}  // namespace tvu::home
