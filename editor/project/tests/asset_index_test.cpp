// The asset index: which files are assets under which names, in what order,
// with what facts; the WAV and PNG header readers; when it rebuilds and what it
// keeps; and thumbnails that decode once per content.
#include "editor/project/asset_index.h"

#include <gtest/gtest.h>

#include <limits>

#include "editor/project/asset_names.h"
#include "editor/project/tests/session_fixture.h"
#include "test-support/byte_writer.h"
#include "test-support/png_writer.h"
#include "test-support/riff_cases.h"
#include "test-support/wav_writer.h"

namespace tvu::assets {
namespace {

using tvu_project_test::setBytes;
using tvu_project_test::setText;

// Holds the parts of an asset that the list tests compare, so a whole index can be checked against
// one literal. Vectors compare element by element, so the order of the rows is tested along with
// their content.
struct Row {
  Kind kind;
  std::string name;
  std::string folder;
};

std::vector<Row> rowsOf(const AssetIndex& index) {
  std::vector<Row> rows;
  for (const Asset& asset : index.assets) rows.push_back({asset.kind, asset.name, asset.folder});
  return rows;
}

// The vector comparison in EXPECT_EQ finds this through the namespace of Row, so it has to stay
// next to the struct.
bool operator==(const Row& a, const Row& b) { return a.kind == b.kind && a.name == b.name && a.folder == b.folder; }

// GoogleTest picks this up by argument lookup when a comparison fails, so a row shows as "tilemap
// level []" instead of as raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
  *out << kindKey(row.kind) << " " << row.name << " [" << row.folder << "]";
}

// A WAV of the given chunks after its RIFF header.
std::vector<uint8_t> riff(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
  // The body is built first because the RIFF size counts what follows it: "WAVE" and the chunks,
  // but not the eight bytes of "RIFF" and the size itself. With one 16-byte format chunk that is 4
  // + 8 + 16 = 28.
  tavlo_test::ByteWriter body;
  body.text("WAVE");
  for (const auto& [id, payload] : chunks) body.riffChunk(id, payload);
  tavlo_test::ByteWriter file;
  file.text("RIFF").u32le(static_cast<uint32_t>(body.size())).append(body.bytes());
  return file.bytes();
}

// A "fmt " payload of mono 16-bit PCM at `rate` frames a second.
std::vector<uint8_t> format(uint32_t rate) {
  tavlo_test::ByteWriter fmt;
  // In order: tag 1 for PCM, one channel, frames a second, bytes a second, two bytes a frame, 16
  // bits a sample. format(4000) thus states 8000 bytes a second, and format(0) states a byte rate
  // of 0.
  fmt.u16le(1).u16le(1).u32le(rate).u32le(rate * 2).u16le(2).u16le(16);
  return fmt.bytes();
}

// Files go in out of kind order and with mixed case. The rows must still come out by kind, and
// within images "Tiles" stands before "hero" because 'T' is the smaller byte. A name drops its
// extension but keeps its case and folder, and the sidecar gets no row of its own.
TEST(AssetIndex, IndexesEveryKindInKindOrderUnderScriptNames) {
  game::Session session;
  setBytes(session, "hero.png", tavlo_test::solidPng(8, 4));
  setText(session, "hero.meta.json", R"({"gridSize": 4})");
  // These 22050 samples are expected to read as 0.5 seconds below, which holds at 44100 samples a
  // second.
  setBytes(session, "sfx/jump.wav", tavlo_test::writeWav(std::vector<double>(22050, 0.0)));
  // The bytes are no audio at all, yet the file still becomes a music row whose format comes from
  // its ending.
  setText(session, "theme.ogg", "not decoded");
  setBytes(session, "Tiles.PNG", tavlo_test::solidPng(2, 2));
  setText(session, "level.tilemap", R"({"image": "Tiles.PNG", "cell": [16, 8], "columns": 20, "rows": 11})");
  AssetIndex index;
  ASSERT_TRUE(index.sync(&session));

  EXPECT_EQ(rowsOf(index), (std::vector<Row>{{Kind::Font, "_default", ""},
                                             {Kind::Image, "Tiles", ""},
                                             {Kind::Image, "hero", ""},
                                             {Kind::Sound, "sfx/jump", "sfx"},
                                             {Kind::Music, "theme", ""},
                                             {Kind::Tilemap, "level", ""}}));
  // The default font has no project file behind it, so code that opens an asset's file has to
  // expect an empty name here.
  EXPECT_TRUE(index.assets[0].builtIn);
  EXPECT_TRUE(index.assets[0].file.empty());
  const Asset* hero = index.find(Kind::Image, "hero");
  // Stops the test here if the lookup fails, since the checks below dereference the pointer.
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->file, "hero.png");
  EXPECT_EQ(hero->width, 8);
  EXPECT_EQ(hero->height, 4);
  EXPECT_EQ(hero->gridSize, 4);
  EXPECT_FLOAT_EQ(index.find(Kind::Sound, "sfx/jump")->seconds, 0.5f);
  EXPECT_EQ(index.find(Kind::Music, "theme")->format, "ogg");
  const Asset* level = index.find(Kind::Tilemap, "level");
  EXPECT_EQ(level->columns, 20);
  EXPECT_EQ(level->rows, 11);
  EXPECT_EQ(level->cellWidth, 16);
  EXPECT_EQ(level->cellHeight, 8);
  EXPECT_EQ(level->image, "Tiles.PNG");
  EXPECT_EQ(index.find(Kind::Image, "HERO"), nullptr);  // names match byte for byte
  EXPECT_EQ(index.of(Kind::Image).size(), 2u);
  EXPECT_EQ(index.of(Kind::Image)[0]->name, "Tiles");
}

