// A host game: archives that yield no file leave nothing behind, linked packs
// are unpacked from the first place that has them, the shipped packs fill the
// library once, and the resource reader serves the General MIDI font alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shells/linux/host/tests/resource_scratch.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"
#include "test-support/zip_writer.h"

namespace {

using tavlo_host::HostGame;
using tavlo_test::ZipWriter;

class HostGameTest : public tavlo_host_test::ResourceScratch {
 protected:
  static std::vector<std::uint8_t> project(const std::string& settings) {
    return ZipWriter().add("settings.tavloproj", settings).add("main.py", "x = 1\n").finish();
  }
  static std::vector<std::uint8_t> pack(const std::string& name) { return ZipWriter().add(name, "pixels").finish(); }
  // The names are sorted so that the tests do not depend on the order in which the core holds its
  // files.
  static std::vector<std::string> namesOf(const HostGame& game) {
    std::vector<std::string> names;
    for (int i = 0; i < tvu_game_file_count(game.game()); ++i) names.emplace_back(tvu_game_file_name(game.game(), i));
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(HostGameTest, AnArchiveThatYieldsNoFileMakesNoGame) {
  EXPECT_EQ(HostGame::fromProject(bytes("this is no zip")), nullptr);
  // Names that end in a slash are folders in a zip. The archive opens, but without a single file
  // it makes no game, just like bytes that are no zip.
  EXPECT_EQ(HostGame::fromProject(ZipWriter().add("art/", "").add("art/deep/", "").finish()), nullptr);
  EXPECT_EQ(HostGame::fromProject({}), nullptr);
  const auto game = HostGame::fromProject(project("{}"));
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->file("main.py"), bytes("x = 1\n"));
  EXPECT_EQ(game->file("nothing.py"), std::nullopt);
  game->setFile("empty.txt", "");
  // An empty file answers with an empty vector, while the missing one above answers with nullopt.
  // Callers can tell the two apart.
  EXPECT_EQ(game->file("empty.txt"), std::vector<std::uint8_t>());
}

TEST_F(HostGameTest, TheFirstPackThatIsNowhereHoldsBackTheRestUntilItIsFound) {
  // B can be found from the start and A cannot. As A is listed first, B has to wait for it.
  file("packs/B.tavlopack", pack("rock.png"));
  const auto game = HostGame::fromProject(project(R"({"packs": [{"id": "A"}, {"id": "B"}]})"));
  ASSERT_NE(game, nullptr);
  // Two and not one: the search stopped at A, so B counts as missing although its archive is
  // there.
  EXPECT_EQ(tvu_game_missing_pack_count(game->game()), 2);

  file("packs/A.tavlopack", pack("tree.png"));
  // Looks again for what is still missing. With A in place both packs go in, and the game need not
  // be made anew.
  game->addPacks();
  EXPECT_EQ(tvu_game_missing_pack_count(game->game()), 0);
  EXPECT_EQ(namesOf(*game), (std::vector<std::string>{"A/tree.png", "B/rock.png", "main.py", "settings.tavloproj"}));
}

TEST_F(HostGameTest, PacksGoUnderTheirAliasFromTheFirstPlaceThatHasThem) {
  // Each copy holds a file with a name of its own, so the names in the game show which place won:
  // the bundle before the source tree for the forest, the source tree before the installed packs
  // for the sea.
  file("bundle/forest.tavlopack", pack("bundle.png"));
  file("tree/resources/forest.tavlopack", pack("tree.png"));
  file("tree/resources/sea.tavlopack", pack("wave.png"));
  // This is also the file that the third id would lead to, since packs/../packs/sea.tavlopack
  // exists. The missing pack at the end therefore shows that the id was refused and not merely
  // searched for in vain.
  file("packs/sea.tavlopack", pack("installed.png"));
  const auto game = HostGame::fromProject(
      project(R"({"packs": [{"id": "forest", "alias": "woods"}, {"id": "sea"}, {"id": "../packs/sea"}]})"));
  ASSERT_NE(game, nullptr);
  // An alias takes the place of the id as the folder name, so the forest's file is under woods.
  // The sea has no alias and goes under its id.
  EXPECT_EQ(namesOf(*game),
            (std::vector<std::string>{"main.py", "sea/wave.png", "settings.tavloproj", "woods/bundle.png"}));
  // An id that names a path is never looked for.
  EXPECT_EQ(tvu_game_missing_pack_count(game->game()), 1);
}

TEST_F(HostGameTest, ShippedPacksAndMechanicsFillTheLibraryOnceEachFromTheBundleFirst) {
  file("bundle/P.tavlopack", "bundle archive");
  file("bundle/P.json", "bundle manifest");
  file("tree/resources/P.tavlopack", "tree archive");
  file("tree/resources/P.json", "tree manifest");
  file("tree/resources/Q.tavlopack", "Q archive");
  file("tree/resources/Q.json", "Q manifest");
  // An archive without its manifest is left out, so R must not appear in the list below.
  file("tree/resources/R.tavlopack", "no manifest beside it");
  file("tree/resources/Mechanics/M.tavlopack", "M archive");
  file("tree/resources/Mechanics/M.json", "M manifest");
  std::vector<std::string> added;
  int syncs = 0;
  // Manifest and archive arrive as spans, so both are copied into one string. That also shows
  // whether a pair was mixed from two places, such as the bundle's manifest with the tree's
  // archive.
  tavlo_host::setPackLibrary({[&added](std::span<const std::uint8_t> manifest, std::span<const std::uint8_t> archive) {
                                added.push_back(std::string(manifest.begin(), manifest.end()) + " / " +
                                                std::string(archive.begin(), archive.end()));
                                return true;
                              },
                              [&syncs](TVUGame*) { return ++syncs; }});
  const auto first = HostGame::fromProject(project("{}"));
  // No Blank.tavlo was put anywhere, and the result is still a game, though one without files. An
  // unreadable project gives null instead.
  const auto second = HostGame::fromStarter("Blank.tavlo");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(tvu_game_file_count(second->game()), 0);
  EXPECT_TRUE(HostGame::packsLoaded());
  // Two games were made and each pack was added once. P came from the bundle, and the source
  // tree's copy of it was not added after it.
  EXPECT_EQ(added, (std::vector<std::string>{"bundle manifest / bundle archive", "Q manifest / Q archive",
                                             "M manifest / M archive"}));
  // The library is filled once for both games, but it is synced once for each of them.
  EXPECT_EQ(syncs, 2);
}

TEST_F(HostGameTest, AStarterComesFromTheResources) {
  file("tree/resources/Blank.tavlo", project("{}"));
  const auto game = HostGame::fromStarter("Blank.tavlo");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->file("main.py"), bytes("x = 1\n"));
  // The answer is the number of files added, here settings.tavloproj and main.py, each with the
  // prefix in front of its name. An archive that is not there adds none and answers 0.
  EXPECT_EQ(game->add(path("tree/resources/Blank.tavlo"), "copy/"), 2u);
  EXPECT_EQ(game->add(path("missing.zip"), ""), 0u);
  EXPECT_EQ(game->file("copy/main.py"), bytes("x = 1\n"));
}

TEST_F(HostGameTest, TheResourceReaderServesTheFontWholeOrNotAtAll) {
  file("bundle/GeneralUser_GS.sf2", "FONTBYTES");
  constexpr std::uint32_t kFont = 9;
  // Longer than the font and filled with dots, so that a call which should write nothing leaves a
  // visible trace if it does.
  std::vector<std::uint8_t> buffer(16, '.');
  struct Case {
    const char* what;
    const char* name;
    std::uint8_t* buffer;
    std::uint32_t capacity;
    bool withheld;
    // The font's full length even when the buffer is missing or too small, so a caller can measure
    // first and then ask again with enough room. Zero means there is nothing to be had.
    std::uint32_t answer;
    std::int64_t reads;  // after the call
    std::string buffered;
  };
  // The rows build on one another: the count of reads goes on from row to row and the buffer keeps
  // what the third row wrote. Moving a row changes what the later ones must expect.
  const Case cases[] = {
      {"measuring", "GeneralUser_GS.sf2", nullptr, 0, false, kFont, 0, "........"},
      {"one byte short", "GeneralUser_GS.sf2", buffer.data(), kFont - 1, false, kFont, 0, "........"},
      {"large enough", "GeneralUser_GS.sf2", buffer.data(), kFont, false, kFont, 1, "FONTBYTE"},
      {"withheld", "GeneralUser_GS.sf2", buffer.data(), kFont, true, 0, 1, "FONTBYTE"},
      {"another name", "Instruments/001.sf2", buffer.data(), kFont, false, 0, 1, "FONTBYTE"},
      {"no name", nullptr, buffer.data(), kFont, false, 0, 1, "FONTBYTE"},
  };
  for (const Case& c : cases) {
    // The call returns a reference to a switch that all readers share, so each row sets it anew.
    HostGame::resourcesWithheld() = c.withheld;
    EXPECT_EQ(HostGame::readResource(nullptr, c.name, c.buffer, c.capacity), c.answer) << c.what;
    EXPECT_EQ(HostGame::resourceReads(), c.reads) << c.what;
    // Eight of the nine bytes are compared. That is enough to tell the dots from the font, whose
    // first eight are FONTBYTE.
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 8), c.buffered) << c.what;
  }
  // The switch outlives the test, so leaving it on could withhold the font from the tests that
  // follow.
  HostGame::resourcesWithheld() = false;
}

