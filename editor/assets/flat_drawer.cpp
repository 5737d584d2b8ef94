// The flat style: every cell drawn from shapes on a design grid chosen by kind,
// then characters and foes recoloured so that they stand out from the backdrop.
#include "editor/assets/art_draw.h"
#include "editor/assets/flat_pictures.h"

namespace tvu {
namespace art {

namespace {

// Colours closer than this (squared, in the "tavlo16" table) to the backdrop vanish into it.
constexpr uint32_t kNearBackdrop = 2303;

// The grid a cell's shapes are laid out on, kept apart from the cell's real size in pixels; the
// canvas carries both.
struct DesignSize {
  int32_t w, h;
};

// Depends on kind and, for interface pictures, on the name, but not on the role's own size: a
// brick uses 28 × 10 units however large its cell is.
DesignSize designOf(uint8_t kind, const std::string& name) {
  switch (kind) {
    case kBrick: return {28, 10};
    case kPaddle: return {40, 8};
    case kBig: return {64, 64};
    case kUi:
      if (name == "hud") return {8, 8};
      if (name == "buttons") return {24, 24};
      return {kDesignSize, kDesignSize};
    default: return {kDesignSize, kDesignSize};
  }
}

// An unknown kind draws nothing, so its cell stays transparent.
void drawCell(uint8_t kind, const FlatCell& cell) {
  switch (kind) {
    case kCharacter: drawFlatCharacter(cell); break;
    case kFoe: drawFlatFoe(cell); break;
    case kItem: drawFlatItem(cell); break;
    case kTileset: drawFlatTileset(cell); break;
    case kTile: drawFlatTile(cell); break;
    case kBrick: drawFlatBrick(cell); break;
    case kPaddle: drawFlatPaddle(cell); break;
    case kBig: drawFlatBig(cell); break;
    case kUi: drawFlatUi(cell); break;
    case kFx: drawFlatFx(cell); break;
    default: break;
  }
}

// The replacement for each palette role, indexed by the old role.
struct RoleMap {
  uint8_t to[kPaletteRoles];
};

// Roles far enough from the backdrop map to themselves; each near one maps to the closest role
// that is far enough. A difference of 47 in a single channel (2209) still counts as near, while 48
// (2304) does not. A backdrop outside the palette is treated as role 0.
RoleMap backdropMap(uint8_t backdrop) {
  const RoleTable& table = roleTable("tavlo16");
  const uint32_t ground = table.colours[backdrop < kPaletteRoles ? backdrop : 0];
  RoleMap map{};
  for (uint8_t r = 0; r < kPaletteRoles; ++r) {
    map.to[r] = r;
    if (distance2(table.colours[r], ground) > kNearBackdrop) continue;
    uint32_t best = UINT32_MAX;
    // Starts at 1, so role 0 is never a replacement, though it can be replaced. On a tie the lower
    // role wins, and with no candidate the role keeps its colour.
    for (uint8_t k = 1; k < kPaletteRoles; ++k) {
      if (distance2(table.colours[k], ground) <= kNearBackdrop) continue;
      const uint32_t d = distance2(table.colours[k], table.colours[r]);
      if (d < best) {
        best = d;
        map.to[r] = k;
      }
    }
  }
  return map;
}

// Touches one cell only, clipped to the picture's right and bottom edges. Replacements map to
// themselves, so a second pass would change nothing.
void recolour(const Canvas& c, const RoleMap& map) {
  Indexed& picture = *c.picture;
  for (int32_t y = c.y; y < c.y + c.cellH && y < picture.h; ++y) {
    for (int32_t x = c.x; x < c.x + c.cellW && x < picture.w; ++x) {
      const uint8_t v = picture.at(x, y);
      if (v < kPaletteRoles) picture.set(x, y, map.to[v]);
    }
  }
}

}  // namespace

// The channel differences are signed because either colour may be the larger. The greatest result,
// black against white, is 3 × 255² = 195075, well within the type.
uint32_t distance2(uint32_t a, uint32_t b) {
  const int32_t dr = static_cast<int32_t>((a >> 16) & 0xFF) - static_cast<int32_t>((b >> 16) & 0xFF);
  const int32_t dg = static_cast<int32_t>((a >> 8) & 0xFF) - static_cast<int32_t>((b >> 8) & 0xFF);
  const int32_t db = static_cast<int32_t>(a & 0xFF) - static_cast<int32_t>(b & 0xFF);
  return static_cast<uint32_t>(dr * dr + dg * dg + db * db);
}

// Clears the whole sheet to transparent, then handles each sprite's frames one at a time: locate
// the cell, draw it on the design grid and, for characters and foes, recolour it. Other kinds keep
// their colours even where these match the backdrop.
void drawFlat(const Role& role, Indexed* out) {
  out->reset(role.sheetW(), role.sheetH(), kTransparent);
  const std::string name = role.house != nullptr ? std::string(role.house->name) : role.role;
  const DesignSize design = designOf(role.kind, name);
  const bool recoloured = role.kind == kCharacter || role.kind == kFoe;
  const RoleMap map = backdropMap(role.backdrop);
  // Declared outside the loop so that the reference below can bind to it when a sprite has no
  // name.
  const std::string noName;
  for (int s = 0; s < role.sprites; ++s) {
    const std::string& spriteName = static_cast<size_t>(s) < role.spriteNames.size() ? role.spriteNames[static_cast<size_t>(s)] : noName;
    for (int f = 0; f < role.frames; ++f) {
      Canvas canvas{out, 0, 0, role.w, role.h, design.w, design.h};
      // Fills in the cell's corner, which both the drawing and the recolouring rely on.
      role.cell(s, f, &canvas.x, &canvas.y);
      drawCell(role.kind, FlatCell{canvas, role.role, name, spriteName, s, f, role.autotile});
      // Must follow the drawing, as it rewrites the pixels already in the cell.
      if (recoloured) recolour(canvas, map);
    }
  }
}

}  // namespace art
}  // namespace tvu
