// The ".soundbank" format: manifests written and read, id repair, recipes,
// entry names, names, code lines and flattening into game files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "editor/sound/tests/bank_fixture.h"

namespace tvu::sound {
namespace {

using testing::bankArchive;
using testing::entryOf;
using testing::textOf;
using testing::wavOf;

// Pins down how a SoundBank is written to a zip archive and read back. Most tests build an archive
// with bankArchive or fill a bank with add, save it, and then either inspect single entries with
// entryOf or load the bytes into a second bank and compare. Several expectations are exact
// manifest text, so a change in key order, spacing or number format fails them. wavOf makes
// different bytes for different arguments, which is how a test notices two sounds being swapped.
TEST(SoundBankFile, EmptyBankSavesOnlyItsManifest) {
  SoundBank bank;
  const std::vector<uint8_t> bytes = bank.save();
  auto zip = tavlo_zip::ZipArchive::open(bytes);
  ASSERT_TRUE(zip);
  ASSERT_EQ(zip->entries().size(), 1u);
  EXPECT_EQ(zip->entries()[0].name, "manifest.json");
  EXPECT_EQ(textOf(*entryOf(bytes, "manifest.json")), R"({"name":"Sound Bank","sounds":[]})");
}

TEST(SoundBankFile, TwoSoundsSaveTheManifestInOrderWithStoredSounds) {
  SoundBank bank;
  Recipe recipe;
  recipe.present = 1;
  recipe.preset = 5;
  recipe.presetSeed = 7;
  recipe.noiseSeed = 8;
  recipe.params.waveform = 2;
  // The first sounds of a new bank get the ids 1 and 2, which is why the manifest expected below
  // carries no id keys.
  ASSERT_EQ(bank.add("coin", wavOf(0.25f), nullptr, kImported), 1u);
  ASSERT_EQ(bank.add("jump", wavOf(0.5f), &recipe, kMadeHere), 2u);
  const std::vector<uint8_t> bytes = bank.save();
  // An imported sound names its origin, while one made here is written without the key. Preset 5
  // comes out by its key, "jump".
  std::string expected = R"({"name":"Sound Bank","sounds":[{"name":"coin","file":"coin.wav","origin":"imported"},)"
                         R"({"name":"jump","file":"jump.wav","recipe":{"preset":"jump","presetSeed":7,"noiseSeed":8,"waveform":2)";
  // The float parameters are appended from the parameter table, so the expected text follows the
  // table's keys and order when a row is added.
  for (unsigned i = 0; i < kSfxParamCount; ++i) {
    expected += ",\"" + std::string(paramInfo(i).key) + "\":" + jsonFloat(recipe.params.*paramInfo(i).field);
  }
  expected += "}}]}";
  EXPECT_EQ(textOf(*entryOf(bytes, "manifest.json")), expected);
  auto zip = tavlo_zip::ZipArchive::open(bytes);
  ASSERT_TRUE(zip);
  // The sounds come first, in bank order, and the manifest last. Method 0 is stored and 8 is
  // deflate: only the manifest is compressed.
  ASSERT_EQ(zip->entries().size(), 3u);
  EXPECT_EQ(zip->entries()[0].name, "coin.wav");
  EXPECT_EQ(zip->entries()[0].method, 0);
  EXPECT_EQ(zip->entries()[1].method, 0);
  EXPECT_EQ(zip->entries()[2].method, 8);
  EXPECT_EQ(*entryOf(bytes, "coin.wav"), wavOf(0.25f));
}

TEST(SoundBankFile, UnknownKeysSurviveBetweenFileAndRecipe) {
  // The unknown key "tags" stands first here and has to reappear between file and recipe, since a
  // save puts known keys in its own order. The missing presetSeed is written out as 0.
  const auto bytes = bankArchive(
      R"({"name":"B","sounds":[{"tags":["a",1],"name":"x","recipe":{"noiseSeed":3},"file":"x.wav"}]})",
      {{"x.wav", wavOf(0.1f)}});
  SoundBank bank;
  ASSERT_TRUE(bank.load(bytes.data(), bytes.size(), nullptr));
  const std::string manifest = textOf(*entryOf(bank.save(), "manifest.json"));
  EXPECT_NE(manifest.find(R"("file":"x.wav","tags":["a",1],"recipe":{"presetSeed":0,"noiseSeed":3,)"),
            std::string::npos)
      << manifest;
}

TEST(SoundBankFile, IdsAreRepairedAndWrittenOnlyWhenNeeded) {
  struct Case {
    // A null pointer ends the list, while an empty text is a sound without an id.
    const char* ids[3];
    std::vector<uint32_t> loaded;
    uint32_t nextId;
  };
  // The first sound to claim an id keeps it. The expected replacements start at the sound's place
  // in the list and move up past taken ids: with 5, 5 and none the second sound becomes 2 and the
  // third 3; with 2 and none, place 2 is taken, so the second becomes 3. nextId is one above the
  // largest id kept, here 6 and 4.
  const Case cases[] = {
      {{",\"id\":5", ",\"id\":5", ""}, {5, 2, 3}, 6},
      {{",\"id\":2", "", nullptr}, {2, 3}, 4},
      {{"", "", nullptr}, {1, 2}, 3},
      {{",\"id\":1", ",\"id\":3", nullptr}, {1, 3}, 4},
      // Ids no next id could follow are renumbered as duplicates are.
      {{",\"id\":4294967295", ",\"id\":7", nullptr}, {1, 7}, 8},
      {{",\"id\":2147483648", ",\"id\":2147483649", nullptr}, {2147483648u, 2}, 2147483649u},
  };
  for (const Case& c : cases) {
    std::string manifest = R"({"sounds":[)";
    std::vector<std::pair<std::string, std::vector<uint8_t>>> wavs;
    for (int i = 0; i < 3 && c.ids[i] != nullptr; ++i) {
      const std::string name = "s" + std::to_string(i);
      manifest += (i ? "," : "") + std::string(R"({"name":")") + name + R"(","file":")" + name + ".wav\"" + c.ids[i] + "}";
      wavs.push_back({name + ".wav", wavOf(0.1f * static_cast<float>(i + 1))});
    }
    manifest += "]}";
    const auto bytes = bankArchive(manifest, wavs);
    SoundBank bank;
    ASSERT_TRUE(bank.load(bytes.data(), bytes.size(), nullptr));
    std::vector<uint32_t> ids;
    for (const BankSound& sound : bank.sounds) ids.push_back(sound.id);
    EXPECT_EQ(ids, c.loaded) << manifest;
    EXPECT_EQ(bank.nextId, c.nextId);
    const bool written = textOf(*entryOf(bank.save(), "manifest.json")).find("\"id\"") != std::string::npos;
    // Ids 1, 2 are what a load would hand out anyway, so they are left out of the file; each other
    // outcome here has to be written to survive.
    EXPECT_EQ(written, (c.loaded != std::vector<uint32_t>{1, 2})) << manifest;
  }
}

TEST(SoundBankFile, ABankThatHeldTheLargestIdGrowsAndNeverHandsOutZero) {
  // 4294967295 is the largest 32-bit value, so counting one past it would wrap to 0, and no sound
  // may have the id 0.
  const auto bytes = bankArchive(R"({"sounds":[{"name":"s","file":"s.wav","id":4294967295}]})", {{"s.wav", wavOf(0.1f)}});
  SoundBank bank;
  ASSERT_TRUE(bank.load(bytes.data(), bytes.size(), nullptr));
  ASSERT_EQ(bank.sounds.size(), 1u);
  // Read back and not assumed, because loading may have renumbered the sound.
  const uint32_t old = bank.sounds[0].id;
  const uint32_t added = bank.add("new", wavOf(0.2f), nullptr, kMadeHere);
  EXPECT_NE(added, 0u);
  EXPECT_NE(bank.duplicate(old), 0u);
  // A removal taken back, as an undo takes it back, adds the sound again under its id.
  const BankOp removal = bank.entryOp(*bank.find(old), BankOp::kRemove, 0);
  // The operation was captured while the sound still existed, so its inverse has what it takes to
  // add it again.
  ASSERT_TRUE(bank.applyRemote(removal));
  ASSERT_TRUE(bank.applyRemote(removal.inverse()));
  ASSERT_NE(bank.find(old), nullptr);
  // An add from elsewhere naming the largest id leaves the numbering where it was.
  BankOp remote = bank.entryOp(*bank.find(added), BankOp::kAdd, 0);
  remote.id = 0xFFFFFFFFu;
  remote.name = "remote";
  ASSERT_TRUE(bank.applyRemote(remote));
  // Following the remote id with id + 1 would have made this 0.
  EXPECT_NE(bank.nextId, 0u);
  EXPECT_NE(bank.add("after", wavOf(0.3f), nullptr, kMadeHere), 0u);
  for (const BankSound& sound : bank.sounds) EXPECT_NE(sound.id, 0u) << sound.name;
}

TEST(SoundBankFile, RecipesReadLenientlyAndWriteWhatTheyKnow) {
  struct Case {
    const char* json;
    int preset;
    uint32_t presetSeed;
    unsigned waveform;
  };
  // An out-of-range waveform falls back to 0, 2.9 loses its fraction and true counts as 1. A seed
  // of -1 wraps to 4294967295. Preset keys are matched with case, so "Laser" is unknown and gives
  // -1 while "laser" gives 1.
  const Case cases[] = {
      {R"({"waveform":7})", -1, 0, 0},
      {R"({"waveform":2.9})", -1, 0, 2},
      {R"({"presetSeed":-1})", -1, 4294967295u, 0},
      {R"({"preset":"Laser"})", -1, 0, 0},
      {R"({"preset":"laser","waveform":true})", 1, 0, 1},
  };
  for (const Case& c : cases) {
    Json value;
    ASSERT_TRUE(parseJson(c.json, std::strlen(c.json), value));
    const Recipe recipe = readRecipe(value);
    EXPECT_TRUE(recipe.present);
    EXPECT_EQ(recipe.preset, c.preset) << c.json;
    EXPECT_EQ(recipe.presetSeed, c.presetSeed) << c.json;
    EXPECT_EQ(recipe.params.waveform, c.waveform) << c.json;
    // The preset key is written only for a known preset; an unknown one is not carried along.
    EXPECT_EQ(recipeJson(recipe).find("\"preset\":") != std::string::npos, c.preset >= 0) << c.json;
  }
  // A default Json is no recipe at all, unlike an object whose fields are all unusable.
  EXPECT_FALSE(readRecipe(Json()).present);
}

TEST(SoundBankFile, NamesDifferingOnlyInCaseKeepTheirOwnBytes) {
  // Entry names are compared without case, sound names with it. "Laser" takes its own name,
  // "laser" collides with it and is stored as "laser 2.wav", and "LASER 2" then collides with that
  // and becomes "LASER 2 2.wav". The names in the bank stay as given.
  SoundBank bank;
  bank.add("Laser", wavOf(0.2f), nullptr, kMadeHere);
  bank.add("laser", wavOf(0.7f), nullptr, kMadeHere);
  bank.add("LASER 2", wavOf(0.4f), nullptr, kMadeHere);
  const std::vector<uint8_t> bytes = bank.save();
  EXPECT_TRUE(entryOf(bytes, "laser 2.wav"));
  EXPECT_TRUE(entryOf(bytes, "LASER 2 2.wav"));
  SoundBank again;
  ASSERT_TRUE(again.load(bytes.data(), bytes.size(), nullptr));
  ASSERT_EQ(again.sounds.size(), 3u);
  EXPECT_EQ(again.sounds[0].bytes, wavOf(0.2f));
  EXPECT_EQ(again.sounds[1].name, "laser");
  EXPECT_EQ(again.sounds[1].bytes, wavOf(0.7f));
  EXPECT_EQ(again.sounds[2].bytes, wavOf(0.4f));
}

TEST(SoundBankFile, NamesNoArchiveReaderExtractsStillSaveTheirSounds) {
  // The third name is not UTF-8: an entry named so would read back in another encoding.
  const auto bytes = bankArchive(std::string(R"({"sounds":[{"name":"../up","file":"a.wav"},{"name":"a\\b","file":"b.wav"},)") +
                                     "{\"name\":\"\x91" "coin\",\"file\":\"c.wav\"}]}",
                                 {{"a.wav", wavOf(0.1f)}, {"b.wav", wavOf(0.2f)}, {"c.wav", wavOf(0.3f)}});
  // The names load unchanged; only the entries a save makes for them are replaced. In the text
  // above, "\x91" is a literal of its own because the c of coin would otherwise be read as another
  // hex digit.
  SoundBank bank;
  ASSERT_TRUE(bank.load(bytes.data(), bytes.size(), nullptr));
  ASSERT_EQ(bank.sounds.size(), 3u);
  const auto saved = bank.save();
  SoundBank again;
  ASSERT_TRUE(again.load(saved.data(), saved.size(), nullptr));
  ASSERT_EQ(again.sounds.size(), 3u);
  EXPECT_EQ(again.sounds[0].name, "../up");
  // A name unfit for an entry gives way to "sound" and a number, and the manifest's file key still
  // leads to the right bytes.
  EXPECT_EQ(again.sounds[1].file, "sound 2.wav");
  EXPECT_EQ(again.sounds[1].bytes, wavOf(0.2f));
  EXPECT_EQ(again.sounds[2].file, "sound 3.wav");
  EXPECT_EQ(again.sounds[2].bytes, wavOf(0.3f));
}

TEST(SoundBankFile, DamagedManifestKeepsItsWavsThroughAnEditAndSave) {
  // Empty text, broken JSON and valid JSON that is not an object all count as damaged.
  for (const char* manifest : {"", "{not json", "[1,2]"}) {
    const auto bytes = bankArchive(manifest, {{"boom.wav", wavOf(0.3f)}, {"notes.txt", {1}}, {"zap.wav", wavOf(0.6f)}});
    SoundBank bank;
    // The load still succeeds: the sounds are rebuilt from the archive's .wav entries, named after
    // them and numbered from 1, and notes.txt is passed over.
    ASSERT_TRUE(bank.load(bytes.data(), bytes.size(), nullptr));
    ASSERT_EQ(bank.sounds.size(), 2u) << manifest;
    EXPECT_EQ(bank.sounds[1].name, "zap");
    EXPECT_EQ(bank.sounds[1].id, 2u);
    // A sound with an empty name is saved as "sound.wav", beside the recovered ones and not over
    // them.
    bank.add("", wavOf(0.9f), nullptr, kMadeHere);
    const auto saved = bank.save();
    EXPECT_EQ(*entryOf(saved, "boom.wav"), wavOf(0.3f));
    EXPECT_EQ(*entryOf(saved, "zap.wav"), wavOf(0.6f));
    EXPECT_EQ(*entryOf(saved, "sound.wav"), wavOf(0.9f));
  }
}

// A save writes each sound straight from its bytes into the previous save's
// memory: after every kind of change each saved sound must still read back
// (the reader refuses one whose checksum is wrong) with the bank's bytes.
TEST(SoundBankFile, EverySavedSoundReadsBackAfterEachKindOfChange) {
  const Recipe recipe = testing::recipeOf(4);
  const auto loaded = bankArchive(R"({"sounds":[{"name":"coin","file":"coin.wav"},{"name":"hit","file":"hit.wav"}]})",
                                  {{"coin.wav", wavOf(0.25f)}, {"hit.wav", wavOf(0.5f)}});
  SoundBank bank;
  ASSERT_TRUE(bank.load(loaded.data(), loaded.size(), nullptr));
  const uint32_t zap = bank.add("zap", renderRecipe(recipe), &recipe, kMadeHere);
  Recipe louder = recipe;
  louder.params.baseFrequency += 0.1f;
  // Run in this order on one bank, each step building on the last: undo needs the replacement
  // before it and redo needs the undo. Ids 1 and 2 are the loaded coin and hit, and zap was added
  // after them.
  const std::vector<std::pair<const char*, std::function<bool()>>> changes = {
      {"loaded", [] { return true; }},
      {"param", [&] { return bank.setRecipe(zap, louder); }},
      {"same-sized replace", [&] { return bank.applyFx(1, wavOf(0.75f)); }},
      {"undo", [&] { return bank.undo(1); }},
      {"redo", [&] { return bank.redo(1); }},
      {"rename", [&] { return bank.rename(2, "bonk"); }},
      {"remove", [&] {
         bank.remove(2);
         return bank.find(2) == nullptr;
       }},
  };
  // Empty for the first save; from then on each save is handed the buffer the previous one
  // returned, so leftovers of an older and perhaps longer archive would show up on loading.
  std::vector<uint8_t> reused;
  for (const auto& [change, apply] : changes) {
    SCOPED_TRACE(change);
    ASSERT_TRUE(apply());
    reused = bank.save(std::move(reused));
    SoundBank again;
    ASSERT_TRUE(again.load(reused.data(), reused.size(), nullptr));
    ASSERT_EQ(again.sounds.size(), bank.sounds.size());
    // Compared by position, so the order of the sounds has to survive as well.
    for (size_t i = 0; i < bank.sounds.size(); ++i) EXPECT_EQ(again.sounds[i].bytes, bank.sounds[i].bytes) << i;
  }
}

TEST(SoundBankFile, BytesThatAreNoArchiveLeaveAnEmptyBank) {
  SoundBank bank;
  bank.add("a", wavOf(0.1f), nullptr, kMadeHere);
  const unsigned char junk[] = "not a zip";
  // A failed load still clears the sounds the bank held and takes its stem from the path, so the
  // old content cannot be mistaken for the new file's.
  EXPECT_FALSE(bank.load(junk, sizeof junk, "x/junk.soundbank"));
  EXPECT_TRUE(bank.sounds.empty());
  EXPECT_EQ(bank.stem, "junk");
  EXPECT_FALSE(bank.load(nullptr, 0, nullptr));
}

TEST(SoundBankFile, UniqueNamesStemsAndSelection) {
  SoundBank bank;
  bank.add("laser", wavOf(0.1f), nullptr, kMadeHere);
  bank.add("laser", wavOf(0.2f), nullptr, kMadeHere);
  // A taken name gets the next free number: "laser 2" on the second add, then "laser 3". Case
  // counts here, so "Laser" is still free.
  EXPECT_EQ(bank.sounds[1].name, "laser 2");
  EXPECT_EQ(bank.uniqueName("laser"), "laser 3");
  EXPECT_EQ(bank.uniqueName("Laser"), "Laser");

  const auto bytes = bank.save();
  SoundBank fresh;
  ASSERT_TRUE(fresh.load(bytes.data(), bytes.size(), nullptr));
  // The stem comes from the path's last part without its extension. Without a path a fresh bank
  // keeps its default, and a bank that already has a stem keeps that one.
  EXPECT_EQ(fresh.stem, "Sound Bank");
  ASSERT_TRUE(fresh.load(bytes.data(), bytes.size(), "sfx/player.soundbank"));
  EXPECT_EQ(fresh.stem, "player");
  ASSERT_TRUE(fresh.load(bytes.data(), bytes.size(), nullptr));
  EXPECT_EQ(fresh.stem, "player");

  // Selecting moves viewGeneration alone, so it does not count as a change to the content. An
  // unknown id such as 77 changes nothing, while 0 clears the selection and moves the view by one.
  const uint32_t view = fresh.viewGeneration;
  const uint32_t generation = fresh.generation;
  EXPECT_EQ(fresh.selected, 1u);
  fresh.select(77);
  EXPECT_EQ(fresh.selected, 1u);
  EXPECT_EQ(fresh.viewGeneration, view);
  fresh.select(0);
  EXPECT_EQ(fresh.selected, 0u);
  EXPECT_EQ(fresh.viewGeneration, view + 1);
  EXPECT_EQ(fresh.generation, generation);
}

TEST(SoundBankFile, CodeLinesNameTheGameFileTheBankBecomes) {
  SoundBank bank;
  bank.add("jump", wavOf(0.1f), nullptr, kMadeHere);
  const auto bytes = bank.save();
  ASSERT_TRUE(bank.load(bytes.data(), bytes.size(), "sfx/player.soundbank"));
  // The code line keeps the folder, "sfx/player", while the stem is only the last part, "player".
  EXPECT_EQ(bank.codeLine(bank.sounds[0]), "Sound(\"sfx/player/jump\")");
  EXPECT_EQ(bank.stem, "player");
  ASSERT_TRUE(bank.load(bytes.data(), bytes.size(), "blips.soundbank"));
  EXPECT_EQ(bank.codeLine(bank.sounds[0]), "Sound(\"blips/jump\")");
}

TEST(SoundBankFile, FlattenGivesOneGameFilePerSafeSound) {
  const auto bytes = bankArchive(
      R"({"sounds":[{"name":"coin","file":"a.wav"},{"name":"../x","file":"b.wav"},{"name":"jump","file":"c.wav"},)"
      R"({"name":"a\\b","file":"c.wav"},{"name":"..","file":"c.wav"}]})",
      {{"a.wav", wavOf(0.1f)}, {"b.wav", wavOf(0.2f)}, {"c.wav", wavOf(0.3f)}});
  // The output is named after the sound and not its archive entry, so a.wav becomes coin.wav.
  // "../x", "a\b" and ".." are left out because such names could lead outside the bank's folder,
  // even though the entries they point to exist.
  const auto files = flattenBank("sfx/player", bytes.data(), bytes.size());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "sfx/player/coin.wav");
  EXPECT_EQ(files[0].bytes, wavOf(0.1f));
  EXPECT_EQ(files[1].name, "sfx/player/jump.wav");
  EXPECT_EQ(files[1].bytes, wavOf(0.3f));
  const uint8_t junk[] = {1, 2, 3};
  // Bytes that are no archive give an empty list and not an error.
  EXPECT_TRUE(flattenBank("b", junk, sizeof junk).empty());
}

}  // namespace
}  // namespace tvu::sound
