// Creating an asset: its starting files (and, for a map with house tiles, the
// freshly drawn tileset with its credit and its place in the art record) added
// to the project as one undoable step, all or nothing.
#include "editor/assets/art_generate.h"
#include "editor/assets/art_record.h"
#include "editor/assets/art_request.h"
#include "editor/assets/new_asset/new_asset.h"
#include "editor/project/asset_names.h"
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"

namespace tvu::newasset {
namespace {

// The house picture's credit, keyed by its file id.
void creditHouseTiles(credits::Credits& all, const std::string& picture, const HouseTiles& tiles,
                      const std::string& hash) {
  // The record is looked up by the picture's file id and reused when found, so writing the credit
  // again replaces its fields rather than adding a second record for one file.
  const std::string id = nameUuid(picture);
  credits::Record* record = all.byId(id);
  if (record == nullptr) {
    all.files.emplace_back();
    // The pointer is taken after the append, from the new last element, because growing the list
    // could move its records.
    record = &all.files.back();
    record->id = id;
  }
  record->name = picture;
  credits::Source source;
  source.kind = "house";
  source.id = art::kHousePack.id;
  source.title = art::kHousePack.title;
  source.file = picture;
  source.extra = jsonObject();
  jsonField(source.extra, "style") = jsonString(art::styleKey(tiles.style));
  // The seed is recorded for the generated style alone; for the others the style key stands by
  // itself.
  if (tiles.style == art::kGenerated) jsonField(source.extra, "seed") = jsonNumber(tiles.seed);
  record->hasFrom = true;
  record->from = std::move(source);
  record->author = art::kHousePack.author;
  record->licence = art::kHousePack.licence;
  record->arrived = hash;
  record->at = credits::now();
}

}  // namespace

// Returns the name of the asset's main file, or an empty string when anything is refused. Every
// such return comes before the commit or from its failure, and out is extended only after success.
std::string create(game::Session* game, const Options& options, std::vector<FileOp>* out) {
  if (game == nullptr || options.kind >= kKindCount) return std::string();
  if (!nameProblem(options.kind, options.name, game->fileNames()).empty()) return std::string();
  // A copy, because a map with house tiles has its tileset name replaced by the one houseTiles()
  // picks.
  Options chosen = options;
  const bool house = chosen.kind == kTilemap && chosen.houseTiles;
  HouseTiles tiles;
  if (house) {
    tiles = houseTiles(game);
    chosen.tileset = tiles.name;
  }
  std::vector<StartingFile> files = startingFiles(chosen);
  if (files.empty()) return std::string();
  std::string housePicture;
  std::string houseHash;
  if (house) {
    const std::vector<uint32_t> pixels = houseTilesPicture(tiles);
    if (pixels.empty()) return std::string();
    std::vector<uint8_t> png = art::pngRgba(pixels, kHouseTilesWidth, kHouseTilesHeight);
    if (png.empty()) return std::string();
    houseHash = art::hashOf(png);
    housePicture = tiles.name + ".png";
    Options picture;
    picture.kind = kImage;
    picture.name = tiles.name;
    picture.palette = projectPalette(*game);
    std::vector<StartingFile> sidecar = startingFiles(picture);
    files.push_back({housePicture, std::move(png)});
    // startingFiles() gives an image as picture then sidecar. Only the sidecar is taken, since the
    // drawn tileset takes the place of the blank picture.
    if (sidecar.size() == 2) files.push_back(std::move(sidecar[1]));
  }
  // One taken name among the files refuses the whole set, before any operation is built.
  for (const StartingFile& file : files) {
    if (game->file(file.name) != nullptr) return std::string();
  }
  ProjectFiles& project = game->projectFiles();
  project.refresh();
  std::vector<FileOp> ops;
  ops.reserve(files.size() + 2);
  for (StartingFile& file : files) {
    // The bytes are moved out, so files keeps its names but no contents after this loop.
    ops.push_back(FileOp{kFileAdd, nameUuid(file.name), file.name, {}, std::move(file.bytes), {}});
  }
  if (house) {
    credits::Credits all = credits::read(*game);
    creditHouseTiles(all, housePicture, tiles, houseHash);
    FileOp creditsOp;
    if (credits::writeOp(*game, project, all, &creditsOp)) ops.push_back(std::move(creditsOp));
    FileOp recordOp;
    if (art::addTilesOp(*game, housePicture, houseHash, tiles.style, tiles.seed, tiles.palette, &recordOp)) {
      ops.push_back(std::move(recordOp));
    }
  }
  if (!project.commit(ops, "")) return std::string();
  // Operations follow the order of files, so the front one is the asset itself, ahead of the
  // tileset, credits and art record.
  const std::string first = ops.front().name;
  if (out != nullptr) out->insert(out->end(), ops.begin(), ops.end());
  return first;
}

}  // namespace tvu::newasset
