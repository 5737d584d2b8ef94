// The things layer's two caches: the palette of names offered for placing (the
// project's top-level sprites, then the map's kinds) and the looks, each the
// picture of one name cut to its frame with a faint and a ghost copy, kept
// until a project file, the tileset, the cell size or the kinds change.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "editor/assets/tileset_choice.h"
#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/project/game_session.h"
#include "formats/sprite_metadata.h"

namespace tvu::pixel {
namespace {

// One key drives both caches: syncPalette hashes what the entries are built from, and when that
// hash changes it rebuilds the palette and empties the looks, which lookOf then refills one name
// at a time on request. A look is known by its index in looks, so an index or a pointer got from
// okLook is good only until the next clearing. A name whose picture can't be read still takes an
// entry, but without ok set, and okLook turns that case and a full list into null.
static_assert(tilemap::kPictureLookBase + tilemap::kLookVariants * tilemap::kMaxLooks <= tilemap::kPictureTileBase, "look ids must stay below the tiles");

// A look key opening with this byte spells out a sprite and a frame instead of a name: byte 1, the
// sprite, byte 2, the frame in digits.
constexpr char kProbeMark = '\x01';
constexpr char kFrameMark = '\x02';
// A sidecar with animations but no grid size cuts cells of this side.
constexpr int32_t kAnimationGrid = 8;
constexpr double kFaintShare = 0.4;
constexpr double kGhostShare = 0.6;

// The low byte is the alpha and the other 24 bits pass through unchanged: a share of 0.4 turns
// alpha 255 into 102. The share must lie in 0 to 1, or the result would spill into the next
// channel.
uint32_t withAlphaShare(uint32_t word, double share) {
  const auto alpha = static_cast<uint32_t>(std::lround(static_cast<double>(word & 0xFFu) * share));
  return (word & ~uint32_t{0xFF}) | alpha;
}

}  // namespace

void TilemapView::syncPalette() {
  const TilemapDoc& d = document;
  uint64_t key = kFnvOffsetBasis;
  const uint32_t filesGeneration = session ? session->filesGeneration : 0;
  const uint32_t sessionId = session ? session->id : 0;
  mix(&key, filesGeneration);
  mix(&key, sessionId);
  hashText(&key, d.image.c_str());
  mix(&key, d.cellWidth);
  mix(&key, d.cellHeight);
  for (const TileKind& kind : d.kinds) {
    hashText(&key, kind.name.c_str());
    hashText(&key, kind.sprite.c_str());
    mix(&key, kind.frame);
  }
  if (key == paletteKey) return;
  paletteKey = key;
  palette.clear();
  if (session != nullptr) {
    for (const std::string& name : newasset::tilesetCandidates(session->fileNames())) {
      if (name.find('/') != std::string::npos || name == d.image) continue;
      palette.push_back(ThingPaletteEntry{name, name, -1, false});
    }
  }
  for (const TileKind& kind : d.kinds) palette.push_back(ThingPaletteEntry{kind.name, kind.sprite, kind.frame, true});
  // The old looks were cut with the old files, cell size and kinds. Indices start again from 0
  // after this, so the raised generation is what tells an old index from a new one.
  looks.clear();
  looksGeneration += 1;
  document.viewGeneration += 1;
  needsLayout = 1;
}

uint32_t TilemapView::lookOf(const std::string& key) {
  for (size_t i = 0; i < looks.size(); ++i) {
    if (looks[i].key == key) return static_cast<uint32_t>(i);
  }
  if (looks.size() >= tilemap::kMaxLooks) return tilemap::kNoLook;
  std::string sprite;
  int32_t frame = -1;
  if (!key.empty() && key[0] == kProbeMark) {
    const size_t mark = key.find(kFrameMark, 1);
    // With byte 1, coin, byte 2 and 3 as the key, the mark is at index 5, so four characters from
    // index 1 give coin and the frame is 3. Without a mark the frame is 0.
    sprite = key.substr(1, mark == std::string::npos ? std::string::npos : mark - 1);
    frame = mark == std::string::npos ? 0 : std::atoi(key.c_str() + mark + 1);
  } else if (const TileKind* kind = document.kindNamed(key)) {
    sprite = kind->sprite;
    frame = kind->frame;
  } else {
    sprite = key;
  }
  const auto index = static_cast<uint32_t>(looks.size());
  // Added before the steps that can fail, so a missing or broken picture is remembered and not
  // decoded again at the next request.
  looks.push_back(ThingLook{});
  looks.back().key = key;
  if (session == nullptr) return index;
  const std::vector<uint8_t>* bytes = session->file(sprite + ".png");
  Pixels picture;
  int32_t width = 0;
  int32_t height = 0;
  if (bytes == nullptr || !decodePng(bytes->data(), bytes->size(), &picture, &width, &height) || !picture ||
      width <= 0 || height <= 0) {
    return index;
  }
  int32_t f = std::max(frame, 0);
  int32_t grid = 0;
  if (const std::vector<uint8_t>* meta = session->file(sprite + ".meta.json")) {
    JsonCursor cursor = JsonCursor::over(std::string_view(reinterpret_cast<const char*>(meta->data()), meta->size()));
    const SpriteMetadata read = readSpriteMetadata(cursor);
    grid = read.gridSize;
    if (grid == 0 && !read.animations.empty()) grid = kAnimationGrid;
    // A key that names no frame shows the first tile of the first animation, if there is one, and
    // otherwise frame 0.
    if (frame < 0 && !read.animations.empty() && !read.animations[0].tiles.empty()) {
      f = std::max<int32_t>(read.animations[0].tiles[0], 0);
    }
  }
  int32_t cellWidth = 0;
  int32_t cellHeight = 0;
  const int32_t w = document.cellWidth;
  const int32_t h = document.cellHeight;
  // The sidecar's grid wins. Without one, a picture is cut only if it is larger than a map cell
  // and divides evenly: with 16 by 16 cells, 64 by 32 is cut and 40 by 32 stays whole.
  if (grid > 0) {
    cellWidth = grid;
    cellHeight = grid;
  } else if (w >= 1 && h >= 1 && (width > w || height > h) && width % w == 0 && height % h == 0) {
    cellWidth = w;
    cellHeight = h;
  }
  int32_t x0 = 0;
  int32_t y0 = 0;
  int32_t lookWidth = width;
  int32_t lookHeight = height;
  int32_t frames = 1;
  if (cellWidth > 0 && (cellWidth < width || cellHeight < height)) {
    // Frames run left to right, then down. A 64 by 32 picture in 16 pixel cells has 4 columns and
    // 8 frames, so frame 6 starts at x 32, y 16; frame 8 would fall back to 0.
    const int32_t columns = std::max(1, width / cellWidth);
    frames = columns * std::max(1, height / cellHeight);
    if (f >= frames) f = 0;
    x0 = (f % columns) * cellWidth;
    y0 = (f / columns) * cellHeight;
    // A cell may be taller or wider than the picture on one side; trimming it keeps the row copies
    // below inside the picture.
    lookWidth = std::min(cellWidth, width - x0);
    lookHeight = std::min(cellHeight, height - y0);
  }
  ThingLook& look = looks.back();
  look.width = lookWidth;
  look.height = lookHeight;
  look.frames = frames;
  const size_t size = static_cast<size_t>(lookWidth) * static_cast<size_t>(lookHeight);
  look.pixels.reserve(size);
  for (int32_t y = 0; y < lookHeight; ++y) {
    const auto from = picture->begin() + static_cast<ptrdiff_t>(y0 + y) * width + x0;
    look.pixels.insert(look.pixels.end(), from, from + lookWidth);
  }
  look.faint.resize(size);
  look.ghost.resize(size);
  for (size_t i = 0; i < size; ++i) {
    look.faint[i] = withAlphaShare(look.pixels[i], kFaintShare);
    look.ghost[i] = withAlphaShare(look.pixels[i], kGhostShare);
  }
  look.ok = true;
  return index;
}

const ThingLook* TilemapView::okLook(const std::string& key) {
  const uint32_t index = lookOf(key);
  if (index == tilemap::kNoLook || !looks[index].ok) return nullptr;
  return &looks[index];
}

}  // namespace tvu::pixel
