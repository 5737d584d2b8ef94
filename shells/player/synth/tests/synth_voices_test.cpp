// The voice bank's channel state, voice allocation and stealing, legato, and
// the release of voices.

#include <gtest/gtest.h>

#include <cmath>

#include "shells/player/synth/tests/synth_test_bank.h"

namespace {

using namespace synth_test;

// These tests drive a TvSynthVoices bank with patches, notes and rendered blocks, then read its
// voices directly, so they pin voice indices, serials and envelope fields as well as the sound.
// Voices keep the address of their patch, so a patch has to stay alive while its notes are in use.
// Rendering moves the envelopes on, which is why many tests render between a note and the next
// call. findVoice searches below the voice limit for an active voice, released ones included, and
// gives -1 when the note has lost its voice.
int findVoice(const TvSynthVoices& bank, int channel, int note) {
  for (int i = 0; i < bank.voiceLimit; ++i) {
    const TvSynthVoice& v = bank.voice[i];
    if (v.active() && v.channel == channel && v.note == note) return i;
  }
  return -1;
}

// The limit is held between 1 and 64: asking for -5 gives 1, asking for 100 gives 64.
TEST(SynthVoiceBank, VoiceLimitIsClampedAndClearsTheVoicesBeyondIt) {
  const struct {
    int asked;
    int limit;
  } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {2, 2}, {64, 64}, {100, 64}};
  for (const auto& c : cases) {
    auto bank = newBank();
    bank->setVoiceLimit(c.asked);
    EXPECT_EQ(bank->voiceLimit, c.limit) << c.asked;
  }

  auto bank = newBank(64);
  const TvSynthPatch patch = sinePatch();
  bank->setChannelPatch(0, &patch);
  // Notes 40 to 59 take twenty voices, so lowering the limit to 8 has to drop twelve that are
  // sounding.
  for (int note = 40; note < 60; ++note) bank->noteOn(0, note, 1.0f, kSynthNoPan);
  ASSERT_EQ(bank->activeVoices(), 20);
  bank->setVoiceLimit(8);
  EXPECT_EQ(bank->activeVoices(), 8);
  for (int i = 8; i < kSynthMaxVoices; ++i) {
    // Being silent is not enough: a dropped voice must also let go of its patch pointer.
    EXPECT_EQ(bank->voice[i].patch, nullptr) << i;
    EXPECT_FALSE(bank->voice[i].active()) << i;
  }
}

TEST(SynthVoiceBank, ChannelVolumeIsClampedAndChannelsPastFifteenAreIgnored) {
  const struct {
    float asked;
    float volume;
  } cases[] = {{10.0f, 4.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}, {4.0f, 4.0f}};
  for (const auto& c : cases) {
    auto bank = newBank();
    bank->setChannelVolume(3, c.asked);
    EXPECT_EQ(bank->channelVolume[3], c.volume) << c.asked;
  }

  auto bank = newBank();
  const TvSynthPatch patch = sinePatch();
  // Every valid channel is checked afterwards because a masked index would hide the mistake: with
  // a mask of 15, channel 16 would land on 0, 200 on 8 and -1 on 15.
  for (int channel : {16, 200, -1}) {
    bank->setChannelVolume(channel, 2.0f);
    bank->setChannelPatch(channel, &patch);
  }
  for (int c = 0; c < kSynthChannels; ++c) {
    EXPECT_EQ(bank->channelVolume[c], 1.0f) << c;
    EXPECT_EQ(bank->channelPatch[c], nullptr) << c;
  }
}

TEST(SynthVoiceBank, LoudChannelPlaysAtFourTimesItsLevel) {
  const TvSynthPatch patch = sinePatch();
  auto normal = newBank();
  auto loud = newBank();
  for (TvSynthVoices* bank : {normal.get(), loud.get()}) {
    bank->setChannelPatch(2, &patch);
    // The low velocity keeps the fourfold signal well under full scale, so the two outputs can be
    // compared sample by sample.
    bank->noteOn(2, 60, 0.05f, kSynthNoPan);
  }
  // The volume is set after the note starts, so it has to reach a voice that is already sounding.
  // The 10 asked for is clamped to 4.
  loud->setChannelVolume(2, 10.0f);
  const Stereo a = render(*normal, 2000);
  const Stereo b = render(*loud, 2000);
  // Without this guard two silent outputs would pass the comparison below.
  ASSERT_GT(peak(a.left), 0.01f);
  for (int i = 0; i < 2000; ++i) {
    ASSERT_NEAR(b.left[i], 4.0f * a.left[i], 1e-6f) << i;
    ASSERT_NEAR(b.right[i], 4.0f * a.right[i], 1e-6f) << i;
  }
}