// "z" comes before "art/a" although 'a' is the smaller byte, so a file outside folders wins over
// plain name order. The text file, the sound bank, the dot file and the cover picture leave no
// rows. "art/b.png" is set before "art/a.png", so insertion order would not pass.
TEST(AssetIndex, TopLevelFilesLeadTheirKindAndOnlyAssetExtensionsCount) {
  game::Session session;
  for (const char* name : {"art/b.png", "z.png", "art/a.png"}) setBytes(session, name, tavlo_test::solidPng(1, 1));
  setText(session, "Song.MIDI", "MThd");
  setText(session, "notes.txt", "hello");
  setText(session, "a.soundbank", "no bank");
  setText(session, ".hidden.png", "x");
  setText(session, "cover.png", "x");
  AssetIndex index;
  index.sync(&session);
  EXPECT_EQ(rowsOf(index), (std::vector<Row>{{Kind::Font, "_default", ""},
                                             {Kind::Image, "z", ""},
                                             {Kind::Image, "art/a", "art"},
                                             {Kind::Image, "art/b", "art"},
                                             {Kind::Music, "Song", ""}}));
  // The format is the ending in lower case, whatever case the file name uses.
  EXPECT_EQ(index.find(Kind::Music, "Song")->format, "midi");
}

// A sound belongs to a bank only when its parent folder has the bank's name and lies beside it.
// "sfx/blips/jump" then reports bank "blips" and folder "sfx", as if the bank's own folder were
// not there. "blips/deep/x" is one level too deep, so it has no bank, and its folder is the first
// part of its path, "blips".
TEST(AssetIndex, ASoundDirectlyInsideABankTakesTheBanksNameAndFolder) {
  game::Session session;
  const std::vector<uint8_t> wav = tavlo_test::writeWav({0.0, 0.0});
  // Text that is no zip yields no sounds, so the ones tested are those set below, and the link to
  // a bank rests on its name alone.
  setText(session, "sfx/blips.soundbank", "unreadable");
  setText(session, "blips.soundbank", "unreadable");
  for (const char* name : {"sfx/blips/jump.wav", "blips/jump.wav", "blips/deep/x.wav"}) setBytes(session, name, wav);
  AssetIndex index;
  index.sync(&session);
  struct Case {
    const char* name;
    const char* bank;
    const char* folder;
  };
  for (const Case& c : {Case{"sfx/blips/jump", "blips", "sfx"}, Case{"blips/jump", "blips", ""},
                        Case{"blips/deep/x", "", "blips"}}) {
    const Asset* sound = index.find(Kind::Sound, c.name);
    ASSERT_NE(sound, nullptr) << c.name;
    EXPECT_EQ(sound->bank, c.bank) << c.name;
    EXPECT_EQ(sound->folder, c.folder) << c.name;
  }
}

