// Loading synth songs: programs and grid from the companion document, faulty
// documents ignored whole, and which channels play one note at a time.

#include <gtest/gtest.h>

#include "shells/player/synth/tests/synth_song_fixture.h"

namespace {

using namespace synth_test;

// Builds songs from a few MIDI events and a JSON document written in place, then reads the loaded
// song's fields. The MIDI bytes decide whether loading succeeds at all; the document can only add
// to the result, and a faulty one leaves the defaults standing. The shared loader expects success
// by itself, so the test that wants a refusal calls loadSynthSong directly.
std::vector<SmfTrack> oneNote() { return {SmfTrack().noteOn(0, 0, 60, 100).noteOff(480, 0, 60).endOfTrack()}; }

TEST(SynthSong, ProgramsFromTheDocument) {
  const TvSynthSong song = loadSong(oneNote(), R"({"programs": {
      "0": {"name": "Lead", "patch": "sub_bass"},
      "9": {"name": 5, "patch": "kick"},
      "200": {"patch": "bell"},
      "123456789012345678901": {"patch": "bell"},
      "-1": {"patch": "bell"}}})");
  // The list runs from 0 to the highest accepted key, 9, and the gaps get the default patch. Keys
  // 200, the 21-digit number and -1 are dropped; they neither lengthen the list nor fail the
  // document.
  ASSERT_EQ(song.programs.size(), 10u);
  EXPECT_EQ(song.programs[0].name, "Lead");
  EXPECT_EQ(song.programs[0].patch, 5);
  for (int p = 1; p <= 8; ++p) {
    EXPECT_EQ(song.programs[p].name, "");
    EXPECT_EQ(song.programs[p].patch, kSynthDefaultPatch);
  }
  EXPECT_EQ(song.programs[9].name, "");  // a name that is not a string
  EXPECT_EQ(song.programs[9].patch, 14);
}

TEST(SynthSong, ProgramKeysConvertAsAtoi) {
  const TvSynthSong song = loadSong(oneNote(), R"({"programs": {" +3x": {"patch": "bell"}, "abc": {"patch": "pluck"}}})");
  // Leading space, a plus sign and trailing letters are tolerated, so " +3x" means program 3 and
  // the list has entries 0 to 3.
  ASSERT_EQ(song.programs.size(), 4u);
  EXPECT_EQ(song.programs[3].patch, 7);
  EXPECT_EQ(song.programs[0].patch, 6);  // no leading digits: program 0
}

TEST(SynthSong, PatchNames) {
  const struct {
    // This is raw JSON text, quotes included, so the last case can put a bare number where a name
    // belongs. Index 11 is also the default patch, which is where the unknown name and that number
    // end up.
    const char* patch;
    int index;
  } cases[] = {{"\"MOD_LEAD\"", 11}, {"\"lead\"", 11}, {"\"sub_bass\"", 5}, {"\"ride\"", 18},
               {"\"warm_pad\"", 0}, {"3", 11}};
  for (const auto& c : cases) {
    const TvSynthSong song = loadSong(oneNote(), std::string(R"({"programs": {"0": {"patch": )") + c.patch + "}}}");
    ASSERT_EQ(song.programs.size(), 1u);
    EXPECT_EQ(song.programs[0].patch, c.index) << c.patch;
  }
}

TEST(SynthSong, Grid) {
  const struct {
    const char* doc;
    // A usable tempo is a number above zero, and without one the whole grid is dropped: tempo 0
    // with 8 bars gives 125, 0 bars and no grid. Fractions are cut off, 140.9 to 140 and 6.7 to 6,
    // negative bars become 0, and 1e300 stops at the 32-bit maximum. The word inf is not JSON, so
    // that document fails as a whole.
    std::int32_t writtenBpm;
    std::int32_t bars;
    bool hasGrid;
  } cases[] = {
      {R"({"grid": {"written_bpm": 0, "bars": 8}})", 125, 0, false},
      {R"({"grid": {"written_bpm": 140.9, "bars": -3}})", 140, 0, true},
      {R"({"grid": {"written_bpm": 90, "bars": 6.7}})", 90, 6, true},
      {R"({"grid": {"written_bpm": 90}})", 90, 0, true},
      {R"({"grid": {"written_bpm": "90", "bars": 4}})", 125, 0, false},
      {R"({"grid": {"written_bpm": 1e300, "bars": -1e300}})", 2147483647, 0, true},
      {R"({"grid": {"written_bpm": inf, "bars": 4}})", 125, 0, false},
      {R"({"grid": [90]})", 125, 0, false},
  };
  for (const auto& c : cases) {
    const TvSynthSong song = loadSong(oneNote(), c.doc);
    EXPECT_EQ(song.writtenBpm, c.writtenBpm) << c.doc;
    EXPECT_EQ(song.bars, c.bars) << c.doc;
    EXPECT_EQ(song.hasGrid, c.hasGrid) << c.doc;
  }
}

