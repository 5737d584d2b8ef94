/*
 * Checks the script-visible members of an entity's sound by reading and writing them by name and
 * comparing the results with the world's sound record. The fixture gives one entity a sound with
 * known settings, and each test changes that record through write_sound_member or directly. Times
 * cross the script boundary in seconds but are stored as frame counts at 44100 a second, so most
 * expected numbers are conversions between the two. The last test also renders audio, to show that
 * a rewound sound is heard again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio_format.h"
#include "script/binding/member_natives.h"
#include "script/binding/tests/audio_fixture.h"
#include "test-support/wav_writer.h"

namespace tavlo_script::binding_test {
namespace {

// At 44100 frames a second this gives the duration of 0.1 that the reads expect, and it is the
// highest position a write to time may store.
constexpr std::uint32_t kBeepFrames = 4410;  // a tenth of a second

// The entity is spawned from audio.game in a member initializer, so audio must stay declared
// before e. The constructor body runs after both and fills in the sound record.
class SoundMembers : public ::testing::Test {
 protected:
  SoundMembers() {
    beep = static_cast<std::uint32_t>(audio.name("beep"));
    audio.file("beep.wav", tavlo_test::writeWav(std::vector<double>(kBeepFrames, 0.5)));
    TvSoundData& sound = world().sounds[e];
    sound.sound = beep;
    sound.volume = 0.5f;
    sound.pan = -0.25f;
    sound.pitch = 2.0f;
    sound.loop = 1;
    // 1470 / 44100 is one thirtieth of a second, the 0.0333 that time reads; 22050 in delay reads
    // as 0.5.
    sound.position = 1470;
    sound.delay = 22050;
  }

  World& world() { return audio.game.world(); }
  TvSoundData& sound() { return world().sounds.at(e); }
  // The member as repr shows it, or "not a member".
  std::string read(std::string_view member, TvEntityId id) {
    // A value no test expects, so a read that reports success without setting its result shows up
    // as -99.
    Value value = Value::integer(-99);
    if (!read_sound_member(*audio.game.host, id, member, &value)) return "not a member";
    return audio.game.repr(value);
  }
  std::string read(std::string_view member) { return read(member, e); }
  bool write(std::string_view member, Value value, TvEntityId id) {
    return write_sound_member(*audio.game.host, id, member, value);
  }
  bool write(std::string_view member, Value value) { return write(member, value, e); }
  std::vector<std::string> warnings() { return audio.game.log_at(kTvLogWarning); }

  AudioGame audio;
  TvEntityId e = audio.game.spawn();
  std::uint32_t beep = 0;
};

// Pitch is 2.0 here, yet time, delay and duration come out as plain frames / 44100, so pitch must
// not scale them.
TEST_F(SoundMembers, ReadsGiveSettingsAndSecondsAtTheAssetsRate) {
  const struct {
    const char* member;
    const char* reads;
  } cases[] = {
      {"volume", "0.5"},    {"pan", "-0.25"},  {"pitch", "2.0"},
      {"loop", "True"},     {"finished", "False"},
      {"time", "0.03333333333333333"},  // one tick of frames
      {"delay", "0.5"},     {"duration", "0.1"}, {"speed", "not a member"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.member), c.reads) << c.member;

  // A sound whose asset has no samples has no length; its times count at 44100 Hz.
  sound().sound = static_cast<std::uint32_t>(audio.name("silent"));
  EXPECT_EQ(read("duration"), "0.0");
  EXPECT_EQ(read("delay"), "0.5");
  // A sound without samples is a normal case and must not fill the log.
  EXPECT_TRUE(warnings().empty());
}

// The return value tells whether the name is a member, not whether anything was stored, so a write
// to a missing sound still returns true.
TEST_F(SoundMembers, AMissingSoundReadsNilAndIgnoresWritesWarningOncePerFrame) {
  const TvEntityId quiet = audio.game.spawn();
  EXPECT_EQ(read("volume", quiet), "None");
  EXPECT_EQ(read("time", quiet), "None");
  EXPECT_TRUE(write("volume", Value::integer(1), quiet));
  // The ignored write must not create a sound record as a side effect.
  EXPECT_EQ(world().sounds.count(quiet), 0u);
  // Two reads and one write in the same frame share a single warning.
  ASSERT_EQ(warnings().size(), 1u);
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the rest
  // of the message free.
  EXPECT_EQ(warnings()[0].rfind("entity has no 'sound'", 0), 0u);

  // A new frame lets the same warning be logged once more.
  audio.game.next_frame();
  EXPECT_EQ(read("pan", quiet), "None");
  EXPECT_EQ(warnings().size(), 2u);
}

// Pitch is held to 0.25 through 4, and nan becomes 1. Negative or nan times become 0, and too
// large ones stop at a limit that differs by member.
TEST_F(SoundMembers, WritesKeepPitchAndTimesInRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double value;
    float pitch;
  } pitches[] = {{10, 4.0f}, {0, 0.25f}, {nan, 1.0f}, {1.5, 1.5f}};
  for (const auto& c : pitches) {
    ASSERT_TRUE(write("pitch", Value::number(c.value)));
    EXPECT_EQ(sound().pitch, c.pitch) << c.value;
  }
  EXPECT_EQ(read("pitch"), "1.5");

  // 0.05 s is 2205 frames and is kept, while 0.2 s would be 8820 and stops at the 4410 frames of
  // the beep. Delay has no such end and stops only at the largest 32-bit count.
  const struct {
    const char* member;
    double seconds;
    std::uint32_t frames;
  } times[] = {
      {"delay", 0.5, 22050},
      {"delay", -2, 0},
      {"delay", nan, 0},
      {"delay", 1e300, std::numeric_limits<std::uint32_t>::max()},
      {"time", 0.05, 2205},
      {"time", -1, 0},
      {"time", nan, 0},
      {"time", 1e300, kBeepFrames},  // the end of the sound
      {"time", 0.2, kBeepFrames},
  };
  for (const auto& c : times) {
    ASSERT_TRUE(write(c.member, Value::number(c.seconds)));
    EXPECT_EQ(std::string_view(c.member) == "delay" ? sound().delay : sound().position, c.frames)
        << c.member << " " << c.seconds;
  }

  // Without samples there is no end to stop at.
  sound().sound = static_cast<std::uint32_t>(audio.name("silent"));
  ASSERT_TRUE(write("time", Value::integer(2)));
  // 2 s * 44100 = 88200, stored unclamped.
  EXPECT_EQ(sound().position, 88200u);
}

TEST_F(SoundMembers, PlainSettingsAreStoredAndDurationIsReadOnly) {
  ASSERT_TRUE(write("volume", Value::integer(2)));
  ASSERT_TRUE(write("pan", Value::number(0.75)));
  // The fixture starts loop at 1, so the 0 expected below can only come from this write.
  ASSERT_TRUE(write("loop", audio.game.values().s("")));
  EXPECT_EQ(sound().volume, 2.0f);
  EXPECT_EQ(sound().pan, 0.75f);
  EXPECT_EQ(sound().loop, 0);

  // The whole record is compared, so a duration write that touched some other field would be
  // caught too.
  const TvSoundData before = sound();
  EXPECT_TRUE(write("duration", Value::integer(3)));
  EXPECT_EQ(sound(), before);
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings()[0], "sound.duration is read only");
  // Writing finished returns false although it can be read, whereas the read-only duration returns
  // true and logs a warning.
  EXPECT_FALSE(write("finished", Value::boolean(false)));
}

// Writing time must reset three things together: the position, the fraction between frames and the
// finished flag.
TEST_F(SoundMembers, SettingTheTimeReplaysAFinishedSound) {
  // The buffer is sized in samples, while renderAudio is given a count of frames.
  std::vector<float> block(kAudioBlockSamples);
  sound().loop = 0;
  // With a delay left over from the fixture, the block rendered after the rewind would begin with
  // silence.
  sound().delay = 0;
  sound().pitch = 1.0f;
  sound().position = kBeepFrames;
  sound().fraction = 0.5f;
  sound().finished = 1;
  // Rendering while finished gives the silent baseline; without it the later positive samples
  // would not prove that the write restarted the sound.
  audio.game.engine.renderAudio(block.data(), kAudioBlockFrames);
  EXPECT_EQ(block[0], 0.0f);

  ASSERT_TRUE(write("time", Value::integer(0)));
  EXPECT_EQ(sound().position, 0u);
  EXPECT_EQ(sound().fraction, 0.0f);
  EXPECT_EQ(sound().finished, 0);
  EXPECT_EQ(read("finished"), "False");
  audio.game.engine.renderAudio(block.data(), kAudioBlockFrames);
  // The beep is a constant 0.5, so its first samples are already above zero.
  EXPECT_GT(block[0], 0.0f);
  EXPECT_GT(block[1], 0.0f);
}

}  // namespace
}  // namespace tavlo_script::binding_test
