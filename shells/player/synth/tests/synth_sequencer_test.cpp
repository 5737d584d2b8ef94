// The synth sequencer through its decoder: loop lengths, the finished test,
// tempo, the beat clock, seeking, event dispatch onto the voices, and the
// decoder's channel slots.

#include <gtest/gtest.h>

#include <cmath>

#include "shells/player/synth/tests/synth_song_fixture.h"
#include "shells/player/synth/tests/synth_test_bank.h"

namespace {

using namespace synth_test;

// Writes small MIDI songs in memory, loads them into a decoder and compares the sequencer's and
// voice bank's own fields with positions worked out by hand. Rendering moves the playhead and
// sends due events on to the voices, while a seek changes position, programs and volumes at once,
// before the next render. At 120 bpm and this rate a beat is 22050 frames or 480 ticks, and a 4/4
// bar is 88200 frames; most expected numbers follow from that.
constexpr double kDecoderRate = 44100.0;
const std::string kTwoPrograms = R"({"programs": {"0": {"patch": "mod_lead"}, "1": {"patch": "sub_bass"}}})";

// One bar of 4/4 at 120 bpm: a note from tick 0 to 479.
std::vector<SmfTrack> oneBar() {
  return {SmfTrack().programChange(0, 0, 0).noteOn(0, 0, 60, 100).noteOff(479, 0, 60).endOfTrack()};
}

TEST(SynthSequencer, LoopLengthFollowsBarsOrGrid) {
  EXPECT_DOUBLE_EQ(newDecoder(oneBar())->sequencer().loopBeats, 4.0);
  // The grid's bar count overrides the length of the notes: two bars of four beats give 8, though
  // the track fills only one bar.
  EXPECT_DOUBLE_EQ(newDecoder(oneBar(), R"({"grid": {"written_bpm": 120, "bars": 2}})")->sequencer().loopBeats, 8.0);
  // Three bars and a tick: rounded up to four bars.
  auto longer = newDecoder({SmfTrack().noteOn(0, 0, 60, 100).noteOff(3 * 4 * kTicksPerBeat, 0, 60).endOfTrack()});
  // The note-off falls on tick 5760, exactly the line after bar three, and an event on the line
  // already needs the next bar. That is why songs meant to fill whole bars end one tick earlier,
  // as at 479 or 7679.
  EXPECT_DOUBLE_EQ(longer->sequencer().loopBeats, 16.0);
  // 16 beats at half a second each are 8 seconds.
  EXPECT_DOUBLE_EQ(longer->sequencer().loopFrames, 8.0 * kDecoderRate);
  EXPECT_DOUBLE_EQ(newDecoder({SmfTrack().endOfTrack()})->sequencer().loopBeats, 0.0);
}

TEST(SynthSequencer, LoopingNeverFinishesAndBeatsKeepRising) {
  auto decoder = newDecoder(oneBar());
  decoder->setLoop(true);
  std::vector<float> out(2 * kBlock);
  int lastBeat = 0;
  const int blocks = static_cast<int>(3 * 2.0 * kDecoderRate / kBlock);  // three passes of two seconds
  for (int b = 0; b < blocks; ++b) {
    ASSERT_EQ(decoder->render(out.data(), kBlock), kBlock) << b;
    EXPECT_GE(decoder->beat(), lastBeat);
    lastBeat = decoder->beat();
  }
  // Two wraps bring the song into its third pass; cutting the block count to a whole number keeps
  // rendering from going beyond that pass. Beats count on across passes, so the third one holds
  // beats 8 to 11.
  EXPECT_EQ(decoder->sequencer().loops, 2);
  EXPECT_GE(lastBeat, 11);
  EXPECT_EQ(decoder->bar(), lastBeat / 4);
}

TEST(SynthSequencer, WithoutLoopFinishesOnceTheLastVoiceDies) {
  auto decoder = newDecoder(oneBar());
  std::vector<float> out(2 * kBlock);
  int rendered = 0;
  while (decoder->render(out.data(), kBlock) > 0) {
    rendered += kBlock;
    // Ends the test if the song never finishes, since the loop itself stops only when render
    // returns 0.
    ASSERT_LT(rendered, 60 * kDecoderRate);
  }
  EXPECT_GE(rendered, 22050);  // the note sounded for half a second
  EXPECT_EQ(decoder->voices().activeVoices(), 0);
  EXPECT_EQ(decoder->render(out.data(), kBlock), 0);
  decoder->seekStart();
  EXPECT_EQ(decoder->render(out.data(), kBlock), kBlock);
  // A request for no frames also returns 0, so 0 marks the end of the song only when frames were
  // asked for.
  EXPECT_EQ(decoder->render(out.data(), 0), 0);
}

TEST(SynthSequencer, TempoFactor) {
  auto decoder = newDecoder(oneBar());
  SynthSequencer& seq = decoder->sequencer();
  EXPECT_EQ(seq.setTempo(20.0f), 8.0f);
  EXPECT_EQ(decoder->tempo(), 8.0f);
  // The return value and the reading differ here: setTempo hands back 0, while tempo() reports the
  // floor of 0.01.
  EXPECT_EQ(seq.setTempo(0.0f), 0.0f);
  EXPECT_EQ(decoder->tempo(), 0.01f);
  decoder->setTempo(std::nanf(""));
  EXPECT_EQ(decoder->tempo(), 0.01f);
}

// Frames until the second of two events a beat apart is dispatched.
int framesBetweenEvents(float tempo) {
  auto decoder = newDecoder({SmfTrack().controller(0, 0, 7, 100).controller(kTicksPerBeat, 0, 7, 50).endOfTrack()});
  decoder->setTempo(tempo);
  std::vector<float> out(2);
  int frames = 0;
  // nextEvent is the index of the next event to dispatch, so it reaches 2 once both controllers
  // have gone out. The frame limit stops the loop if the second never does.
  while (decoder->sequencer().nextEvent < 2 && frames < 10 * kDecoderRate) {
    decoder->render(out.data(), 1);
    ++frames;
  }
  // The second event goes out with the frame at offset 22050, which is render call 22051, so one
  // is taken off to give the distance between the two.
  return frames - 1;  // the first event goes with the first frame
}

TEST(SynthSequencer, HalfSpeedDoublesTheFramesBetweenEvents) {
  EXPECT_EQ(framesBetweenEvents(1.0f), 22050);
  EXPECT_EQ(framesBetweenEvents(0.5f), 44100);
}

TEST(SynthSequencer, BpmAndFramesToBeat) {
  EXPECT_EQ(newDecoder(oneBar(), R"({"grid": {"written_bpm": 140}})")->bpm(), 140);
  auto decoder = newDecoder(oneBar());
  // Without a grid the answer is MIDI's default tempo of 120, not the 125 that a song without a
  // grid carries in writtenBpm.
  EXPECT_EQ(decoder->bpm(), 120);
  // The argument is a frame rate of the caller's own, not the audio rate: a beat of 0.5 s at 30
  // frames a second is 15 frames. A rate of zero or less has no answer and gives -1.
  EXPECT_EQ(decoder->framesToBeat(30), 15);
  EXPECT_EQ(decoder->framesToBeat(0), -1);
  EXPECT_EQ(decoder->framesToBeat(-30), -1);
  decoder->setTempo(2.0f);
  // At double speed the beat is 0.25 s away, which is 7.5 frames and comes back as 8.
  EXPECT_EQ(decoder->framesToBeat(30), 8);
  decoder->setTempo(1.0f);
  renderFrames(*decoder, 22050 / 2);  // half a beat in
  EXPECT_EQ(decoder->framesToBeat(30), 8);
  EXPECT_NEAR(decoder->phase(), 0.5f, 1e-6f);
  EXPECT_EQ(decoder->beat(), 0);
}

TEST(SynthSequencer, HostileTimesGiveFiniteAnswers) {
  // The first song sets a tempo of zero microseconds per beat; the second holds a note for
  // 4000000000 ticks, over eight million beats.
  const std::vector<SmfTrack> songs[] = {
      {SmfTrack().tempo(0, 0).programChange(0, 0, 0).noteOn(0, 0, 60, 100).noteOff(960, 0, 60).endOfTrack()},
      {SmfTrack().programChange(0, 0, 0).noteOn(0, 0, 60, 100).noteOff(4000000000u, 0, 60).endOfTrack()},
  };
  for (const auto& tracks : songs) {
    auto decoder = newDecoder(tracks);
    decoder->setLoop(true);
    std::vector<float> out(2 * kBlock);
    EXPECT_EQ(decoder->render(out.data(), kBlock), kBlock);
    // Bar 2147483647 times four beats does not fit in 32 bits, so the beat and bar read back must
    // not have wrapped to negative numbers.
    for (int beat : {2147483647, 1000}) {
      decoder->seekBeat(beat);
      decoder->seekBar(beat);
      EXPECT_EQ(decoder->render(out.data(), kBlock), kBlock);
      EXPECT_GE(decoder->beat(), 0);
      EXPECT_GE(decoder->bar(), 0);
      EXPECT_GE(decoder->framesToBeat(30), -1);
      const float phase = decoder->phase();
      EXPECT_TRUE(phase >= 0.0f && phase < 1.0f) << phase;
      for (float s : out) ASSERT_TRUE(std::isfinite(s));
    }
  }
}

// Four bars of 4/4 at 120 bpm on channel 0.
std::vector<SmfTrack> fourBars() {
  // The arguments are deltas, adding up to ticks 1920, 2400, 2880, 3000, 4000, 4400 and 7679. Bar
  // 2 starts at tick 3840, so a seek there passes the controller and the program change but stops
  // short of the last note. The closing note-off matches no note and only sets the length.
  return {SmfTrack()
              .programChange(0, 0, 0)
              .noteOn(0, 0, 60, 100)
              .noteOff(960, 0, 60)
              .noteOn(960, 0, 62, 100)    // beat 4
              .noteOff(480, 0, 62)
              .controller(480, 0, 7, 64)  // beat 6
              .programChange(120, 0, 1)
              .noteOn(1000, 0, 64, 100)   // after beat 8
              .noteOff(400, 0, 64)
              .noteOff(3279, 0, 10)       // tick 7679: the end of bar 4
              .endOfTrack()};
}

TEST(SynthSequencer, SeekBarReleasesAndSkipsNotesButKeepsControllers) {
  auto decoder = newDecoder(fourBars(), kTwoPrograms);
  renderFrames(*decoder, kBlock);
  ASSERT_EQ(gatedVoices(decoder->voices()), 1);
  const std::uint32_t startsBefore = decoder->voices().serial;
  decoder->seekBar(2);
  SynthSequencer& seq = decoder->sequencer();
  // Bar 2 is beat 8, and 8 * 22050 = 176400 frames.
  EXPECT_DOUBLE_EQ(seq.playhead, 176400.0);
  EXPECT_EQ(seq.loops, 0);
  EXPECT_EQ(gatedVoices(decoder->voices()), 0);
  EXPECT_EQ(seq.program[0], 1);
  EXPECT_FLOAT_EQ(seq.controllerVolume[0], 64.0f / 127.0f);
  EXPECT_FLOAT_EQ(decoder->voices().channelVolume[0], 64.0f / 127.0f);
  // The bank keeps a pointer into the sequencer's patch list, so the list must not move while the
  // bank is in use.
  EXPECT_EQ(decoder->voices().channelPatch[0], &seq.patches[1]);
  EXPECT_EQ(decoder->beat(), 8);
  EXPECT_EQ(decoder->bar(), 2);
  renderFrames(*decoder, kBlock);
  // The next note-on is 160 ticks, or 7350 frames, after the seek point, so this holds only while
  // kBlock is shorter than that.
  EXPECT_EQ(decoder->voices().serial, startsBefore);  // nothing skipped sounds
}

TEST(SynthSequencer, SeekPastTheLoopCountsPasses) {
  auto decoder = newDecoder(oneBar());
  decoder->seekBar(2);
  // Looping is off here, yet the target still folds into the one-bar song: beat 8 is two whole
  // passes with nothing left over, and beat 5 below is one pass and one beat, 22050 frames.
  EXPECT_EQ(decoder->sequencer().loops, 2);
  EXPECT_DOUBLE_EQ(decoder->sequencer().playhead, 0.0);
  EXPECT_EQ(decoder->beat(), 8);
  decoder->seekBeat(5);
  EXPECT_EQ(decoder->sequencer().loops, 1);
  EXPECT_DOUBLE_EQ(decoder->sequencer().playhead, 22050.0);
  decoder->seekBeat(-3);
  EXPECT_EQ(decoder->sequencer().loops, 0);
  EXPECT_DOUBLE_EQ(decoder->sequencer().playhead, 0.0);
}

TEST(SynthSequencer, ChannelWithoutProgramIsSilent) {
  auto silent = newDecoder({SmfTrack().noteOn(0, 0, 60, 100).noteOff(960, 0, 60).endOfTrack()});
  const std::vector<float> quiet = renderFrames(*silent, kBlock);
  EXPECT_EQ(silent->voices().activeVoices(), 0);
  for (float s : quiet) ASSERT_EQ(s, 0.0f);

  auto playing = newDecoder(oneBar());
  const std::vector<float> loud = renderFrames(*playing, kBlock);
  EXPECT_EQ(playing->voices().activeVoices(), 1);
  EXPECT_GT(std::fabs(loud[2 * 100]) + std::fabs(loud[2 * 100 + 1]), 0.0f);
}

// A note-off and the next note-on of one channel at the same tick.
int gatedAfterJoin(const char* patch) {
  auto decoder = newDecoder({SmfTrack()
                                 .programChange(0, 0, 0)
                                 .noteOn(0, 0, 60, 100)
                                 .noteOff(480, 0, 60)
                                 .noteOn(0, 0, 62, 100)
                                 .noteOff(480, 0, 62)
                                 .endOfTrack()},
                            std::string(R"({"programs": {"0": {"patch": ")") + patch + "\"}}}");
  // The join is at tick 480, frame 22050; ten more frames make sure both events have been
  // dispatched.
  renderFrames(*decoder, 22050 + 10);
  int voicesOfNote60 = 0;
  for (const TvSynthVoice& v : decoder->voices().voice) voicesOfNote60 += (v.active() && v.gate && v.note == 60) ? 1 : 0;
  EXPECT_EQ(voicesOfNote60, 0) << patch;
  EXPECT_EQ(gatedVoices(decoder->voices()), 1) << patch;
  return static_cast<int>(decoder->voices().serial);
}

TEST(SynthSequencer, SameTickNoteOffAndOnRunOnUnlessDrums) {
  // The held voice plays on into the next note: one voice started in all.
  EXPECT_EQ(gatedAfterJoin("mod_lead"), 2);
  // A drum releases and strikes anew.
  EXPECT_EQ(gatedAfterJoin("kick"), 3);
}

TEST(SynthSequencer, ProgramChangeBeyondTheListChangesNothing) {
  // A song without a document has one program, number 0, so 5 is past the list. The change comes
  // at tick 1, about 46 frames in, and must fall inside the rendered block.
  auto decoder = newDecoder({SmfTrack().programChange(0, 0, 0).programChange(1, 0, 5).noteOn(0, 0, 60, 1).endOfTrack()});
  renderFrames(*decoder, kBlock);
  EXPECT_EQ(decoder->sequencer().program[0], 0);
  EXPECT_EQ(decoder->voices().channelPatch[0], &decoder->sequencer().patches[0]);
}

TEST(SynthSequencer, PanControllerAndPitchBend) {
  for (int value : {0, 127}) {
    auto decoder = newDecoder(
        {SmfTrack().programChange(0, 0, 0).controller(0, 0, 10, value).noteOn(0, 0, 60, 100).endOfTrack()});
    renderFrames(*decoder, kBlock);
    const TvSynthVoice* held = decoder->voices().heldVoice(0);
    ASSERT_NE(held, nullptr);
    const float silentSide = value == 0 ? held->gainRight : held->gainLeft;
    const float loudSide = value == 0 ? held->gainLeft : held->gainRight;
    EXPECT_NEAR(silentSide, 0.0f, 1e-6f) << value;
    EXPECT_GT(loudSide, 0.1f) << value;
  }
  // Two zero data bytes are the lowest pitch bend, a full octave down here. It arrives at tick 10,
  // about 459 frames in, so the single frame rendered first still shows the unbent pitch.
  auto decoder = newDecoder({SmfTrack().programChange(0, 0, 0).noteOn(0, 0, 60, 100).raw(10, {0xE0, 0, 0}).endOfTrack()});
  renderFrames(*decoder, 1);
  const float before = decoder->voices().heldVoice(0)->pitch;
  renderFrames(*decoder, kBlock);
  EXPECT_FLOAT_EQ(decoder->sequencer().bend[0], -12.0f);
  EXPECT_FLOAT_EQ(decoder->voices().heldVoice(0)->pitch, before - 12.0f);
}

TEST(SynthDecoder, ChannelSlots) {
  auto decoder = newDecoder({SmfTrack().noteOn(0, 0, 60, 100).noteOn(0, 9, 36, 100).noteOn(0, 12, 36, 0).endOfTrack()});
  // The count is the highest channel with a real note, plus one: channel 9 gives 10. The note-on
  // for channel 12 has velocity 0, which is a note-off, and does not count.
  EXPECT_EQ(decoder->channelCount(), 10);
  EXPECT_EQ(newDecoder({SmfTrack().endOfTrack()})->channelCount(), 0);
  EXPECT_EQ(decoder->channelVolume(16), 0.0f);
  EXPECT_EQ(decoder->channelVolume(-1), 0.0f);
  decoder->setChannelVolume(2, -1.0f);
  EXPECT_EQ(decoder->channelVolume(2), 0.0f);
  decoder->setChannelVolume(3, 0.5f);
  EXPECT_EQ(decoder->channelVolume(3), 0.5f);
  EXPECT_EQ(decoder->voices().channelVolume[3], 0.5f);
  decoder->setChannelVolume(16, 0.5f);  // ignored
  EXPECT_EQ(decoder->sampleRate(), 44100);
  EXPECT_EQ(decoder->beatsPerBar(), 4);
}

TEST(SynthDecoder, VoiceCountIsHeldToTheBank) {
  const struct {
    int asked;
    int limit;
  } cases[] = {{0, 1}, {-5, 1}, {64, 64}, {100, 64}, {16, 16}};
  for (const auto& c : cases) {
    EXPECT_EQ(newDecoder(oneBar(), {}, c.asked)->voices().voiceLimit, c.limit) << c.asked;
  }
}

}  // namespace
