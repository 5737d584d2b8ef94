// The preview picture cache of asset rows and cards: parts of pictures,
// animation frames, tilemap pictures and font samples, built once per key and
// handed to the renderer by id; and the per-frame step that keeps the asset
// index current, moves auditions on and asks for frames while a preview
// animates or a sound plays.
#include <algorithm>
#include <cmath>

#include "editor/code/code_view.h"
#include "editor/base/text_hash.h"
#include "editor/picture/blend.h"
#include "editor/prefs/prefs.h"
#include "editor/project/game_session.h"
#include "formats/json_cursor.h"
#include "formats/tilemap_data.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

// The cache is emptied wholesale rather than grow past this.
constexpr size_t kMaxPictures = 256;
// A tilemap picture is sampled so that no side passes about this many pixels.
constexpr int64_t kMapSide = 1024;
// Checkerboard squares are this many points wide, however the board is stretched.
constexpr float kCheckSquare = 4;
// The font file's ".json" less this many bytes, followed by ".png", is its atlas.
constexpr size_t kFontJsonSuffix = 5;

FontSampler font_sampler = nullptr;  // registered by the font editor

// Adds the low 32 bits to the hash, lowest byte first, so the result doesn't depend on the
// machine's byte order. Higher bits are dropped, so a value must fit in 32 bits to count in full.
uint64_t* hash_number(uint64_t* h, int64_t value) {
  const auto v = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 24)};
  return hashBytes(h, bytes, sizeof bytes);
}

// A key starts with the kind of picture, so that a checkerboard and a tile with the same numbers
// don't share an entry.
uint64_t picture_key(const char* kind) {
  uint64_t h = kFnvOffsetBasis;
  hashText(&h, kind);
  return h;
}

}  // namespace

size_t preview_frame_index(const assets::Clip& clip, double time, bool* animating) {
  const size_t count = clip.tiles.size();
  // The negated test also catches a NaN rate, for which every comparison is false. Such clips, and
  // any clip under reduced motion, hold frame 0 and leave animating as it was.
  if (count < 2 || !(clip.fps > 0) || !std::isfinite(clip.fps) || prefs::reduceMotion()) return 0;
  *animating = true;
  // At 8 frames a second and 1.3 seconds, 10.4 is floored to 10, and with 3 tiles 10 mod 3 gives
  // frame 1. The remainder is taken while the number is still a double, because a huge count might
  // not fit size_t.
  const double at = std::floor(static_cast<double>(clip.fps) * time);
  if (!std::isfinite(at) || at < 0) return 0;
  return static_cast<size_t>(std::fmod(at, static_cast<double>(count)));
}

void setFontSampler(FontSampler sampler) { font_sampler = sampler; }

// Looks a key up, first emptying the cache after an index rebuild; -1 when absent.
static int64_t find_picture(CodeView& view, uint64_t key) {
  // Keys are made of names and numbers, not of pixels, so after a rebuild the same key may stand
  // for a changed picture. The old entries must go before the search.
  if (view.pictures_generation != view.assets.revision) {
    view.pictures.clear();
    view.pictures_generation = view.assets.revision;
  }
  for (size_t i = 0; i < view.pictures.size(); ++i) {
    if (view.pictures[i].key == key) return static_cast<int64_t>(i);
  }
  return -1;
}

// An id is the entry's index plus kFirstPictureId, so it holds only until the cache is emptied. 0
// means no picture and is given for an entry that couldn't be built.
static uint32_t picture_id(const CodeView& view, size_t index) {
  return view.pictures[index].width < 1 ? 0 : CodeView::kFirstPictureId + static_cast<uint32_t>(index);
}

static uint32_t add_picture(CodeView& view, uint64_t key, int32_t width, int32_t height,
                            std::vector<uint32_t> pixels) {
  // Emptying lets an old id come to stand for another picture. The serial keeps counting across
  // it, so the two can be told apart.
  if (view.pictures.size() >= kMaxPictures) view.pictures.clear();
  PreviewPicture entry;
  entry.key = key;
  entry.serial = ++view.picture_serial;
  // Pixels are kept only if their number matches the size. A failed build is stored under its key
  // all the same, so later calls find it and return 0 without trying again until the cache is
  // emptied.
  if (width >= 1 && height >= 1 && pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height)) {
    entry.width = width;
    entry.height = height;
    entry.pixels = std::move(pixels);
  }
  view.pictures.push_back(std::move(entry));
  return picture_id(view, view.pictures.size() - 1);
}

