/*
 * Checks what the sound and music constructors make of script arguments: the record's fields, the
 * limits on pitch and delay, and the wording and kind of refusals. The fixture registers one
 * playable sound and one playable music, and tests that need another asset add its name and file
 * before constructing. Calls go through `construct`, which folds result, error text and error kind
 * into one string to compare. `sound` builds on it for calls that must succeed and returns the
 * record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "script/binding/tests/audio_fixture.h"
#include "script/binding/value_natives.h"
#include "test-support/tracker_writer.h"
#include "test-support/wav_writer.h"

namespace tavlo_script::binding_test {
namespace {

// GoogleTest makes a new fixture for each test, so assets and host state do not carry over between
// them.
class AudioConstructors : public ::testing::Test {
 protected:
  AudioConstructors() {
    beep = audio.name("beep");
    theme = audio.name("theme");
    audio.file("beep.wav", tavlo_test::writeWav(std::vector<double>(100, 0.5)));
    audio.file("theme.mod", tavlo_test::writeMod({}));
  }

  // The value made, or the error as "ValueError: ..." / "TypeError: ..." (the kind the VM would raise).
  std::string construct(bool music, const CallArguments& call, Value* out) {
    std::string error;
    EngineHost& host = *audio.game.host;
    const bool made =
        music ? construct_music(host, call.args(), out, &error) : construct_sound(host, call.args(), out, &error);
    // Taken on success too, so that a mark set without a refusal shows up as an outcome of its
    // own.
    const bool value_error = host.take_value_error();
    if (made) return value_error ? "ok, yet marked a value error" : "ok";
    return std::string(value_error ? "ValueError: " : "TypeError: ") + error;
  }
  TvSoundData sound(const CallArguments& call) {
    Value value;
    // EXPECT rather than ASSERT, because GoogleTest's fatal checks cannot be used in a function
    // that returns a value.
    EXPECT_EQ(construct(false, call, &value), "ok");
    return record_of<TvSoundData>(value);
  }
  Value text(std::string_view s) { return audio.game.values().s(s); }

  AudioGame audio;
  std::uint64_t beep = 0;
  std::uint64_t theme = 0;
};

TEST_F(AudioConstructors, ASoundHoldsItsAssetAndDefaultSettings) {
  TvSoundData expected;
  expected.sound = static_cast<std::uint32_t>(beep);
  expected.volume = 1.0f;
  expected.pitch = 1.0f;
  // Comparing the whole record also checks that the fields not set above keep their defaults.
  EXPECT_EQ(sound(CallArguments().arg(text("beep"))), expected);

  // The arguments mix types on purpose: `pan` gets an integer, and `loop` a text that counts as
  // true.
  const TvSoundData set = sound(CallArguments()
                                    .arg(text("beep"))
                                    .keyword("volume", Value::number(0.5))
                                    .keyword("pan", Value::integer(-1))
                                    .keyword("loop", text("yes"))
                                    .keyword("delay", Value::number(0.5))
                                    .keyword("pitch", Value::number(2.5)));
  EXPECT_EQ(set.volume, 0.5f);
  EXPECT_EQ(set.pan, -1.0f);
  EXPECT_EQ(set.loop, 1);
  // Half a second at 44100 frames a second.
  EXPECT_EQ(set.delay, 22050u);
  EXPECT_EQ(set.pitch, 2.5f);
  EXPECT_EQ(set.position, 0u);
  EXPECT_EQ(set.finished, 0);
  EXPECT_EQ(set.fraction, 0.0f);
}

TEST_F(AudioConstructors, PitchAndDelayAreKeptInRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double pitch;
    // Values outside 0.25 to 4 move to the nearer end, NaN gives the normal pitch 1, and 0.5 stays
    // as it is.
    float stored;
  } pitches[] = {{10, 4.0f}, {0, 0.25f}, {-3, 0.25f}, {nan, 1.0f}, {0.5, 0.5f}};
  for (const auto& c : pitches) {
    EXPECT_EQ(sound(CallArguments().arg(text("beep")).keyword("pitch", Value::number(c.pitch))).pitch, c.stored)
        << c.pitch;
  }
  const struct {
    double seconds;
    // A huge delay stops at one hour, 3600 * 44100 = 158760000 frames. Fractions of a frame are
    // dropped: 0.99999 * 44100 is about 44099.56 and gives 44099.
    std::uint32_t frames;
  } delays[] = {{2, 88200}, {-1, 0}, {nan, 0}, {1e12, 3600u * 44100u}, {0.99999, 44099}};
  for (const auto& c : delays) {
    EXPECT_EQ(sound(CallArguments().arg(text("beep")).keyword("delay", Value::number(c.seconds))).delay, c.frames)
        << c.seconds;
  }
}

TEST_F(AudioConstructors, ADelayCountsSecondsHeardOnASoundOfAnotherRate) {
  audio.name("slow");
  tavlo_test::WavOptions options;
  options.sampleRate = 22050;
  audio.file("slow.wav", tavlo_test::writeWav(std::vector<double>(22050, 0.25), options));
  // Two seconds at 44100 make 88200 frames; counting at the file's own rate of 22050 would give
  // 44100.
  EXPECT_EQ(sound(CallArguments().arg(text("slow")).keyword("delay", Value::integer(2))).delay, 88200u);
}

TEST_F(AudioConstructors, AMusicHoldsItsAssetAndSettings) {
  Value value;
  ASSERT_EQ(construct(true, CallArguments().arg(text("theme")), &value), "ok");
  TvMusicData expected;
  expected.music = static_cast<std::uint32_t>(theme);
  expected.volume = 1.0f;
  EXPECT_EQ(record_of<TvMusicData>(value), expected);

  ASSERT_EQ(construct(true,
                      CallArguments()
                          .arg(text("theme"))
                          .keyword("volume", Value::number(0.25))
                          .keyword("pan", Value::number(0.5))
                          .keyword("loop", Value::boolean(true)),
                      &value),
            "ok");
  // `expected` still holds the asset from the first comparison, so only the changed settings are
  // updated.
  expected.volume = 0.25f;
  expected.pan = 0.5f;
  expected.loop = 1;
  EXPECT_EQ(record_of<TvMusicData>(value), expected);
}

TEST_F(AudioConstructors, RefusalsSayWhatWentWrongAndOnlyMissingAssetsAreValueErrors) {
  // The 8-bit file exists but cannot be decoded, which must read differently from a name with no
  // sound behind it.
  audio.name("beep8");
  tavlo_test::WavOptions eight_bit;
  eight_bit.bitsPerSample = 8;
  audio.file("beep8.wav", tavlo_test::writeWav({0.5, 0.5}, eight_bit));
  // A music whose file has no content is expected to be reported as not found, unlike the
  // undecodable sound above.
  audio.file("empty.mod", {});
  audio.name("empty");

  const std::string sound_missing = "ValueError: Sound 'nope' not found. For sounds inside a sound bank, use 'bank/sound'.";
  const std::string music_missing =
      "ValueError: Music 'nope' not found. Use the asset name without its extension (.ogg, .mid, .mod, .xm, .it, .s3m).";
  const struct {
    bool music;
    CallArguments call;
    std::string outcome;
  } cases[] = {
      {false, CallArguments().arg(text("nope")), sound_missing},
      // The file is there: it is not called missing.
      {false, CallArguments().arg(text("beep8")),
       "ValueError: Sound 'beep8' cannot be decoded: beep8.wav is not a WAV file Tavlo can play."},
      {false, CallArguments(), "ValueError: Sound '' not found. For sounds inside a sound bank, use 'bank/sound'."},
      {false, CallArguments().arg(text("beep")).keyword("speed", Value::integer(2)),
       "TypeError: extra keyword arguments given"},
      // The keyword check comes first, even for a missing asset.
      {false, CallArguments().arg(text("nope")).keyword("volume", Value::integer(1)).keyword("vol", Value::integer(1)),
       "TypeError: extra keyword arguments given"},
      {true, CallArguments().arg(text("nope")), music_missing},
      {true, CallArguments().arg(text("empty")),
       "ValueError: Music 'empty' not found. Use the asset name without its extension (.ogg, .mid, .mod, .xm, .it, "
       ".s3m)."},
      {true, CallArguments().arg(text("theme")).keyword("delay", Value::integer(1)),
       "TypeError: extra keyword arguments given"},
  };
  for (const auto& c : cases) {
    // Starts as an integer, so a constructor that stored an object before refusing would fail the
    // is_int check below.
    Value value = Value::integer(7);
    EXPECT_EQ(construct(c.music, c.call, &value), c.outcome);
    EXPECT_TRUE(value.is_int()) << c.outcome;  // nothing was made
  }
}

TEST_F(AudioConstructors, AnUnreadableSoundIsReportedOnceHoweverOftenItIsAskedFor) {
  audio.name("beep8");
  tavlo_test::WavOptions eight_bit;
  eight_bit.bitsPerSample = 8;
  audio.file("beep8.wav", tavlo_test::writeWav({0.5, 0.5}, eight_bit));
  // Capturing starts after the setup, so only output from the constructor calls is compared.
  testing::internal::CaptureStderr();
  Value value;
  for (int i = 0; i < 3; ++i) {
    // rfind from position 0 is a prefix test: each attempt must be refused, not just the first.
    EXPECT_EQ(construct(false, CallArguments().arg(text("beep8")), &value).rfind("ValueError: Sound 'beep8'", 0), 0u);
  }
  // Exact equality makes a second report fail the test, as well as a missing one.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "beep8.wav: Unsupported PCM bit depth (8)\n");
}

}  // namespace
}  // namespace tavlo_script::binding_test
