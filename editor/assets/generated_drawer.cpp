// The generated style's dispatch by kind, its shade ramps and the legibility
// measure that figures are re-rolled against.
#include "editor/assets/art_draw.h"
#include "editor/assets/generated_parts.h"

namespace tvu {
namespace art {

namespace {

// Prepares the sheet for a role and passes it to the drawer for its kind; kinds without their own
// case fall back to drawPixel if the role has a house entry, else to drawFlat. The same file
// supplies the colour ramps and legibleShare, which reads finished pixels and scores how well a
// shape's outline stands out.
constexpr Ramp kRamps[kRampCount] = {{2, 3, 4},    {3, 4, 5},   {8, 9, 5},    {7, 6, 5},   {1, 7, 6},  {15, 12, 13},
                                     {11, 13, 5},  {15, 11, 10}, {10, 14, 5}, {11, 10, 14}, {1, 15, 11}, {1, 8, 9}};
// Squared colour distance from the backdrop at which an edge pixel reads as separate.
constexpr uint32_t kLegibleDistance2 = 2304;

// Leaving the box counts as transparent, so a shape touching its cell's border has an edge there
// even if the next cell is filled. The bounds tests must precede the pixel read.
bool transparentAround(const Indexed& p, int x, int y, int bx, int by, int bw, int bh) {
  if (x < bx || y < by || x >= bx + bw || y >= by + bh) return true;
  if (x < 0 || y < 0 || x >= p.w || y >= p.h) return true;
  return p.at(x, y) >= kPaletteRoles;
}

}  // namespace

const Ramp& ramp(uint8_t id) { return kRamps[id % kRampCount]; }

std::string generatedName(const Role& role) { return role.house != nullptr ? std::string(role.house->name) : role.role; }

// Returns a whole percentage, rounded down: 2 legible edge pixels of 3 give 66. An empty area, or
// one without coloured pixels, scores 100 because nothing in it can be hard to see.
int legibleShare(const Indexed& picture, int x, int y, int w, int h, const RoleTable& table, uint8_t backdrop) {
  if (w <= 0 || h <= 0) return 100;
  const uint32_t ground = table.colours[backdrop % kPaletteRoles];
  int edges = 0, legible = 0;
  for (int py = y; py < y + h; ++py) {
    for (int px = x; px < x + w; ++px) {
      if (px < 0 || py < 0 || px >= picture.w || py >= picture.h) continue;
      const uint8_t v = picture.at(px, py);
      if (v >= kPaletteRoles) continue;
      const bool edge = transparentAround(picture, px - 1, py, x, y, w, h) ||
                        transparentAround(picture, px + 1, py, x, y, w, h) ||
                        transparentAround(picture, px, py - 1, x, y, w, h) ||
                        transparentAround(picture, px, py + 1, x, y, w, h);
      if (!edge) continue;
      ++edges;
      if (distance2(table.colours[v], ground) >= kLegibleDistance2) ++legible;
    }
  }
  return edges == 0 ? 100 : legible * 100 / edges;
}

void drawGenerated(const Role& role, const RoleTable& table, uint32_t seed, Indexed* out) {
  // The figure drawer writes only coloured pixels at 16 by 16, so the transparent ground has to be
  // laid first.
  out->reset(role.sheetW(), role.sheetH(), kTransparent);
  switch (role.kind) {
    case kCharacter:
    case kFoe: drawGeneratedFigures(role, table, seed, out); break;
    case kItem: drawGeneratedItems(role, seed, out); break;
    case kBig: drawGeneratedBig(role, seed, out); break;
    case kTileset:
    case kTile:
    case kBrick: drawGeneratedTexture(role, seed, out); break;
    default:
      if (role.house != nullptr) {
        drawPixel(role, out);
      } else {
        drawFlat(role, out);
      }
      break;
  }
}

}  // namespace art
}  // namespace tvu
