// Pictures of the game that the host renders for the core: screenshots the person
// asks for, kept as PNG bytes, and the project's cover picture "cover.png", taken
// once a few seconds into the first run of a project without one or made from a
// picture the person chose; and the render effects in use, tried live and saved
// as the project's default.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "editor/picture/png_codec.h"
#include "editor/project/game_session.h"
#include "editor/project/settings_document.h"
#include "engine/settings_search.h"

namespace tvu::game {
namespace {

// The largest capture side taken: three times the largest scene with room to spare.
constexpr uint32_t kMaxCaptureSide = 16384;
constexpr uint32_t kOpaque = 0xFF;
constexpr uint32_t kBytesPerPixel = 4;

constexpr const char* kEffectKeys[] = {"bloom", "scanlines", "curvature", "vignette", "aberration"};
// The intensity an effect keeps when the settings name none.
constexpr double kDefaultIntensity = 0.5;
constexpr double kIntensitySteps = 100;

const TvRenderEffect* effectsOf(const TvRenderFX& fx) { return &fx.bloom; }
static_assert(offsetof(TvRenderFX, aberration) - offsetof(TvRenderFX, bloom) == 4 * sizeof(TvRenderEffect));

// One 8-bit channel of every word, averaged over the box, halves rounded up.
uint32_t boxAverage(const uint32_t* pixels, uint32_t width, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1) {
  uint64_t sums[4] = {};
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x) {
      const uint32_t word = pixels[size_t{y} * width + x];
      for (int c = 0; c < 4; ++c) sums[c] += (word >> (24 - 8 * c)) & 0xFF;
    }
  }
  const uint64_t n = uint64_t{x1 - x0} * (y1 - y0);
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) out |= static_cast<uint32_t>((sums[c] + n / 2) / n) << (24 - 8 * c);
  return out;
}

// The first and end source index of box `i` of `count` boxes over `side`.
void boxSpan(uint32_t i, uint32_t side, uint32_t count, uint32_t* first, uint32_t* end) {
  *first = static_cast<uint32_t>(uint64_t{i} * side / count);
  *end = std::max(static_cast<uint32_t>(uint64_t{i + 1} * side / count), *first + 1);
}

}  // namespace

uint32_t Session::captureWanted(uint32_t* scale) const {
  const uint32_t wanted = engine ? captureId : 0;
  if (scale != nullptr) *scale = wanted != 0 ? captureScale : 0;
  return wanted;
}

void Session::takeScreenshot() {
  if (!engine) return;
  // A pending cover is asked for again right after the screenshot.
  if (captureKind == kCaptureKindCover && captureId != 0 && autoCoverFrame == 0) {
    autoCoverFrame = frame != 0 ? frame : 1;
  }
  captureId = ++captureCounter;
  captureScale = kScreenshotScale;
  captureKind = kCaptureKindScreenshot;
}

void Session::captureDone(uint32_t answered, const uint8_t* rgba, uint32_t width, uint32_t height, uint32_t stride) {
  if (answered == 0 || answered != captureId) return;
  const uint32_t kind = captureKind;
  captureId = 0;
  captureScale = 1;
  captureKind = 0;
  if (width == 0 || height == 0 || rgba == nullptr || width > kMaxCaptureSide || height > kMaxCaptureSide) return;

  const size_t rowStep = std::max<size_t>(stride, size_t{width} * kBytesPerPixel);
  std::vector<uint32_t> pixels(size_t{width} * height);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = rgba + y * rowStep;
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = row + size_t{x} * kBytesPerPixel;
      // Captured pictures are opaque whatever alpha the renderer left.
      pixels[size_t{y} * width + x] = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | kOpaque;
    }
  }
  if (kind == kCaptureKindScreenshot) {
    screenshotPng = pixel::encodePng(pixels.data(), static_cast<int32_t>(width), static_cast<int32_t>(height));
    screenshotPixels = std::move(pixels);
    screenshotWidth = width;
    screenshotHeight = height;
    ++screenshotCount;
    ++generation;
  } else if (kind == kCaptureKindCover && file(kCoverFile) == nullptr) {
    setCoverPixels(pixels.data(), width, height);
  }
}