// The id must be 0 or fresh from picture_id or add_picture, since the index isn't checked here.
static void report_size(const CodeView& view, uint32_t id, int32_t* width, int32_t* height) {
  const PreviewPicture* p = id == 0 ? nullptr : &view.pictures[id - CodeView::kFirstPictureId];
  if (width != nullptr) *width = p != nullptr ? p->width : 0;
  if (height != nullptr) *height = p != nullptr ? p->height : 0;
}

const TVUPixels* CodeView::pixels(uint32_t id) {
  if (const TVUPixels* card = link_pixels(id)) return card;
  if (id < kFirstPictureId || id - kFirstPictureId >= pictures.size()) return nullptr;
  const PreviewPicture& p = pictures[id - kFirstPictureId];
  if (p.width < 1) return nullptr;
  // The record is a single member that the next successful lookup overwrites. Its pixel pointer
  // reads the cached entry directly, so it must not be used after the cache is emptied.
  pixels_record = {id, p.serial, static_cast<uint32_t>(p.width), static_cast<uint32_t>(p.height), p.pixels.data()};
  return &pixels_record;
}

uint32_t CodeView::asset_checker(float w, float h) {
  // One pixel stands for one square, so 18 by 10 points make 5 by 3 pixels, and widths from 17 to
  // 20 share a board. The lower bound of 1 gives even an empty area a picture. The colours are
  // part of the key, so a theme change builds a new board.
  const int32_t columns = std::max(static_cast<int32_t>(std::ceil(w / kCheckSquare)), 1);
  const int32_t rows = std::max(static_cast<int32_t>(std::ceil(h / kCheckSquare)), 1);
  uint32_t first = 0, second = 0;
  pixel::checkColorsOf(theme->surface, theme->fillPressed, &first, &second);
  uint64_t key = picture_key("checker");
  for (int64_t n : {int64_t{columns}, int64_t{rows}, int64_t{first}, int64_t{second}}) hash_number(&key, n);
  const int64_t found = find_picture(*this, key);
  if (found >= 0) return picture_id(*this, static_cast<size_t>(found));
  std::vector<uint32_t> out(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  for (int32_t y = 0; y < rows; ++y) {
    // The parity of x ^ y alternates along rows and columns: (0, 0) is first, (1, 0) and (0, 1)
    // are second, (1, 1) is first again.
    for (int32_t x = 0; x < columns; ++x) out[static_cast<size_t>(y * columns + x)] = ((x ^ y) & 1) ? second : first;
  }
  return add_picture(*this, key, columns, rows, std::move(out));
}

uint32_t CodeView::asset_tile_picture(const assets::Asset& asset, int32_t x, int32_t y, int32_t w, int32_t h) {
  uint64_t key = picture_key("tile");
  hashText(&key, asset.file.c_str());
  for (int32_t n : {x, y, w, h}) hash_number(&key, n);
  const int64_t found = find_picture(*this, key);
  if (found >= 0) return picture_id(*this, static_cast<size_t>(found));
  std::vector<uint32_t> out;
  int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  const assets::Picture* picture = assets.thumbnail(asset);
  if (picture != nullptr && picture->pixels != nullptr) {
    const int64_t pw = picture->width, ph = picture->height;
    x0 = std::clamp<int64_t>(x, 0, pw);
    // The sum is taken in 64 bits so that it can't overflow. A tile at -4 with width 16 is clipped
    // to 0 to 12. One wholly outside gets equal edges and size 0, which add_picture stores as a
    // failed build.
    x1 = std::clamp<int64_t>(int64_t{x} + w, 0, pw);
    y0 = std::clamp<int64_t>(y, 0, ph);
    y1 = std::clamp<int64_t>(int64_t{y} + h, 0, ph);
    const std::vector<uint32_t>& source = *picture->pixels;
    if (x0 < x1 && y0 < y1 && source.size() >= static_cast<size_t>(pw * ph)) {
      out.reserve(static_cast<size_t>((x1 - x0) * (y1 - y0)));
      for (int64_t row = y0; row < y1; ++row) {
        const auto start = source.begin() + row * pw;
        out.insert(out.end(), start + x0, start + x1);
      }
    }
  }
  return add_picture(*this, key, static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0), std::move(out));
}

