// Reading Standard MIDI Files: refusals, running status, merging tracks, time
// signatures and durations.

#include "engine/midi_file.h"

#include <gtest/gtest.h>

#include "test-support/smf_writer.h"

using tavlo_test::SmfTrack;
using tavlo_test::writeSmf;

namespace {

// Hands back the parser's verdict instead of asserting it, so the same helper serves files that
// must be refused and files that must load.
bool parse(const std::vector<std::uint8_t>& bytes, TvMidiFile& out) {
  return parseMidiFile(bytes.data(), bytes.size(), out);
}

// The note lasts 960 ticks at 480 per quarter, which is two beats. The refusal cases patch this
// file by offset: the header chunk fills bytes 0 to 13, the track's tag starts at 14 and its
// length at 18.
std::vector<std::uint8_t> oneNoteFile() {
  return writeSmf(480, {SmfTrack().noteOn(0, 0, 60, 100).noteOff(960, 0, 60).endOfTrack()});
}

TEST(MidiFile, RefusesWhatItCannotRead) {
  const std::vector<std::uint8_t> good = oneNoteFile();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  // A complete header chunk is 14 bytes: a 4-byte tag, a 4-byte length and 6 bytes of data. This
  // is one short.
  cases.push_back({"short header", std::vector<std::uint8_t>(good.begin(), good.begin() + 13)});
  {
    auto bytes = good;
    bytes[0] = 'R';
    cases.push_back({"not MThd", bytes});
  }
  {
    auto bytes = good;
    // Lengths are big-endian, so byte 7 is the low byte of the header length.
    bytes[7] = 5;  // header length 5
    cases.push_back({"header length below 6", bytes});
  }
  // The top bit of the division is set, which in the standard marks time-code units instead of
  // ticks per quarter note.
  cases.push_back({"time-code division", writeSmf(0xE728, {SmfTrack().noteOn(0, 0, 60, 100)})});
  {
    auto bytes = good;
    bytes[14 + 3] = 'X';  // "MTrX"
    cases.push_back({"chunk not MTrk", bytes});
  }
  {
    auto bytes = good;
    bytes[14 + 7] += 1;  // track length one past the end
    cases.push_back({"chunk one past the end", bytes});
  }
  {
    auto bytes = good;
    // Bytes 10 and 11 hold the track count, so the header now promises two tracks while the data
    // has one.
    bytes[11] = 2;  // a second track that is not there
    cases.push_back({"missing track", bytes});
  }
  cases.push_back({"first event without status", writeSmf(480, {SmfTrack().raw(0, {60, 100})})});
  // The status byte 0xFF of a meta event must not become the running status that the bare 60, 100
  // would reuse.
  cases.push_back({"data bytes after a meta event, no status yet",
                   writeSmf(480, {SmfTrack().tempo(0, 400000).raw(0, {60, 100})})});
  for (const Case& c : cases) {
    TvMidiFile midi;
    EXPECT_FALSE(parse(c.bytes, midi)) << c.name;
  }
}

TEST(MidiFile, RunningStatusAndDataByteCounts) {
  TvMidiFile midi;
  ASSERT_TRUE(parse(writeSmf(96, {SmfTrack()
                                      .raw(0, {0x90, 60, 100})
                                      .raw(10, {62, 100})
                                      .raw(0, {0xC3, 7})
                                      .raw(5, {8})
                                      .raw(0, {0xFF, 0x01, 2, 'h', 'i'})  // a meta event keeps running status
                                      .raw(1, {9})
                                      .raw(0, {0xF0, 2, 0x7E, 0xF7})
                                      .raw(0, {0xE1, 0x00, 0x40})
                                      .endOfTrack()}),
                    midi));
  EXPECT_EQ(midi.division, 96);
  // The deltas add up to ticks 0, 10, 10, 15, 16, 16. Bytes without a status reuse the last
  // channel status, and a program change takes one data byte, leaving data2 at 0. The meta and
  // system exclusive events yield no entries, though the delta of the event after them still
  // counts from their tick.
  const std::vector<TvMidiEvent> expected = {{0, 0x90, 60, 100}, {10, 0x90, 62, 100}, {10, 0xC3, 7, 0},
                                             {15, 0xC3, 8, 0},   {16, 0xC3, 9, 0},    {16, 0xE1, 0, 0x40}};
  ASSERT_EQ(midi.events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(midi.events[i].tick, expected[i].tick) << i;
    EXPECT_EQ(midi.events[i].status, expected[i].status) << i;
    EXPECT_EQ(midi.events[i].data1, expected[i].data1) << i;
    EXPECT_EQ(midi.events[i].data2, expected[i].data2) << i;
  }
}

TEST(MidiFile, TracksMergeByTickKeepingTrackOrderAndEndOfTrackStopsATrack) {
  TvMidiFile midi;
  ASSERT_TRUE(parse(writeSmf(480, {SmfTrack().tempo(0, 600000).noteOn(100, 1, 70, 1).endOfTrack().noteOn(0, 1, 99, 1),
                                   SmfTrack().noteOn(50, 2, 71, 1).noteOn(50, 2, 72, 1).tempo(0, 300000)}),
                    midi));
  // Four notes are written, but key 99 follows its track's end marker and must not appear.
  ASSERT_EQ(midi.events.size(), 3u);
  EXPECT_EQ(midi.events[0].data1, 71);
  EXPECT_EQ(midi.events[1].data1, 70);  // tick 100: track 1 before track 2
  EXPECT_EQ(midi.events[2].data1, 72);
  ASSERT_EQ(midi.tempos.size(), 3u);
  // The map opens with the standard's default of 120 bpm even though the file sets its own tempo
  // at tick 0; that one comes second.
  EXPECT_EQ(midi.tempos[0].microsecondsPerQuarter, 500000u);
  EXPECT_EQ(midi.tempos[1].microsecondsPerQuarter, 600000u);
  EXPECT_EQ(midi.tempos[2].tick, 100u);
}

TEST(MidiFile, TheFirstTimeSignatureGivesBeatsPerBar) {
  struct Case {
    int numerator, power, beats;
  };
  // In the first four rows the expected value is the bar's length in quarter notes: 6/8 gives 6 *
  // 4 / 8 = 3 and 2/2 gives 4. The last four do not follow that sum, so check each of them when
  // changing the calculation.
  for (const Case& c : {Case{6, 3, 3}, Case{7, 2, 7}, Case{3, 2, 3}, Case{2, 1, 4}, Case{5, 31, 5}, Case{1, 4, 4},
                        Case{64, 2, 4}, Case{9, 40, 4}}) {
    TvMidiFile midi;
    ASSERT_TRUE(parse(writeSmf(480, {SmfTrack().timeSignature(0, c.numerator, c.power).noteOn(0, 0, 60, 1)}), midi));
    EXPECT_EQ(midi.beatsPerBar, c.beats) << c.numerator << "/2^" << c.power;
  }
  TvMidiFile later;
  ASSERT_TRUE(parse(writeSmf(480, {SmfTrack().timeSignature(0, 6, 3), SmfTrack().timeSignature(960, 7, 2)}), later));
  // The 7/4 at tick 960 does not replace the 6/8 already taken.
  EXPECT_EQ(later.beatsPerBar, 3);
  TvMidiFile zeroNumerator;  // not taken, so a later one still counts
  ASSERT_TRUE(parse(writeSmf(480, {SmfTrack().timeSignature(0, 0, 2).timeSignature(0, 7, 2)}), zeroNumerator));
  EXPECT_EQ(zeroNumerator.beatsPerBar, 7);
}

TEST(MidiFile, AnEventCutOffByTheEndOfTheDataEndsItsTrack) {
  // The chunk length covers the cut-off event, so only the data's end stops the reading.
  std::vector<std::uint8_t> bytes = writeSmf(480, {SmfTrack().noteOn(0, 0, 60, 100).raw(10, {0x90, 61})});
  TvMidiFile midi;
  // A cut-off event is no reason to refuse the file: parsing succeeds and keeps what was read
  // before it.
  ASSERT_TRUE(parse(bytes, midi));
  ASSERT_EQ(midi.events.size(), 1u);
  EXPECT_EQ(midi.events[0].data1, 60);
  // A meta event claiming more bytes than there are, and a delta time cut short.
  for (auto tail : {std::vector<std::uint8_t>{0, 0xFF, 0x51, 20, 1}, std::vector<std::uint8_t>{0x81, 0x80}}) {
    // The first tail is a tempo event claiming 20 bytes with one present; the second is a delta
    // time whose bytes both announce another byte.
    std::vector<std::uint8_t> cut = writeSmf(480, {SmfTrack().noteOn(0, 0, 60, 100)});
    cut.insert(cut.end(), tail.begin(), tail.end());
    // Raises the low byte of the track length by the tail's size, so the chunk takes in the added
    // bytes and still ends exactly with the data.
    cut[14 + 7] += static_cast<std::uint8_t>(tail.size());
    TvMidiFile again;
    ASSERT_TRUE(parse(cut, again));
    EXPECT_EQ(again.events.size(), 1u);
    // The one entry is the default tempo; the cut-off tempo event added nothing.
    EXPECT_EQ(again.tempos.size(), 1u);
  }
}

TEST(MidiFile, DurationFollowsTheTempoMap) {
  TvMidiFile midi;
  ASSERT_TRUE(parse(oneNoteFile(), midi));
  // 960 ticks / 480 is two quarters, at the default 0.5 s each.
  EXPECT_FLOAT_EQ(midiFileDuration(midi), 1.0f);

  // Two beats at 120 bpm, then two at 60 bpm; a tempo after the last event is ignored.
  TvMidiFile changes;
  // The deltas put the tempo change at tick 960, the note-off at 1920 and the last tempo at 2400.
  // That gives 2 * 0.5 s + 2 * 1 s = 3 s.
  ASSERT_TRUE(parse(writeSmf(480, {SmfTrack().noteOn(0, 0, 60, 1).tempo(960, 1000000).noteOff(960, 0, 60).tempo(480, 100)}),
                    changes));
  EXPECT_FLOAT_EQ(midiFileDuration(changes), 3.0f);

  TvMidiFile zeroDivision;
  ASSERT_TRUE(parse(writeSmf(0, {SmfTrack().noteOn(0, 0, 60, 1).noteOff(480, 0, 60)}), zeroDivision));
  EXPECT_EQ(zeroDivision.division, 0);
  // Division 0 cannot be divided by, and the parser keeps it as read, so the duration has to cope:
  // 480 ticks last 0.5 s, as they would at 480 per quarter.
  EXPECT_FLOAT_EQ(midiFileDuration(zeroDivision), 0.5f);

  EXPECT_EQ(midiFileDuration(TvMidiFile{}), 0.0f);
}

}  // namespace
