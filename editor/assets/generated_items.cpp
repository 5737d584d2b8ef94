// Generated items (ragged discs with a material shading and spin or bob frames)
// and big sprites (noisy blobs with a dithered terminator).
#include <algorithm>

#include "editor/assets/art_draw.h"
#include "editor/assets/generated_parts.h"

namespace tvu {
namespace art {

namespace {

// Draws item and big-sprite sheets from a seed. Each sprite gets a w × h mask whose left half is
// computed and mirrored to the right, then shaded with a three-tone ramp inside a dark outline and
// written where role.cell places the frame. Item frames are each redrawn through ItemFrame, which
// maps frame pixels back to the mask; a big sprite is shaded once and copied to its frames. Each
// sprite has its own random stream, so the order of draws is part of the result: moving or adding
// one changes the pictures a seed gives.
constexpr uint8_t kItemMaterials[7] = {0, 1, 2, 5, 6, 7, 11};
constexpr uint8_t kBigMaterials[7] = {0, 1, 2, 5, 6, 3, 11};
constexpr int kFullWidth = 16;  // sixteenths of the width a frame shows
constexpr int kCoinWidths[4] = {16, 10, 4, 10};
constexpr uint8_t kGlintRole = 5;

// The first three are patterns. kFree makes drawGeneratedItems roll one with below(3), so the
// patterns must keep the values 0 to 2.
enum Highlight : uint32_t { kRing = 0, kGlints = 1, kHole = 2, kFree = 3 };

struct Material {
  uint8_t ramp;
  uint32_t highlight;
};

// Gem, potion and unlisted names use a draw and the others use none, so the highlight and rim
// draws that follow start at a point that depends on the name.
Material materialOf(const std::string& name, Rng& rng) {
  if (name == "key") return {6, kHole};
  if (name == "gem") return {static_cast<uint8_t>(rng.coinFlip() ? 1 : 2), kGlints};
  if (name == "coin") return {6, kRing};
  if (name == "star" || name == "crown") return {6, kGlints};
  if (name == "flag" || name == "heart") return {5, kFree};
  if (name == "potion") return {static_cast<uint8_t>(rng.coinFlip() ? 5 : 2), kFree};
  if (name == "chest" || name == "crate") return {7, kFree};
  if (name == "ball" || name == "sword" || name == "spike" || name == "checkpoint") return {3, kFree};
  if (name == "shot") return {1, kFree};
  return {kItemMaterials[rng.below(7)], kFree};
}

using Mask = std::vector<uint8_t>;  // w × h, 1 filled

bool maskAt(const Mask& m, int w, int h, int x, int y) {
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  return m[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] != 0;
}

int32_t square(int32_t v) { return v * v; }

// Where an item frame's pixel comes from in the mask; false where it shows nothing.
struct ItemFrame {
  // Held by reference: the mask must outlive the frame.
  const Mask& mask;
  int w, h, width, lift;

  bool source(int x, int y, int* sx, int* sy) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    *sy = y + lift;
    // A lift of 1 reads one row lower and so shows the shape one pixel higher; the last row then
    // has no source.
    if (*sy >= h) return false;
    if (width == kFullWidth) {
      *sx = x;
      return true;
    }
    // Doubled offset from the centre, stretched by 16 / width. With w 16 and width 4, x 6 gives
    // -3, then -12, then mask column 1, while x 5 gives -20 and shows nothing; columns 6 to 9 read
    // 1, 5, 9 and 13.
    const int t = kFullWidth * (2 * x + 1 - w) / width;
    if (t <= -w || t >= w) return false;
    *sx = (t + w - 1) / 2;
    return true;
  }
  bool filled(int x, int y) const {
    int sx = 0, sy = 0;
    return source(x, y, &sx, &sy) && maskAt(mask, w, h, sx, sy);
  }
};

void drawItemFrame(const ItemFrame& f, const Ramp& shades, uint32_t highlight, int radius, int cx, int cy, Indexed* out) {
  const int w = f.w, h = f.h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (cx + x >= out->w || cy + y >= out->h) continue;
      int sx = 0, sy = 0;
      if (!f.filled(x, y)) {
        // The outline is found in the frame, not the mask, so it stays one pixel thick on a
        // narrowed coin. Other empty pixels keep what the sheet held.
        if (f.filled(x - 1, y) || f.filled(x + 1, y) || f.filled(x, y - 1) || f.filled(x, y + 1)) {
          out->set(cx + x, cy + y, shades.dark);
        }
        continue;
      }
      f.source(x, y, &sx, &sy);
      const bool lit = x == 0 || !f.filled(x - 1, y) || sy - 1 < 0 || !f.filled(x, y - 1);
      uint8_t v = lit ? shades.light : shades.mid;
      const int dx = 2 * sx + 1 - w, dy = 2 * sy + 1 - h;
      if (highlight == kRing && f.width == kFullWidth) {
        const int d2 = dx * dx + dy * dy;
        // For radius 4 the bounds are 4 and 16, which takes the eight pixels around the central
        // four in an even-sided cell. At radius 2 they are 4 and 0, so there is no ring.
        if (d2 > square(2 * radius - 6) && d2 <= square(2 * radius - 4)) v = shades.dark;
      } else if (highlight == kHole) {
        const int row = 2 * sy - h;
        if (row >= -2 && row <= 0 && dx >= 0 && dx <= 2) v = shades.dark;
      } else if (highlight == kGlints && v == shades.mid) {
        // In a square cell these are the two diagonals, sx == sy and sx + sy == w - 1. Only mid
        // pixels change.
        if (h - 2 * sy + dx == 1 || dx == h - 2 * sy - 1) v = shades.light;
      }
      out->set(cx + x, cy + y, v);
    }
  }
}

}  // namespace

