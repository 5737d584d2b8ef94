// Generated tiles, tilesets and bricks: the house picture recoloured through a
// random remap and a two-tone noise, or, without one, a noise texture with
// autotile edges.
#include <algorithm>

#include "editor/assets/art_draw.h"
#include "editor/assets/generated_parts.h"

namespace tvu {
namespace art {

namespace {

// Fills tile, tileset and brick sheets. A role with a house entry has its picture drawn into the
// sheet first, then read back and recoloured in place; a role without one is painted from two
// random ramps. Either way one random stream per role settles the colours and then fills a single
// noise field, which is read in cell coordinates, so the role's sprites and frames share the same
// grain.
constexpr int kRemapCount = 6;
constexpr int kWallRemaps[4] = {0, 5, 3, 2};
constexpr uint8_t kBodyRamps[4] = {7, 3, 9, 4};
constexpr uint8_t kTopRamps[4] = {0, 1, 6, 2};
constexpr int kTextureCell = 4;
constexpr int kTwoToneSplit = 150;  // noise below this shows the lighter tone
constexpr int kAutotileReference = 15;
constexpr uint8_t kAllNeighbours = 15;
// A set bit means there is a neighbour on that side; drawNoiseTexture draws an edge where the bit
// is clear.
enum Edge : uint8_t { kTop = 1, kRight = 2, kBottom = 4, kLeft = 8 };

struct Remap {
  uint8_t to[kPaletteRoles];
};

// Starts from the identity, so id 0 and unknown ids change nothing. Each pixel is looked up once:
// in case 3 role 2 becomes 8 and is not mapped again.
Remap remapOf(int id) {
  Remap m{};
  for (uint8_t i = 0; i < kPaletteRoles; ++i) m.to[i] = i;
  switch (id) {
    case 1: m.to[2] = 15, m.to[3] = 12, m.to[4] = 13; break;
    case 2: m.to[2] = 7, m.to[3] = 6, m.to[4] = 5; break;
    case 3: m.to[2] = 8, m.to[3] = 7, m.to[4] = 9; break;
    case 4: m.to[2] = 11, m.to[3] = 10, m.to[4] = 13; break;
    case 5: m.to[6] = 3, m.to[7] = 2; break;
    default: break;
  }
  return m;
}

Noise textureNoise(const Role& role, Rng& rng) {
  Noise noise;
  noise.cell = kTextureCell;
  // One noise cell per four pixels, so 16 gives 4; sides under 4 would divide to 0 and take 1
  // instead.
  noise.gridW = role.w > 3 ? std::min(role.w / kTextureCell, kNoiseGrid) : 1;
  noise.gridH = role.h > 3 ? std::min(role.h / kTextureCell, kNoiseGrid) : 1;
  noise.fill(rng);
  return noise;
}

void recolourHouse(const Role& role, uint32_t seed, Indexed* out) {
  drawPixel(role, out);
  Rng rng = artRng(seed, role.role.c_str(), 0);
  int remapId = 0;
  if (role.kind == kBrick) {
    remapId = 0;
  } else if (std::string(role.house->name) == "wall") {
    remapId = kWallRemaps[rng.next() & 3];
  } else {
    remapId = static_cast<int>(rng.below(kRemapCount));
  }
  const Remap remap = remapOf(remapId);
  const Noise noise = textureNoise(role, rng);
  const auto inside = [out](int x, int y) { return x >= 0 && y >= 0 && x < out->w && y < out->h; };
  for (int s = 0; s < role.sprites; ++s) {
    int rx = 0, ry = 0;
    role.cell(s, role.autotile ? kAutotileReference : 0, &rx, &ry);
    int counts[kPaletteRoles] = {};
    for (int y = ry; y < ry + role.h; ++y) {
      for (int x = rx; x < rx + role.w; ++x) {
        if (inside(x, y) && out->at(x, y) < kPaletteRoles) ++counts[out->at(x, y)];
      }
    }
    int p = 0;
    for (int r = 1; r < kPaletteRoles; ++r) {
      if (counts[r] > counts[p]) p = r;
    }
    // q == p stands for no second role yet. Counts of 120, 90 and 46 make the first two p and q; a
    // cell with a single role leaves q at p, and the noise then has no effect.
    int q = p;
    for (int r = 0; r < kPaletteRoles; ++r) {
      if (r != p && counts[r] > 0 && (q == p || counts[r] > counts[q])) q = r;
    }
    for (int f = 0; f < role.frames; ++f) {
      int cx = 0, cy = 0;
      role.cell(s, f, &cx, &cy);
      for (int y = 0; y < role.h; ++y) {
        for (int x = 0; x < role.w; ++x) {
          if (!inside(cx + x, cy + y)) continue;
          uint8_t v = out->at(cx + x, cy + y);
          if (v >= kPaletteRoles) continue;
          // Only the two commonest roles are mixed by the noise; outlines and details in other
          // roles keep their place and are just remapped.
          if (v == p || v == q) v = static_cast<uint8_t>(noise.noiseAt(x, y) < kTwoToneSplit ? p : q);
          out->set(cx + x, cy + y, remap.to[v]);
        }
      }
    }
  }
}

void drawNoiseTexture(const Role& role, uint32_t seed, Indexed* out) {
  Rng rng = artRng(seed, role.role.c_str(), 0);
  const Ramp& body = ramp(kBodyRamps[rng.next() & 3]);
  const Ramp& top = ramp(kTopRamps[rng.next() & 3]);
  const Noise noise = textureNoise(role, rng);
  const int w = role.w, h = role.h;
  for (int s = 0; s < role.sprites; ++s) {
    for (int f = 0; f < role.frames; ++f) {
      // The frame number is the neighbour mask: frame 6 has right and bottom, so its top and left
      // edges are drawn.
      const uint8_t bits = role.autotile ? static_cast<uint8_t>(f & kAllNeighbours) : kAllNeighbours;
      int cx = 0, cy = 0;
      role.cell(s, f, &cx, &cy);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if (cx + x >= out->w || cy + y >= out->h) continue;
          uint8_t v = noise.noiseAt(x, y) >= kTwoToneSplit ? body.dark : body.mid;
          if (role.kind == kBrick && y == 0) v = body.light;
          if (role.kind == kTileset) {
            if ((bits & kTop) == 0 && y < h / 4) v = y == 0 ? top.light : top.mid;
            // Tested after the top band, so the dark side columns run through it up to row 0.
            if ((x == 0 && (bits & kLeft) == 0) || (x == w - 1 && (bits & kRight) == 0) ||
                (y == h - 1 && (bits & kBottom) == 0)) {
              v = body.dark;
            }
          }
          out->set(cx + x, cy + y, v);
        }
      }
    }
  }
}

}  // namespace

void drawGeneratedTexture(const Role& role, uint32_t seed, Indexed* out) {
  if (role.house != nullptr) {
    recolourHouse(role, seed, out);
  } else {
    drawNoiseTexture(role, seed, out);
  }
}

}  // namespace art
}  // namespace tvu
