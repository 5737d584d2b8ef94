// The sprite exports: availability, sizes, the pixels cut from the game
// picture and enlarged by nearest neighbour, PNG or GIF bytes, file names.
#include "editor/pixel/sprite_export.h"

#include <algorithm>

#include "editor/picture/png_codec.h"
#include "editor/pixel/gif_encode.h"

namespace tvu::pixel {
namespace {

// Null is the ordinary answer for a document without a current clip, since `currentClip` starts at
// -1. The result points into `doc.clips`, so it is good only until that vector changes.
const Clip* clipAt(const SpriteDoc& doc, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(doc.clips.size())) return nullptr;
  return &doc.clips[static_cast<size_t>(index)];
}

// A cell of the game picture: c x c words, the part of the cell inside the picture copied.
std::vector<uint32_t> cellPicture(const SpriteDoc& doc, const std::vector<uint32_t>& picture, int32_t cell) {
  const int32_t c = exportCell(doc);
  std::vector<uint32_t> out(static_cast<size_t>(c) * static_cast<size_t>(c), 0);
  // `tileRect` works from the same cell side as `exportCell`, so `y - r.y0` and `x - r.x0` stay
  // below c. In a 20 x 20 picture with grid 8, cell 4 is column 0 of row 2 and spans y 16 to 24.
  // Only its first four rows are copied, and the rest stay 0. A cell wholly outside the picture
  // leaves the loops nothing to do and comes back all 0.
  const IRect r = doc.tileRect(cell);
  const int32_t x0 = std::max(r.x0, 0);
  const int32_t y0 = std::max(r.y0, 0);
  const int32_t x1 = std::min(r.x1, doc.image.width);
  const int32_t y1 = std::min(r.y1, doc.image.height);
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) {
      out[static_cast<size_t>(y - r.y0) * static_cast<size_t>(c) + static_cast<size_t>(x - r.x0)] =
          picture[static_cast<size_t>(y) * static_cast<size_t>(doc.image.width) + static_cast<size_t>(x)];
    }
  }
  return out;
}

// Each output pixel reads the source at its own position divided by the scale: with width 2 and
// scale 3, columns 0 to 2 read word 0 and columns 3 to 5 read word 1. Width and scale must be at
// least 1, because both end up in divisors; `exportSprite` checks the scale first and passes only
// non-empty sizes. Taking the words by value lets scale 1 hand them back without a copy.
std::vector<uint32_t> enlarged(std::vector<uint32_t> words, int32_t width, int32_t height, int32_t scale) {
  if (scale == 1) return words;
  const size_t outWidth = static_cast<size_t>(width) * static_cast<size_t>(scale);
  std::vector<uint32_t> out(outWidth * static_cast<size_t>(height) * static_cast<size_t>(scale));
  for (size_t y = 0; y < out.size() / outWidth; ++y) {
    const uint32_t* from = words.data() + (y / static_cast<size_t>(scale)) * static_cast<size_t>(width);
    uint32_t* to = out.data() + y * outWidth;
    for (size_t x = 0; x < outWidth; ++x) to[x] = from[x / static_cast<size_t>(scale)];
  }
  return out;
}

// Bytes from 128 up pass, so UTF-8 letters in a clip name survive whole. The parameter is unsigned
// because a signed char would turn those bytes negative and fail the test against 32.
bool cleanByte(unsigned char b) {
  if (b < 32 || b == 127) return false;
  switch (b) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
    case '-':
    case ' ':
      return false;
    default: return true;
  }
}

// The clip name as a file name part: unsafe bytes, hyphens and spaces become
// one hyphen a run, and hyphens at either end go.
std::string cleanName(const std::string& name) {
  // " run / left " first becomes "-run-left-", then loses the hyphen at each end and gives
  // "run-left". A name with nothing but replaced bytes ends up empty, and `exportFileName` then
  // leaves the clip part out.
  std::string out;
  for (const char ch : name) {
    if (cleanByte(static_cast<unsigned char>(ch))) {
      out += ch;
    } else if (out.empty() || out.back() != '-') {
      out += '-';
    }
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  const size_t start = out.find_first_not_of('-');
  return start == std::string::npos ? std::string() : out.substr(start);
}

}  // namespace

// Must stay the same rule as the cell side in `SpriteDoc::tileRect`; a smaller value here would
// make `cellPicture` write past its buffer.
int32_t exportCell(const SpriteDoc& doc) { return doc.gridSize < 2 ? 1 : doc.gridSize; }

// The scale is passed on unchecked, and the clip and frame are filled in for a sheet too, which
// ignores them.
ExportChoice shownChoice(const SpriteDoc& doc, uint8_t kind, int32_t scale) {
  return ExportChoice{kind, doc.currentClip, doc.currentFrame, scale};
}

bool exportAvailable(const SpriteDoc& doc, const ExportChoice& choice) {
  // The sheet is decided first because it needs no clip. Strips and GIFs need a clip with at least
  // one frame, and only the single frame also needs a valid frame index.
  if (choice.kind == kExportSheet) return doc.image.width > 0 && doc.image.height > 0;
  if (choice.kind > kExportGif) return false;
  const Clip* clip = clipAt(doc, choice.clip);
  if (clip == nullptr || clip->frames.empty()) return false;
  if (choice.kind != kExportFrame) return true;
  return choice.frame >= 0 && choice.frame < static_cast<int32_t>(clip->frames.size());
}