// Both sidecars lack a grid size. Only the one with animations gets 8, because its tile numbers
// mean nothing without a cell size. "still" keeps 0 even with its grid enabled, so the default
// comes from the clips and not from having a sidecar.
TEST(AssetIndex, ClipsWithoutAGridUseEightPixelCells) {
  game::Session session;
  setBytes(session, "walk.png", tavlo_test::solidPng(16, 8));
  setText(session, "walk.meta.json", R"({"animations": [{"name": "run", "fps": 6, "tiles": [0, 1]}]})");
  setBytes(session, "still.png", tavlo_test::solidPng(16, 8));
  setText(session, "still.meta.json", R"({"gridEnabled": true})");
  AssetIndex index;
  index.sync(&session);
  const Asset* walk = index.find(Kind::Image, "walk");
  EXPECT_EQ(walk->gridSize, 8);
  ASSERT_EQ(walk->clips.size(), 1u);
  EXPECT_EQ(walk->clips[0].name, "run");
  EXPECT_FLOAT_EQ(walk->clips[0].fps, 6.0f);
  EXPECT_EQ(walk->clips[0].tiles, (std::vector<int16_t>{0, 1}));
  EXPECT_EQ(index.find(Kind::Image, "still")->gridSize, 0);
}

// The length is the data bytes that are really there divided by the byte rate of the format chunk:
// 8000 / 8000 = 1 second for the whole file. Input that cannot be measured gives 0.
TEST(AssetFacts, WavSecondsWalksChunksWithinTheBytes) {
  const std::vector<uint8_t> second(8000, 0);  // one second at 4000 frames of two bytes
  std::vector<uint8_t> truncated = riff({{"fmt ", format(4000)}, {"data", second}});
  // The data chunk is last, so the cut takes sound bytes only. Of the claimed 8000 bytes 4000
  // remain, and 4000 / 8000 gives 0.5.
  truncated.resize(truncated.size() - 4000);  // the data chunk still claims 8000 bytes
  tavlo_test::ByteWriter huge;
  // A chunk's eight header bytes plus 0xFFFFFFF8 make exactly 2^32. A walk that added them in 32
  // bits would land on the same chunk again and never end, so the size has to be checked against
  // the bytes left.
  huge.append(riff({{"fmt ", format(4000)}})).text("LIST").u32le(0xFFFFFFF8u).zeros(4);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    float seconds;
  };
  // RIFF pads odd chunks to an even length, so the three-byte LIST also tests that the walk steps
  // over the pad byte before "data". When data comes before the format, no byte rate is known at
  // that point and the answer is 0.
  const Case cases[] = {
      {"whole", riff({{"fmt ", format(4000)}, {"LIST", {1, 2, 3}}, {"data", second}}), 1.0f},
      {"data cut short", truncated, 0.5f},
      {"format after data", riff({{"data", second}, {"fmt ", format(4000)}}), 0.0f},
      {"chunk size past the end", huge.bytes(), 0.0f},
      {"byte rate 0", riff({{"fmt ", format(0)}, {"data", second}}), 0.0f},
      {"no data", riff({{"fmt ", format(4000)}}), 0.0f},
      {"not a wave", std::vector<uint8_t>(64, 'R'), 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(wavSeconds(c.bytes.data(), c.bytes.size()), c.seconds) << c.what;
  // A null pointer gives 0 even when a length is claimed with it.
  EXPECT_EQ(wavSeconds(nullptr, 100), 0.0f);
  for (const tavlo_test::RiffCase& c : tavlo_test::riffCases()) {
    EXPECT_FLOAT_EQ(wavSeconds(c.bytes.data(), c.bytes.size()), c.seconds) << c.name;
  }
}

TEST(AssetFacts, PngSizeReadsTheHeaderOnly) {
  std::vector<uint8_t> png = tavlo_test::solidPng(300, 7);
  int32_t width = 0;
  int32_t height = 0;
  // 24 bytes are the least that hold the size: 8 of signature, 4 of chunk length, 4 of chunk type,
  // then 4 each for width and height. One byte less cuts into the height and is refused below.
  ASSERT_TRUE(pngSize(png.data(), 24, &width, &height));  // the pixels need not be there
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 7);
  // A caller who needs one side only may pass null for the other.
  EXPECT_TRUE(pngSize(png.data(), png.size(), nullptr, &height));
  EXPECT_FALSE(pngSize(png.data(), 23, &width, &height));
  // Offset 12 is the first letter of the chunk type, after the 8-byte signature and the 4-byte
  // length. The type is matched with its case, so this one letter spoils the header.
  png[12] = 'i';  // "iHDR"
  // A value no picture has shows that a refused header leaves the outputs as they were.
  width = -1;
  EXPECT_FALSE(pngSize(png.data(), png.size(), &width, nullptr));
  EXPECT_EQ(width, -1);
  EXPECT_FALSE(pngSize(nullptr, 100, &width, &height));
  EXPECT_EQ(kindKey(Kind::Tilemap), "tilemap");
  // A number that is none of the named kinds has an empty key.
  EXPECT_EQ(kindKey(static_cast<Kind>(5)), "");
}

