// The cover's stage helpers and its dungeon, level, big-sprite and plain scenes.
#include <cstring>

#include "editor/assets/art_generate.h"
#include "editor/assets/cover_scene.h"

namespace tvu {
namespace art {

namespace {

// Lays out the cover scenes as stamps on a shared canvas. Two scenes walk a character map, where
// each letter stands for a picture and wall tiles choose their frame from their neighbours; the
// other two use fixed positions. Roles are found by name, with a fallback by kind, and a role that
// is still null draws nothing. Later stamps cover earlier ones, so each scene runs from background
// to figures. The stage's pictures must be filled before a scene is drawn.
constexpr int kMapCell = 16;
// Eleven rows of 16 pixels take 176, so a start at 4 ends the map at 180, the bottom of the cover.
constexpr int kMapTop = 4;

// Each row must have kMapColumns characters, as the scene loops index them without a length check.
// The D in the right border is not a wall, so the wall tiles above and below it leave that side
// open.
constexpr const char* kDungeonMap[kMapRows] = {
    "####################", "#..................#", "#..p.......##......#", "#..........##...k..#",
    "#..................D", "#....H.....s.......#", "#..................#", "#..##.........p....#",
    "#..##.....C........#", "#..................#", "####################"};
// The hero and the foe are not in this map; the scene places them by pixel.
constexpr const char* kLevelMap[kMapRows] = {
    "....................", "................F...", "..............###...", "..........o.........",
    ".........####.......", ".....o.........o....", "....####.....^^.....", "............####....",
    ".........c..........", "####################", "####################"};

// The fallback may itself be null, which stamp accepts.
const Role* either(const Stage& stage, const char* name, const Role* otherwise) {
  const Role* role = findRole(stage, name);
  return role != nullptr ? role : otherwise;
}

bool wallAt(const char* const* map, int c, int r) {
  // A negative column must be caught before the cast below, which would turn it into a huge
  // number.
  if (r < 0 || r >= kMapRows || c < 0) return true;
  if (static_cast<size_t>(c) >= std::strlen(map[r])) return true;
  return map[r][c] == '#';
}

}  // namespace

std::string coverName(const Role& role) { return role.house != nullptr ? std::string(role.house->name) : role.role; }

const Role* findRole(const Stage& stage, const char* name) {
  for (const Role& role : stage.roles) {
    if (coverName(role) == name) return &role;
  }
  return nullptr;
}

const Role* firstOfKind(const Stage& stage, uint8_t kind) {
  for (const Role& role : stage.roles) {
    if (role.kind == kind) return &role;
  }
  return nullptr;
}

// The source cell comes from the role's sheet geometry, and an index out of range falls back to 0,
// so scenes may ask for frames that a role lacks.
void stamp(Stage& stage, const Role* role, int sprite, int frame, int x, int y) {
  if (role == nullptr) return;
  const auto found = stage.pictures.find(coverName(*role));
  if (found == stage.pictures.end()) return;
  const Indexed& picture = found->second;
  if (sprite < 0 || sprite >= role->sprites) sprite = 0;
  if (frame < 0 || frame >= role->frames) frame = 0;
  int cx = 0, cy = 0;
  role->cell(sprite, frame, &cx, &cy);
  Indexed& canvas = stage.canvas;
  for (int py = 0; py < role->h; ++py) {
    for (int px = 0; px < role->w; ++px) {
      const int sx = cx + px, sy = cy + py, tx = x + px, ty = y + py;
      // Clipping is per pixel: a picture can hang over the cover's edge, and a sheet smaller than
      // its role's geometry is not read past its end.
      if (sx >= picture.w || sy >= picture.h || tx < 0 || ty < 0 || tx >= canvas.w || ty >= canvas.h) continue;
      const uint8_t v = picture.at(sx, sy);
      if (v < kPaletteRoles) canvas.set(tx, ty, v);
    }
  }
}

// The sum is used directly as the tile's frame. In the dungeon, column 5 of the top row has walls
// above (outside), right and left but floor below, which gives 1 + 2 + 8 = 11.
int mapTileFrame(const char* const* map, int column, int row) {
  int bits = 0;
  if (wallAt(map, column, row - 1)) bits |= 1;
  if (wallAt(map, column + 1, row)) bits |= 2;
  if (wallAt(map, column, row + 1)) bits |= 4;
  if (wallAt(map, column - 1, row)) bits |= 8;
  return bits;
}

void coverDungeonScene(Stage& stage, const Role* wall) {
  const Role* floor = findRole(stage, "floor");
  const Role* key = findRole(stage, "key");
  if (key == nullptr) {
    for (const Role& role : stage.roles) {
      // The sword is passed over because the scene already puts it beside the hero.
      if (role.kind == kItem && coverName(role) != "sword") {
        key = &role;
        break;
      }
    }
  }
  const Role* potion = either(stage, "potion", key);
  const Role* chest = either(stage, "chest", potion);
  const Role* foe = firstOfKind(stage, kFoe);
  const Role* hero = either(stage, "hero", firstOfKind(stage, kCharacter));
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      const int x = kMapCell * c, y = kMapCell * r + kMapTop;
      const char cell = kDungeonMap[r][c];
      if (cell == '#') {
        stamp(stage, wall, 0, mapTileFrame(kDungeonMap, c, r), x, y);
        continue;
      }
      // Floor goes under every object, since stamps leave transparent pixels alone. The formula
      // picks sprite 1 for every fifth cell of a row, shifted from row to row: in row 1 it falls
      // on columns 1, 6, 11 and 16.
      stamp(stage, floor, (7 * c + 3 * r) % 5 == 0 ? 1 : 0, 0, x, y);
      switch (cell) {
        case 'C': stamp(stage, chest, 0, 0, x, y); break;
        case 'D': stamp(stage, findRole(stage, "door"), 0, 0, x, y); break;
        case 'k': stamp(stage, key, 0, 0, x, y); break;
        case 'p': stamp(stage, potion, 0, 0, x, y); break;
        case 's': stamp(stage, foe, 0, 0, x, y); break;
        case 'H':
          stamp(stage, hero, 0, 1, x, y);
          stamp(stage, findRole(stage, "sword"), 0, 0, x + 12, y + 2);
          break;
        default: break;
      }
    }
  }
}

