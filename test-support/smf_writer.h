#pragma once
// Standard MIDI File fixtures: tracks built event by event, written with an MThd
// header of the chosen format and division.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tavlo_test {

class SmfTrack {
 public:
  // Any bytes after a delta time (running status, system and meta events, broken data).
  SmfTrack& raw(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes);
  SmfTrack& noteOn(std::uint32_t delta, int channel, int key, int velocity);
  SmfTrack& noteOff(std::uint32_t delta, int channel, int key);
  SmfTrack& programChange(std::uint32_t delta, int channel, int program);
  SmfTrack& controller(std::uint32_t delta, int channel, int controller, int value);
  SmfTrack& tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter);
  SmfTrack& timeSignature(std::uint32_t delta, int numerator, int denominatorPower);
  SmfTrack& endOfTrack(std::uint32_t delta = 0);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void delta(std::uint32_t ticks);
  std::vector<std::uint8_t> bytes_;
};

// An MThd header, then one MTrk chunk per track.
std::vector<std::uint8_t> writeSmf(std::uint16_t division, const std::vector<SmfTrack>& tracks,
                                   std::uint16_t format = 1);

// At 120 bpm, division 480, a half-second note each: beat 0 program 0 on channel 0,
// beat 1 program 33 on channel 1, beat 2 the drum channel.
std::vector<std::uint8_t> writeThreeInstrumentSmf();

// A dense song for speed measures: every one of the 16 channels plays a
// three-note chord on its own program (the drum channel on its kit), changing
// each beat, for 64 beats at division 480.
std::vector<std::uint8_t> writeBusySmf();

}  // namespace tavlo_test