// sync tells whether it rebuilt, and revision counts the rebuilds: 1 after the first call, still 1
// after a call with nothing new, 2 once a file was added.
TEST(AssetIndex, RebuildsOnlyWhenTheSessionOrItsFilesChange) {
  game::Session session;
  setBytes(session, "a.png", tavlo_test::solidPng(4, 4));
  AssetIndex index;
  EXPECT_TRUE(index.sync(&session));
  EXPECT_FALSE(index.sync(&session));
  EXPECT_EQ(index.revision, 1u);

  // A second picture of the same bytes is read from the first one's entry.
  setBytes(session, "b.png", tavlo_test::solidPng(4, 4));
  EXPECT_TRUE(index.sync(&session));
  EXPECT_EQ(index.revision, 2u);
  // Two files share one entry, so entries go by content and not by name.
  EXPECT_EQ(index.parsed.size(), 1u);
  EXPECT_EQ(index.find(Kind::Image, "b")->width, 4);

  // Entries of files that are gone are dropped.
  session.setFile("a.png", nullptr, 0);
  session.setFile("b.png", nullptr, 0);
  index.sync(&session);
  EXPECT_TRUE(index.parsed.empty());

  // Going from a session to none counts as a change and leaves just the built-in font. Asking
  // again with none is no change.
  EXPECT_TRUE(index.sync(nullptr));
  EXPECT_EQ(index.assets.size(), 1u);
  EXPECT_FALSE(index.sync(nullptr));
}

TEST(AssetIndex, AnEditedFileIsReadAgainUnderItsNewBytes) {
  game::Session session;
  setText(session, "map.tilemap", R"({"columns": 3})");
  AssetIndex index;
  index.sync(&session);
  // An edit elsewhere makes the index rebuild, and the tilemap's facts have to survive that.
  setText(session, "main.py", "x = 1\n");
  index.sync(&session);
  EXPECT_EQ(index.find(Kind::Tilemap, "map")->columns, 3);
  // The new text has the same length as the old, so a check by size would miss the edit and keep
  // 3.
  setText(session, "map.tilemap", R"({"columns": 5})");
  index.sync(&session);
  EXPECT_EQ(index.find(Kind::Tilemap, "map")->columns, 5);
  // Back to the first bytes: the same content key as before, read afresh.
  setText(session, "map.tilemap", R"({"columns": 3})");
  index.sync(&session);
  EXPECT_EQ(index.find(Kind::Tilemap, "map")->columns, 3);

  // A sidecar added later is the picture's companion and changes its entry.
  setBytes(session, "hero.png", tavlo_test::solidPng(8, 8));
  index.sync(&session);
  EXPECT_EQ(index.find(Kind::Image, "hero")->gridSize, 0);
  // The picture's own bytes stay the same here. An entry tied to them alone would keep the grid
  // size of 0, so the sidecar has to count as part of the content.
  setText(session, "hero.meta.json", R"({"gridSize": 2})");
  index.sync(&session);
  EXPECT_EQ(index.find(Kind::Image, "hero")->gridSize, 2);
}