TEST(SynthVoiceBank, NotesOutsideTheRangeOrOnChannelsWithoutAPatchStartNothing) {
  // In turn: a note above the range, one below it, a channel above the range, one below it, and a
  // valid channel that was given no patch.
  const struct {
    int channel;
    int note;
  } cases[] = {{0, 128}, {0, -1}, {16, 60}, {-1, 60}, {1, 60}};
  const TvSynthPatch patch = sinePatch();
  for (const auto& c : cases) {
    auto bank = newBank();
    bank->setChannelPatch(0, &patch);
    bank->noteOn(c.channel, c.note, 1.0f, kSynthNoPan);
    bank->noteOnMono(c.channel, c.note, 1.0f, kSynthNoPan);
    EXPECT_EQ(bank->activeVoices(), 0) << c.channel << " " << c.note;
    // The serial of a fresh bank is 1, and a refused note must not use it up.
    EXPECT_EQ(bank->serial, 1u) << c.channel << " " << c.note;
  }
}

TEST(SynthVoiceAllocation, ReleasedVoiceIsStolenBeforeHeldOnesEvenWhenLouder) {
  auto bank = newBank(16);
  TvSynthPatch patch = sinePatch();
  patch.ampRelease = 2.0f;  // the released voice stays loud
  bank->setChannelPatch(0, &patch);
  // Voice i plays note 40 + i, so the one loud note, 45, sits in voice 5.
  for (int i = 0; i < 16; ++i) bank->noteOn(0, 40 + i, i == 5 ? 1.0f : 0.1f, kSynthNoPan);
  render(*bank, kBlock);
  bank->noteOff(0, 45);
  render(*bank, 64);
  ASSERT_EQ(bank->activeVoices(), 16);
  const TvSynthVoice& released = bank->voice[5];
  ASSERT_EQ(released.gate, 0);
  // This shows that the released voice is still louder than a held one; stealing by loudness alone
  // would not pick it.
  ASSERT_GT(released.ampEnv.value * released.velocity, bank->voice[0].ampEnv.value * bank->voice[0].velocity);

  bank->noteOn(0, 80, 1.0f, kSynthNoPan);
  EXPECT_EQ(findVoice(*bank, 0, 80), 5);
  EXPECT_EQ(findVoice(*bank, 0, 45), -1);
  EXPECT_EQ(bank->voice[5].ampEnv.stage, TvSynthStage::attack);
  // The sixteen first notes took serials 1 to 16, so the stolen voice is numbered as a new note.
  EXPECT_EQ(bank->voice[5].serial, 17u);
  EXPECT_EQ(bank->activeVoices(), 16);
}

TEST(SynthVoiceAllocation, QuietestHeldVoiceIsStolenWhenAllAreHeld) {
  auto bank = newBank(4);
  const TvSynthPatch patch = sinePatch();
  const TvSynthPatch important = [] {
    TvSynthPatch p = sinePatch();
    p.priority = 3.0f;
    return p;
  }();
  bank->setChannelPatch(0, &patch);
  bank->setChannelPatch(1, &important);
  bank->noteOn(0, 60, 0.9f, kSynthNoPan);
  bank->noteOn(1, 61, 0.3f, kSynthNoPan);  // quieter, but its patch weighs more
  bank->noteOn(0, 62, 0.5f, kSynthNoPan);
  bank->noteOn(0, 63, 0.8f, kSynthNoPan);
  render(*bank, kBlock);
  // By velocity alone voice 1 would go, at 0.3. Its priority of 3 lifts it above voice 2, which at
  // 0.5 is the quietest of the others and is the one taken.
  bank->noteOn(0, 70, 1.0f, kSynthNoPan);
  EXPECT_EQ(findVoice(*bank, 0, 70), 2);
  EXPECT_EQ(findVoice(*bank, 1, 61), 1);
}

