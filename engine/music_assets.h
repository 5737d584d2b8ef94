#pragma once
// Music files as the Engine loads them by name: the kinds it plays, probed by
// extension in a fixed order, and the SoundFonts that play MIDI music.

#include <cstdint>
#include <vector>

enum TvMusicKind : std::uint8_t {
  kTvMusicNone = 0,
  kTvMusicOggVorbis = 1,
  kTvMusicMidi = 2,
  kTvMusicTracker = 3,
};

// One music file, cached by name id (a missing one too, as kind none).
struct TvMusicInfo {
  std::uint64_t nameId = 0;
  std::vector<std::uint8_t> bytes;  // the whole file; empty when missing or empty
  std::uint8_t kind = kTvMusicNone;
};

struct TvMusicExtension {
  const char* extension;
  TvMusicKind kind;
};
// The first of these that exists for a music's name is the file that plays.
inline constexpr TvMusicExtension kTvMusicExtensions[] = {
    {".ogg", kTvMusicOggVorbis}, {".mid", kTvMusicMidi},     {".midi", kTvMusicMidi},   {".xm", kTvMusicTracker},
    {".mod", kTvMusicTracker},   {".it", kTvMusicTracker},   {".s3m", kTvMusicTracker},
};

// The General MIDI font a project may carry; without it, MIDI music plays through
// one font per program: "instruments/000.sf3" (or .sf2) to 127, and 128 for drums.
inline constexpr const char* kTvGeneralMidiSoundFont = "GeneralUser_GS.sf2";
inline constexpr const char* kTvInstrumentSoundFontFormat = "instruments/%03d%s";
inline constexpr const char* kTvInstrumentSoundFontExtensions[] = {".sf3", ".sf2"};
inline constexpr int kTvDrumKitProgram = 128;
