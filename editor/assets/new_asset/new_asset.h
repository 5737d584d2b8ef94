// The new-asset model: the six kinds of asset a person can add to a project,
// how a typed name becomes a file name and why a name cannot be used, which
// project pictures can serve as a new tilemap's tileset, the bytes each new
// asset starts with, and how those files enter the project as one undoable
// step. It keeps no state: every call is a free function over the choices and
// the open project's game session.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/project/project_files.h"

namespace tvu {
namespace game {
class Session;
}

namespace newasset {

// Indices into the kinds table.
enum Kind : uint32_t { kScript = 0, kPage = 1, kFont = 2, kImage = 3, kSoundBank = 4, kTilemap = 5 };
inline constexpr uint32_t kKindCount = 6;

// The text in the interface language.
inline const char* localised(const char* english) { return l10nLookup(l10nHash(english), english); }
// The text with ASCII capitals made small.
inline std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

inline constexpr size_t kMaxNameBytes = 120;
inline constexpr int32_t kMinPictureSide = 1;
inline constexpr int32_t kMaxPictureSide = 1024;
inline constexpr int32_t kMaxCellSize = 256;
// A new map's rows and columns, the sheet's own range: a larger grid would have
// the map allocate more cells than a project can hold.
inline constexpr int32_t kMinGridSide = 1;
inline constexpr int32_t kMaxGridSide = 256;
inline constexpr int32_t kDefaultGridSide = 16;
inline constexpr int32_t kDefaultCellSize = 16;
inline constexpr int32_t kDefaultPictureSide = 16;
// Numbered free names stop here.
inline constexpr int32_t kLastFreeNumber = 999;
// The house tileset picture's size and the tiles it holds.
inline constexpr int32_t kHouseTilesWidth = 128;
inline constexpr int32_t kHouseTilesHeight = 80;
inline constexpr int32_t kHouseTilesCount = 40;

enum Fill : uint8_t { kFillTransparent = 0, kFillBlack = 1, kFillWhite = 2 };

// What one creation asks for; a plain copyable record.
struct Options {
  uint32_t kind = kScript;
  std::string name;  // the base name, without extension
  int32_t width = kDefaultPictureSide;
  int32_t height = kDefaultPictureSide;
  uint8_t fill = kFillTransparent;
  std::string palette = "pico8";  // recorded in a new picture's sidecar
  std::string tileset;            // a new map's tileset picture, without ".png"
  bool houseTiles = false;        // a new map gets a freshly drawn house tileset
  int32_t cellSize = kDefaultCellSize;
  int32_t rows = kDefaultGridSide;
  int32_t columns = kDefaultGridSide;
  std::vector<uint8_t> fontSource;  // a TrueType or OpenType file; empty: the built-in font
  std::string fontExtension;        // "ttf" or "otf"
};

// The parameters of a house tileset picture.
struct HouseTiles {
  uint32_t style = 0;
  uint32_t seed = 0;
  std::string palette;  // palette role table name
  std::string name;     // the free base name for the picture
};

struct StartingFile {
  std::string name;  // the project file name
  std::vector<uint8_t> bytes;
};

// A tileset name, or none with the wish for house tiles.
struct TilesetChoice {
  std::string name;
  bool houseTiles = false;
};

// Kinds. Texts are empty (the base "asset") for a kind past the table.
std::string kindKey(uint32_t kind);
std::string kindName(uint32_t kind);      // localised
std::string kindSubtitle(uint32_t kind);  // localised
std::string extension(uint32_t kind);
std::string defaultBase(uint32_t kind);
// The kind of a key or of one of its aliases; -1 for an unknown key and null.
int kindByKey(const char* key);

// Names, over the project's file names.
std::string cleanName(uint32_t kind, const std::string& typed);
// Why the name cannot be used (localised), or empty when it can.
std::string nameProblem(uint32_t kind, const std::string& name, const std::vector<std::string>& files);
// The base, else the base numbered 2 to 999, that has no problem; the base
// itself when none is free. An empty base is the kind's default.
std::string freeName(uint32_t kind, const std::string& base, const std::vector<std::string>& files);

// Tilesets (candidates, bytes and cell sizes live with the tileset choices).
// The tiles a picture of that size holds at its inferred cell size; at least 1.
int tileCount(int width, int height);
// The tileset a new map takes: one an existing map uses, else a picture named
// like tiles, else house tiles.
TilesetChoice defaultTileset(game::Session* game);
HouseTiles houseTiles(game::Session* game);
// 128 × 80 words 0xRRGGBBAA; empty when the picture cannot be drawn.
std::vector<uint32_t> houseTilesPicture(const HouseTiles& tiles);

// Files. Empty when the asset cannot be made; the first is the asset's main file.
std::vector<StartingFile> startingFiles(const Options& options);
// The name of the first created file, or empty when nothing was created (and
// nothing changed). On success the step's operations are appended to `out`.
std::string create(game::Session* game, const Options& options, std::vector<FileOp>* out);

}  // namespace newasset
}  // namespace tvu