// Draws from back to front: haze, scenery, the map's tiles and items, then the hero and a foe.
void coverPlatformScene(Stage& stage, const Role* tileset, uint8_t backdrop) {
  constexpr uint8_t kSky = 9;
  constexpr uint8_t kHaze = 5;
  constexpr int kHazeTop = 136;
  if (backdrop == kSky) {
    for (int y = kHazeTop; y < kCoverH; y += 2) {
      // Setting every second pixel of every second row colours one pixel in four, so the sky still
      // shows through.
      for (int x = 0; x < kCoverW; x += 2) stage.canvas.set(x, y, kHaze);
    }
  }
  if (const Role* scenery = findRole(stage, "scenery")) {
    constexpr int kClouds[3][2] = {{2, 0}, {9, 1}, {15, 0}};
    for (const auto& cloud : kClouds) {
      // Each cloud is two overlapping stamps, the second 11 pixels to the right and 3 higher; the
      // middle one starts at (144, 20) and (155, 17).
      stamp(stage, scenery, 1, 0, kMapCell * cloud[0], kMapCell * cloud[1] + 4);
      stamp(stage, scenery, 1, 0, kMapCell * cloud[0] + 11, kMapCell * cloud[1] + 1);
    }
    // Map row 9, the ground, starts at 16 × 9 + 4 = 148, so a picture 16 pixels high placed at 132
    // stands on it.
    for (const int x : {0, 16, 160, 272, 288}) stamp(stage, scenery, 0, 0, x, 132);
    stamp(stage, scenery, 2, 0, 96, 132);
    stamp(stage, scenery, 2, 0, 224, 132);
  }
  const Role* coin = either(stage, "coin", firstOfKind(stage, kItem));
  const Role* flag = either(stage, "flag", coin);
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      const int x = kMapCell * c, y = kMapCell * r + kMapTop;
      switch (kLevelMap[r][c]) {
        case '#': stamp(stage, tileset, 0, mapTileFrame(kLevelMap, c, r), x, y); break;
        case 'F': stamp(stage, flag, 0, 0, x, y); break;
        case '^': stamp(stage, findRole(stage, "spike"), 0, 0, x, y); break;
        case 'c': stamp(stage, findRole(stage, "checkpoint"), 0, 1, x, y); break;
        // Coins alternate between frames 0 and 1 by position, so they are not all alike: the one
        // at row 3, column 10 shows frame 1.
        case 'o': stamp(stage, coin, 0, (r + c) % 2, x, y); break;
        default: break;
      }
    }
  }
  // A hero 16 pixels high ends at 126 here, 22 above the ground, so it hangs in the air.
  stamp(stage, either(stage, "hero", firstOfKind(stage, kCharacter)), 0, 3, 38, 110);
  stamp(stage, firstOfKind(stage, kFoe), 0, 0, 192, 132);
}

void coverBigScene(Stage& stage, const Role* big) {
  // The null check is needed here because the centring reads the size. A 64 × 64 sprite lands at
  // (128, 58).
  if (big != nullptr) stamp(stage, big, 0, 0, (kCoverW - big->w) / 2, (kCoverH - big->h) / 2);
  const Role* star = either(stage, "star", firstOfKind(stage, kItem));
  constexpr int kStars[5][2] = {{96, 40}, {208, 34}, {84, 120}, {220, 118}, {150, 16}};
  for (const auto& at : kStars) stamp(stage, star, 0, 0, at[0], at[1]);
}

void coverPlainScene(Stage& stage, uint32_t style, bool ground) {
  constexpr int kGroundTop = 148;
  constexpr int kSquare = 4;
  uint8_t first = 3, second = 2;
  if (style == kOneBit) first = 0, second = 5;
  if (style == kPlaceholders) first = 7, second = 7;
  // Without ground the loop starts at its own end and draws nothing.
  for (int y = ground ? kGroundTop : kCoverH; y < kCoverH; ++y) {
    for (int x = 0; x < kCoverW; ++x) {
      // Squares alternate when the parities of their column and row differ. Placeholders use one
      // colour for both, which gives a plain strip.
      const bool differ = (x / kSquare) % 2 != (y / kSquare) % 2;
      stage.canvas.set(x, y, differ ? first : second);
    }
  }
  stamp(stage, either(stage, "hero", firstOfKind(stage, kCharacter)), 0, 1, 96, 132);
  constexpr int kItemStep = 28;
  constexpr int kItemsEnd = 300;
  int x = 150;
  for (const Role& role : stage.roles) {
    if (role.kind != kItem) continue;
    // Items start at 150 and step by 28, so the sixth, at 290, is the last that fits before 300.
    if (x >= kItemsEnd) break;
    stamp(stage, &role, 0, 0, x, 128);
    x += kItemStep;
  }
  stamp(stage, firstOfKind(stage, kFoe), 0, 0, 220, 60);
}

}  // namespace art
}  // namespace tvu
