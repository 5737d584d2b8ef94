// mixMusic over a scripted decoder: gains, the decoder's chunking, the end of a
// music, looping, and a looping decoder that gives nothing.

#include "engine/music_mix.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio_format.h"
#include "engine/sound_mix.h"
#include "engine/tests/ramp_decoder.h"

namespace {

using Block = std::vector<float>;

// The block starts at 1.0 rather than silence, so a mixer that overwrote instead of adding would
// fail. The decoder's right channel is the negated left, which exposes swapped channels.
TEST(MusicMix, AddsDecoderFramesScaledByPanGains) {
  RampDecoder decoder(5000, 400);
  TvMusicData music{.volume = 0.5f, .pan = 0.25f};
  Block out(kAudioBlockSamples, 1.0f);
  mixMusic(music, decoder, out.data(), kAudioBlockFrames);
  const PanGains gains = panGains(0.5f, 0.25f);
  for (std::uint32_t f = 0; f < kAudioBlockFrames; ++f) {
    // Exact comparison works because f / 1024 has no rounding in a float, and the gain and the sum
    // are applied in the same order as expected of the mixer.
    ASSERT_EQ(out[2 * f], 1.0f + static_cast<float>(f) / 1024.0f * gains.left) << f;
    ASSERT_EQ(out[2 * f + 1], 1.0f + -static_cast<float>(f) / 1024.0f * gains.right) << f;
  }
  EXPECT_EQ(music.position, kAudioBlockFrames);
  EXPECT_EQ(decoder.loops, std::vector<bool>{false});

  Block hardLeft(kAudioBlockSamples, 0.0f);
  TvMusicData left{.volume = 1.0f, .pan = -1.0f};
  RampDecoder second(5000, 5000);
  mixMusic(left, second, hardLeft.data(), kAudioBlockFrames);
  // Full volume panned hard left gives gains of exactly 1 and 0, so the left channel shows the
  // bare ramp; the next test relies on this.
  EXPECT_EQ(hardLeft[2 * 100], 100.0f / 1024.0f);
  EXPECT_EQ(hardLeft[2 * 100 + 1], 0.0f);
}

TEST(MusicMix, EndsOrLoopsWhereTheDecoderRunsOut) {
  RampDecoder once(1000, 300);
  TvMusicData plain{.volume = 1.0f, .pan = -1.0f};
  Block out(kAudioBlockSamples, 0.0f);
  mixMusic(plain, once, out.data(), kAudioBlockFrames);
  EXPECT_TRUE(plain.finished);
  EXPECT_EQ(plain.position, 1000u);
  EXPECT_EQ(out[2 * 999], 999.0f / 1024.0f);
  for (std::uint32_t f = 1000; f < kAudioBlockFrames; ++f) ASSERT_EQ(out[2 * f], 0.0f) << f;
  const Block before = out;
  mixMusic(plain, once, out.data(), kAudioBlockFrames);
  // Mixing adds to the block, so a finished music that still played would change it.
  EXPECT_EQ(out, before);

  RampDecoder looping(1000, 300);
  TvMusicData looped{.loop = 1, .volume = 1.0f, .pan = -1.0f};
  Block wrapped(kAudioBlockSamples, 0.0f);
  mixMusic(looped, looping, wrapped.data(), kAudioBlockFrames);
  EXPECT_FALSE(looped.finished);
  EXPECT_EQ(looping.seeks, 1);
  // Position restarts with the loop: after 1000 frames and one seek, only the frames since the
  // wrap count.
  EXPECT_EQ(looped.position, kAudioBlockFrames - 1000);
  for (std::uint32_t f = 0; f < kAudioBlockFrames; ++f) {
    ASSERT_EQ(wrapped[2 * f], static_cast<float>(f % 1000) / 1024.0f) << f;
  }
  EXPECT_EQ(looping.loops, std::vector<bool>{true});
}

TEST(MusicMix, LoopingDecoderWithNothingToGiveLeavesTheBlockAndTriesAgain) {
  RampDecoder empty(0, 300);
  TvMusicData looped{.loop = 1};
  Block out(kAudioBlockSamples, 0.0f);
  mixMusic(looped, empty, out.data(), kAudioBlockFrames);
  EXPECT_EQ(out, Block(kAudioBlockSamples, 0.0f));
  EXPECT_FALSE(looped.finished);
  // One seek per block is the limit when nothing comes back; seeking until frames arrived would
  // never end. The music stays unfinished, so the next block seeks once more.
  EXPECT_EQ(empty.seeks, 1);
  mixMusic(looped, empty, out.data(), kAudioBlockFrames);
  EXPECT_EQ(empty.seeks, 2);
}

}  // namespace