bool exportAvailable(const SpriteDoc& doc, uint8_t kind) { return exportAvailable(doc, shownChoice(doc, kind, 1)); }

// Either pointer may be null. A strip of five frames with grid 8 is 40 x 8, while a GIF reports
// the size of one frame, 8 x 8.
bool exportSize(const SpriteDoc& doc, const ExportChoice& choice, int32_t* width, int32_t* height) {
  int32_t w = 0;
  int32_t h = 0;
  const bool available = exportAvailable(doc, choice);
  if (available) {
    const int32_t c = exportCell(doc);
    switch (choice.kind) {
      case kExportSheet:
        w = doc.image.width;
        h = doc.image.height;
        break;
      case kExportStrip:
        w = c * static_cast<int32_t>(clipAt(doc, choice.clip)->frames.size());
        h = c;
        break;
      default: w = h = c; break;
    }
  }
  if (width) *width = w;
  if (height) *height = h;
  return available;
}

bool exportSprite(SpriteDoc& doc, const ExportChoice& choice, std::vector<uint8_t>* out) {
  // Cleared before any check, so every early return leaves `out` empty. All limits are tested
  // before the picture is composed.
  out->clear();
  int32_t w = 0;
  int32_t h = 0;
  if (!exportSize(doc, choice, &w, &h)) return false;
  const int32_t s = choice.scale;
  if (s < 1 || s > kExportMaxScale) return false;
  // Widened to 64 bits before multiplying, so a long strip cannot overflow ahead of the side
  // check.
  const int64_t scaledWidth = int64_t{w} * s;
  const int64_t scaledHeight = int64_t{h} * s;
  if (scaledWidth > kExportMaxSide || scaledHeight > kExportMaxSide) return false;
  // May be null for a sheet; the other kinds got past `exportSize` only with a valid clip, so they
  // can use it unchecked.
  const Clip* clip = clipAt(doc, choice.clip);
  const uint64_t frameCount = choice.kind == kExportGif ? clip->frames.size() : 1;
  // Only a GIF can pass this budget once both sides are within 8192. Cells of 64 at scale 16 take
  // 1024 x 1024 words each, so 64 frames just fit and 65 are refused.
  if (frameCount * static_cast<uint64_t>(scaledWidth) * static_cast<uint64_t>(scaledHeight) > kExportMaxWords) {
    return false;
  }

  // Composed once and shared by all the frames cut from it below.
  const std::vector<uint32_t> picture = doc.gameComposite();
  if (choice.kind == kExportGif) {
    std::vector<std::vector<uint32_t>> frames;
    frames.reserve(clip->frames.size());
    const int32_t c = exportCell(doc);
    for (const int32_t cell : clip->frames) frames.push_back(enlarged(cellPicture(doc, picture, cell), c, c, s));
    *out = gifEncode(frames, c * s, c * s, clip->fps);
    return !out->empty();
  }
  std::vector<uint32_t> words;
  if (choice.kind == kExportSheet) {
    words = picture;
  } else if (choice.kind == kExportFrame) {
    words = cellPicture(doc, picture, clip->frames[static_cast<size_t>(choice.frame)]);
  } else {
    const auto c = static_cast<size_t>(exportCell(doc));
    const size_t stripWidth = static_cast<size_t>(w);
    words.assign(stripWidth * c, 0);
    for (size_t i = 0; i < clip->frames.size(); ++i) {
      const std::vector<uint32_t> cell = cellPicture(doc, picture, clip->frames[i]);
      for (size_t y = 0; y < c; ++y) {
        // Frame i starts i * c words into each strip row. With three frames of side 8 the strip is
        // 24 wide, so row 1 of frame 2 lands at word 1 * 24 + 16 = 40.
        std::copy_n(cell.begin() + static_cast<std::ptrdiff_t>(y * c), c,
                    words.begin() + static_cast<std::ptrdiff_t>(y * stripWidth + i * c));
      }
    }
  }
  const std::vector<uint32_t> scaled = enlarged(std::move(words), w, h, s);
  *out = encodePng(scaled.data(), static_cast<int32_t>(scaledWidth), static_cast<int32_t>(scaledHeight));
  return !out->empty();
}

bool exportSprite(SpriteDoc& doc, uint8_t kind, int32_t scale, std::vector<uint8_t>* out) {
  return exportSprite(doc, shownChoice(doc, kind, scale), out);
}

std::string exportFileName(const std::string& base, const SpriteDoc& doc, const ExportChoice& choice) {
  std::string name = base.empty() ? std::string("sprite") : base;
  if (choice.kind != kExportSheet) {
    if (const Clip* clip = clipAt(doc, choice.clip)) {
      const std::string cleaned = cleanName(clip->name);
      if (!cleaned.empty()) name += "-" + cleaned;
    }
  }
  // Frames count from 1 in the name; the sum is 64-bit so the largest index cannot overflow.
  if (choice.kind == kExportFrame) name += "-" + std::to_string(int64_t{choice.frame} + 1);
  if (choice.kind == kExportStrip) name += "-strip";
  if (choice.scale > 1) name += "@" + std::to_string(choice.scale) + "x";
  name += choice.kind == kExportGif ? ".gif" : ".png";
  return name;
}

}  // namespace tvu::pixel
