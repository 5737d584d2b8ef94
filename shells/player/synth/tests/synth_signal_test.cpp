// What the voices sound like: pitch, pan, envelope timing, the filter modes,
// every built-in patch, and output that depends only on the calls made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "shells/player/synth/tests/synth_test_bank.h"

namespace {

using namespace synth_test;

// Plays notes straight on a voice bank, with no song or sequencer, and measures the rendered
// samples or reads the voice's gains and envelope. A bank is given a patch by pointer before its
// notes start, so each patch has to outlive the bank's use of it. The early tests check physical
// quantities such as frequency, level and time; the later ones compare whole renderings, by
// relative difference or bit for bit.
int risingZeroCrossings(const std::vector<float>& samples) {
  int count = 0;
  // One comparison is strict and the other is not, so a sample of exactly zero on the way up is
  // counted once, not twice.
  for (std::size_t i = 1; i < samples.size(); ++i) count += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
  return count;
}

TEST(SynthVoiceSignal, NoteSixtyNineSoundsAtFourHundredForty) {
  auto bank = newBank();
  const TvSynthPatch patch = sinePatch();
  bank->setChannelPatch(0, &patch);
  bank->noteOn(0, 69, 1.0f, kSynthNoPan);
  const Stereo second = render(*bank, static_cast<int>(kRate));
  // One second is rendered, so the count of crossings is the frequency. The tolerance of one
  // covers where the wave starts and stops.
  EXPECT_NEAR(risingZeroCrossings(second.left), 440, 1);
  // Centre pan gives each side the square root of one half, about 0.707, so the two powers add up
  // to one.
  EXPECT_NEAR(peak(second.left), std::sqrt(0.5f), 1e-3) << "a full-level sine at the centre";
}

TEST(SynthVoiceSignal, PanSplitsThePowerBetweenTheSides) {
  const TvSynthPatch patch = sinePatch();
  {
    auto bank = newBank();
    bank->setChannelPatch(0, &patch);
    bank->noteOn(0, 69, 1.0f, 0.0f);
    const Stereo out = render(*bank, 4000);
    EXPECT_EQ(out.left, out.right);
  }
  for (float side : {1.0f, -1.0f}) {
    auto bank = newBank();
    bank->setChannelPatch(0, &patch);
    bank->noteOn(0, 69, 0.5f, side);
    const Stereo out = render(*bank, 4000);
    const std::vector<float>& near = side > 0 ? out.right : out.left;
    const std::vector<float>& far = side > 0 ? out.left : out.right;
    EXPECT_GT(peak(near), 0.49f) << side;
    // The bound is relative to the loud side, because a full pan may leave a rounding residue in
    // place of an exact zero.
    EXPECT_LT(peak(far), 1e-6f * peak(near)) << side;
  }
  // Without a pan argument the note's distance from middle C pans it.
  TvSynthPatch tracking = sinePatch();
  tracking.panKeyTrack = 1.0f;
  auto bank = newBank();
  bank->setChannelPatch(0, &tracking);
  // Note 84 is 24 semitones above middle C, enough at a tracking of 1 to reach the far right and
  // silence the left; note 60 is at distance zero and stays centred.
  bank->noteOn(0, 84, 1.0f, kSynthNoPan);
  bank->noteOn(0, 60, 1.0f, kSynthNoPan);
  EXPECT_EQ(bank->voice[0].gainLeft, 0.0f);
  EXPECT_EQ(bank->voice[1].gainLeft, bank->voice[1].gainRight);
  EXPECT_NEAR(bank->voice[1].gainLeft * bank->voice[1].gainLeft + bank->voice[1].gainRight * bank->voice[1].gainRight,
              1.0f, 1e-5f);
}

TEST(SynthVoiceSignal, AttackReachesFullInItsTimeAndReleaseFallsFortyDecibelsInItsTime) {
  const struct {
    float attack;
    float release;
  } cases[] = {{0.01f, 0.3f}, {1.1f, 3.4f}};
  for (const auto& c : cases) {
    auto bank = newBank();
    TvSynthPatch patch = sinePatch();
    patch.ampAttack = c.attack;
    patch.ampRelease = c.release;
    bank->setChannelPatch(0, &patch);
    bank->noteOn(0, 69, 1.0f, kSynthNoPan);
    // A reference into the bank, so each render below is seen through it; the first note on a new
    // bank takes voice 0.
    const TvSynthVoice& voice = bank->voice[0];
    const long expected = std::lround(c.attack * kRate);
    long samples = 0;
    // Rendering single samples finds the exact one on which the attack ends; the limit of twice
    // the expected length stops a stage that never does.
    while (voice.ampEnv.stage == TvSynthStage::attack && samples < 2 * expected) {
      render(*bank, 1);
      ++samples;
    }
    EXPECT_NEAR(samples, expected, std::max(1.0, 0.005 * expected)) << c.attack;
    EXPECT_EQ(voice.ampEnv.value, 1.0f);

    render(*bank, kBlock);
    // The release is measured from the level just before the note-off, not from full scale, so the
    // patch's sustain level drops out. Minus forty decibels is one hundredth of it.
    const float held = voice.ampEnv.value;
    bank->noteOff(0, 69);
    render(*bank, static_cast<int>(std::lround(c.release * kRate)));
    EXPECT_NEAR(20.0 * std::log10(voice.ampEnv.value / held), -40.0, 0.5) << c.release;
  }
}

TEST(SynthVoiceSignal, FilterModesPassAndStopWhereTheyShould) {
  const struct {
    std::uint8_t mode;
    float cutoff;
    // These bound the gain against the unfiltered tone. Note 69 sounds at 440 Hz, so 55 Hz lies
    // three octaves below the tone and 12000 Hz far above it.
    float lowest;
    float highest;
  } cases[] = {
      {kSynthFilterLowPass, 12000.0f, 0.9f, 1.1f}, {kSynthFilterLowPass, 55.0f, 0.0f, 0.05f},
      {kSynthFilterHighPass, 12000.0f, 0.0f, 0.05f}, {kSynthFilterHighPass, 55.0f, 0.9f, 1.1f},
      {kSynthFilterBandPass, 440.0f, 0.4f, 0.6f},  // an undamped band-pass peaks at 1/k
      {kSynthFilterBandPass, 12000.0f, 0.0f, 0.1f},
  };
  auto toneThrough = [](const TvSynthPatch& patch) {
    auto bank = newBank();
    bank->setChannelPatch(0, &patch);
    bank->noteOn(0, 69, 1.0f, 0.0f);
    return peak(render(*bank, 8820).left, 4410);
  };
  const float open = toneThrough(sinePatch());
  for (const auto& c : cases) {
    TvSynthPatch patch = sinePatch();
    patch.filterMode = c.mode;
    patch.cutoff = c.cutoff;
    // Dividing by the plain sine patch's peak cancels the voice level and pan gain, leaving the
    // filter's own effect.
    const float gain = toneThrough(patch) / open;
    EXPECT_GE(gain, c.lowest) << int{c.mode} << " at " << c.cutoff;
    EXPECT_LE(gain, c.highest) << int{c.mode} << " at " << c.cutoff;
  }
}

// Root mean square of the difference of two equally long signals, against the louder one's.
float relativeDifference(const std::vector<float>& a, const std::vector<float>& b) {
  double difference = 0.0, energyA = 0.0, energyB = 0.0;
  // The loop runs over the first signal's length, so the second must be at least as long.
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference += (double{a[i]} - b[i]) * (double{a[i]} - b[i]);
    energyA += double{a[i]} * a[i];
    energyB += double{b[i]} * b[i];
  }
  // Equal signals give 0, a signal against silence gives 1, and one against its own inverse gives
  // 2. Two silent signals would divide zero by zero, so the caller checks each sound's level too.
  return static_cast<float>(std::sqrt(difference / std::max(energyA, energyB)));
}

