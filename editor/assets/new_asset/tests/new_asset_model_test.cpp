// The new-asset model: kinds by key, cleaned and refused names, free names, the
// default tileset, each kind's starting files, and creating as one undoable
// step that leaves nothing behind when it fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/assets/art_record.h"
#include "editor/assets/new_asset/new_asset.h"
#include "editor/assets/new_asset/tests/new_asset_fixture.h"
#include "editor/base/heap_json.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/sprite_doc.h"
#include "editor/pixel/tilemap_doc.h"
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/sound/sound_bank.h"
#include "platform/zip/zip_archive.h"

namespace tvu::newasset {
namespace {

using testing::Project;
using testing::setPicture;
using testing::setText;
using testing::textOf;

// Expected messages are compared whole, so a changed word in the model's text fails the name table
// below. Control characters share this message although it doesn't mention them.
constexpr const char* kBadCharacters = "A name can't hold / \\ or : or start with a dot.";
constexpr const char* kTaken = "The project already has a file with that name.";

// The whole byte range is copied, zero bytes included, so a stray terminator at the end of a
// starting file would fail the comparisons with literals.
std::string text(const StartingFile& file) { return std::string(file.bytes.begin(), file.bytes.end()); }

// Keeps the files' order, so comparing the result with a list checks order and count as well as
// the names.
std::vector<std::string> namesOf(const std::vector<StartingFile>& files) {
  std::vector<std::string> names;
  for (const StartingFile& f : files) names.push_back(f.name);
  return names;
}

// The kind numbers are literals here, so renumbering the kinds fails this table. Keys match by
// exact case: "Script" answers -1 just as the unknown "level" does.
TEST(NewAssetKinds, KeysAndAliasesAreCaseSensitive) {
  const struct {
    const char* key;
    int kind;
  } cases[] = {{"sound-bank", 4}, {"sound_bank", 4}, {"soundbank", 4}, {"sounds", 4}, {"markdown", 1},
               {"md", 1},         {"png", 3},        {"sprite", 3},    {"py", 0},     {"code", 0},
               {"tilemap", 5},    {"font", 2},       {"Script", -1},   {"", -1},      {"level", -1}};
  for (const auto& c : cases) EXPECT_EQ(kindByKey(c.key), c.kind) << c.key;
  // A null key is answered like an unknown one.
  EXPECT_EQ(kindByKey(nullptr), -1);
  EXPECT_EQ(extension(kFont), "font.json");
  EXPECT_EQ(defaultBase(kImage), "sprite");
  // Kinds run from 0 to 5, so 6 is the first number past the end. It still gets a base name, while
  // its key is empty.
  EXPECT_EQ(defaultBase(6), "asset");
  EXPECT_EQ(kindKey(6), "");
}

// Trimming comes before the ending is dropped: "  hero.PY \n" becomes "hero.PY", then "hero",
// whatever the ending's case. An ending is kept when nothing would be left without it, so ".py"
// stays and nameProblem can refuse it for its leading dot. White space inside a name also stays
// for nameProblem to judge.
TEST(NewAssetNames, TypedNamesAreTrimmedAndLoseTheKindsEnding) {
  const struct {
    uint32_t kind;
    const char* typed;
    const char* clean;
  } cases[] = {{kScript, "  hero.PY \n", "hero"},   {kScript, ".py", ".py"},       {kImage, "Hero.PNG", "Hero"},
               {kFont, "title.font.json", "title"}, {kFont, "title.font", "title"}, {kFont, ".font", ".font"},
               {kScript, "a\nb", "a\nb"},          {kTilemap, "\t level \r", "level"}, {kPage, "  \n", ""}};
  for (const auto& c : cases) EXPECT_EQ(cleanName(c.kind, c.typed), c.clean) << c.typed;
}

TEST(NewAssetNames, ProblemsInTheirOrder) {
  // Each entry takes part in a row below. "Hero" as a picture meets "hero.png" because case is
  // ignored, and "Title" as a font is blocked by its picture "title.font.png" alone, with no
  // "title.font.json" present. "hero" stays free for a script, since "hero.py" is a different
  // file.
  const std::vector<std::string> files = {"hero.png", "art/coin.png", "title.font.png", "Main.py"};
  // The limit counts the name without its ending: exactly kMaxNameBytes passes even though ".py"
  // is still to be added, and one byte more is refused.
  const std::string longest(kMaxNameBytes, 'a');
  const struct {
    uint32_t kind;
    std::string name;
    const char* problem;
  } cases[] = {
      {kScript, "", "Give it a name."},
      {kScript, ".py", kBadCharacters},
      {kScript, "a/b", kBadCharacters},
      {kScript, "a:b", kBadCharacters},
      {kScript, "a\\b", kBadCharacters},
      {kScript, "a\nb", kBadCharacters},  // a control character would land in the file name
      {kScript, "a\x01", kBadCharacters},
      {kScript, longest, ""},
      {kScript, longest + "a", "That name is too long."},
      {kImage, "Hero", kTaken},
      {kImage, "coin", ""},  // names inside folders never block
      {kFont, "Title", kTaken},
      {kScript, "main", kTaken},
      {kScript, "hero", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(nameProblem(c.kind, c.name, files), c.problem) << c.name;
}

// An empty base stands for the kind's default name, and the first number tried is 2.
TEST(NewAssetNames, FreeNamesCountOnPastTakenFiles) {
  EXPECT_EQ(freeName(kImage, "", {}), "sprite");
  EXPECT_EQ(freeName(kImage, "", {"sprite.png"}), "sprite2");
  // A sidecar left without its picture still blocks the name, as a new picture brings a sidecar of
  // the same name.
  EXPECT_EQ(freeName(kImage, "", {"sprite.meta.json"}), "sprite2");
  // "Sprite2.png" takes "sprite2" as well, because case is ignored, so the count moves on to 3.
  EXPECT_EQ(freeName(kImage, "", {"sprite.png", "Sprite2.png"}), "sprite3");
  // With "x" and each number from 2 to kLastFreeNumber taken, the search gives up and returns the
  // base itself. The answer can therefore be a taken name, and a caller still needs nameProblem.
  std::vector<std::string> all = {"x.py"};
  for (int n = 2; n <= kLastFreeNumber; ++n) all.push_back("x" + std::to_string(n) + ".py");
  EXPECT_EQ(freeName(kScript, "x", all), "x");
}

TEST(NewAssetTiles, TheDefaultTilesetFollowsMapsThenNamesThenHouseTiles) {
  Project p;
  EXPECT_TRUE(defaultTileset(&p.session).houseTiles);
  EXPECT_TRUE(defaultTileset(nullptr).houseTiles);
  setPicture(p.session, "hero.png", 16, 16);
  // The map names a picture that the project lacks, so it gives no tileset, and "hero.png" isn't
  // picked in its place.
  setText(p.session, "old.tilemap",
          R"({"version":1,"image":"gone","cellWidth":16,"cellHeight":16,"rows":1,"columns":1})");
  const TilesetChoice none = defaultTileset(&p.session);
  EXPECT_TRUE(none.houseTiles);
  EXPECT_EQ(none.name, "");
  // Two candidates of the same size: the one with "Tiles" in its name wins, while the map still
  // points at a missing picture.
  setPicture(p.session, "Dungeon Tiles.png", 32, 32);
  setPicture(p.session, "a.png", 32, 32);
  EXPECT_EQ(defaultTileset(&p.session).name, "Dungeon Tiles");
  EXPECT_FALSE(defaultTileset(&p.session).houseTiles);
  // Replacing the map so that it names an existing picture puts "a" ahead of the better-named
  // "Dungeon Tiles".
  setText(p.session, "old.tilemap", R"({"version":1,"image":"a","cellWidth":16,"cellHeight":16,"rows":1,"columns":1})");
  EXPECT_EQ(defaultTileset(&p.session).name, "a");
}

TEST(NewAssetTiles, HouseTilesTakeTheRecordsStyleAndAFreeName) {
  Project p;
  // Without an art record the palette comes from defaultPalette and the style is 0.
  setText(p.session, "settings.tavloproj", R"({"defaultPalette":"nes"})");
  setPicture(p.session, "tiles.png", 16, 16);
  HouseTiles tiles = houseTiles(&p.session);
  EXPECT_EQ(tiles.name, "tiles2");
  EXPECT_EQ(tiles.palette, "nes");
  EXPECT_EQ(tiles.style, 0u);
  EXPECT_EQ(houseTilesPicture(tiles).size(), size_t{kHouseTilesWidth} * kHouseTilesHeight);
  // This replaces the whole settings file, so defaultPalette is gone and the palette, style and
  // seed now come from the art record.
  setText(p.session, "settings.tavloproj", R"({"art":{"style":"generated","seed":7,"palette":"tavlo16"}})");
  tiles = houseTiles(&p.session);
  EXPECT_EQ(tiles.style, 1u);
  EXPECT_EQ(tiles.seed, 7u);
  EXPECT_EQ(tiles.palette, "tavlo16");
  // The count never drops to 0 here: a picture too small for a cell, or with a zero side, still
  // counts as one tile. For 20 by 33, 16s fit once across and twice down, which gives 2.
  EXPECT_EQ(tileCount(10, 10), 1);
  EXPECT_EQ(tileCount(128, 80), kHouseTilesCount);
  EXPECT_EQ(tileCount(0, 80), 1);
  EXPECT_EQ(tileCount(20, 33), 2);  // no cell fits: counted in 16s
}

TEST(NewAssetFiles, ScriptPageAndSoundBank) {
  Options o;
  o.name = "hero";
  // The kind is still the default, a script. at() throws on an empty list, so a refusal fails the
  // test instead of reading past the end.
  EXPECT_EQ(text(startingFiles(o).at(0)), "# hero.py\n");
  o.kind = kPage;
  const std::vector<StartingFile> page = startingFiles(o);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].name, "hero.md");
  EXPECT_EQ(text(page[0]), "# New page\n\nWelcome to **Tavlo**.");
  o.kind = kSoundBank;
  o.name = "blips";
  const std::vector<StartingFile> bank = startingFiles(o);
  ASSERT_EQ(namesOf(bank), std::vector<std::string>{"blips.soundbank"});
  // A sound bank is a zip archive, and an empty one still holds one entry. The assertion after
  // this must come before the archive is dereferenced.
  const auto archive = tavlo_zip::ZipArchive::open(bank[0].bytes);
  ASSERT_TRUE(archive.has_value());
  EXPECT_EQ(archive->entries().size(), 1u);
  sound::SoundBank read;
  ASSERT_TRUE(read.load(bank[0].bytes.data(), bank[0].bytes.size(), "blips.soundbank"));
  EXPECT_EQ(read.name, "blips");
  EXPECT_TRUE(read.sounds.empty());
  o.kind = 6;
  EXPECT_TRUE(startingFiles(o).empty());
}

// Sides are clamped to 1 through 1024, so 0 by 5000 becomes 1 by 1024. The sidecar's grid size
// follows the shorter side but isn't below 2: 1 gives 2, and 4 by 4 gives 4.
TEST(NewAssetFiles, PicturesAreClampedFilledAndGetTheirPaletteSidecar) {
  Options o;
  o.kind = kImage;
  o.name = "sky";
  o.width = 0;
  o.height = 5000;
  o.fill = kFillWhite;
  o.palette = "pico8";
  const std::vector<StartingFile> files = startingFiles(o);
  ASSERT_EQ(namesOf(files), (std::vector<std::string>{"sky.png", "sky.meta.json"}));
  pixel::Pixels pixels;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(pixel::decodePng(files[0].bytes.data(), files[0].bytes.size(), &pixels, &w, &h));
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1024);
  EXPECT_TRUE(std::all_of(pixels->begin(), pixels->end(), [](uint32_t word) { return word == 0xFFFFFFFFu; }));
  EXPECT_EQ(text(files[1]), R"({"gridSize":2,"gridEnabled":false,"editorMode":"edit"})");
  // "nes" is written to the sidecar, while "pico8" above and an empty palette below both leave the
  // key out.
  o.palette = "nes";
  o.fill = kFillBlack;
  o.width = o.height = 4;
  EXPECT_EQ(text(startingFiles(o)[1]), R"({"gridSize":4,"gridEnabled":false,"palette":"nes","editorMode":"edit"})");
  // The pointer and the length come from two separate calls, so this relies on equal options
  // giving equal bytes. Both temporaries live until the decode returns.
  ASSERT_TRUE(pixel::decodePng(startingFiles(o)[0].bytes.data(), startingFiles(o)[0].bytes.size(), &pixels, &w, &h));
  // Alpha is the low byte, so opaque black is 0x000000FF and not 0.
  EXPECT_EQ((*pixels)[0], 0x000000FFu);
  o.palette.clear();
  EXPECT_EQ(text(startingFiles(o)[1]), R"({"gridSize":4,"gridEnabled":false,"editorMode":"edit"})");
}

// The frame's side is the picture's shorter side: 64 by 16 gives 16, and 8 by 32 gives 8. A long
// strip thus starts with one square frame and not the whole picture.
TEST(NewAssetFiles, ANewPicturesFirstAnimationFrameIsAWholeSquare) {
  const struct {
    int32_t width, height, frame;
  } cases[] = {{16, 16, 16}, {64, 16, 16}, {8, 32, 8}, {128, 128, 128}};
  for (const auto& c : cases) {
    Options o;
    o.kind = kImage;
    o.name = "hero";
    o.width = c.width;
    o.height = c.height;
    const std::vector<StartingFile> files = startingFiles(o);
    ASSERT_EQ(files.size(), 2u);
    pixel::SpriteDoc doc;
    ASSERT_TRUE(doc.load(files[0].bytes.data(), files[0].bytes.size(),
                         reinterpret_cast<const char*>(files[1].bytes.data()), files[1].bytes.size()));
    // The grid is off in the sidecar, yet the first frame must still come out square.
    EXPECT_FALSE(doc.gridEnabled) << c.width << "x" << c.height;
    doc.addClip("walk");
    doc.addNextTile();
    const pixel::IRect frame = doc.frameRect();
    EXPECT_EQ(frame.x1 - frame.x0, c.frame) << c.width << "x" << c.height;
    EXPECT_EQ(frame.y1 - frame.y0, c.frame) << c.width << "x" << c.height;
  }
}

// Too large and not positive are treated differently. A million rows are cut to 256, but 0 and -3
// fall back to 16 instead of rising to 1. Cell sizes do the same: 1000 becomes 256 and 0 becomes
// 16.
TEST(NewAssetFiles, MapsKeepToTheSheetsGridAndCellRanges) {
  const struct {
    int32_t rows, columns, cell;
    int32_t wantRows, wantColumns, wantCell;
  } cases[] = {{1000000, 1000000, 16, 256, 256, 16}, {0, -3, 0, 16, 16, 16}, {3, 7, 1000, 3, 7, 256}};
  for (const auto& c : cases) {
    Options o;
    o.kind = kTilemap;
    o.name = "level";
    o.tileset = "tiles";
    o.rows = c.rows;
    o.columns = c.columns;
    o.cellSize = c.cell;
    const std::vector<StartingFile> files = startingFiles(o);
    ASSERT_EQ(namesOf(files), std::vector<std::string>{"level.tilemap"});
    pixel::TilemapDoc map;
    ASSERT_TRUE(map.load(reinterpret_cast<const char*>(files[0].bytes.data()),
                         static_cast<unsigned>(files[0].bytes.size())));
    EXPECT_EQ(map.rows, c.wantRows) << c.rows;
    EXPECT_EQ(map.columns, c.wantColumns) << c.columns;
    EXPECT_EQ(map.cellWidth, c.wantCell) << c.cell;
    EXPECT_EQ(map.image, "tiles");
  }
}

TEST(NewAssetFiles, FontsStartFromTheBuiltInFontOrTheirSource) {
  Options o;
  o.kind = kFont;
  o.name = "title";
  std::vector<StartingFile> files = startingFiles(o);
  ASSERT_EQ(namesOf(files), (std::vector<std::string>{"title.font.json", "title.font.png"}));
  sound::Json json;
  ASSERT_TRUE(sound::parseJson(reinterpret_cast<const char*>(files[0].bytes.data()), files[0].bytes.size(), json));
  EXPECT_EQ(json.str("name", ""), "title");
  EXPECT_EQ(json.str("sourceType", ""), "builtin");
  EXPECT_EQ(json.str("characters", ""), "ascii");
  const uint8_t* png = nullptr;
  uint32_t pngSize = 0;
  game::Session::defaultFont(nullptr, nullptr, &png, &pngSize);
  // With no source chosen, the font's picture is the built-in one byte for byte.
  EXPECT_EQ(files[1].bytes, std::vector<uint8_t>(png, png + pngSize));

  o.fontSource = testing::readFile(testing::kDejaVuSans);
  // An empty source means the built-in font, so a missing system font must stop the test here, or
  // the checks below would run on the wrong path.
  ASSERT_FALSE(o.fontSource.empty());
  // The source is stored under the extension given here with its bytes unchanged; the extension
  // isn't derived from the path it was read from.
  o.fontExtension = "otf";
  files = startingFiles(o);
  ASSERT_EQ(namesOf(files), (std::vector<std::string>{"title.font.json", "title.font.png", "title.otf"}));
  EXPECT_EQ(files[2].bytes, o.fontSource);
  ASSERT_TRUE(sound::parseJson(reinterpret_cast<const char*>(files[0].bytes.data()), files[0].bytes.size(), json));
  EXPECT_EQ(json.str("name", ""), "title");
  EXPECT_NE(files[1].bytes, std::vector<uint8_t>(png, png + pngSize));  // drawn from the source

  // A source that can't be read as a font yields no files at all, with no fallback to the built-in
  // font.
  o.fontSource = {1, 2, 3, 4};
  EXPECT_TRUE(startingFiles(o).empty());
}

TEST(NewAssetCreate, AMapWithHouseTilesIsOneStepWithItsCreditAndRecord) {
  Project p;
  // Taking "tiles.png" first forces the house tiles to "tiles2", and the map, the picture, the
  // sidecar and the credit must all follow that name.
  setPicture(p.session, "tiles.png", 16, 16);
  Options o;
  o.kind = kTilemap;
  o.name = "level";
  o.houseTiles = true;
  std::vector<FileOp> ops;
  EXPECT_EQ(create(&p.session, o, &ops), "level.tilemap");
  std::vector<std::string> names;
  for (const FileOp& op : ops) names.push_back(op.name);
  // Guards the begin() + 3 below. Only the first three operations have a fixed order here; the
  // credits and settings are looked up anywhere in the list.
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"level.tilemap", "tiles2.png", "tiles2.meta.json"}));
  EXPECT_NE(std::find(names.begin(), names.end(), ".credits.json"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "settings.tavloproj"), names.end());

  pixel::TilemapDoc map;
  const std::string mapText = textOf(p.session, "level.tilemap");
  ASSERT_TRUE(map.load(mapText.data(), static_cast<unsigned>(mapText.size())));
  EXPECT_EQ(map.image, "tiles2");
  pixel::Pixels pixels;
  int32_t w = 0, h = 0;
  const std::vector<uint8_t>* picture = p.session.file("tiles2.png");
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(pixel::decodePng(picture->data(), picture->size(), &pixels, &w, &h));
  EXPECT_EQ(w, kHouseTilesWidth);
  EXPECT_EQ(h, kHouseTilesHeight);

  const credits::Credits all = credits::read(p.session);
  // Credits are keyed by the id derived from the file's name, so the lookup uses the final name,
  // "tiles2.png".
  const credits::Record* credit = all.byId(nameUuid("tiles2.png"));
  ASSERT_NE(credit, nullptr);
  EXPECT_EQ(credit->from.kind, "house");
  EXPECT_EQ(credit->licence, "CC0-1.0");
  // The credit holds the hash of the picture as stored, so the bytes hashed and the bytes
  // committed have to be the same.
  EXPECT_EQ(credit->arrived, art::hashOf(*picture));
  art::Record record;
  ASSERT_TRUE(art::readRecord(p.session, &record));
  ASSERT_NE(record.hash("tiles2.png"), nullptr);

  // A single undo must take back all the added files. The settings file isn't in the list because
  // it existed before the step.
  ASSERT_TRUE(p.session.projectFiles().undo());
  for (const char* gone : {"level.tilemap", "tiles2.png", "tiles2.meta.json", ".credits.json"}) {
    EXPECT_EQ(p.session.file(gone), nullptr) << gone;
  }
  EXPECT_NE(p.session.file("tiles.png"), nullptr);
}