TEST_F(HostGameTest, AFontThatWasNotThereIsNotLookedForAgain) {
  EXPECT_EQ(HostGame::readResource(nullptr, "GeneralUser_GS.sf2", nullptr, 0), 0u);
  file("bundle/GeneralUser_GS.sf2", "FONTBYTES");
  // The first miss is remembered, so a font that appears afterwards is not served.
  EXPECT_EQ(HostGame::readResource(nullptr, "GeneralUser_GS.sf2", nullptr, 0), 0u);
}

TEST_F(HostGameTest, AGeneralMidiSongPlaysThroughTheFontTheReaderServes) {
  file("bundle/GeneralUser_GS.sf2", tavlo_test::writeSf2({}));
  tavlo_test::SmfTrack track;
  // The note lasts 1920 ticks at 480 to the quarter, which is four quarters. At the standard MIDI
  // tempo of 120 that is two seconds, longer than the one second played below, so it cannot end
  // first.
  track.noteOn(0, 0, 60, 110).noteOff(1920, 0, 60).endOfTrack();
  const auto game = HostGame::fromProject(ZipWriter()
                                              .add("main.py", "def start():\n    world.spawn(music=Music('theme'))\n")
                                              .add(tavlo_test::ZipWriterEntry{"theme.mid", tavlo_test::writeSmf(480, {track})})
                                              .finish());
  ASSERT_NE(game, nullptr);
  TVUGame* handle = game->game();
  tvu_game_run(handle);
  // 1470 frames, the sound of one tick at 30 ticks a second. The block holds twice as many floats
  // because each frame has a left and a right sample.
  constexpr std::uint32_t kFramesPerTick = 44100 / 30;
  constexpr int kTicks = 30;
  std::vector<float> block(kFramesPerTick * 2);
  float loudest = 0.0f;
  tvu_game_tick(handle, 0);
  // The loop ends as soon as the game leaves state 1, and the check on the state after it then
  // fails, so a script error is not taken for silence.
  for (int tick = 1; tick <= kTicks && tvu_game_state(handle) == 1; ++tick) {
    // Half a tick is added so that the time lies in the middle of a step, 0.05 s for the first.
    // Rounding in the division then cannot put it on the wrong side of a boundary.
    tvu_game_tick(handle, tick / 30.0 + 1.0 / 60);
    tvu_game_audio_pull(handle, block.data(), kFramesPerTick);
    for (const float sample : block) loudest = std::max(loudest, std::fabs(sample));
  }
  EXPECT_EQ(tvu_game_state(handle), 1);
  // Shows that the font went through the reader, so the sound measured next did not come without
  // it.
  EXPECT_GE(HostGame::resourceReads(), 1);
  EXPECT_GT(loudest, 0.01f);
}

}  // namespace
