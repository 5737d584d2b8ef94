// The Engine's tick block: sound components mixed from the sound cache, which
// loads each sound once, converts it to 44100 Hz and keeps failures silent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/fake_script_runtime.h"
#include "engine/testing/test_delegate.h"
#include "engine/tests/ramp_decoder.h"
#include "test-support/wav_writer.h"

namespace {

using Block = std::vector<float>;

// Runs a real Engine on a fake host and script runtime, and checks the samples that each tick
// writes. A test puts a WAV file into the host, adds components that name it, then ticks; the
// engine loads the sound when it is first needed and mixes it into the block. Expected values
// follow from the sample 16384, which is 0.5 of full scale, and from 1470 frames per tick.
class EngineAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setScriptRuntime(&runtime);
    // What start() prints is caught and dropped, to keep it out of the test output.
    testing::internal::CaptureStdout();
    engine.start();
    testing::internal::GetCapturedStdout();
  }

  // A sound component on a new entity, all on the left side at full volume.
  TvSoundData& addSound(const std::string& name) {
    const TvEntityId entity = engine.world.spawn(0);
    TvSoundData& sound = engine.world.sounds[entity];
    sound = {.sound = static_cast<std::uint32_t>(runtime.internString(name)), .volume = 1.0f, .pan = -1.0f};
    return sound;
  }

  Block tick() {
    // The block starts at 7, a value no test expects, so frames the engine fails to write show up.
    Block block(kTvAudioFramesPerTick * kTvAudioChannels, 7.0f);
    engine.update(TvInputData{}, block.data());
    return block;
  }

  static std::size_t soundingFrames(const Block& block) {
    std::size_t count = 0;
    // Just the left sample is looked at, which is enough because addSound pans everything to the
    // left.
    for (std::size_t f = 0; f < block.size() / 2; ++f) count += block[2 * f] != 0.0f;
    return count;
  }

  // The engine keeps pointers to the host and the runtime, so it is declared last and destroyed
  // first.
  TestDelegate host;
  FakeScriptRuntime runtime;
  Engine engine{&host};
};

TEST_F(EngineAudio, SoundsAreMixedIntoEachTickBlockUntilTheyEnd) {
  host.files["beep.wav"] = tavlo_test::writeWavInts(std::vector<std::int64_t>(2000, 16384));
  TvSoundData& first = addSound("beep");
  TvSoundData& second = addSound("beep");
  second.delay = 1000;

  const Block block0 = tick();
  EXPECT_EQ(block0[0], 0.5f);
  // The second sound starts at frame 1000, where the two add up: 0.5 + 0.5.
  EXPECT_EQ(block0[2 * 1000], 1.0f);
  EXPECT_EQ(block0[1], 0.0f);
  const Block block1 = tick();
  // The first sound has 2000 frames and played 1470 of them in block 0, so its last is frame 529
  // here. From frame 530 the delayed one plays alone.
  EXPECT_EQ(block1[2 * 529], 1.0f);
  EXPECT_EQ(block1[2 * 530], 0.5f);
  EXPECT_TRUE(first.finished);
  EXPECT_FALSE(second.finished);
  // Two components share one cached sound, so the file is read once.
  EXPECT_EQ(host.assetReads, 1);
  EXPECT_EQ(host.openAssets, 0);

  // Without a block nothing is mixed and nothing advances.
  const TvSoundData before = second;
  engine.update(TvInputData{}, nullptr);
  EXPECT_EQ(second, before);
}

TEST_F(EngineAudio, SoundsAtOtherRatesLastAsLongAsInTheirFiles) {
  host.files["low.wav"] = tavlo_test::writeWavInts(std::vector<std::int64_t>(1000, 16384), {.sampleRate = 22050});
  addSound("low");
  const std::size_t heard = soundingFrames(tick()) + soundingFrames(tick());
  // 1000 frames at 22050 Hz become about 2000 at 44100 Hz, spread over two ticks; the tolerance
  // leaves room for the ends of the conversion.
  EXPECT_NEAR(static_cast<double>(heard), 2000.0, 4.0);
  EXPECT_EQ(engine.getSound(runtime.internString("low"))->sampleRate, 44100u);
}