void drawGeneratedItems(const Role& role, uint32_t seed, Indexed* out) {
  const std::string name = generatedName(role);
  const int w = role.w, h = role.h;
  const int half = std::max(1, (w + 1) / 2);
  for (int s = 0; s < role.sprites; ++s) {
    Rng rng = artRng(seed, role.role.c_str(), static_cast<uint32_t>(s));
    const int m = std::min(w, h);
    // The shorter side decides: 16 and up gives 4 or 5 however large the cell, and 8 gives 2 or 3.
    int radius = m >= 16 ? 4 + static_cast<int>(rng.next() & 1) : m / 3 + static_cast<int>(rng.next() & 1);
    if (radius < 3) radius = 2;
    Material material = materialOf(name, rng);
    if (material.highlight == kFree) material.highlight = rng.below(3);
    Mask mask(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < half; ++x) {
        const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
        const int d2 = dx * dx + dy * dy;
        bool on = false;
        // Solid up to radius - 1, then a coin flip per pixel up to radius, which makes the rim
        // ragged. Radius 4 fills up to 36 and flips up to 64.
        if (d2 <= square(2 * radius - 2)) {
          on = true;
        } else if (d2 <= square(2 * radius)) {
          on = rng.coinFlip();
        }
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        if (x < w) mask[row + static_cast<size_t>(x)] = on ? 1 : 0;
        if (w - 1 - x >= 0) mask[row + static_cast<size_t>(w - 1 - x)] = on ? 1 : 0;
      }
    }
    const bool coin = name == "coin";
    for (int f = 0; f < role.frames; ++f) {
      const ItemFrame frame{mask, w, h, coin ? kCoinWidths[f % 4] : kFullWidth, coin ? 0 : f % 2};
      int cx = 0, cy = 0;
      role.cell(s, f, &cx, &cy);
      drawItemFrame(frame, ramp(material.ramp), material.highlight, radius, cx, cy, out);
    }
  }
}

void drawGeneratedBig(const Role& role, uint32_t seed, Indexed* out) {
  const int w = role.w, h = role.h;
  const int half = std::max(1, (w + 1) / 2);
  for (int s = 0; s < role.sprites; ++s) {
    const bool slime = static_cast<size_t>(s) < role.spriteNames.size() && role.spriteNames[static_cast<size_t>(s)] == "slime";
    Rng rng = artRng(seed, role.role.c_str(), static_cast<uint32_t>(s));
    const int m = std::min(w, h);
    Noise noise;
    noise.cell = std::max(1, m / 8);
    noise.fill(rng);
    const int r0 = m / 16 + 1;
    const int extra = r0 >= 2 ? static_cast<int>(rng.below(static_cast<uint32_t>(r0))) : 0;
    const Ramp& shades = ramp(slime ? 1 : kBigMaterials[rng.below(7)]);
    const int base = extra + 11 * m / 32;
    Mask mask(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < half; ++x) {
        // Noise of 128 leaves the base radius; with m 64, each 16 above or below it moves the rim
        // by one pixel.
        const int g = base + ((noise.noiseAt(x, y) - 128) * m) / 1024;
        const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
        // Without g > 0 a negative radius would square to a positive one and fill pixels.
        const bool on = g > 0 && dx * dx + dy * dy <= square(2 * g);
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        if (x < w) mask[row + static_cast<size_t>(x)] = on ? 1 : 0;
        if (w - 1 - x >= 0) mask[row + static_cast<size_t>(w - 1 - x)] = on ? 1 : 0;
      }
    }
    Indexed cell;
    cell.reset(w, h, kTransparent);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!maskAt(mask, w, h, x, y)) {
          if (maskAt(mask, w, h, x - 1, y) || maskAt(mask, w, h, x + 1, y) || maskAt(mask, w, h, x, y - 1) ||
              maskAt(mask, w, h, x, y + 1)) {
            cell.set(x, y, shades.dark);
          }
          continue;
        }
        uint8_t v = shades.mid;
        if (y == 0 || x < 2 || !maskAt(mask, w, h, x - 1, y - 1) || !maskAt(mask, w, h, x - 2, y)) {
          v = shades.light;
        } else if (x + 3 >= w || y + 3 >= h || !maskAt(mask, w, h, x + 3, y + 3)) {
          v = shades.dark;
        } else if ((x + y) % 2 == 1 && (x + 5 >= w || y + 5 >= h || !maskAt(mask, w, h, x + 5, y + 5))) {
          v = shades.dark;  // a dithered terminator
        }
        cell.set(x, y, v);
      }
    }
    if (slime) {
      const int eyeRow = h / 2 - h / 16;
      const int a = w / 2 - w / 8;
      // For 64 × 64 the eyes cover columns 22 to 24 and 39 to 41, mirror images, in rows 28 to 31.
      // They go on after the shading so that it cannot cover them.
      for (const int left : {a - 2, w - 1 - a}) {
        for (int y = eyeRow; y < eyeRow + 4; ++y) {
          for (int x = left; x < left + 3; ++x) {
            if (x >= 0 && y >= 0 && x < w && y < h) cell.set(x, y, kEyeRole);
          }
        }
        if (left >= 0 && eyeRow >= 0 && left < w && eyeRow < h) cell.set(left, eyeRow, kGlintRole);
      }
    }
    for (int f = 0; f < role.frames; ++f) {
      int cx = 0, cy = 0;
      role.cell(s, f, &cx, &cy);
      for (int y = 0; y < h && cy + y < out->h; ++y) {
        for (int x = 0; x < w && cx + x < out->w; ++x) out->set(cx + x, cy + y, cell.at(x, y));
      }
    }
  }
}

}  // namespace art
}  // namespace tvu
