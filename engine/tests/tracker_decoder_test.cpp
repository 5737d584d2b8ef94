// The tracker decoder over generated .mod and .xm modules: tick lengths, beats and
// bars, the row map behind seeking, the end of play, channel volumes and tempo.

#include "engine/tracker_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tests/ramp_decoder.h"
#include "test-support/tracker_writer.h"

using tavlo_test::kModMiddleC;
using tavlo_test::ModCell;
using tavlo_test::ModFixture;
using tavlo_test::ModPattern;

namespace {

// A tracker tick lasts 2.5 / bpm seconds. At 125 bpm that is 20 ms, or 44100 / 50 = 882 frames.
constexpr int kModTickFrames = 882;  // speed 6 at 125 bpm
constexpr int kRowTicks = 6;
// One pass over a pattern of 64 rows: 64 * 6 * 882 = 338688 frames, or 7.68 s.
constexpr int kPatternFrames = 64 * kRowTicks * kModTickFrames;

TvTrackerDecoder decoderFor(const std::vector<std::uint8_t>& bytes) { return TvTrackerDecoder(bytes.data(), bytes.size()); }

ModCell note() { return ModCell{kModMiddleC, 1, 0, 0}; }

// Renders up to frames frames (fewer at the end of play); returns them interleaved.
std::vector<float> renderStereo(TvMusicDecoder& decoder, int frames) {
  // Renders in pieces of at most 1000 frames, which do not line up with ticks of 882, so the
  // decoder has to carry a partly played tick from call to call. A piece that comes back short
  // means the end of play.
  std::vector<float> stereo;
  std::vector<float> buffer(2 * 1000);
  int done = 0;
  while (done < frames) {
    const int wanted = std::min(1000, frames - done);
    const int got = decoder.render(buffer.data(), wanted);
    stereo.insert(stereo.end(), buffer.begin(), buffer.begin() + 2 * got);
    done += got;
    if (got < wanted) break;
  }
  return stereo;
}

// Plays on from the current position and leaves the decoder at its end, so a test must seek before
// it can render again. It returns only for a decoder that stops by itself.
std::int64_t framesToEnd(TvMusicDecoder& decoder) {
  std::vector<float> buffer(2 * 4096);
  std::int64_t total = 0;
  for (int got; (got = decoder.render(buffer.data(), 4096)) > 0;) total += got;
  return total;
}

// One pattern whose channel holds a note on every row.
ModFixture playingOn(int channel) {
  // A new note on each row keeps the channel sounding, so its level can be measured anywhere in
  // the pattern.
  ModFixture fixture;
  for (int row = 0; row < tavlo_test::kModRows; ++row) fixture.patterns[0].cells[row][channel] = note();
  return fixture;
}

// Without a module, rendering reports 0 frames and leaves the buffer alone, the position queries
// answer -1, and seeks and tempo changes do nothing. Callers can therefore use the decoder without
// checking loaded() first.
TEST(TrackerDecoder, BytesThatAreNotAModulePlayNothing) {
  const std::vector<std::uint8_t> text = {'t', 'h', 'e', 'm', 'e'};
  TvTrackerDecoder decoder = decoderFor(text);
  EXPECT_FALSE(decoder.loaded());
  std::vector<float> buffer(20, 0.5f);
  EXPECT_EQ(decoder.render(buffer.data(), 10), 0);
  EXPECT_EQ(buffer[0], 0.5f);
  EXPECT_EQ(decoder.beat(), -1);
  EXPECT_EQ(decoder.bar(), -1);
  EXPECT_EQ(decoder.bpm(), -1);
  EXPECT_EQ(decoder.framesToBeat(30), -1);
  EXPECT_EQ(decoder.channelCount(), 0);
  decoder.seekBar(2);
  decoder.seekStart();
  decoder.setTempo(2.0f);
  EXPECT_EQ(decoder.tempo(), 1.0f);
  TvTrackerDecoder empty(nullptr, 0);
  EXPECT_FALSE(empty.loaded());
}

// A beat is 24 ticks, which at speed 6 is four rows, and a bar is four beats or 16 rows.
TEST(TrackerDecoder, BeatsAndBarsCountTrackerTicks) {
  TvTrackerDecoder decoder = decoderFor(tavlo_test::writeMod(playingOn(0)));
  ASSERT_TRUE(decoder.loaded());
  EXPECT_EQ(decoder.channelCount(), 4);
  EXPECT_EQ(decoder.bpm(), 125);
  EXPECT_EQ(decoder.beatsPerBar(), 4);
  EXPECT_NEAR(decoder.duration(), 64 * kRowTicks * 0.02f, 0.01f);
  EXPECT_EQ(decoder.beat(), 0);
  EXPECT_EQ(decoder.framesToBeat(30), 15);  // 23 ticks of 20 ms before the first is played
  // Stops one frame before the beat, so the single frame rendered next shows that the beat changes
  // exactly after 24 * 882 = 21168 frames.
  renderStereo(decoder, 24 * kModTickFrames - 1);
  EXPECT_EQ(decoder.beat(), 0);
  EXPECT_EQ(decoder.framesToBeat(30), 1);
  renderStereo(decoder, 1);
  EXPECT_EQ(decoder.beat(), 1);
  EXPECT_EQ(decoder.phase(), 0.0f);
  // 24 ticks have been played, so this renders the rest of the 96-tick bar except for its last
  // frame.
  renderStereo(decoder, 16 * kRowTicks * kModTickFrames - 24 * kModTickFrames - 1);
  EXPECT_EQ(decoder.bar(), 0);
  renderStereo(decoder, 1);
  EXPECT_EQ(decoder.bar(), 1);
  EXPECT_EQ(decoder.beat(), 4);
}

TEST(TrackerDecoder, TickLengthFollowsTempoAndTheModulesSpeed) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    float tempo;
    int tickFrames;
  };
  tavlo_test::XmFixture xm;
  // The cells lie in one flat list, a value for each channel of each of the 64 rows, so the first
  // cell is row 0 of channel 0.
  xm.patterns[0].cells.assign(static_cast<std::size_t>(64 * xm.channels), tavlo_test::XmCell{});
  xm.patterns[0].cells[0] = {49, 1, 0, 0, 0};
  // Tempo 2 halves the tick from 882 to 441 frames, and 150 bpm gives 44100 * 2.5 / 150 = 735. A
  // beat stays 24 ticks at any speed, so at speed 3 it spans eight rows and not four.
  const std::vector<Case> cases = {{"mod", tavlo_test::writeMod(playingOn(0)), 1.0f, 882},
                                   {"mod at tempo 2", tavlo_test::writeMod(playingOn(0)), 2.0f, 441},
                                   {"xm speed 3 at 150 bpm", tavlo_test::writeXm(xm), 1.0f, 735}};
  for (const Case& c : cases) {
    TvTrackerDecoder decoder = decoderFor(c.bytes);
    ASSERT_TRUE(decoder.loaded()) << c.name;
    decoder.setTempo(c.tempo);
    EXPECT_EQ(decoder.tempo(), c.tempo) << c.name;
    const std::vector<float> played = renderStereo(decoder, 24 * c.tickFrames - 1);
    EXPECT_EQ(decoder.beat(), 0) << c.name;
    renderStereo(decoder, 1);
    EXPECT_EQ(decoder.beat(), 1) << c.name;
    EXPECT_GT(peak(played), 0.05f) << c.name;
  }
}

