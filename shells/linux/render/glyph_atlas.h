// The glyph atlas: one 2048 x 2048 single-channel texture of glyph coverage, packed
// in shelves, rasterised at the renderer's scale on first use. When it is full it
// starts over on a new texture with a higher generation, which tells every cached
// layer to rebuild; layers built before keep the old texture alive until then.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/fonts/glyph_raster.h"
#include "platform/gpu/gpu_device.h"
#include "shells/linux/render/font_set.h"

namespace tavlo_render {

inline constexpr int kAtlasSize = 2048;

// Where a glyph's cell is: texture coordinates, and points from the pen's point on
// the baseline, y down. All zero for a glyph without ink.
struct AtlasGlyph {
  float uv[4] = {0, 0, 0, 0};    // left u, top v, right u, bottom v
  float rect[4] = {0, 0, 0, 0};  // left, top, right, bottom
  bool empty() const { return rect[2] <= rect[0]; }
};

// Draws a glyph of a font at a size in pixels; false when it cannot.
class GlyphRasteriser {
 public:
  virtual ~GlyphRasteriser() = default;
  virtual bool rasterise(const Font& font, std::uint16_t glyph, double pixelSize, tavlo_fonts::GlyphBitmap& out) = 0;
};

// The FreeType rasteriser of the font's face.
std::unique_ptr<GlyphRasteriser> makeFaceRasteriser();

// A texture that frees itself once neither the atlas nor any cached layer holds it.
class AtlasTexture {
 public:
  AtlasTexture(tavlo_gpu::Device& device, tavlo_gpu::Handle handle) : device_(device), handle_(handle) {}
  ~AtlasTexture() { device_.destroyTexture(handle_); }
  AtlasTexture(const AtlasTexture&) = delete;
  AtlasTexture& operator=(const AtlasTexture&) = delete;
  tavlo_gpu::Handle handle() const { return handle_; }

 private:
  tavlo_gpu::Device& device_;
  tavlo_gpu::Handle handle_;
};

class GlyphAtlas {
 public:
  // Null with `error` set when the texture cannot be made.
  static std::unique_ptr<GlyphAtlas> create(tavlo_gpu::Device& device, double scale,
                                            std::unique_ptr<GlyphRasteriser> rasteriser, std::string& error);

  // The cell of glyph `g` of `font` under key g | part << 16; absent when it cannot
  // be held (too large, or full while resets are held back).
  const AtlasGlyph* glyph(std::uint16_t g, const Font& font, std::uint64_t part);
  // The entry stored under g | part << 16, without rasterising; for tests.
  const AtlasGlyph* stored(std::uint16_t g, std::uint64_t part) const {
    const auto found = glyphs_.find(g | part << 16);
    return found == glyphs_.end() ? nullptr : &found->second;
  }
  // Starts over on a new texture; the old entries stay when none can be made.
  std::uint32_t reset();
  void setScale(double scale);
  // While false a full atlas answers absent instead of starting over.
  void allowReset(bool allowed) { resetAllowed_ = allowed; }

  std::uint32_t generation() const { return generation_; }
  double scale() const { return scale_; }
  const std::shared_ptr<AtlasTexture>& texture() const { return texture_; }
  std::size_t entryCount() const { return glyphs_.size(); }

 private:
  GlyphAtlas(tavlo_gpu::Device& device, double scale, std::unique_ptr<GlyphRasteriser> rasteriser)
      : device_(device), scale_(scale), rasteriser_(std::move(rasteriser)) {}
  std::shared_ptr<AtlasTexture> makeTexture();

  tavlo_gpu::Device& device_;
  std::shared_ptr<AtlasTexture> texture_;
  std::uint32_t generation_ = 0;  // raised by every reset
  double scale_;                  // pixels per point of the bitmaps
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  int shelfX_ = 1;       // next free x on the current shelf
  int shelfY_ = 1;       // top of the current shelf
  int shelfHeight_ = 0;  // tallest cell on the current shelf
  bool resetAllowed_ = true;
  std::unique_ptr<GlyphRasteriser> rasteriser_;
  tavlo_fonts::GlyphBitmap bitmap_;     // reused by every rasterising call
  std::vector<std::uint8_t> cell_;      // the padded cell being uploaded
};

}  // namespace tavlo_render
