// Dispatch of each role to its style's drawer, the composite tileset's assembly
// and the colouring of whole lists.
#include "editor/assets/art_generate.h"

#include "editor/assets/art_draw.h"
#include "editor/assets/art_list.h"
#include "editor/assets/house.h"

namespace tvu {
namespace art {

namespace {

// Draws each role as palette indices first and colours them afterwards. generate asks canFill
// about the whole list, has generateIndexed pick the drawer for each role's style, and then maps
// the indices through one colour table. The composite tileset takes a detour: assembleTiles calls
// generateIndexed again for each house sheet it is made of and copies the results into place.
constexpr const char* kHouseTable = "tavlo16";
constexpr uint32_t kOpaque = 0xFF;

struct TilesPart {
  const char* name;
  int32_t x, y;
};
// Offsets are in pixels on a sheet of 16-pixel cells: the wall at x 64 starts in column 4, and the
// floor at y 64 in row 4, counted from 0.
constexpr TilesPart kTilesParts[] = {{"ground", 0, 0},  {"wall", 64, 0},    {"floor", 0, 64},   {"door", 32, 64},
                                     {"target", 48, 64}, {"scenery", 64, 64}, {"crate", 112, 64}};

bool assembleTiles(const Role& role, uint32_t style, const char* palette, uint32_t seed, Indexed* out) {
  for (const TilesPart& part : kTilesParts) {
    const HouseEntry* entry = houseSheet(part.name);
    if (entry == nullptr) return false;
    Role piece = roleOfHouseEntry(*entry);
    // Each piece takes over the backdrop chosen for the whole list, in place of the one its house
    // entry came with.
    piece.backdrop = role.backdrop;
    Indexed drawn;
    if (!generateIndexed(piece, style, palette, seed, &drawn)) return false;
    for (int32_t y = 0; y < drawn.h; ++y) {
      for (int32_t x = 0; x < drawn.w; ++x) {
        const int32_t px = part.x + x, py = part.y + y;
        // Pixels past the right or bottom edge are dropped. The offsets are never negative, so the
        // other two edges need no test.
        if (px < out->w && py < out->h) out->set(px, py, drawn.at(x, y));
      }
    }
  }
  return true;
}

}  // namespace

bool generateIndexed(const Role& role, uint32_t style, const char* palette, uint32_t seed, Indexed* out) {
  (void)palette;  // drawers work in palette roles; colours come later
  // The sheet is sized and cleared before any check, so after false `out` may be blank or partly
  // drawn and is not to be used.
  out->reset(role.sheetW(), role.sheetH(), kTransparent);
  if (style >= kStyleCount) return false;
  // Tested before the style switch, so the tileset is assembled from its parts in every style.
  if (role.tiles) return assembleTiles(role, style, palette, seed, out);
  switch (style) {
    case kPixel:
      if (role.house == nullptr) return false;
      drawPixel(role, out);
      return true;
    // The drawer gets the house's colours whatever palette was asked for; the chosen palette comes
    // in only when generate colours the indices.
    case kGenerated: drawGenerated(role, roleTable(kHouseTable), seed, out); return true;
    case kOneBit:
      if (role.house == nullptr) return false;
      drawOneBit(role, out);
      return true;
    case kFlat: drawFlat(role, out); return true;
    case kPlaceholders: drawPlaceholder(role, out); return true;
    default: return false;
  }
}

bool generate(const std::vector<Role>& roles, uint32_t style, const char* palette, uint32_t seed, std::vector<Image>* out) {
  out->clear();
  if (!canFill(roles, style)) return false;
  // Placeholders keep the house's colours under every palette.
  const RoleTable& table = roleTable(style == kPlaceholders ? kHouseTable : palette);
  out->reserve(roles.size());
  for (const Role& role : roles) {
    Image image;
    image.role = role.role;
    image.file = role.file;
    if (!generateIndexed(role, style, palette, seed, &image.indexed)) {
      out->clear();
      return false;
    }
    image.w = image.indexed.w;
    image.h = image.indexed.h;
    image.rgba.resize(image.indexed.pixels.size());
    for (size_t i = 0; i < image.rgba.size(); ++i) {
      const uint8_t v = image.indexed.pixels[i];
      // Shifts the colour up to make room for full alpha: 0x1A2B3C becomes 0x1A2B3CFF. Indices
      // outside the palette become 0, which is transparent.
      image.rgba[i] = v < kPaletteRoles ? (table.colours[v] << 8) | kOpaque : 0;
    }
    out->push_back(std::move(image));
  }
  return true;
}

}  // namespace art
}  // namespace tvu
