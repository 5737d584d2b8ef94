// The peak limiter on the mixed block: blocks inside full scale pass untouched,
// louder ones come down inside [-1, 1] without steps, and a real loud General MIDI
// chord song stays inside full scale through the Engine's ticks.
#include "engine/peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/fake_script_runtime.h"
#include "engine/testing/test_delegate.h"
#include "test-support/smf_writer.h"

namespace {

using Block = std::vector<float>;
constexpr std::uint32_t kFrames = kTvAudioFramesPerTick;

float largestStep(const Block& signal) {
  float step = 0.0f;
  for (std::size_t i = 2; i < signal.size(); ++i) step = std::max(step, std::fabs(signal[i] - signal[i - 2]));
  return step;
}

float peakOf(const Block& signal) {
  float peak = 0.0f;
  for (const float sample : signal) peak = std::max(peak, std::fabs(sample));
  return peak;
}

TEST(PeakLimiter, BlocksInsideFullScalePassBitForBitWhileAtRest) {
  Block block(kFrames * 2);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = std::sin(0.01f * static_cast<float>(i)) * (i % 2 ? -1.0f : 1.0f);
  block[100] = 1.0f;
  block[101] = -1.0f;
  const Block mixed = block;
  TvPeakLimiter limiter;
  tvLimitPeaks(limiter, block.data(), kFrames);
  EXPECT_EQ(block, mixed);
  EXPECT_EQ(limiter.gain, 1.0f);
}

TEST(PeakLimiter, ALoudBurstComesDownSmoothlyAndTheGainReturnsToRest) {
  // A 440 Hz tone at 0.8 that doubles for a few milliseconds in the middle of the second block.
  constexpr int kBlocks = 6;
  Block mixed(kFrames * 2 * kBlocks);
  for (std::size_t f = 0; f < mixed.size() / 2; ++f) {
    const float level = f >= kFrames + 600 && f < kFrames + 800 ? 1.6f : 0.8f;
    mixed[2 * f] = mixed[2 * f + 1] = level * std::sin(2 * 3.14159265f * 440.0f * static_cast<float>(f) / 44100.0f);
  }
  Block limited = mixed;
  TvPeakLimiter limiter;
  for (int b = 0; b < kBlocks; ++b) tvLimitPeaks(limiter, limited.data() + b * kFrames * 2, kFrames);

  EXPECT_LE(peakOf(limited), 1.0f);
  EXPECT_LE(largestStep(limited), largestStep(mixed));
  // The first block is untouched; the burst is held at full scale, not squashed.
  EXPECT_TRUE(std::equal(limited.begin(), limited.begin() + kFrames * 2, mixed.begin()));
  EXPECT_GT(peakOf(Block(limited.begin() + kFrames * 2, limited.begin() + kFrames * 4)), 0.99f);
  // By the last block the limiter is at rest again and passes the tone as mixed.
  EXPECT_EQ(limiter.gain, 1.0f);
  EXPECT_TRUE(std::equal(limited.end() - kFrames * 2, limited.end(), mixed.end() - kFrames * 2));
}

TEST(PeakLimiter, BrokenSamplesBecomeSilenceNotNoise) {
  Block block(kFrames * 2, 0.25f);
  block[10] = NAN;
  block[21] = INFINITY;
  TvPeakLimiter limiter;
  tvLimitPeaks(limiter, block.data(), kFrames);
  for (const float sample : block) ASSERT_TRUE(std::fabs(sample) <= 0.25f);
  EXPECT_EQ(block[10], 0.0f);
  EXPECT_EQ(block[21], 0.0f);
}

// 16 channels of 8-note chords at full velocity over Debian's General MIDI font:
// about 128 voices at once, far past full scale when mixed.
std::vector<std::uint8_t> loudChordSong() {
  constexpr int kDivision = 480;
  constexpr int kBeats = 6;
  constexpr int kChannels = 16;
  constexpr int kNotes = 8;
  std::vector<tavlo_test::SmfTrack> tracks(kChannels);
  for (int channel = 0; channel < kChannels; ++channel) {
    tavlo_test::SmfTrack& track = tracks[channel];
    if (channel != 9) track.programChange(0, channel, 16 + channel * 3);
    for (int beat = 0; beat < kBeats; ++beat) {
      const int root = 40 + (channel * 5 + beat * 7) % 24;
      for (int note = 0; note < kNotes; ++note) {
        if (beat > 0) track.noteOff(note == 0 ? kDivision : 0, channel, 40 + (channel * 5 + (beat - 1) * 7) % 24 + note * 3);
      }
      for (int note = 0; note < kNotes; ++note) track.noteOn(0, channel, root + note * 3, 127);
    }
    track.endOfTrack(kDivision);
  }
  return tavlo_test::writeSmf(kDivision, tracks);
}

TEST(PeakLimiter, ALoudGeneralMidiChordSongStaysInsideFullScale) {
  const std::filesystem::path fontFile = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  std::ifstream in(fontFile, std::ios::binary);
  if (!in) GTEST_SKIP() << "TimGM6mb.sf2 is not installed (package timgm6mb-soundfont)";
  const std::vector<std::uint8_t> font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  // Two engines play the song alike: one hands out its ticks' blocks, the other's
  // mix is taken before the limiter.
  struct Player {
    TestDelegate host;
    FakeScriptRuntime runtime;
    Engine engine{&host};
  };
  Player limitedRun, rawRun;
  for (Player* player : {&limitedRun, &rawRun}) {
    player->host.files["song.mid"] = loudChordSong();
    player->host.files[std::string(kTvGeneralMidiSoundFont)] = font;
    player->engine.setScriptRuntime(&player->runtime);
    ::testing::internal::CaptureStdout();
    player->engine.start();
    const TvEntityId entity = player->engine.world.spawn(0);
    TvMusicData& music = player->engine.world.musics[entity];
    music = player->engine.createMusicDecoder(entity, player->engine.getMusic(player->runtime.internString("song")));
    music.volume = 1.0f;
    ::testing::internal::GetCapturedStdout();
  }

  constexpr int kTicks = 90;
  Block limited, raw;
  Block block(kFrames * 2);
  for (int tick = 0; tick < kTicks; ++tick) {
    limitedRun.engine.update(TvInputData{}, block.data());
    limited.insert(limited.end(), block.begin(), block.end());
    rawRun.engine.update(TvInputData{}, nullptr);
    rawRun.engine.renderAudio(block.data(), kFrames);
    raw.insert(raw.end(), block.begin(), block.end());
  }
  ASSERT_GT(peakOf(raw), 1.2f) << "the song is meant to clip unlimited";
  EXPECT_LE(peakOf(limited), 1.0f);
  EXPECT_LE(largestStep(limited), largestStep(raw));
}

}  // namespace
