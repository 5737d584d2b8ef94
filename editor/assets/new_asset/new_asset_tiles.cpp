// A new map's tileset: how many tiles a picture holds, which tileset a new map
// takes by default, and the house tileset drawn for a project that has none.
#include <algorithm>

#include "editor/assets/art_generate.h"
#include "editor/assets/art_list.h"
#include "editor/assets/art_record.h"
#include "editor/assets/house.h"
#include "editor/assets/new_asset/new_asset.h"
#include "editor/assets/tileset_choice.h"
#include "editor/pixel/tilemap_doc.h"
#include "editor/project/asset_names.h"
#include "editor/project/game_session.h"

namespace tvu::newasset {
namespace {

// Chooses where a new map's tiles come from and counts how many a picture holds. The default
// follows the project's existing maps first, then a candidate with a telling name, and ends at the
// house tileset. That one is made in two steps: houseTiles gathers what it is drawn from and
// houseTilesPicture draws it, so a caller can compare the inputs without drawing. A null session
// counts as a project with no files.
constexpr int kFallbackCell = 16;
constexpr std::string_view kTilemapEnding = ".tilemap";
constexpr std::string_view kTileWord = "tile";
constexpr const char* kTilesBase = "tiles";

std::vector<std::string> namesOf(game::Session* game) {
  return game != nullptr ? game->fileNames() : std::vector<std::string>();
}

}  // namespace

// Part cells at the right and bottom edges are dropped: with the fallback cell of 16, a 40 by 20
// picture holds 2 by 1, so 2 tiles. The result is at least 1, also for a picture without area.
int tileCount(int width, int height) {
  int cell = inferCellSize(width, height);
  if (cell == 0) cell = kFallbackCell;
  if (width <= 0 || height <= 0) return 1;
  const int count = (width / cell) * (height / cell);
  return count < 2 ? 1 : count;
}

TilesetChoice defaultTileset(game::Session* game) {
  const std::vector<std::string> names = namesOf(game);
  const std::vector<std::string> candidates = tilesetCandidates(names);
  for (const std::string& name : names) {
    if (name.find('/') != std::string::npos || !lower(name).ends_with(kTilemapEnding)) continue;
    const std::vector<uint8_t>* bytes = game->file(name);
    if (bytes == nullptr) continue;
    pixel::TilemapDoc map;
    if (!map.load(reinterpret_cast<const char*>(bytes->data()), static_cast<unsigned>(bytes->size()))) continue;
    // A map may name a picture that is no longer among the candidates, so its choice counts only
    // when it is found there; otherwise the next map is asked.
    if (!map.image.empty() && std::find(candidates.begin(), candidates.end(), map.image) != candidates.end()) {
      return TilesetChoice{map.image, false};
    }
  }
  for (const std::string& candidate : candidates) {
    if (lower(candidate).find(kTileWord) != std::string::npos) return TilesetChoice{candidate, false};
  }
  return TilesetChoice{std::string(), true};
}

HouseTiles houseTiles(game::Session* game) {
  HouseTiles tiles;
  art::Record record;
  if (game != nullptr && art::readRecord(*game, &record)) {
    tiles.style = record.style;
    tiles.seed = record.seed;
    tiles.palette = record.palette;
  } else {
    // Without a record only the palette is filled in here; style and seed keep the values
    // HouseTiles starts with.
    tiles.palette = game != nullptr ? projectPalette(*game) : std::string(kDefaultPaletteId);
  }
  // The name avoids files already there: with "tiles.png" in the project it becomes "tiles2".
  tiles.name = freeName(kImage, kTilesBase, namesOf(game));
  return tiles;
}

// Draws from a list of one entry, so exactly one image must come back. An empty result means that
// parsing or drawing failed.
std::vector<uint32_t> houseTilesPicture(const HouseTiles& tiles) {
  const std::string list = "[" + art::tilesEntry(kTilesBase, std::string(kTilesBase) + ".png") + "]";
  std::vector<art::Role> roles;
  if (!art::parseArtList(list.data(), list.size(), &roles, nullptr)) return {};
  std::vector<art::Image> images;
  if (!art::generate(roles, tiles.style, tiles.palette.c_str(), tiles.seed, &images) || images.size() != 1) return {};
  return std::move(images.front().rgba);
}

}  // namespace tvu::newasset