// Each patch rendered once, a chord held then released: finite, within full
// scale, not silent, and unlike every other patch (a patch copied over another
// by mistake sounds the same).
TEST(SynthVoiceSignal, EveryPatchSoundsOfItsOwnWithFiniteOutputWithinFullScale) {
  constexpr float kMostAlike = 0.1f;
  std::vector<std::vector<float>> sounds;
  for (int index = 0; index < kSynthPatchCount; ++index) {
    const TvSynthPatch patch = synthPatch(index);
    auto bank = newBank();
    bank->setChannelPatch(0, &patch);
    for (int note : {36, 60, 84}) bank->noteOn(0, note, 1.0f, kSynthNoPan);
    const Stereo held = render(*bank, static_cast<int>(kRate / 2));
    bank->releaseChannel(0);
    const Stereo released = render(*bank, static_cast<int>(kRate / 2));
    // The reference is used only until the next emplace_back, which may move the elements.
    std::vector<float>& sound = sounds.emplace_back();
    for (const Stereo* part : {&held, &released}) {
      // Every patch is stored in one order, held left, held right, released left, released right,
      // so equal positions in two sounds are the same moment on the same side.
      for (const std::vector<float>* side : {&part->left, &part->right}) {
        for (float sample : *side) {
          ASSERT_TRUE(std::isfinite(sample)) << synthPatchName(index);
          ASSERT_LE(std::fabs(sample), 1.0f) << synthPatchName(index);
        }
        sound.insert(sound.end(), side->begin(), side->end());
      }
    }
    EXPECT_GT(peak(held.left) + peak(held.right), 0.01f) << synthPatchName(index);
  }
  for (int a = 0; a < kSynthPatchCount; ++a) {
    // Starting past a compares each pair once: 19 patches make 171 pairs.
    for (int b = a + 1; b < kSynthPatchCount; ++b) {
      const float difference = relativeDifference(sounds[a], sounds[b]);
      EXPECT_GT(difference, kMostAlike) << synthPatchName(a) << " sounds like " << synthPatchName(b);
    }
  }
}