// decodes counts attempts, and the test follows it through repeated calls, failures, a rebuild and
// new bytes.
TEST(AssetIndex, ThumbnailsDecodeOncePerContent) {
  game::Session session;
  setBytes(session, "hero.png", tavlo_test::solidPng(3, 2, 0x11223344u));
  setText(session, "broken.png", "\x89PNG not really");
  setBytes(session, "beep.wav", tavlo_test::writeWav({0.0}));
  setText(session, "pixel.font.json", R"({"size": 8, "lineHeight": 10})");
  setBytes(session, "pixel.font.png", tavlo_test::solidPng(5, 6));
  AssetIndex index;
  index.sync(&session);

  const Picture* hero = index.thumbnail(*index.find(Kind::Image, "hero"));
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->width, 3);
  EXPECT_EQ(hero->height, 2);
  // Index 5 is the last pixel of a 3 by 2 picture, so the colour is checked at the far end of the
  // buffer.
  EXPECT_EQ(hero->pixels->at(5), 0x11223344u);
  // The second call hands back the same picture, and the counter below stays at 1.
  EXPECT_EQ(index.thumbnail(*index.find(Kind::Image, "hero")), hero);
  EXPECT_EQ(index.decodes, 1u);

  const Asset* font = index.find(Kind::Font, "pixel");
  EXPECT_EQ(font->fontSize, 8);
  EXPECT_EQ(font->lineHeight, 10);
  EXPECT_EQ(font->width, 5);
  // A font's thumbnail is its atlas, "pixel.font.png", which also gave the font its width of 5.
  const Picture* atlas = index.thumbnail(*font);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->height, 6);

  EXPECT_EQ(index.thumbnail(*index.find(Kind::Font, "_default")), nullptr);
  EXPECT_EQ(index.thumbnail(*index.find(Kind::Sound, "beep")), nullptr);
  // The copy equals the real asset field by field but does not sit in the index. thumbnail refuses
  // it, so callers must pass an asset that find or of returned.
  const Asset foreign = *index.find(Kind::Image, "hero");
  EXPECT_EQ(index.thumbnail(foreign), nullptr);
  // Taken as a base because decoding the atlas has moved the counter since the last check.
  const uint32_t decoded = index.decodes;

  const Asset* broken = index.find(Kind::Image, "broken");
  EXPECT_EQ(index.thumbnail(*broken), nullptr);
  EXPECT_EQ(index.thumbnail(*broken), nullptr);
  // A failed decode is remembered too: two calls on the broken file cost one attempt. Without
  // that, a list drawn again and again would retry it each time.
  EXPECT_EQ(index.decodes, decoded + 1);
  setText(session, "main.py", "pass\n");  // a rebuild keeps what broken.png was
  index.sync(&session);
  EXPECT_EQ(index.thumbnail(*index.find(Kind::Image, "broken")), nullptr);
  EXPECT_EQ(index.decodes, decoded + 1);
  setBytes(session, "broken.png", tavlo_test::solidPng(1, 1));
  index.sync(&session);
  EXPECT_NE(index.thumbnail(*index.find(Kind::Image, "broken")), nullptr);
  EXPECT_EQ(index.decodes, decoded + 2);
}

TEST(AssetIndex, ThePaletteIsTheProjectsDefault) {
  game::Session session;
  AssetIndex index;
  index.sync(&session);
  EXPECT_EQ(index.paletteId, "pico8");
  EXPECT_STREQ(index.palette().id, "pico8");
  EXPECT_EQ(index.palette().count, 16u);
  setText(session, "settings.tavloproj", R"({"defaultPalette": "nes"})");
  index.sync(&session);
  EXPECT_EQ(index.paletteId, "nes");
  // Cut-off JSON, a value of the wrong type, a root that is no object and empty text all fall back
  // to the default. projectPalette reads the session directly, so no sync is needed in the loop.
  for (const char* settings : {"{", R"({"defaultPalette": 5})", R"([1])", ""}) {
    setText(session, "settings.tavloproj", settings);
    EXPECT_EQ(newasset::projectPalette(session), "pico8") << settings;
  }
}

// "guide.json" is hidden at the top level but shown inside a folder, while cover pictures and
// storage files are hidden in folders too. "covers.png" and "f.font.json" are near misses that
// must stay visible.
TEST(AssetNames, HiddenFiles) {
  for (const char* name : {"guide.json", "settings.tavloproj", "a/cover.png", "pack.json", "x/storage.json",
                           "f.font.png", "hero.meta.json", "Inter.ttf", "a.otf", ".credits.json", "dir/", "a/.keep"}) {
    EXPECT_TRUE(fileHidden(name)) << name;
  }
  for (const char* name : {"main.py", "a/guide.json", "covers.png", "f.font.json", "hero.png", "a.b/c.png"}) {
    EXPECT_FALSE(fileHidden(name)) << name;
  }
}

}  // namespace
}  // namespace tvu::assets
