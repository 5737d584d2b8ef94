#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/music_decoder.h"
#include "script/binding/member_natives.h"
#include "script/binding/tests/audio_fixture.h"
#include "test-support/tracker_writer.h"

namespace tavlo_script::binding_test {
namespace {

// A decoder with fixed answers that records the seeks and tempos it is asked for.
class RecordingDecoder : public TvMusicDecoder {
 public:
  int render(float*, int) override { return 0; }
  void seekStart() override {}
  int sampleRate() override { return rate; }
  float duration() override { return 12.25f; }
  void setLoop(bool) override {}
  int channelCount() override { return 4; }
  float channelVolume(int) override { return 1.0f; }
  void setChannelVolume(int, float) override {}
  int beat() override { return 3; }
  int bar() override { return 2; }
  int beatsPerBar() override { return 4; }
  float phase() override { return 0.5f; }
  // Scales with its argument, so the value read reveals the tick rate passed in: 300 means 30.
  int framesToBeat(int ticksPerSecond) override { return ticksPerSecond * 10; }
  void seekBeat(int beat) override { calls.push_back("seekBeat " + std::to_string(beat)); }
  void seekBar(int bar) override { calls.push_back("seekBar " + std::to_string(bar)); }
  float tempo() override { return 1.5f; }
  void setTempo(float factor) override { calls.push_back("setTempo " + std::to_string(factor)); }
  int bpm() override { return 125; }

  // Differs from the 44100 Hz assumed without a decoder, so the time read shows which rate was
  // used: position 44100 is 2.0 seconds here and 1.0 there.
  int rate = 22050;
  std::vector<std::string> calls;
};

class MusicMembers : public ::testing::Test {
 protected:
  MusicMembers() {
    // Indexing creates the record. No decoder is attached yet, so the entity starts with a record
    // only, until a test calls decode().
    TvMusicData& music = world().musics[e];
    music.volume = 0.5f;
    music.pan = 0.25f;
    music.loop = 1;
    music.position = 44100;
  }

  World& world() { return audio.game.world(); }
  // at() throws when the record is gone, where indexing would quietly create a fresh one and hide
  // the loss.
  TvMusicData& music() { return world().musics.at(e); }
  // Gives the engine ownership of a new decoder and returns a reference to it, taken before the
  // pointer is moved. The reference holds only while the engine keeps that decoder.
  RecordingDecoder& decode() {
    auto decoder = std::make_unique<RecordingDecoder>();
    RecordingDecoder& kept = *decoder;
    audio.game.engine.setMusicDecoder(e, std::move(decoder));
    return kept;
  }
  std::string read(std::string_view member, TvEntityId id) {
    // A marker value: a native that reports success without setting a result shows up as -99.
    Value value = Value::integer(-99);
    // False means the member name is unknown. A missing record or decoder still counts as success
    // and reads None.
    if (!read_music_member(*audio.game.host, id, member, &value)) return "not a member";
    return audio.game.repr(value);
  }
  std::string read(std::string_view member) { return read(member, e); }
  bool write(std::string_view member, Value value) { return write_music_member(*audio.game.host, e, member, value); }
  std::vector<std::string> warnings() { return audio.game.log_at(kTvLogWarning); }