TEST(SynthSong, FaultyDocumentIsIgnoredWhole) {
  // The first two documents hold a valid program before the fault, a trailing comma or text after
  // the end, and none of it may be kept.
  const char* docs[] = {
      R"({"programs": {"0": {"patch": "bell"},}, "grid": {"written_bpm": 90}})",
      R"({"programs": {"0": {"patch": "bell"}}, "grid": {"written_bpm": 90}} x)",
      R"([{"programs": {"0": {"patch": "bell"}}}])",
      "",
  };
  for (const char* doc : docs) {
    const TvSynthSong song = loadSong(oneNote(), doc);
    ASSERT_EQ(song.programs.size(), 1u) << doc;
    EXPECT_EQ(song.programs[0].patch, kSynthDefaultPatch) << doc;
    EXPECT_FALSE(song.hasGrid) << doc;
  }
}

TEST(SynthSong, RefusesBytesThatAreNotMidi) {
  const std::string text = "not a midi file";
  TvSynthSong song;
  EXPECT_FALSE(loadSynthSong(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), nullptr, 0, song));
}

TEST(SynthSong, DurationFollowsTheTempo) {
  const TvSynthSong song = loadSong({SmfTrack().tempo(0, 1000000).noteOn(0, 0, 60, 100).noteOff(960, 0, 60).endOfTrack()});
  // One million microseconds per beat is one second, and 960 ticks are two beats. The default
  // tempo would give 1.
  EXPECT_FLOAT_EQ(song.duration, 2.0f);
}

TEST(SynthSong, MonoChannels) {
  const TvSynthSong song = loadSong({SmfTrack()
                                         .noteOn(0, 0, 60, 100)   // channel 0: each released first
                                         .noteOff(10, 0, 60)
                                         .noteOn(0, 0, 62, 100)
                                         .noteOn(0, 0, 62, 0)     // velocity 0 releases
                                         .noteOn(0, 1, 60, 100)   // channel 1: a chord
                                         .noteOn(0, 1, 64, 100)
                                         .noteOff(0, 2, 50)       // channel 2: off before any on
                                         .noteOn(0, 2, 60, 100)
                                         .noteOff(10, 2, 60)
                                         .noteOn(0, 2, 62, 100)
                                         .noteOff(0, 3, 50)       // channel 3: the counter stays at 0
                                         .noteOn(0, 3, 60, 100)
                                         .noteOn(0, 3, 64, 100)
                                         .endOfTrack()});
  // A channel is mono if no note starts while another is still on, judged in event order, so a
  // release and a start on the same tick do not overlap.
  EXPECT_TRUE(song.monoChannels[0]);
  EXPECT_FALSE(song.monoChannels[1]);
  EXPECT_TRUE(song.monoChannels[2]);
  // This depends on the count of held notes not going below zero: at -1 after the stray note-off,
  // the two-note chord would only reach 1 and pass for single notes.
  EXPECT_FALSE(song.monoChannels[3]);
  const TvSynthSong empty = loadSong({SmfTrack().endOfTrack()});
  // With no notes nothing overlaps, so every channel counts as mono.
  for (bool mono : empty.monoChannels) EXPECT_TRUE(mono);
  ASSERT_EQ(empty.programs.size(), 1u);
  EXPECT_EQ(empty.programs[0].patch, kSynthDefaultPatch);
}

}  // namespace
