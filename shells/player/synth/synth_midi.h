#pragma once
// The MIDI channel messages a synth song plays, read from the engine's MIDI events.

#include <cstdint>

#include "engine/midi_file.h"

inline constexpr std::uint8_t kSynthMidiKindMask = 0xF0;
inline constexpr std::uint8_t kSynthMidiChannelMask = 0x0F;
inline constexpr std::uint8_t kSynthMidiSystem = 0xF0;
inline constexpr std::uint8_t kSynthMidiNoteOff = 0x80;
inline constexpr std::uint8_t kSynthMidiNoteOn = 0x90;
inline constexpr std::uint8_t kSynthMidiController = 0xB0;
inline constexpr std::uint8_t kSynthMidiProgramChange = 0xC0;
inline constexpr std::uint8_t kSynthMidiPitchBend = 0xE0;

inline std::uint8_t synthMidiKind(const TvMidiEvent& e) { return e.status & kSynthMidiKindMask; }
inline int synthMidiChannel(const TvMidiEvent& e) { return e.status & kSynthMidiChannelMask; }
// A note-on that starts a note; one with velocity 0 is a note-off.
inline bool synthStartsNote(const TvMidiEvent& e) { return synthMidiKind(e) == kSynthMidiNoteOn && e.data2 > 0; }
inline bool synthEndsNote(const TvMidiEvent& e) {
  return synthMidiKind(e) == kSynthMidiNoteOff || (synthMidiKind(e) == kSynthMidiNoteOn && e.data2 == 0);
}