TEST(TrackerDecoder, PlayEndsAfterOnePassAndWaitsForASeek) {
  TvTrackerDecoder decoder = decoderFor(tavlo_test::writeMod(playingOn(0)));
  EXPECT_EQ(framesToEnd(decoder), kPatternFrames);
  std::vector<float> buffer(2 * 100);
  EXPECT_EQ(decoder.render(buffer.data(), 100), 0);
  // Asked again on purpose: once play has ended, rendering must not start over by itself.
  EXPECT_EQ(decoder.render(buffer.data(), 100), 0);
  decoder.seekStart();
  EXPECT_EQ(decoder.beat(), 0);
  EXPECT_EQ(framesToEnd(decoder), kPatternFrames);
}

// Pattern breaks and position jumps shape the pass; seeking lands where the row map says.
TEST(TrackerDecoder, TheRowMapFollowsBreaksAndJumps) {
  ModFixture broken;
  broken.orders = {0, 1};
  broken.patterns.resize(2);
  // The break's parameter holds decimal digits, so 0x16 means row 16. The pass is rows 0 to 16 of
  // the first pattern and 16 to 63 of the second: 17 + 48 = 65 rows of 6 ticks, or 390.
  broken.patterns[0].cells[16][1] = {0, 0, 0x0D, 0x16};  // to order 1, row 16
  TvTrackerDecoder withBreak = decoderFor(tavlo_test::writeMod(broken));
  EXPECT_EQ(framesToEnd(withBreak), 390 * kModTickFrames);
  withBreak.seekBeat(16);  // tick 384 of 390: order 1, row 63
  EXPECT_EQ(withBreak.beat(), 16);
  EXPECT_EQ(framesToEnd(withBreak), kRowTicks * kModTickFrames);
  // The beat goes on counting past the end of a pass while the place in the module wraps: 17 * 24
  // = 408, less 390, is tick 18.
  withBreak.seekBeat(17);  // tick 408 wraps to 18: order 0, row 3
  EXPECT_EQ(withBreak.beat(), 17);
  EXPECT_EQ(framesToEnd(withBreak), (390 - 18) * kModTickFrames);

  ModFixture jumping;
  jumping.orders = {0, 1};
  jumping.patterns.resize(2);
  // The jump back to order 0 ends the pass after row 7 of the second pattern: 64 + 8 = 72 rows, or
  // 432 ticks. Seeking beyond that wraps to the start and does not follow the jump.
  jumping.patterns[1].cells[7][3] = {0, 0, 0x0B, 0x00};  // back to order 0
  TvTrackerDecoder withJump = decoderFor(tavlo_test::writeMod(jumping));
  EXPECT_EQ(framesToEnd(withJump), 432 * kModTickFrames);
  withJump.seekBeat(17);  // tick 408: order 1, row 4
  EXPECT_EQ(framesToEnd(withJump), 24 * kModTickFrames);
  withJump.seekBeat(18);  // tick 432 is the start of the second pass
  EXPECT_EQ(withJump.beat(), 18);
  EXPECT_EQ(framesToEnd(withJump), 432 * kModTickFrames);
}

