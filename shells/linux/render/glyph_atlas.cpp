// Shelf packing of glyph cells: each cell is the glyph's box plus one pixel on every
// side, cells and shelves one pixel apart, nothing in row or column 0, so linear
// filtering never reads a neighbour's ink.
#include "shells/linux/render/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace tavlo_render {
namespace {

// Each glyph is rasterised once and then served from a cell in the shared texture. glyph() looks
// up its key, and on a miss rasterises, finds room on the current shelf, uploads the padded cell
// and stores its two rectangles. create() has to make the first texture, since glyph() uploads to
// texture_ without testing it. A successful reset(), whether called directly, by setScale() or by
// a full glyph(), clears the entries, so pointers handed out earlier must not be kept across one.
constexpr int kCellPadding = 2;  // one pixel on each side of the box
constexpr float kAtlasSide = static_cast<float>(kAtlasSize);

class FaceRasteriser final : public GlyphRasteriser {
 public:
  bool rasterise(const Font& font, std::uint16_t glyph, double pixelSize, tavlo_fonts::GlyphBitmap& out) override {
    if (font.face == nullptr) return false;
    return tavlo_fonts::rasteriseGlyph(*font.face, glyph, pixelSize, out);
  }
};

}  // namespace

std::unique_ptr<GlyphRasteriser> makeFaceRasteriser() { return std::make_unique<FaceRasteriser>(); }

std::shared_ptr<AtlasTexture> GlyphAtlas::makeTexture() {
  const tavlo_gpu::Handle handle = device_.createTexture(tavlo_gpu::TextureFormat::r8, kAtlasSize, kAtlasSize);
  if (handle == tavlo_gpu::kNoHandle) return nullptr;
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  // The gaps between cells, row 0 and column 0 are not written by glyph(), so they get their zeros
  // here.
  device_.uploadTexture(handle, {0, 0, kAtlasSize, kAtlasSize}, zeros.data());
  return std::make_shared<AtlasTexture>(device_, handle);
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::create(tavlo_gpu::Device& device, double scale,
                                               std::unique_ptr<GlyphRasteriser> rasteriser, std::string& error) {
  std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas(device, scale, std::move(rasteriser)));
  atlas->texture_ = atlas->makeTexture();
  if (atlas->texture_ == nullptr) {
    error = "no texture on " + device.name();
    return nullptr;
  }
  return atlas;
}

std::uint32_t GlyphAtlas::reset() {
  // The new texture is made before any state changes, so a failure leaves the entries and the
  // texture they point into matching.
  std::shared_ptr<AtlasTexture> texture = makeTexture();
  if (texture == nullptr) return generation_;  // keep drawing from what is there
  texture_ = std::move(texture);
  glyphs_.clear();
  shelfX_ = 1;
  shelfY_ = 1;
  shelfHeight_ = 0;
  return ++generation_;
}

void GlyphAtlas::setScale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  reset();
}

const AtlasGlyph* GlyphAtlas::glyph(std::uint16_t g, const Font& font, std::uint64_t part) {
  // The shift binds tighter than the or: glyph 5 of part 3 has the key 0x30005. Bits of `part`
  // above the low 48 are shifted out.
  const std::uint64_t key = g | part << 16;
  if (const auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;
  // A failed glyph becomes an empty bitmap, is stored as an entry without ink and is not tried
  // again until a reset.
  if (!rasteriser_->rasterise(font, g, static_cast<double>(font.size) * scale_, bitmap_)) bitmap_ = {};
  if (bitmap_.width < 0 || bitmap_.rows < 0) bitmap_ = {};
  const int cw = bitmap_.width + kCellPadding;
  const int ch = bitmap_.rows + kCellPadding;
  if (cw < 3 || ch < 3) return &(glyphs_[key] = AtlasGlyph{});
  // One free column is kept at the right: a cell 10 wide fits at x 2037 (2037 + 10 + 1 = 2048) but
  // at 2038 opens a new shelf.
  if (shelfX_ + cw + 1 > kAtlasSize) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + ch + 1 > kAtlasSize) {
    // Tested before the reset, so a glyph too large for an empty atlas does not cost all the
    // others their cells.
    if (cw + 2 > kAtlasSize || ch + 2 > kAtlasSize) return nullptr;  // no empty atlas could hold it
    if (!resetAllowed_) return nullptr;
    const std::uint32_t before = generation_;
    // An unchanged generation means reset() got no texture and the atlas is still full.
    if (reset() == before) return nullptr;
  }
  if (shelfX_ + cw > kAtlasSize) return nullptr;

  // The box sits one pixel in from the cell's left and bottom edges.
  cell_.assign(static_cast<std::size_t>(cw) * ch, 0);
  const bool inked = bitmap_.pixels.size() == static_cast<std::size_t>(bitmap_.width) * bitmap_.rows;
  for (int y = 0; inked && y < bitmap_.rows; ++y) {
    std::memcpy(&cell_[static_cast<std::size_t>(y + 1) * cw + 1],
                &bitmap_.pixels[static_cast<std::size_t>(y) * bitmap_.width], bitmap_.width);
  }
  device_.uploadTexture(texture_->handle(), {shelfX_, shelfY_, cw, ch}, cell_.data());

  AtlasGlyph entry;
  entry.uv[0] = static_cast<float>(shelfX_) / kAtlasSide;
  entry.uv[1] = static_cast<float>(shelfY_) / kAtlasSide;
  entry.uv[2] = static_cast<float>(shelfX_ + cw) / kAtlasSide;
  entry.uv[3] = static_cast<float>(shelfY_ + ch) / kAtlasSide;
  const double minX = bitmap_.left;
  const double minY = bitmap_.bottom;
  entry.rect[0] = static_cast<float>((minX - 1) / scale_);
  // Turns the bitmap's y-up bottom into y-down points. With 10 rows, bottom -2 and scale 1, ch is
  // 12, so the cell runs from -9 to 3 and its ink from -8 to 2.
  entry.rect[1] = static_cast<float>(-(ch - (1 - minY)) / scale_);
  entry.rect[2] = static_cast<float>((minX - 1 + cw) / scale_);
  entry.rect[3] = static_cast<float>((1 - minY) / scale_);
  shelfX_ += cw + 1;
  shelfHeight_ = std::max(shelfHeight_, ch);
  return &(glyphs_[key] = entry);
}

}  // namespace tavlo_render