// A short piece over several channels, patches, pans, volumes, legato notes
// and render lengths, with the effects in use.
std::vector<float> playPiece(TvSynthVoices& bank, const TvSynthPatch* patches) {
  std::vector<float> out;
  auto renderInto = [&](int frames) {
    // Each call appends all of its left samples and then all of its right ones, so the result is
    // meant for comparing and hashing, not for playing.
    const Stereo part = render(bank, frames);
    out.insert(out.end(), part.left.begin(), part.left.end());
    out.insert(out.end(), part.right.begin(), part.right.end());
  };
  // Notes 48, 55, the mono note, the released drum 36, 72 and drum 38 already fill six voices, so
  // the later notes on channel 3 have to take one over.
  bank.setVoiceLimit(6);
  for (int c = 0; c < 4; ++c) bank.setChannelPatch(c, &patches[c]);
  bank.setChannelVolume(1, 1.5f);
  bank.noteOn(0, 48, 0.8f, kSynthNoPan);
  bank.noteOn(0, 55, 0.7f, -0.4f);
  bank.noteOnMono(1, 36, 1.0f, kSynthNoPan);
  renderInto(kBlock);
  bank.noteOnMono(1, 38, 0.9f, kSynthNoPan);
  bank.noteOn(2, 36, 1.0f, kSynthNoPan);
  bank.noteOn(3, 72, 0.6f, 0.5f);
  renderInto(333);
  // heldVoice can be used unchecked because channel 1's mono note has not been released yet.
  bank.heldVoice(1)->setPitch(38.5f);
  renderInto(1);
  bank.noteOff(2, 36);
  bank.noteOn(2, 38, 1.0f, kSynthNoPan);
  bank.noteOn(3, 76, 0.6f, kSynthNoPan);
  bank.noteOn(3, 79, 0.6f, kSynthNoPan);  // steals
  renderInto(3000);
  bank.releaseChannel(-1);
  renderInto(kBlock);
  return out;
}

