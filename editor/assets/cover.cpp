// The cover: a 320 × 180 game scene made from a list's own starter art, chosen
// by what the list holds.
#include "editor/assets/art_list.h"
#include "editor/assets/art_rng.h"
#include "editor/assets/cover_scene.h"
#include "editor/assets/art_generate.h"

namespace tvu {
namespace art {

namespace {

// Composes a cover in palette roles and converts it to RGBA at the end. cover first draws every
// role's picture into the stage, then fills the backdrop, adds stars where they fit, and picks one
// scene by the first match: a ship, bricks, a wall or floor, a tileset, a big sprite, or else the
// plain scene. Scenes place pictures through stamp, which skips missing roles, so a sparse list
// still gives a cover. A list the style cannot fill, or one failed drawing, gives an empty result.
constexpr uint8_t kPlaceholderGround = 1;
constexpr uint8_t kSpace = 8;
constexpr int kStarCount = 40;
// Star places are the same on every cover, whatever the seed.
constexpr uint64_t kStarState = 0x058A35D0F52F6748ULL;
constexpr uint64_t kStarIncrement = 0xCDF71F78C5E71595ULL;
// Red, green, blue and alpha from the highest byte down, the same layout as the converted palette
// colours.
constexpr uint32_t kOpaqueBlack = 0x000000FF;

// The generator starts afresh in each call and draws x before y, so changing that order would move
// the stars. Two stars may share a pixel, leaving fewer than 40 visible.
void drawStars(Stage& stage, uint8_t role) {
  Rng rng{kStarState, kStarIncrement};
  for (int i = 0; i < kStarCount; ++i) {
    const int x = static_cast<int>(rng.below(kCoverW));
    const int y = static_cast<int>(rng.below(kCoverH));
    stage.canvas.set(x, y, role);
  }
}

void drawShooter(Stage& stage, const Role* ship) {
  const Role* foe = firstOfKind(stage, kFoe);
  // Six foes stand in two staggered rows: k = 0 at (64, 24), k = 1 at (100, 42), and so on to
  // (244, 42).
  for (int k = 0; k < 6; ++k) stamp(stage, foe, 0, k % 2, 64 + 36 * k, k % 2 == 1 ? 42 : 24);
  const Role* shot = findRole(stage, "shot");
  for (const int y : {96, 74, 52}) stamp(stage, shot, 0, 0, 152, y);
  stamp(stage, findRole(stage, "puff"), 0, 2, 172, 38);
  stamp(stage, ship, 0, 1, 152, 140);
  const Role* star = findRole(stage, "star");
  stamp(stage, star, 0, 0, 268, 92);
  stamp(stage, star, 0, 0, 30, 70);
}

void drawBrickBreaker(Stage& stage, const Role* bricks) {
  // At least 1, because the row number is taken modulo this.
  const int variants = bricks->sprites > 1 ? bricks->sprites : 1;
  for (int i = 0; i < 5; ++i) {
    // Each row takes the next brick variant, starting over when they run out. In the bottom row,
    // columns 0, 3 and 6 show frame 1.
    for (int k = 0; k < 9; ++k) stamp(stage, bricks, i % variants, i == 4 && k % 3 == 0 ? 1 : 0, 16 + 32 * k, 16 + 13 * i);
  }
  stamp(stage, findRole(stage, "paddle"), 0, 0, 140, 160);
  const Role* ball = findRole(stage, "ball");
  stamp(stage, ball != nullptr ? ball : firstOfKind(stage, kItem), 0, 0, 176, 120);
}

}  // namespace

uint8_t coverBackdrop(const std::vector<Role>& roles, uint32_t style) {
  if (style == kOneBit) return kWhite;
  if (style == kPlaceholders) return kPlaceholderGround;
  return backdropOf(roles);
}

std::vector<uint32_t> cover(const std::vector<Role>& roles, uint32_t style, const char* palette, uint32_t seed,
                            CoverGround ground) {
  if (!canFill(roles, style)) return {};
  Stage stage{Indexed{}, roles, {}};
  for (const Role& role : roles) {
    Indexed picture;
    if (!generateIndexed(role, style, palette, seed, &picture)) return {};
    // Stored under the same name that stamp looks up; another key would make the picture vanish
    // from the scene.
    stage.pictures[coverName(role)] = std::move(picture);
  }
  // Outside the palette, so it comes out as the opaque black a game's screen is cleared to.
  const bool scenery = ground == CoverGround::Scene;
  const uint8_t backdrop = scenery ? coverBackdrop(roles, style) : kTransparent;
  stage.canvas.reset(kCoverW, kCoverH, backdrop);
  const Role* ship = findRole(stage, "ship");
  const bool colourful = style == kPixel || style == kGenerated || style == kFlat;
  // Stars go on before the scene so that its pictures cover them.
  if (scenery && colourful && backdrop == kSpace) drawStars(stage, kWhite);
  if (scenery && style == kOneBit && ship != nullptr) drawStars(stage, kBlack);

  const Role* bricks = findRole(stage, "bricks");
  if (bricks == nullptr) bricks = firstOfKind(stage, kBrick);
  if (ship != nullptr) {
    drawShooter(stage, ship);
  } else if (bricks != nullptr) {
    drawBrickBreaker(stage, bricks);
  } else if (findRole(stage, "wall") != nullptr || findRole(stage, "floor") != nullptr) {
    const Role* wall = findRole(stage, "wall");
    // Without a wall role or any tileset this passes null, and the dungeon shows just its floor
    // and figures.
    coverDungeonScene(stage, wall != nullptr ? wall : firstOfKind(stage, kTileset));
  } else if (const Role* tileset = firstOfKind(stage, kTileset)) {
    // A transparent backdrop tells the platform scene to leave out its haze.
    const bool clear = !scenery || style == kOneBit || style == kPlaceholders;
    coverPlatformScene(stage, tileset, clear ? kTransparent : backdrop);
  } else if (const Role* big = firstOfKind(stage, kBig)) {
    coverBigScene(stage, big);
  } else {
    coverPlainScene(stage, style, scenery);
  }

  // Placeholders keep their own table whatever palette was asked for.
  const RoleTable& table = roleTable(style == kPlaceholders ? "tavlo16" : palette);
  std::vector<uint32_t> rgba(stage.canvas.pixels.size());
  for (size_t i = 0; i < rgba.size(); ++i) {
    const uint8_t v = stage.canvas.pixels[i];
    // A table colour 0x123456 becomes 0x123456FF; a pixel still transparent becomes black.
    rgba[i] = v < kPaletteRoles ? (table.colours[v] << 8) | 0xFF : kOpaqueBlack;
  }
  return rgba;
}

}  // namespace art
}  // namespace tvu