TEST(NewAssetCreate, AnOperationThatCannotApplyLeavesNothing) {
  Project p;
  // The sidecar's id stays with a renamed file, so adding "hero.meta.json"
  // again fails after "hero.png" was already added.
  ProjectFiles& files = p.session.projectFiles();
  const std::string text = "{}";
  ASSERT_TRUE(files.commit({FileOp{kFileAdd, nameUuid("hero.meta.json"), "hero.meta.json", {},
                                   std::vector<uint8_t>(text.begin(), text.end()), {}}},
                           ""));
  ASSERT_TRUE(files.commit({FileOp{kFileRename, nameUuid("hero.meta.json"), "hero.meta.json", "old.meta.json", {}, {}}},
                           ""));
  // Counted after the two setup commits, so the comparison at the end sees only what the failed
  // create left behind.
  const size_t steps = files.undoSteps.size();
  Options o;
  o.kind = kImage;
  o.name = "hero";
  std::vector<FileOp> ops;
  // The name itself is free, as only "old.meta.json" exists, so the failure comes while the
  // operations are applied and the picture already added must be taken out again.
  EXPECT_EQ(create(&p.session, o, &ops), "");
  EXPECT_TRUE(ops.empty());
  EXPECT_EQ(p.session.file("hero.png"), nullptr);
  EXPECT_EQ(files.undoSteps.size(), steps);
}

