#pragma once
// A song of the synthesised music kind: a Standard MIDI File read by the
// engine's reader, with the instrument patch of each program and the grid it
// was written on from its optional ".music.json" companion.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/midi_file.h"
#include "shells/player/synth/synth_patch.h"
#include "shells/player/synth/synth_voices.h"

inline constexpr std::int32_t kSynthDefaultWrittenBpm = 125;
inline constexpr int kSynthMidiPrograms = 128;

struct TvSynthProgram {
  std::string name;
  std::uint8_t patch = kSynthDefaultPatch;
};

struct TvSynthSong : TvMidiFile {
  std::vector<TvSynthProgram> programs;  // indexed by MIDI program number
  std::int32_t writtenBpm = kSynthDefaultWrittenBpm;
  std::int32_t bars = 0;
  bool hasGrid = false;
  // Channel c never starts a note while another of its notes still sounds.
  bool monoChannels[kSynthChannels] = {};
  float duration = 0.0f;  // seconds
};

// True when the MIDI bytes read as a Standard MIDI File; a document that does not
// read or is not an object is ignored whole. The song must be a new record.
bool loadSynthSong(const std::uint8_t* midi, std::size_t midiLength, const std::uint8_t* document,
                   std::size_t documentLength, TvSynthSong& song);

// The patch index of a patch name, byte for byte; the default patch for any other.
std::uint8_t synthPatchIndex(const std::string& name);

// "kick" to "ride": struck, never played legato.
inline constexpr int kSynthFirstDrumPatch = 14;
inline constexpr int kSynthLastDrumPatch = 18;
inline bool synthIsDrumPatch(int patch) { return patch >= kSynthFirstDrumPatch && patch <= kSynthLastDrumPatch; }