const int kPiecePatches[4] = {0, 4, 14, 7};  // warm_pad, reese_bass, kick, bell

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  // Comparing bytes is stricter than comparing floats: it tells 0.0 from -0.0, and it accepts a
  // NaN with the same bits.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(SynthDeterminism, SameCallsGiveTheSameBitsAndInitStartsAfresh) {
  TvSynthPatch patches[4];
  for (int i = 0; i < 4; ++i) patches[i] = synthPatch(kPiecePatches[i]);

  auto first = newBank();
  auto second = newBank();
  const std::vector<float> a = playPiece(*first, patches);
  const std::vector<float> b = playPiece(*second, patches);
  EXPECT_GT(peak(a), 0.05f);
  EXPECT_TRUE(sameBits(a, b));

  // The first bank still rings with delay and reverb; set up again it must
  // play exactly what a new bank plays.
  first->init(kRate, kBlock);
  EXPECT_TRUE(sameBits(playPiece(*first, patches), a));
}

std::uint64_t fnv1a(const std::vector<float>& samples) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
  // The 64-bit product wraps on purpose, as FNV-1a requires. The hash covers the floats as they
  // lie in memory, so it depends on byte order as well as on the samples.
  for (std::size_t i = 0; i < samples.size() * sizeof(float); ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  return hash;
}

// Every patch in turn, a chord each, held and released, on one bank.
std::vector<float> playEveryPatch(TvSynthVoices& bank, const TvSynthPatch* patches) {
  std::vector<float> out;
  // Each patch adds three notes, and released tails keep sounding into the next patches, so up to
  // eight chords can overlap before a voice has to be taken.
  bank.setVoiceLimit(24);
  for (int index = 0; index < kSynthPatchCount; ++index) {
    const int channel = index % kSynthChannels;
    bank.setChannelPatch(channel, &patches[index]);
    for (int note : {41, 65, 89}) bank.noteOn(channel, note, 0.9f, kSynthNoPan);
    // The first round renders the chord held and then releases it; the second renders its tail.
    for (int release = 0; release < 2; ++release) {
      const Stereo part = render(bank, kBlock);
      out.insert(out.end(), part.left.begin(), part.left.end());
      out.insert(out.end(), part.right.begin(), part.right.end());
      bank.releaseChannel(channel);
    }
  }
  return out;
}

// The bits, pinned: the same in every build type, since no step may be fused,
// reordered or handed to a library transcendental. A deliberate change of the
// sound changes these values.
TEST(SynthDeterminism, RenderingGivesPinnedBits) {
  TvSynthPatch piece[4];
  for (int i = 0; i < 4; ++i) piece[i] = synthPatch(kPiecePatches[i]);
  TvSynthPatch all[kSynthPatchCount];
  for (int i = 0; i < kSynthPatchCount; ++i) all[i] = synthPatch(i);
  // Each piece gets a new bank, since leftover delay and reverb from another would change the
  // hash.
  EXPECT_EQ(fnv1a(playPiece(*newBank(), piece)), 0x433b6333ddb35559ull);
  EXPECT_EQ(fnv1a(playEveryPatch(*newBank(), all)), 0xae23591df0478794ull);
}

TEST(SynthDeterminism, LongRequestsAreRenderedInBlockPieces) {
  const TvSynthPatch patch = synthPatch(0);
  auto whole = newBank();
  auto pieces = newBank();
  for (TvSynthVoices* bank : {whole.get(), pieces.get()}) {
    bank->setChannelPatch(0, &patch);
    bank->noteOn(0, 60, 1.0f, kSynthNoPan);
    bank->noteOn(0, 67, 1.0f, kSynthNoPan);
  }
  const Stereo long_ = render(*whole, 2 * kBlock + 60);
  Stereo joined;
  // The pieces match the places where the long request is split. Other lengths would move the
  // block boundaries, and equal bits are not claimed for that.
  for (int n : {kBlock, kBlock, 60}) {
    const Stereo part = render(*pieces, n);
    joined.left.insert(joined.left.end(), part.left.begin(), part.left.end());
    joined.right.insert(joined.right.end(), part.right.begin(), part.right.end());
  }
  EXPECT_TRUE(sameBits(long_.left, joined.left));
  EXPECT_TRUE(sameBits(long_.right, joined.right));
}

}  // namespace