TEST(NewAssetCreate, RefusalsChangeNothing) {
  Project p;
  // Blocks only the third file a font with a source needs. The other two names are free, yet none
  // of the files may be written.
  setText(p.session, "title.ttf", "kept");
  Options font;
  font.kind = kFont;
  font.name = "title";
  font.fontSource = testing::readFile(testing::kDejaVuSans);
  font.fontExtension = "ttf";
  EXPECT_EQ(create(&p.session, font, nullptr), "");
  EXPECT_EQ(p.session.file("title.font.json"), nullptr);
  Options named;
  // create checks the name itself, so a caller that skips nameProblem still can't add a bad one.
  named.name = "a/b";
  EXPECT_EQ(create(&p.session, named, nullptr), "");
  named.name = "ok";
  EXPECT_EQ(create(nullptr, named, nullptr), "");
  named.kind = 6;
  EXPECT_EQ(create(&p.session, named, nullptr), "");
  // The same options succeed once the kind is valid again, which shows that the refusals before it
  // left nothing holding the name "ok".
  named.kind = kScript;
  EXPECT_EQ(create(&p.session, named, nullptr), "ok.py");
  EXPECT_EQ(textOf(p.session, "ok.py"), "# ok.py\n");
}

}  // namespace
}  // namespace tvu::newasset