  // Must stay above e, whose initialiser spawns into this game; members are initialised in the
  // order they are declared.
  AudioGame audio;
  TvEntityId e = audio.game.spawn();
};

TEST_F(MusicMembers, ReadsComeFromTheRecordAndTheDecoder) {
  RecordingDecoder& decoder = decode();
  const struct {
    const char* member;
    const char* reads;
  } cases[] = {
      {"volume", "0.5"},  {"pan", "0.25"},   {"loop", "True"},          {"finished", "False"},
      {"time", "2.0"},  // at the decoder's own rate
      {"beat", "3"},      {"bar", "2"},      {"bpm", "125"},            {"beats_per_bar", "4"},
      {"frames_to_beat", "300"},  // counted at 30 ticks a second
      {"phase", "0.5"},   {"tempo", "1.5"},  {"duration", "12.25"},     {"speed", "not a member"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.member), c.reads) << c.member;
  // A rate of 0 cannot serve as a divisor, so the read falls back to 44100 Hz: 44100 / 44100 =
  // 1.0.
  decoder.rate = 0;
  EXPECT_EQ(read("time"), "1.0");
  EXPECT_TRUE(warnings().empty());
}

TEST_F(MusicMembers, WritesSeekAndSetTheTempoThroughTheDecoder) {
  RecordingDecoder& decoder = decode();
  // 2^40 lies far outside int, the type seekBar takes.
  const std::int64_t huge = std::int64_t{1} << 40;
  EXPECT_TRUE(write("beat", Value::integer(5)));
  EXPECT_TRUE(write("bar", Value::integer(huge)));
  EXPECT_TRUE(write("bar", Value::integer(-huge)));
  EXPECT_TRUE(write("beat", Value::number(2.5)));  // not an int
  EXPECT_TRUE(write("tempo", Value::integer(2)));
  // False here marks a member that can be read but not written, and no call reaches the decoder.
  EXPECT_FALSE(write("bpm", Value::integer(90)));
  // Bars beyond int are clamped to its ends; plain truncation of 2^40 to 32 bits would have given
  // 0. The float 2.5 is not rounded to a beat but becomes 0.
  EXPECT_EQ(decoder.calls, (std::vector<std::string>{"seekBeat 5", "seekBar 2147483647", "seekBar -2147483648",
                                                     "seekBeat 0", "setTempo 2.000000"}));

  EXPECT_TRUE(write("volume", Value::integer(0)));
  EXPECT_TRUE(write("pan", Value::number(-1)));
  EXPECT_TRUE(write("loop", Value{}));
  EXPECT_EQ(music().volume, 0.0f);
  EXPECT_EQ(music().pan, -1.0f);
  EXPECT_EQ(music().loop, 0);
}

TEST_F(MusicMembers, WithoutADecoderOnlyTheRecordAnswersAndTheRestWarns) {
  EXPECT_EQ(read("time"), "1.0");  // at 44100 Hz
  EXPECT_EQ(read("volume"), "0.5");
  EXPECT_TRUE(write("volume", Value::number(0.75)));
  EXPECT_EQ(music().volume, 0.75f);
  // Checked before the accesses below add their warnings: the record alone can answer time and
  // volume.
  EXPECT_TRUE(warnings().empty());

  EXPECT_EQ(read("beat"), "None");
  EXPECT_TRUE(write("tempo", Value::integer(2)));
  EXPECT_EQ(warnings(), (std::vector<std::string>{"music does not exist or is not playing, so 'beat' is None",
                                                  "music does not exist or is not playing, so 'tempo' was not set"}));
}

TEST_F(MusicMembers, AMissingMusicReadsNilAndIgnoresWritesWarningOncePerFrame) {
  const TvEntityId quiet = audio.game.spawn();
  EXPECT_EQ(read("beat", quiet), "None");
  EXPECT_TRUE(write_music_member(*audio.game.host, quiet, "volume", Value::integer(1)));
  // The ignored write must not create a record as a side effect.
  EXPECT_EQ(world().musics.count(quiet), 0u);
  // The read and the write both miss the record in the same frame, yet they share one warning.
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings()[0].rfind("entity has no 'music'", 0), 0u);
}

TEST(MusicAssignment, AMusicThatCannotPlayReplacesThePlayingOneWithSilence) {
  AudioGame audio("def set_music(e, v):\n    e.music = v\n");
  // The record stores its music as a number, so both names are turned into ids for building the
  // values and comparing them later.
  const auto theme = static_cast<std::uint32_t>(audio.name("theme"));
  const auto broken = static_cast<std::uint32_t>(audio.name("broken"));
  audio.file("theme.mod", tavlo_test::writeMod({}));
  audio.file("broken.mod", {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd'});
  const TvEntityId e = audio.game.spawn();
  auto music_value = [&](std::uint32_t name) {
    TvMusicData asked;
    asked.music = name;
    asked.volume = 0.5f;
    return audio.game.engine_value("Music", asked);
  };

  // A decoder has to be playing first, or the later check that none remains would prove nothing.
  ASSERT_EQ(audio.game.outcome("set_music", {Game::entity(e), music_value(theme)}), "ok");
  ASSERT_NE(audio.game.engine.getMusicDecoder(e), nullptr);
  EXPECT_EQ(audio.game.world().musics.at(e).music, theme);
  EXPECT_EQ(audio.game.world().musics.at(e).volume, 0.5f);

  // Capture starts after the good assignment, so the output holds only what the broken file
  // caused.
  testing::internal::CaptureStdout();
  ASSERT_EQ(audio.game.outcome("set_music", {Game::entity(e), music_value(broken)}), "ok");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Music 'broken' plays silence: it is not a tracker module Tavlo can read\n");
  EXPECT_EQ(audio.game.engine.getMusicDecoder(e), nullptr);
  // The record survives the failure: its music id is cleared to 0, but the volume asked for is
  // kept.
  ASSERT_EQ(audio.game.world().musics.count(e), 1u);
  EXPECT_EQ(audio.game.world().musics.at(e).music, 0u);
  EXPECT_EQ(audio.game.world().musics.at(e).volume, 0.5f);
  Value beat;
  ASSERT_TRUE(read_music_member(*audio.game.host, e, "beat", &beat));
  EXPECT_TRUE(beat.is_nil());
  const std::vector<std::string> warnings = audio.game.log_at(kTvLogWarning);
  // Two warnings come from the assignment and one from reading beat afterwards.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0], "Music 'broken' plays silence: it is not a tracker module Tavlo can read");
  EXPECT_EQ(warnings[1].rfind("could not start music 'broken'", 0), 0u);
  EXPECT_EQ(warnings[2], "music does not exist or is not playing, so 'beat' is None");
}

}  // namespace
}  // namespace tavlo_script::binding_test