TEST(SynthVoiceAllocation, NoteOffAndReleaseChannelReleaseOnlyTheirVoices) {
  auto bank = newBank();
  const TvSynthPatch patch = sinePatch();
  bank->setChannelPatch(0, &patch);
  bank->setChannelPatch(1, &patch);
  bank->noteOn(0, 60, 1.0f, kSynthNoPan);
  // The same note struck twice takes two voices, and the single note-off below has to release
  // both.
  bank->noteOn(0, 60, 1.0f, kSynthNoPan);
  bank->noteOn(0, 62, 1.0f, kSynthNoPan);
  bank->noteOn(1, 60, 1.0f, kSynthNoPan);
  bank->noteOff(0, 60);
  EXPECT_EQ(bank->voice[0].gate, 0);
  EXPECT_EQ(bank->voice[1].gate, 0);
  for (int i : {0, 1}) {
    EXPECT_EQ(bank->voice[i].ampEnv.stage, TvSynthStage::release) << i;
    EXPECT_EQ(bank->voice[i].modEnv.stage, TvSynthStage::release) << i;
  }
  EXPECT_EQ(bank->voice[2].gate, 1);
  EXPECT_EQ(bank->voice[3].gate, 1);
  EXPECT_EQ(bank->heldVoice(0), &bank->voice[2]);

  bank->releaseChannel(1);
  EXPECT_EQ(bank->voice[3].gate, 0);
  EXPECT_EQ(bank->voice[2].gate, 1);
  // Channel -1 is not ignored here as it is by the channel setters: it reaches voice 2, which
  // plays on channel 0.
  bank->releaseChannel(-1);
  EXPECT_EQ(bank->voice[2].gate, 0);
  EXPECT_EQ(bank->heldVoice(0), nullptr);
  EXPECT_EQ(bank->activeVoices(), 4) << "released voices sound on until their release ends";
}

TEST(SynthVoiceAllocation, MonoNoteOnTheSamePatchPlaysLegatoOnTheHeldVoice) {
  auto bank = newBank();
  TvSynthPatch patch = sinePatch();
  patch.ampSustain = 0.5f;
  patch.modSustain = 0.3f;
  patch.transpose = -12.0f;
  bank->setChannelPatch(0, &patch);
  bank->noteOn(0, 60, 1.0f, kSynthNoPan);
  // Three blocks take the modulation envelope out of its attack, so that a restart of it can be
  // seen below.
  render(*bank, 3 * kBlock);
  TvSynthVoice& voice = bank->voice[0];
  ASSERT_NE(voice.modEnv.stage, TvSynthStage::attack);
  // A copy is needed, because voice refers to the live state and would otherwise be compared with
  // itself.
  const TvSynthEnvelope ampBefore = voice.ampEnv;
  const float modBefore = voice.modEnv.value;

  bank->noteOnMono(0, 64, 0.5f, 1.0f);
  EXPECT_EQ(bank->activeVoices(), 1);
  EXPECT_EQ(voice.serial, 1u);
  EXPECT_EQ(voice.note, 64);
  // Note 64 with the transpose of -12 gives pitch 52, which is about 164.8 Hz.
  EXPECT_EQ(voice.pitch, 52.0f);
  EXPECT_FLOAT_EQ(voice.targetFrequency, 440.0f * std::pow(2.0f, (52.0f - 69.0f) / 12.0f));
  EXPECT_EQ(voice.frequency, voice.targetFrequency);
  EXPECT_EQ(voice.velocity, 0.5f);
  // The amplitude envelope runs on untouched.
  EXPECT_EQ(voice.ampEnv.value, ampBefore.value);
  EXPECT_EQ(voice.ampEnv.target, ampBefore.target);
  EXPECT_EQ(voice.ampEnv.coefficient, ampBefore.coefficient);
  EXPECT_EQ(voice.ampEnv.stage, ampBefore.stage);
  // The modulation envelope starts its attack again but keeps its present value, so it rises from
  // where it was instead of jumping to zero.
  EXPECT_EQ(voice.modEnv.stage, TvSynthStage::attack);
  EXPECT_EQ(voice.modEnv.target, 1.2f);
  EXPECT_EQ(voice.modEnv.coefficient, voice.modEnv.attackCoefficient);
  EXPECT_EQ(voice.modEnv.value, modBefore);
  EXPECT_EQ(voice.gainLeft, 0.0f) << "a given pan replaces the voice's";
  EXPECT_GT(voice.gainRight, 0.99f);

  bank->noteOff(0, 64);
  EXPECT_EQ(voice.gate, 0) << "the new note releases the voice";
}

