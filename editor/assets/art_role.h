// The starter-art vocabulary every drawer and reader shares: styles and role kinds
// with their keys, the Role record and its sheet geometry, indexed pictures, the
// palette role tables and the curated seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvu {
namespace art {

inline constexpr uint32_t kStyleCount = 5;
inline constexpr uint32_t kKindCount = 10;
inline constexpr uint8_t kPaletteRoles = 16;
// An indexed pixel of this value shows nothing.
inline constexpr uint8_t kTransparent = 16;

enum Style : uint32_t { kPixel = 0, kGenerated = 1, kOneBit = 2, kFlat = 3, kPlaceholders = 4 };

enum Kind : uint8_t {
  kCharacter = 0,
  kFoe = 1,
  kItem = 2,
  kTileset = 3,
  kTile = 4,
  kBrick = 5,
  kPaddle = 6,
  kBig = 7,
  kUi = 8,
  kFx = 9,
};

// A built-in picture with its geometry; `picture` is sheetW × sheetH characters,
// "." transparent and "0".."f" palette roles, rows from the top.
struct HouseEntry {
  const char* name;
  uint8_t kind;
  int32_t w, h;
  int32_t frames, sprites, columns;
  bool autotile;
  const char* const* spriteNames;  // `sprites` texts
  int32_t sheetW, sheetH;
  const char* picture;
};

struct Role {
  std::string role;
  std::string file;
  uint8_t kind = kItem;
  int32_t w = 16, h = 16;
  int32_t frames = 1;
  int32_t sprites = 1;
  int32_t columns = 0;  // frames per row of one sprite's block; 0: one column
  bool autotile = false;
  const HouseEntry* house = nullptr;  // whose picture the role uses, if any
  bool tiles = false;                 // the composite tileset
  std::vector<std::string> spriteNames;
  uint8_t backdrop = 9;  // palette role that characters and foes must stand out from

  int32_t sheetW() const;
  int32_t sheetH() const;
  void cell(int sprite, int frame, int* x, int* y) const;
};

struct Indexed {
  int32_t w = 0, h = 0;
  std::vector<uint8_t> pixels;  // one palette role (or kTransparent) a pixel, rows from the top

  void reset(int32_t width, int32_t height, uint8_t fill);
  uint8_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
  void set(int32_t x, int32_t y, uint8_t v) { pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = v; }
};

struct RoleTable {
  const char* name;
  uint32_t colours[kPaletteRoles];  // 0xRRGGBB
};

const char* styleKey(uint32_t index);
int styleByKey(const char* key);
// The style's title in the current language; "" above the last style.
const char* styleTitle(uint32_t index);
const char* kindKey(uint32_t index);
int kindByKey(const char* key);

const RoleTable& roleTable(const char* name);
uint32_t roleTableCount();
const RoleTable& roleTableAt(uint32_t index);
// R×299 + G×587 + B×114, undivided; 0 for a role above 15.
uint32_t luma(const RoleTable& table, uint8_t role);

const uint32_t* firstSeeds(uint32_t* count);
uint32_t nextSeed(uint32_t seed);
// The largest seed, as a number read from JSON.
inline constexpr double kMaxSeed = 4294967295.0;

// The palette roles drawn as black and as white.
inline constexpr uint8_t kBlack = 0;
inline constexpr uint8_t kWhite = 5;

}  // namespace art
}  // namespace tvu
