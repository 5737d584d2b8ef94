#pragma once
// Standard MIDI Files read into one list of channel events sorted by tick, the tempo
// changes and the first time signature's beats per bar.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TvMidiEvent {
  std::uint32_t tick;  // absolute
  std::uint8_t status;
  std::uint8_t data1;
  std::uint8_t data2;
};

struct TvMidiTempo {
  std::uint32_t tick;
  std::uint32_t microsecondsPerQuarter;
};

constexpr std::uint16_t kMidiDefaultDivision = 480;
constexpr std::uint32_t kMidiDefaultTempo = 500000;  // 120 beats a minute
constexpr std::uint8_t kMidiDefaultBeatsPerBar = 4;

struct TvMidiFile {
  std::uint16_t division = kMidiDefaultDivision;  // ticks per quarter note; 0 counts as 480
  std::vector<TvMidiEvent> events;                // every track merged; equal ticks keep reading order
  std::vector<TvMidiTempo> tempos;                // starts with {0, 500000}
  std::uint8_t beatsPerBar = kMidiDefaultBeatsPerBar;
};

// True when the bytes are a Standard MIDI File with ticks-per-quarter timing; out
// must be a new record.
bool parseMidiFile(const std::uint8_t* bytes, std::size_t length, TvMidiFile& out);

// Length in seconds up to the last event.
float midiFileDuration(const TvMidiFile& midi);

// The division that tick conversions use: 480 in place of 0.
inline std::uint16_t midiEffectiveDivision(std::uint16_t division) {
  return division == 0 ? kMidiDefaultDivision : division;
}
