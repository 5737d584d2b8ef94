// tvMixSound against exact float results: gains, delay, pitch, the end of a
// sound, looping and stereo.

#include "engine/sound_mix.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "engine/audio_format.h"
#include "test-support/wav_writer.h"

namespace {

using Block = std::vector<float>;

// Starts out silent, so whatever a test finds in the buffer came from the mixer, which adds
// instead of overwriting.
Block block() { return Block(kAudioBlockSamples, 0.0f); }

WavData loaded(const std::vector<std::uint8_t>& bytes) {
  WavData wav;
  // The check has to be an EXPECT: a gtest ASSERT returns without a value and does not compile in
  // a function that returns one. A failed load is reported and the test goes on with whatever wav
  // holds.
  EXPECT_TRUE(wav.load(bytes.data(), bytes.size()));
  return wav;
}

// A mono ramp whose frame i holds i / 1024, exact in float32.
WavData ramp(std::uint32_t frames) {
  WavData wav;
  wav.channels = 1;
  wav.sampleRate = kAudioSampleRate;
  // Dividing by a power of two loses no bits, so each sample value names its own frame. A test can
  // read from an output value exactly which source position the mixer took, fractions included.
  for (std::uint32_t i = 0; i < frames; ++i) wav.samples.push_back(static_cast<float>(i) / 1024.0f);
  return wav;
}

// Full volume, all on the left side, at this pitch.
TvSoundData leftAt(float pitch) { return {.volume = 1.0f, .pan = -1.0f, .pitch = pitch}; }

// Takes the sound by value, so position, delay and finished change only in the copy. Tests that
// look at this state afterwards call tvMixSound themselves.
Block mixed(TvSoundData sound, const WavData& wav) {
  Block out = block();
  tvMixSound(sound, wav, out.data(), kAudioBlockFrames);
  return out;
}

TEST(SoundMix, CentreAndHardLeftGains) {
  // 16384 of a 16-bit full scale of 32768 is 0.5. The 2000 frames outlast one block, so the sound
  // cannot finish here.
  const WavData wav = loaded(tavlo_test::writeWavInts(std::vector<std::int64_t>(2000, 16384)));
  ASSERT_EQ(wav.samples[0], 0.5f);

  Block out = block();
  out[0] = 1.0f;  // mixing adds to what is there
  TvSoundData centre{.volume = 1.0f};
  tvMixSound(centre, wav, out.data(), kAudioBlockFrames);
  // The bits of 0.35355338, which is 0.5 times the square root of one half: a centred sound goes
  // to each side at about 0.7071. Giving the bits keeps the comparison exact.
  const float expected = std::bit_cast<float>(0x3EB504F3u);
  EXPECT_EQ(out[0], 1.0f + expected);
  for (std::uint32_t i = 1; i < kAudioBlockSamples; ++i) ASSERT_EQ(out[i], expected) << i;
  EXPECT_EQ(centre.position, kAudioBlockFrames);
  EXPECT_FALSE(centre.finished);

  // Hard left has a gain of exactly 1 on the left and exactly 0 on the right, which is why later
  // tests use it to compare output with the samples themselves.
  const Block left = mixed({.volume = 1.0f, .pan = -1.0f}, wav);
  for (std::uint32_t f = 0; f < kAudioBlockFrames; ++f) {
    ASSERT_EQ(left[2 * f], 0.5f) << f;
    ASSERT_EQ(left[2 * f + 1], 0.0f) << f;
  }
  const Block quiet = mixed({.volume = 0.5f, .pan = -1.0f}, wav);
  EXPECT_EQ(quiet[0], 0.25f);
}

TEST(SoundMix, DelaySpansBlocks) {
  const WavData wav = ramp(5000);
  TvSoundData sound{.delay = 2000, .volume = 1.0f, .pan = -1.0f};
  Block first = block();
  // The delay counts in frames and is longer than one block of 1470, so the first call only uses
  // it up: the block stays silent and 530 frames of delay remain.
  tvMixSound(sound, wav, first.data(), kAudioBlockFrames);
  EXPECT_EQ(first, block());
  EXPECT_EQ(sound.delay, 2000u - kAudioBlockFrames);

  Block second = block();
  tvMixSound(sound, wav, second.data(), kAudioBlockFrames);
  EXPECT_EQ(sound.delay, 0u);
  // The sound starts inside this block, at frame 530, and starts with its sample 0. The 530 is
  // 2000 minus 1470, so it must change if kAudioBlockFrames does.
  for (std::uint32_t f = 0; f < 530; ++f) ASSERT_EQ(second[2 * f], 0.0f) << f;
  for (std::uint32_t f = 530; f < kAudioBlockFrames; ++f) ASSERT_EQ(second[2 * f], wav.samples[f - 530]) << f;
  // Only frames that were played move the position, not the delayed ones: 1470 - 530 = 940.
  EXPECT_EQ(sound.position, kAudioBlockFrames - 530);
}

TEST(SoundMix, PitchResamplesByLinearSteps) {
  const WavData wav = ramp(5000);
  const Block half = mixed(leftAt(0.5f), wav);
  // Output frame f reads source position f / 2. On the ramp, frame 3 reads 1.5, halfway between 1
  // / 1024 and 2 / 1024, which is 3 / 2048.
  for (std::uint32_t f = 0; f < kAudioBlockFrames; ++f) {
    ASSERT_EQ(half[2 * f], static_cast<float>(f) / 2048.0f) << f;
  }
  const Block twice = mixed(leftAt(2.0f), wav);
  for (std::uint32_t f = 0; f < kAudioBlockFrames; ++f) ASSERT_EQ(twice[2 * f], wav.samples[2 * f]) << f;

  // Pitch is held between 0.25 and 4, while zero and negative values play at 1 and not at the
  // lower limit. Comparing whole blocks also covers pitch 4 running out of the 5000 frames after
  // 1250.
  EXPECT_EQ(mixed(leftAt(10.0f), wav), mixed(leftAt(4.0f), wav));
  EXPECT_EQ(mixed(leftAt(0.1f), wav), mixed(leftAt(0.25f), wav));
  EXPECT_EQ(mixed(leftAt(0.0f), wav), mixed(leftAt(1.0f), wav));
  EXPECT_EQ(mixed(leftAt(-3.0f), wav), mixed(leftAt(1.0f), wav));

  // The fractional position carries over from block to block.
  TvSoundData sound{.volume = 1.0f, .pan = -1.0f, .pitch = 0.75f};
  Block out = block();
  // Three steps of 0.75 reach 2.25, kept as position 2 and fraction 0.25. The next call writes
  // output frame 3, at float index 6 because the block is interleaved stereo, and must go on from
  // there.
  tvMixSound(sound, wav, out.data(), 3);
  EXPECT_EQ(sound.position, 2u);
  EXPECT_EQ(sound.fraction, 0.25f);
  tvMixSound(sound, wav, out.data() + 6, 1);
  EXPECT_EQ(out[6], (2.0f + 0.25f) / 1024.0f);
}

TEST(SoundMix, EndOfSoundAndLooping) {
  // Shorter than a block of 1470 frames, so both the end of the sound and the wrap of a loop
  // happen inside one call.
  const WavData wav = ramp(1000);
  for (float pitch : {1.0f, 2.0f}) {
    TvSoundData once{.volume = 1.0f, .pan = -1.0f, .pitch = pitch};
    Block out = block();
    tvMixSound(once, wav, out.data(), kAudioBlockFrames);
    EXPECT_TRUE(once.finished) << pitch;
    // Output frames before the end: 1000 at pitch 1 and 500 at pitch 2, whose last one reads
    // source frame 499 * 2 = 998.
    const std::uint32_t heard = 1000 / static_cast<std::uint32_t>(pitch);
    EXPECT_EQ(out[2 * (heard - 1)], wav.samples[static_cast<std::size_t>((heard - 1) * pitch)]) << pitch;
    for (std::uint32_t f = heard; f < kAudioBlockFrames; ++f) ASSERT_EQ(out[2 * f], 0.0f) << pitch << " " << f;
    // The second call mixes into the same buffer, so even one added sample would make it differ
    // from this copy.
    const Block before = out;
    tvMixSound(once, wav, out.data(), kAudioBlockFrames);
    EXPECT_EQ(out, before) << "a finished sound adds nothing";
  }

  TvSoundData looped{.loop = 1, .volume = 1.0f, .pan = -1.0f};
  Block out = block();
  tvMixSound(looped, wav, out.data(), kAudioBlockFrames);
  for (std::uint32_t f = 0; f < kAudioBlockFrames; ++f) ASSERT_EQ(out[2 * f], wav.samples[f % 1000]) << f;
  // The temporary block lives until the call returns, and its content does not matter. This call
  // only moves the position on to 2940 frames, which wraps to 940.
  tvMixSound(looped, wav, Block(kAudioBlockSamples).data(), kAudioBlockFrames);
  EXPECT_FALSE(looped.finished);
  EXPECT_EQ(looped.position, (2 * kAudioBlockFrames) % 1000);

  // Between samples, the last one leans towards the first when looping and towards
  // itself when not; frame 1333 at pitch 0.75 sits at 999.75, frame 1334 past the end.
  for (const bool loop : {true, false}) {
    TvSoundData pitched{.loop = loop, .volume = 1.0f, .pan = -1.0f, .pitch = 0.75f};
    Block heard = block();
    tvMixSound(pitched, wav, heard.data(), kAudioBlockFrames);
    // Three quarters of the way from sample 999 to the next one: a loop blends with sample 0 and
    // gives 999 * 0.25 = 249.75, a single play blends 999 with itself.
    EXPECT_EQ(heard[2 * 1333], (loop ? 249.75f : 999.0f) / 1024.0f) << loop;
    // Position 1334 * 0.75 = 1000.5 wraps to 0.5 in a loop and is silence otherwise.
    EXPECT_EQ(heard[2 * 1334], loop ? 0.5f / 1024.0f : 0.0f) << loop;
    EXPECT_EQ(pitched.finished, !loop);
  }
}

TEST(SoundMix, StereoKeepsItsSides) {
  WavData wav;
  wav.channels = 2;
  // Each side holds one constant value, so interpolating within a side changes nothing, while
  // blending with the neighbouring sample of the other side would show. The 3000 frames are enough
  // for pitch 1.5, which reads up to frame 2203.5.
  for (int i = 0; i < 6000; ++i) wav.samples.push_back(i % 2 ? -0.25f : 0.5f);
  const PanGains centre = panGains(1.0f, 0.0f);
  for (float pitch : {1.0f, 1.5f}) {
    const Block out = mixed({.volume = 1.0f, .pitch = pitch}, wav);
    for (std::uint32_t f = 0; f < kAudioBlockFrames; ++f) {
      ASSERT_EQ(out[2 * f], 0.5f * centre.left) << f;
      ASSERT_EQ(out[2 * f + 1], -0.25f * centre.right) << f;
    }
  }
}

TEST(SoundMix, NothingFromAnEmptySound) {
  WavData empty;
  empty.channels = 1;
  TvSoundData sound{.volume = 1.0f};
  EXPECT_EQ(mixed(sound, empty), block());
  WavData noChannels = ramp(100);
  // Samples without a channel count form no frames, so they have to be as silent as no samples at
  // all.
  noChannels.channels = 0;
  EXPECT_EQ(mixed(sound, noChannels), block());
}

}  // namespace