uint32_t CodeView::asset_frame(const assets::Asset& asset, std::string_view animation, int32_t* w, int32_t* h,
                               double time) {
  if (w != nullptr) *w = 0;
  if (h != nullptr) *h = 0;
  const auto clip = std::find_if(asset.clips.begin(), asset.clips.end(),
                                 [&](const assets::Clip& c) { return c.name == animation; });
  if (clip == asset.clips.end() || clip->tiles.empty()) return 0;
  const int32_t g = asset.gridSize;
  // A grid wider than the sheet would give 0 columns and a division by zero below.
  if (g <= 0 || g > asset.width) return 0;
  const int32_t frame = clip->tiles[preview_frame_index(*clip, time, &preview_animating)];
  const int32_t columns = asset.width / g;
  if (w != nullptr) *w = g;
  if (h != nullptr) *h = g;
  // Tiles are numbered row by row: with 4 columns of size 16, frame 7 is column 3, row 1, at 48,
  // 16. The size reported is the grid's, even if the tile lies outside the sheet and the id is 0.
  return asset_tile_picture(asset, g * (frame % columns), g * (frame / columns), g, g);
}

uint32_t CodeView::asset_text_picture(const assets::Asset& asset, std::string_view text, int32_t* w, int32_t* h) {
  // A preview_colour of 0 falls back to the theme's text colour, made opaque. The ink goes into
  // the key because it is baked into the pixels.
  const uint32_t ink = preview_colour != 0 ? preview_colour : (theme->text | kOpaque);
  uint64_t key = picture_key("text");
  hashText(&key, asset.name.c_str());
  hashText(&key, std::string(text).c_str());
  hash_number(&key, ink);
  int64_t found = find_picture(*this, key);
  if (found < 0) {
    std::vector<uint32_t> out;
    int32_t ow = 0, oh = 0;
    std::vector<uint8_t> json, png;
    bool have = false;
    if (session != nullptr && font_sampler != nullptr) {
      if (asset.builtIn) {
        const uint8_t *j = nullptr, *p = nullptr;
        uint32_t js = 0, ps = 0;
        game::Session::defaultFont(&j, &js, &p, &ps);
        have = j != nullptr && p != nullptr;
        if (have) json.assign(j, j + js), png.assign(p, p + ps);
      } else if (asset.file.size() > kFontJsonSuffix) {
        // The length test above keeps the subtraction from wrapping. A font in fonts/a.json takes
        // its atlas from fonts/a.png, and both must be there.
        const std::vector<uint8_t>* j = session->file(asset.file);
        const std::vector<uint8_t>* p =
            session->file(asset.file.substr(0, asset.file.size() - kFontJsonSuffix) + ".png");
        have = j != nullptr && p != nullptr;
        if (have) json = *j, png = *p;
      }
    }
    FontSample sample;
    if (have && font_sampler(json, png, text, &sample) && sample.drawn >= 1 && sample.width >= sample.drawn &&
        sample.height >= 1 &&
        sample.pixels.size() >= static_cast<size_t>(sample.width) * static_cast<size_t>(sample.height)) {
      // The sample's rows are width pixels long, but only the first drawn pixels are copied, so
      // the source is indexed by width and the result by ow.
      ow = sample.drawn;
      oh = sample.height;
      out.resize(static_cast<size_t>(ow) * static_cast<size_t>(oh));
      const uint32_t ink_alpha = ink & kOpaque;
      for (int32_t y = 0; y < oh; ++y) {
        for (int32_t x = 0; x < ow; ++x) {
          const uint32_t a = sample.pixels[static_cast<size_t>(y) * static_cast<size_t>(sample.width) +
                                           static_cast<size_t>(x)] & kOpaque;
          // Keeps the ink's colour and multiplies its alpha by the sample's. Adding 127 rounds to
          // the nearest step: 128 and 128 give (16384 + 127) / 255 = 64.
          out[static_cast<size_t>(y) * static_cast<size_t>(ow) + static_cast<size_t>(x)] =
              (ink & ~kOpaque) | ((a * ink_alpha + 127) / 255);
        }
      }
    }
    const uint32_t id = add_picture(*this, key, ow, oh, std::move(out));
    report_size(*this, id, w, h);
    return id;
  }
  const uint32_t id = picture_id(*this, static_cast<size_t>(found));
  report_size(*this, id, w, h);
  return id;
}