TEST_F(EngineAudio, UnusableSoundsAreReportedOnceAndStaySilent) {
  host.files["beep8.wav"] = tavlo_test::writeWavInts(std::vector<std::int64_t>(2000, 64), {.bitsPerSample = 8});
  addSound("beep8");
  addSound("beep8");
  addSound("ghost");
  testing::internal::CaptureStderr();
  const Block block0 = tick();
  const Block block1 = tick();
  // Two components over two ticks give one message, and ghost, which has no file at all, gives
  // none.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "beep8.wav: Unsupported PCM bit depth (8)\n");
  EXPECT_EQ(block0, Block(block0.size(), 0.0f));
  EXPECT_EQ(block1, Block(block1.size(), 0.0f));
  const WavData* ghost = engine.getSound(runtime.internString("ghost"));
  // A missing sound still has a record, one without samples, so callers get no null for it.
  ASSERT_NE(ghost, nullptr);
  EXPECT_TRUE(ghost->samples.empty());
  EXPECT_EQ(host.openAssets, 0);
}

TEST_F(EngineAudio, ASoundWithoutFramesIsSilenceThatEnds) {
  host.files["none.wav"] = tavlo_test::writeWavInts({});
  TvSoundData& once = addSound("none");
  TvSoundData& looped = addSound("none");
  looped.loop = 1;
  TvSoundData& later = addSound("none");
  // The delay is 1480 frames: 10 are left after the first tick, so this sound ends in the second.
  later.delay = kTvAudioFramesPerTick + 10;
  const Block block = tick();
  EXPECT_EQ(block, Block(block.size(), 0.0f));
  EXPECT_TRUE(once.finished);
  // A looping sound does not finish, even with no frames to repeat.
  EXPECT_FALSE(looped.finished);
  EXPECT_FALSE(later.finished) << "its delay is not over";
  tick();
  EXPECT_TRUE(later.finished);
  EXPECT_NE(engine.getSound(runtime.internString("none"))->channels, 0u);
}

TEST_F(EngineAudio, MusicsWithADecoderAddToTheSounds) {
  host.files["beep.wav"] = tavlo_test::writeWavInts(std::vector<std::int64_t>(2000, 16384));
  addSound("beep");
  const TvEntityId playing = engine.world.spawn(0);
  engine.world.musics[playing] = {.loop = 1, .volume = 1.0f, .pan = -1.0f};
  auto decoder = std::make_unique<RampDecoder>(1000, 700);
  // The reference is taken before the move, which leaves the unique_ptr empty.
  RampDecoder& ramp = *decoder;
  engine.setMusicDecoder(playing, std::move(decoder));
  const TvEntityId silent = engine.world.spawn(0);
  engine.world.musics[silent] = {.volume = 1.0f};

  // The sum goes past full scale, so it is read as mixed, before the tick limits it.
  engine.update(TvInputData{}, nullptr);
  Block block(kTvAudioFramesPerTick * kTvAudioChannels, 7.0f);
  engine.renderAudio(block.data(), kTvAudioFramesPerTick);
  for (std::uint32_t f = 0; f < kTvAudioFramesPerTick; ++f) {
    // The ramp starts again after 1000 frames: at f = 999 the sum is about 1.476, and at f = 1000
    // it is 0.5 again.
    ASSERT_EQ(block[2 * f], 0.5f + static_cast<float>(f % 1000) / 1024.0f) << f;
  }
  EXPECT_EQ(ramp.seeks, 1);
  // 1470 frames played, less one full pass of 1000, leaves position 470.
  EXPECT_EQ(engine.world.musics[playing].position, kTvAudioFramesPerTick - 1000);
  // A music without a decoder is left untouched, its position included.
  EXPECT_EQ(engine.world.musics[silent], (TvMusicData{.volume = 1.0f}));
}

}  // namespace