TEST(SynthVoiceAllocation, MonoNoteOnAnotherPatchStartsANewVoiceAndLeavesTheOldHeld) {
  auto bank = newBank();
  // The two patches have equal contents and differ only in address, so the bank must compare
  // patches by pointer for this test to pass.
  const TvSynthPatch first = sinePatch();
  const TvSynthPatch second = sinePatch();
  bank->setChannelPatch(0, &first);
  bank->noteOn(0, 60, 1.0f, kSynthNoPan);
  bank->setChannelPatch(0, &second);
  bank->noteOnMono(0, 64, 1.0f, kSynthNoPan);
  EXPECT_EQ(bank->activeVoices(), 2);
  EXPECT_EQ(bank->voice[0].patch, &first);
  EXPECT_EQ(bank->voice[0].gate, 1);
  EXPECT_EQ(bank->voice[0].note, 60);
  EXPECT_EQ(bank->voice[1].patch, &second);
  EXPECT_EQ(bank->voice[1].note, 64);
}

TEST(SynthVoiceAllocation, VoiceWhoseReleaseEndsInsideABlockIsNotRenderedAfterIt) {
  auto bank = newBank();
  TvSynthPatch patch = sinePatch();
  patch.ampRelease = 0.01f;  // silent about a thousand samples after release
  bank->setChannelPatch(0, &patch);
  bank->noteOn(0, 69, 1.0f, kSynthNoPan);
  render(*bank, kBlock);
  bank->noteOff(0, 69);
  ASSERT_EQ(bank->activeVoices(), 1);

  const Stereo releasing = render(*bank, kBlock);
  EXPECT_GT(peak(releasing.left), 0.1f);
  EXPECT_EQ(bank->activeVoices(), 0);
  EXPECT_EQ(bank->voice[0].ampEnv.value, 0.0f);
  // The phase moves on whenever the oscillator runs. Silence alone would not prove the voice was
  // skipped, since a voice rendered at zero level is silent too.
  const float phase = bank->voice[0].osc1.phase;

  const Stereo after = render(*bank, kBlock);
  EXPECT_EQ(peak(after.left), 0.0f);
  EXPECT_EQ(peak(after.right), 0.0f);
  EXPECT_EQ(bank->voice[0].osc1.phase, phase) << "a finished voice is not rendered";
}

TEST(SynthVoiceAllocation, SetPitchRetunesWithTheTransposeAndNoGlide) {
  auto bank = newBank();
  TvSynthPatch patch = sinePatch();
  patch.transpose = -12.0f;
  bank->setChannelPatch(0, &patch);
  bank->noteOn(0, 60, 1.0f, kSynthNoPan);
  TvSynthVoice& voice = bank->voice[0];
  EXPECT_EQ(voice.pitch, 48.0f);
  // 69.5 less 12 is 57.5, which lies 11.5 semitones below 440 Hz, at about 226.4 Hz. Fractions of
  // a note are kept.
  voice.setPitch(69.5f);
  EXPECT_EQ(voice.pitch, 57.5f);
  EXPECT_NEAR(voice.targetFrequency, 440.0 * std::pow(2.0, -11.5 / 12.0), 1e-3);
  EXPECT_EQ(voice.frequency, voice.targetFrequency);
  EXPECT_EQ(voice.note, 60) << "retuning keeps the note that releases the voice";
}

}  // namespace
