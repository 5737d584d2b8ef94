// The pinned interface faces (Inter, DejaVu Sans Mono; DejaVu Sans and WenQuanYi
// Micro Hei as substitutes) and the size tables of the font ids.
#include "shells/linux/render/font_set.h"

#include <cmath>

namespace tavlo_render {
namespace {

// Finds a fixed list of faces once, then hands out fonts, meaning a face with a size, and shapes
// and measures text with them. create() loads the faces and fails as a whole if one is missing;
// rebuild() then pairs them with the desktop or touch sizes. Text goes through font() to pick the
// face and size and through shape() to lay it out, with the symbol and CJK faces standing behind
// the requested one. The faces stay for the set's lifetime, while the sized fonts last only until
// the next rebuild.
struct PinnedFace {
  tavlo_fonts::FaceRequest request;
  const char* package;
};

// fontconfig weights.
constexpr int kRegular = 80;
constexpr int kMedium = 100;
constexpr int kSemiBold = 180;
constexpr int kBold = 200;

// The values index kPinnedFaces, and faces_ is filled in the same order, so a new role needs its
// row at the matching position in the table.
enum FaceRole : std::size_t { kUiRegular, kUiMedium, kUiSemiBold, kUiBold, kMono, kMonoOblique, kMonoBold, kSymbols, kCjk };
const PinnedFace kPinnedFaces[] = {
    {{"Inter", "Regular", kRegular, false}, "fonts-inter"},
    {{"Inter", "Medium", kMedium, false}, "fonts-inter"},
    {{"Inter", "SemiBold", kSemiBold, false}, "fonts-inter"},
    {{"Inter", "Bold", kBold, false}, "fonts-inter"},
    {{"DejaVu Sans Mono", "Book", kRegular, false}, "fonts-dejavu-core"},
    {{"DejaVu Sans Mono", "Oblique", kRegular, true}, "fonts-dejavu-extra"},
    {{"DejaVu Sans Mono", "Bold", kBold, false}, "fonts-dejavu-core"},
    {{"DejaVu Sans", "Book", kRegular, false}, "fonts-dejavu-core"},
    {{"WenQuanYi Micro Hei", "Regular", kRegular, false}, "fonts-wqy-microhei"},
};

struct BaseRow {
  FaceRole face;
  float desktop;
  float touch;
};
// The row number is the font id, so reordering rows changes what the ids mean. Row 0 also serves
// ids out of range.
const BaseRow kBaseTable[kBaseFontCount] = {
    {kUiRegular, 13, 16}, {kUiSemiBold, 13, 16}, {kUiMedium, 13, 15}, {kUiRegular, 11, 13},
    {kUiSemiBold, 13, 17}, {kUiSemiBold, 17, 22}, {kUiBold, 26, 34},  {kMono, 13, 14},
    {kMonoOblique, 13, 14}, {kMonoBold, 13, 14}, {kMono, 11, 12},
};

// round(size x 16), halves away from zero, as an unsigned key part.
std::uint64_t sixteenths(float size) {
  // Limiting the size first keeps the product small and gives all larger sizes one key. A size of
  // 13.5 becomes 216.
  return static_cast<std::uint64_t>(std::llround(static_cast<double>(std::min(size, tavlo_fonts::kLargestPointSize)) *
                                                 kSizeKeySteps));
}

}  // namespace

std::shared_ptr<FontSet> FontSet::create(bool touch, std::string& error) {
  std::shared_ptr<FontSet> set(new FontSet());
  tavlo_fonts::FaceFinder finder;
  for (const PinnedFace& pinned : kPinnedFaces) {
    std::string reason;
    std::shared_ptr<tavlo_fonts::Face> face = finder.find(pinned.request, reason);
    if (face == nullptr) {
      // The message names the package as well, so that whoever sees it knows what to install.
      error = "font missing: " + pinned.request.family + " " + pinned.request.style + " (package " + pinned.package +
              ")";
      return nullptr;
    }
    set->faces_.push_back(std::move(face));
  }
  // These plain pointers stay valid because faces_ shares ownership of each face and is not
  // changed after create().
  for (const BaseRow& row : kBaseTable) set->baseFaces_.push_back(set->faces_[row.face].get());
  set->substitutes_ = {set->faces_[kSymbols].get(), set->faces_[kCjk].get()};
  set->rebuild(touch);
  return set;
}

void FontSet::rebuild(bool touch) {
  touch_ = touch;
  // Ends the life of the fonts that font() has handed out, so a reference must not be held across
  // a change of mode.
  sized_.clear();
  base_.clear();
  for (std::size_t id = 0; id < kBaseFontCount; ++id) {
    base_.push_back({baseFaces_[id], touch ? kBaseTable[id].touch : kBaseTable[id].desktop});
  }
}

void FontSet::setTouch(bool touch) {
  // Nothing is rebuilt for an unchanged mode, which leaves the sized fonts in place.
  if (touch == touch_ && !base_.empty()) return;
  rebuild(touch);
}

const Font& FontSet::font(int id, float size) {
  const std::size_t index = id >= 0 && static_cast<std::size_t>(id) < base_.size() ? static_cast<std::size_t>(id) : 0;
  const Font& base = base_[index];
  // Written as a negation so that NaN gets the base size along with zero and negative sizes.
  if (!(size > 0) || size == base.size) return base;
  // The id keeps its own key even out of range, although it draws with font 0.
  const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << kSizedKeyShift | sixteenths(size);
  // Fonts sit behind pointers so that returned references survive the map's growth. Sizes that
  // round to one key share a font, and the first one asked for sets its size: 13.01 and 13.02 both
  // give 208.
  std::unique_ptr<Font>& slot = sized_[key];
  if (slot == nullptr) slot = std::make_unique<Font>(Font{base.face, std::min(size, tavlo_fonts::kLargestPointSize)});
  return *slot;
}

void FontSet::shape(const Font& font, const char* bytes, std::size_t length, tavlo_fonts::ShapedLine& out) {
  // The order matters to runFont(): position 0 is the requested face and the substitutes follow
  // from 1.
  chain_.clear();
  chain_.push_back(font.face);
  chain_.insert(chain_.end(), substitutes_.begin(), substitutes_.end());
  tavlo_fonts::shapeText(chain_, bytes, length, font.size, out);
}

const Font& FontSet::line(const char* bytes, std::size_t length, int id, float size, tavlo_fonts::ShapedLine& out) {
  const Font& requested = font(id, size);
  shape(requested, bytes, length, out);
  return requested;
}

Font FontSet::runFont(const Font& requested, const tavlo_fonts::ShapedRun& run) const {
  // A run's face is its position in that chain, so 1 means substitutes_[0], the symbols, and 2 the
  // CJK face. Anything beyond falls back to the requested font.
  if (run.face == 0 || run.face > substitutes_.size()) return requested;
  return Font{substitutes_[run.face - 1], requested.size};
}

TVUTextMetrics FontSet::measure(const char* bytes, std::size_t length, int id, float size) {
  // The shaped line goes into a shared member that each measurement overwrites; only the three
  // numbers leave.
  line(bytes, length, id, size, measured_);
  return TVUTextMetrics{measured_.width, measured_.ascent, measured_.descent};
}

TVUTextMetrics FontSet::measureCallback(void* context, std::uint32_t font, const char* text, std::uint32_t length,
                                        float size) {
  // The context must be the FontSet itself, as it is cast back without a check of its type.
  if (context == nullptr || text == nullptr) return TVUTextMetrics{0, 0, 0};
  return static_cast<FontSet*>(context)->measure(text, length, static_cast<int>(font), size);
}

}  // namespace tavlo_render