bool Session::setCoverPixels(const uint32_t* pixels, uint32_t width, uint32_t height) {
  if (pixels == nullptr || width == 0 || height == 0) return false;
  std::vector<uint32_t> scaled;
  uint32_t outWidth = width;
  uint32_t outHeight = height;
  if (std::max(width, height) > kCoverSide) {
    if (width < height) {
      outHeight = kCoverSide;
      outWidth = std::max<uint32_t>(static_cast<uint32_t>(uint64_t{width} * kCoverSide / height), 1);
    } else {
      outWidth = kCoverSide;
      outHeight = std::max<uint32_t>(static_cast<uint32_t>(uint64_t{height} * kCoverSide / width), 1);
    }
    scaled.resize(size_t{outWidth} * outHeight);
    for (uint32_t y = 0; y < outHeight; ++y) {
      uint32_t y0 = 0, y1 = 0;
      boxSpan(y, height, outHeight, &y0, &y1);
      for (uint32_t x = 0; x < outWidth; ++x) {
        uint32_t x0 = 0, x1 = 0;
        boxSpan(x, width, outWidth, &x0, &x1);
        scaled[size_t{y} * outWidth + x] = boxAverage(pixels, width, x0, x1, y0, y1);
      }
    }
    pixels = scaled.data();
  }
  const std::vector<uint8_t> png =
      pixel::encodePng(pixels, static_cast<int32_t>(outWidth), static_cast<int32_t>(outHeight));
  if (png.empty()) return false;
  setFile(kCoverFile, png.data(), png.size());
  autoCoverFrame = 0;
  ++storageSaves;
  return true;
}

bool Session::setCover(const uint8_t* png, uint64_t length) {
  if (png == nullptr || length == 0) return false;
  pixel::Pixels decoded;
  int32_t width = 0;
  int32_t height = 0;
  if (!pixel::decodePng(png, length, &decoded, &width, &height) || !decoded || width < 1 || height < 1) return false;
  return setCoverPixels(decoded->data(), static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

TvRenderFX Session::liveRenderFX() const { return engine ? engine->renderFX : renderEffects; }

void Session::setLiveRenderFX(const TvRenderFX& fx) {
  renderEffects = fx;
  if (engine) engine->renderFX = fx;
  ++generation;
}

TvRenderFX Session::projectRenderFX() const {
  const std::vector<uint8_t>* bytes = file(kSettingsFile);
  if (bytes == nullptr || bytes->empty()) return TvRenderFX{};
  return readRenderEffects(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
      .value_or(TvRenderFX{});
}

void Session::saveRenderFXAsDefault(const TvRenderFX& fx) {
  const std::vector<uint8_t>* bytes = file(kSettingsFile);
  SettingsDocument document;
  // A settings file that does not read is left alone rather than replaced by one
  // holding nothing but the effects.
  if (!document.load(bytes != nullptr ? reinterpret_cast<const char*>(bytes->data()) : nullptr,
                     bytes != nullptr ? bytes->size() : 0)) {
    return;
  }
  bool plain = fx.enabled != 0;
  sound::Json render = jsonObject();
  jsonField(render, "enabled") = jsonBool(fx.enabled != 0);
  const TvRenderEffect* effects = effectsOf(fx);
  for (size_t i = 0; i < std::size(kEffectKeys); ++i) {
    const double intensity = std::round(static_cast<double>(effects[i].intensity) * kIntensitySteps) / kIntensitySteps;
    plain = plain && effects[i].enabled == 0 && intensity == kDefaultIntensity;
    sound::Json effect = jsonObject();
    jsonField(effect, "enabled") = jsonBool(effects[i].enabled != 0);
    jsonField(effect, "intensity") = jsonNumber(intensity);
    jsonField(render, kEffectKeys[i]) = std::move(effect);
  }
  // Settings that say nothing but the defaults carry no "render" at all.
  if (plain) {
    jsonRemove(document.kept, "render");
  } else {
    jsonField(document.kept, "render") = std::move(render);
  }
  const std::string text = document.json();
  setFile(kSettingsFile, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  ++storageSaves;
}

}  // namespace tvu::game
