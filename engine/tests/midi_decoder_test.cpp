// The MIDI decoder over generated SoundFonts: event timing, tempo factor, beats and
// bars across passes, seeking, channel volumes and per-program instruments.

#include "engine/midi_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tests/ramp_decoder.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"

using tavlo_test::SmfTrack;
using tavlo_test::writeSmf;

namespace {

constexpr int kBlock = 64;          // the synthesizer acts on events at its next block of this many frames

TvMidiFile parse(const std::vector<std::uint8_t>& bytes) {
  TvMidiFile midi;
  EXPECT_TRUE(parseMidiFile(bytes.data(), bytes.size(), midi));
  return midi;
}

std::unique_ptr<TvSoundFontSynth> font(int bank = 0, int program = 0) {
  const std::vector<std::uint8_t> bytes = tavlo_test::writeSf2({bank, program});
  return TvSoundFontSynth::loadFromMemory(bytes.data(), bytes.size());
}

// Renders frames in blocks of the given size; returns the left channel.
std::vector<float> renderLeft(TvMusicDecoder& decoder, int frames, int block = 1470) {
  std::vector<float> left;
  std::vector<float> buffer(static_cast<std::size_t>(block) * 2);
  while (static_cast<int>(left.size()) < frames) {
    const int wanted = std::min(block, frames - static_cast<int>(left.size()));
    const int got = decoder.render(buffer.data(), wanted);
    for (int i = 0; i < got; ++i) left.push_back(buffer[2 * i]);
    if (got < wanted) break;
  }
  return left;
}

int renderToEnd(TvMusicDecoder& decoder) {
  std::vector<float> buffer(2 * 1000);
  int total = 0;
  for (int got; (got = decoder.render(buffer.data(), 1000)) > 0;) total += got;
  return total;
}

// A note on channel 0 held over the given beats (120 bpm unless a tempo is given).
std::vector<std::uint8_t> noteOver(int fromBeat, int toBeat, int channel = 0) {
  return writeSmf(kDivision, {SmfTrack()
                                  .noteOn(static_cast<std::uint32_t>(fromBeat * kDivision), channel, 60, 100)
                                  .noteOff(static_cast<std::uint32_t>((toBeat - fromBeat) * kDivision), channel, 60)});
}

TEST(MidiDecoder, ANoteSoundsAtItsTimeAndTheSongEndsOneSecondAfterItsLastEvent) {
  TvMidiDecoder decoder(font(), parse(writeSmf(kDivision, {SmfTrack().noteOn(960, 0, 60, 100).noteOff(240, 0, 60)})));
  EXPECT_EQ(decoder.sampleRate(), kRate);
  EXPECT_EQ(decoder.channelCount(), 16);
  EXPECT_FLOAT_EQ(decoder.duration(), 1.25f);
  const std::vector<float> left = renderLeft(decoder, 3 * kRate);
  EXPECT_EQ(left.size(), static_cast<std::size_t>(1.25 * kRate + kRate));  // then it has ended
  EXPECT_EQ(peak(left, 0, kRate), 0.0f);
  EXPECT_GT(peak(left, kRate, kRate + kBlock), 0.0f);
  EXPECT_GT(peak(left, kRate + kBlock, kRate + 2 * kBlock), 0.05f);
  std::vector<float> buffer(2 * 10, 1.0f);
  EXPECT_EQ(decoder.render(buffer.data(), 10), 0);

  TvMidiDecoder oneSecond(font(), parse(noteOver(0, 2)));
  EXPECT_EQ(renderToEnd(oneSecond), 88200);
}

TEST(MidiDecoder, ATempoFactorSpeedsTheScheduleNotThePitch) {
  TvMidiDecoder decoder(font(), parse(noteOver(2, 6)));  // the note at sample 44100
  decoder.setTempo(2.0f);
  EXPECT_FLOAT_EQ(decoder.tempo(), 2.0f);
  const std::vector<float> left = renderLeft(decoder, 2 * kRate);
  EXPECT_EQ(peak(left, 0, 22050), 0.0f);
  EXPECT_GT(peak(left, 22050, 22050 + kBlock), 0.0f);
  // Zero crossings of the 441 Hz square over the next half second are unchanged.
  int crossings = 0;
  for (std::size_t i = 22050 + kFadeFrames; i < 22050 + kFadeFrames + kRate / 2; ++i) {
    crossings += (left[i - 1] < 0) != (left[i] < 0);
  }
  EXPECT_NEAR(crossings, 441, 6);

  for (auto [asked, stored] : {std::pair{20.0f, 8.0f}, {0.0f, 0.05f}, {-3.0f, 0.05f}, {0.5f, 0.5f}}) {
    decoder.setTempo(asked);
    EXPECT_FLOAT_EQ(decoder.tempo(), stored) << asked;
  }
  decoder.setTempo(std::nanf(""));
  EXPECT_FLOAT_EQ(decoder.tempo(), 0.5f);
}

TEST(MidiDecoder, BeatsAndTempoAt120Bpm) {
  TvMidiDecoder decoder(font(), parse(noteOver(0, 8)));
  EXPECT_EQ(decoder.bpm(), 120);
  EXPECT_EQ(decoder.beatsPerBar(), 4);
  EXPECT_EQ(decoder.framesToBeat(30), 15);
  EXPECT_EQ(decoder.framesToBeat(0), -1);
  renderLeft(decoder, 22049);
  EXPECT_EQ(decoder.beat(), 0);
  EXPECT_NEAR(decoder.phase(), 22049.0 / 22050.0, 1e-6);
  EXPECT_EQ(decoder.framesToBeat(30), 1);
  renderLeft(decoder, 1);
  EXPECT_EQ(decoder.beat(), 1);
  renderLeft(decoder, 22050 * 4);
  EXPECT_EQ(decoder.beat(), 5);
  EXPECT_EQ(decoder.bar(), 1);
  decoder.setTempo(2.0f);  // half the frames to the next beat
  renderLeft(decoder, 11025 / 2);  // 11026 song samples before the next beat, played at twice the speed
  EXPECT_EQ(decoder.framesToBeat(30), 4);
}

TEST(MidiDecoder, TempoChangesMoveBeatsAndBpm) {
  // Two beats at 120 bpm, then 60 bpm.
  TvMidiDecoder decoder(font(), parse(writeSmf(kDivision, {SmfTrack()
                                                              .noteOn(0, 0, 60, 100)
                                                              .tempo(2 * kDivision, 1000000)
                                                              .noteOff(4 * kDivision, 0, 60)})));
  EXPECT_FLOAT_EQ(decoder.duration(), 5.0f);
  renderLeft(decoder, kRate);
  EXPECT_EQ(decoder.beat(), 2);
  EXPECT_EQ(decoder.bpm(), 60);
  EXPECT_EQ(decoder.framesToBeat(30), 30);
  renderLeft(decoder, kRate - 1);
  EXPECT_EQ(decoder.beat(), 2);
  renderLeft(decoder, 1);
  EXPECT_EQ(decoder.beat(), 3);
  decoder.seekBeat(1);
  EXPECT_EQ(decoder.beat(), 1);
  EXPECT_EQ(decoder.bpm(), 120);
}

TEST(MidiDecoder, BeatsKeepCountingAcrossPasses) {
  // 14 beats, plus the extra second: 16 beats a pass.
  TvMidiDecoder fourteen(font(), parse(noteOver(0, 14)));
  EXPECT_EQ(renderToEnd(fourteen), 8 * kRate);
  EXPECT_EQ(fourteen.beat(), 16);
  fourteen.seekStart();
  EXPECT_EQ(fourteen.beat(), 16);
  renderLeft(fourteen, 22050);
  EXPECT_EQ(fourteen.beat(), 17);
  EXPECT_EQ(fourteen.bar(), 4);

  // 8 beats plus the second make 10, rounded up to 12 a pass.
  TvMidiDecoder eight(font(), parse(noteOver(0, 8)));
  eight.seekBeat(13);
  EXPECT_EQ(eight.beat(), 13);
  EXPECT_EQ(eight.phase(), 0.0f);
  EXPECT_EQ(renderToEnd(eight), 5 * kRate - 22050);  // it went on from sample 22050
  eight.seekBar(3);  // beat 12: the start of the second pass
  EXPECT_EQ(eight.beat(), 12);
  EXPECT_EQ(renderToEnd(eight), 5 * kRate);
  eight.seekBar(0);
  EXPECT_EQ(eight.beat(), 0);
  eight.seekBeat(-5);
  EXPECT_EQ(eight.beat(), 0);
  // A beat past the end of the song (10 of 12) waits at the end.
  eight.seekBeat(11);
  EXPECT_EQ(renderToEnd(eight), 0);
}

// A note at time 0 sounds once: construction and seekStart send it, and the first
// render goes on after it rather than sending it again.
TEST(MidiDecoder, EventsAtTimeZeroAreSentOnce) {
  std::unique_ptr<TvSoundFontSynth> owned = font();
  TvSoundFontSynth* synth = owned.get();
  TvMidiDecoder decoder(std::move(owned), parse(noteOver(0, 4)));
  renderLeft(decoder, kBlock);
  EXPECT_EQ(synth->activeVoiceCount(), 1);
  renderLeft(decoder, 4096);
  decoder.seekStart();
  renderLeft(decoder, kBlock);
  EXPECT_EQ(synth->activeVoiceCount(), 2);  // the note from before the restart is still fading out
  renderLeft(decoder, kFadeFrames);
  EXPECT_EQ(synth->activeVoiceCount(), 1);
}

TEST(MidiDecoder, ChannelVolumeZeroSilencesAtOnceAndDropsLaterNotes) {
  const std::vector<std::uint8_t> bytes =
      writeSmf(kDivision, {SmfTrack().noteOn(0, 3, 60, 100).noteOff(480, 3, 60).noteOn(480, 3, 62, 100).noteOff(480, 3, 62),
                           SmfTrack().noteOn(960, 4, 67, 100).noteOff(480, 4, 67)});
  TvMidiDecoder decoder(font(), parse(bytes));
  std::vector<float> left = renderLeft(decoder, 4096);
  ASSERT_GT(peak(left, 0, left.size()), 0.05f);
  decoder.setChannelVolume(3, 0.0f);
  EXPECT_EQ(decoder.channelVolume(3), 0.0f);
  left = renderLeft(decoder, 2 * kRate);
  EXPECT_EQ(peak(left, kFadeFrames, 22050), 0.0f);         // channel 3's note, silenced
  EXPECT_EQ(peak(left, 22050, 44100 - 4096), 0.0f);        // channel 3's later note, dropped
  EXPECT_GT(peak(left, 44100 - 4096 + kBlock, 50000), 0.05f);  // channel 4 plays on

  decoder.setChannelVolume(3, 2.0f);
  EXPECT_EQ(decoder.channelVolume(3), 1.0f);
  decoder.setChannelVolume(16, 0.5f);
  EXPECT_EQ(decoder.channelVolume(16), 0.0f);
  EXPECT_EQ(decoder.channelVolume(-1), 0.0f);
}

// Velocity and channel volume scale the note; controllers and pitch bends reach the synthesizer.
TEST(MidiDecoder, VelocityControllersAndPitchBend) {
  // Notes start at beat 1, after the channel volume is set.
  const auto level = [](std::vector<std::uint8_t> bytes, float channelVolume = 1.0f) {
    TvMidiDecoder decoder(font(), parse(bytes));
    decoder.setChannelVolume(0, channelVolume);
    const std::vector<float> left = renderLeft(decoder, 22050 + 8192);
    return peak(left, 22050 + 4096, left.size());
  };
  const float loud = level(noteOver(1, 4));
  EXPECT_GT(loud, 0.05f);
  EXPECT_LT(level(noteOver(1, 4), 0.3f), loud * 0.5f);
  EXPECT_LT(level(writeSmf(kDivision, {SmfTrack().noteOn(480, 0, 60, 30).noteOff(1920, 0, 60)})), loud * 0.5f);
  EXPECT_LT(level(writeSmf(kDivision, {SmfTrack().controller(0, 0, 7, 0).noteOn(480, 0, 60, 100)})), 1e-4f);

  // A full bend up is 24 semitones: the 441 Hz square plays two octaves higher.
  const auto crossings = [](std::vector<std::uint8_t> bytes) {
    TvMidiDecoder decoder(font(), parse(bytes));
    const std::vector<float> left = renderLeft(decoder, kRate / 2 + 4096);
    int count = 0;
    for (std::size_t i = 4097; i < left.size(); ++i) count += (left[i - 1] < 0) != (left[i] < 0);
    return count;
  };
  EXPECT_NEAR(crossings(noteOver(0, 4)), 441, 6);
  EXPECT_NEAR(crossings(writeSmf(kDivision, {SmfTrack().raw(0, {0xE0, 0x7F, 0x7F}).noteOn(0, 0, 60, 100)})), 4 * 441, 36);
}

// Seeking makes controllers current without replaying notes sounding before the target.
TEST(MidiDecoder, SeekBeatSendsControllersButNotEarlierNotes) {
  const std::vector<std::uint8_t> bytes = writeSmf(kDivision, {SmfTrack()
                                                                   .controller(0, 0, 7, 0)
                                                                   .noteOn(0, 1, 72, 100)
                                                                   .controller(480, 0, 7, 100)
                                                                   .noteOn(480, 0, 60, 100)
                                                                   .noteOff(960, 0, 60)
                                                                   .noteOff(0, 1, 72)});
  TvMidiDecoder decoder(font(), parse(bytes));
  renderLeft(decoder, 22050 + 11025);  // into beat 1: channel 1 sounds, channel 0 is quiet
  decoder.seekBeat(2);
  const std::vector<float> left = renderLeft(decoder, 22050);
  // Only channel 0's note, at full channel volume, sounds: the 441 Hz wave, not channel 1's 882 Hz.
  int crossings = 0;
  for (std::size_t i = kFadeFrames + 1; i < kFadeFrames + 11025; ++i) crossings += (left[i - 1] < 0) != (left[i] < 0);
  EXPECT_NEAR(crossings, 220, 4);
  EXPECT_GT(peak(left, kFadeFrames, left.size()), 0.05f);
}

TEST(MidiDecoder, ProgramsAndTheDrumChannel) {
  const TvMidiFile midi = parse(writeSmf(kDivision, {SmfTrack()
                                                         .programChange(0, 1, 33)
                                                         .programChange(0, 0, 0)
                                                         .programChange(0, 2, 33)
                                                         .noteOn(0, 9, 36, 100),
                                                     SmfTrack().programChange(0, 3, 5)}));
  EXPECT_EQ(TvMidiDecoder::collectPrograms(midi), (std::vector<std::uint8_t>{33, 0, 5}));
  // A channel that sounds before choosing a program plays General MIDI's program 0;
  // one whose first event is its program change, and the drum channel, do not need it.
  struct Case {
    const char* what;
    SmfTrack track;
    std::vector<std::uint8_t> programs;
  };
  const Case cases[] = {
      {"no program change", SmfTrack().noteOn(0, 1, 60, 100), {0}},
      {"a note, then a program", SmfTrack().noteOn(0, 1, 60, 100).programChange(10, 1, 7), {0, 7}},
      {"a program, then a note", SmfTrack().programChange(0, 1, 7).noteOn(0, 1, 60, 100), {7}},
      {"a note-on of velocity 0", SmfTrack().noteOn(0, 1, 60, 0).programChange(10, 1, 7), {7}},
      {"the drum channel", SmfTrack().noteOn(0, 9, 36, 100), {}},
      {"the drum channel's program change", SmfTrack().programChange(0, 9, 25).noteOn(0, 9, 36, 100), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TvMidiDecoder::collectPrograms(parse(writeSmf(kDivision, {c.track}))), c.programs) << c.what;
  }
  EXPECT_TRUE(TvMidiDecoder::usesDrumChannel(midi));
  EXPECT_FALSE(TvMidiDecoder::usesDrumChannel(parse(noteOver(0, 1, 8))));
  EXPECT_TRUE(TvMidiDecoder::usesDrumChannel(parse(writeSmf(kDivision, {SmfTrack().noteOff(0, 9, 36)}))));
}

// Over one font per program: program 0 and the drums sound, program 33 has no font and stays silent.
TEST(MidiDecoder, PerProgramFontsPlayOnlyTheProgramsTheyHold) {
  const std::vector<std::uint8_t> bytes = tavlo_test::writeThreeInstrumentSmf();
  TvProgramSynths synths;
  std::vector<std::uint8_t> sf3 = tavlo_test::writeSf3({0, 0});
  synths[0] = TvSoundFontSynth::loadFromMemory(sf3.data(), sf3.size());
  synths[TvMidiDecoder::kDrumKitKey] = font(kDrumBank, 0);
  ASSERT_TRUE(synths[0] && synths[TvMidiDecoder::kDrumKitKey]);
  TvMidiDecoder decoder(std::move(synths), parse(bytes));
  const std::vector<float> left = renderLeft(decoder, 3 * 22050);
  EXPECT_GT(peak(left, 0, 22050), 0.05f);
  EXPECT_EQ(peak(left, 22050 + kFadeFrames, 44100), 0.0f);
  EXPECT_GT(peak(left, 44100 + kBlock, 66150), 0.05f);
  decoder.seekStart();
  EXPECT_GT(peak(renderLeft(decoder, 4096), 0, 4096), 0.05f);
}

// The voice count covers every synthesizer played through: the one font, or each
// channel's own copy of its program's font (never the fonts kept to copy from).
TEST(MidiDecoder, VoiceCountCoversEveryChannelsSynthesizer) {
  const TvMidiFile midi = parse(writeSmf(kDivision, {SmfTrack()
                                                         .programChange(0, 0, 0)
                                                         .programChange(0, 2, 0)
                                                         .noteOn(0, 0, 60, 100)
                                                         .noteOn(0, 0, 64, 100)
                                                         .noteOn(0, 2, 60, 100)
                                                         .noteOn(0, 9, 36, 100)
                                                         .noteOff(480, 0, 60)}));
  TvProgramSynths synths;
  synths[0] = font();
  synths[TvMidiDecoder::kDrumKitKey] = font(kDrumBank, 0);
  TvMidiDecoder perProgram(std::move(synths), midi);
  EXPECT_EQ(perProgram.activeVoiceCount(), 4);
  renderLeft(perProgram, 22050 + kFadeFrames + kBlock);
  EXPECT_EQ(perProgram.activeVoiceCount(), 3);

  TvMidiDecoder oneFont(font(), midi);
  EXPECT_EQ(oneFont.activeVoiceCount(), 4);
  TvMidiDecoder silent(std::unique_ptr<TvSoundFontSynth>(), midi);
  EXPECT_EQ(silent.activeVoiceCount(), 0);
}

TEST(MidiDecoder, WithoutAnySynthesizerItStillKeepsTime) {
  TvMidiDecoder decoder(std::unique_ptr<TvSoundFontSynth>(), parse(noteOver(0, 2)));
  std::vector<float> left = renderLeft(decoder, 3 * kRate);
  EXPECT_EQ(left.size(), 2u * kRate);
  EXPECT_EQ(peak(left, 0, left.size()), 0.0f);
  EXPECT_EQ(decoder.beat(), 4);
}

}  // namespace