TEST(TrackerDecoder, SeekBarPlaysTheRowThatStartsThere) {
  ModFixture fixture;
  // The only note is on row 32, where bar 2 begins at 16 rows a bar. The first tick of the module
  // is silent, so sound straight after the seek proves that this row was really started.
  fixture.patterns[0].cells[32][0] = note();
  TvTrackerDecoder decoder = decoderFor(tavlo_test::writeMod(fixture));
  EXPECT_EQ(peak(renderStereo(decoder, kModTickFrames)), 0.0f);
  decoder.seekBar(2);
  EXPECT_EQ(decoder.beat(), 8);
  EXPECT_EQ(decoder.bar(), 2);
  EXPECT_GT(peak(renderStereo(decoder, kModTickFrames)), 0.05f);
  // 32 rows are left from row 32 on, less the one tick rendered for the level check.
  EXPECT_EQ(framesToEnd(decoder), 32 * kRowTicks * kModTickFrames - kModTickFrames);
  decoder.seekBar(-1);
  EXPECT_EQ(decoder.beat(), 0);
}

// Volume changes reach libxmp's mixer within a row; the levels are measured after one.
TEST(TrackerDecoder, ChannelVolumes) {
  TvTrackerDecoder decoder = decoderFor(tavlo_test::writeMod(playingOn(2)));
  // Renders one row and throws it away, then measures the next. Each call moves two rows on, so
  // the four calls in this test stay well inside the 64-row pattern.
  const auto levelAfterARow = [&decoder] {
    renderStereo(decoder, kRowTicks * kModTickFrames);
    return peak(renderStereo(decoder, kRowTicks * kModTickFrames));
  };
  const float full = levelAfterARow();
  ASSERT_GT(full, 0.05f);
  decoder.setChannelVolume(2, 0.5f);
  EXPECT_EQ(decoder.channelVolume(2), 0.5f);
  const float half = levelAfterARow();
  // The bounds are wide because a peak need not be exactly half: it only has to lie clearly
  // between silence and full volume.
  EXPECT_LT(half, full * 0.75f);
  EXPECT_GT(half, full * 0.25f);
  decoder.setChannelVolume(2, 0.0f);
  EXPECT_EQ(levelAfterARow(), 0.0f);
  decoder.setChannelVolume(2, 3.0f);
  EXPECT_EQ(decoder.channelVolume(2), 1.0f);
  EXPECT_GT(levelAfterARow(), 0.05f);

  decoder.setChannelVolume(70, 0.5f);
  EXPECT_EQ(decoder.channelVolume(70), 0.0f);
  // Outside the module's channels a set is ignored and reading gives 0. That includes numbers such
  // as 4, just past the last channel of this module.
  decoder.setChannelVolume(4, 0.5f);  // the module has 4 channels
  EXPECT_EQ(decoder.channelVolume(4), 0.0f);
  EXPECT_EQ(decoder.channelVolume(-1), 0.0f);
}

TEST(TrackerDecoder, TempoIsClamped) {
  TvTrackerDecoder decoder = decoderFor(tavlo_test::writeMod(playingOn(0)));
  // libxmp refuses to slow down more than about five times: the tempo then stays.
  for (auto [asked, stored] : {std::pair{100.0f, 8.0f}, {1.5f, 1.5f}, {0.0f, 1.5f}, {0.25f, 0.25f}}) {
    // The order of the cases matters, as all of them use one decoder: 100 is cut to 8, and the
    // refused 0 must leave the 1.5 set just before it.
    decoder.setTempo(asked);
    EXPECT_FLOAT_EQ(decoder.tempo(), stored) << asked;
  }
}

}  // namespace