uint32_t CodeView::asset_map_picture(const assets::Asset& asset, int32_t* w, int32_t* h) {
  // Tilemaps name their tileset by its file; a bare name is taken too.
  const assets::Asset* tileset = assets.find(assets::Kind::Image, asset.image);
  for (const assets::Asset* image : assets.of(assets::Kind::Image)) {
    if (tileset == nullptr && image->file == asset.image) tileset = image;
  }
  uint64_t key = picture_key("map");
  hashText(&key, asset.file.c_str());
  // The tileset belongs in the key because the same map looks different with another one.
  hashText(&key, tileset != nullptr ? tileset->file.c_str() : "");
  const int64_t found = find_picture(*this, key);
  if (found >= 0) {
    const uint32_t id = picture_id(*this, static_cast<size_t>(found));
    report_size(*this, id, w, h);
    return id;
  }
  std::vector<uint32_t> out;
  int64_t ow = 0, oh = 0;
  const std::vector<uint8_t>* bytes = session != nullptr ? session->file(asset.file) : nullptr;
  const int64_t columns = asset.columns, rows = asset.rows, cw = asset.cellWidth, ch = asset.cellHeight;
  if (bytes != nullptr && columns > 0 && rows > 0 && cw > 0 && ch > 0) {
    JsonCursor cursor = JsonCursor::over(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    const TilemapData map = readTilemap(cursor);
    const int64_t big_w = columns * cw, big_h = rows * ch;
    // Rounded up so that the longer side stays within kMapSide: 3000 gives step 3 and 1000 pixels,
    // 1025 gives step 2 and 512. A map that fits keeps step 1.
    int64_t step = (std::max(big_w, big_h) + kMapSide - 1) / kMapSide;
    if (step < 2) step = 1;
    // The lower bound keeps a very thin map from vanishing: a side of 2 at step 4 would otherwise
    // come to 0 pixels.
    ow = std::max<int64_t>(big_w / step, 1);
    oh = std::max<int64_t>(big_h / step, 1);
    out.assign(static_cast<size_t>(ow * oh), 0);
    const assets::Picture* sheet = tileset != nullptr ? assets.thumbnail(*tileset) : nullptr;
    const bool sheet_ok = sheet != nullptr && sheet->pixels != nullptr &&
                          sheet->pixels->size() >= static_cast<size_t>(int64_t{sheet->width} * sheet->height);
    const uint32_t plain = theme->textSecondary | kOpaque;
    for (const TilemapData::Cell& cell : map.cells) {
      // Cells are read from the file and may lie outside the grid that the asset states.
      if (cell.column < 0 || cell.column >= columns || cell.row < 0 || cell.row >= rows) continue;
      for (int64_t dy = 0; dy < ch; dy += step) {
        for (int64_t dx = 0; dx < cw; dx += step) {
          const int64_t X = (cell.column * cw + dx) / step, Y = (cell.row * ch + dy) / step;
          // The picture's size was rounded down, so the last sample can fall past it: 1025 at step
          // 2 makes 512 pixels, numbered to 511, while the sample at 1024 lands on 512.
          if (X >= ow || Y >= oh) continue;
          uint32_t colour = plain;
          if (sheet_ok) {
            // Tiles on the sheet are taken to be as large as the map's cells. A sample beyond the
            // sheet gives a transparent pixel; without a usable sheet the cells keep the plain
            // colour, so the map's shape still shows.
            const int64_t sx = cell.tileX * cw + dx, sy = cell.tileY * ch + dy;
            const bool inside = sx >= 0 && sy >= 0 && sx < sheet->width && sy < sheet->height;
            colour = inside ? (*sheet->pixels)[static_cast<size_t>(sy * sheet->width + sx)] : 0;
          }
          out[static_cast<size_t>(Y * ow + X)] = colour;
        }
      }
    }
  }
  // Without the file's bytes or with a size that isn't positive, ow and oh are still 0, so this
  // stores a failed build and reports 0 by 0.
  const uint32_t id = add_picture(*this, key, static_cast<int32_t>(ow), static_cast<int32_t>(oh), std::move(out));
  report_size(*this, id, w, h);
  return id;
}

void CodeView::step_assets() {
  if (session != nullptr) {
    assets.sync(session);
    recheck_assets();
  }
  step_listen();
  // While listen_job is set the check waits, so that silence before the sound starts isn't taken
  // for its end.
  if (!playing_asset.empty() && !listen_job) {
    const bool ours =
        session != nullptr && session->audition.playing() && session->audition.lastVoice() == audition_voice(this);
    if (ours) {
      preview_animating = false;
      return;
    }
    // The sound ended, or another place took the voice over.
    playing_asset.clear();
    dirty = 1;
    markLayout();
  }
  // Cleared at every step. asset_frame raises it again when it shows a moving clip, so the
  // requests for frames stop once no such clip is drawn.
  preview_animating = false;
}

bool CodeView::wantsFrame() {
  if (listen_job || !playing_asset.empty()) return true;
  // An animation asks for frames only while there are completion items and the view has focus; a
  // sound or a listen job asks regardless of both.
  return preview_animating && !completion_items.empty() && focused != 0;
}

}  // namespace tvu::code
