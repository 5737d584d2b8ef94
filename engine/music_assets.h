#pragma once
// Music files as the Engine loads them by name: the kinds it plays, probed by
// extension in a fixed order, the kinds a host adds in front of them, and the
// SoundFonts that play MIDI music.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/music_decoder.h"

enum TvMusicKind : std::uint8_t {
  kTvMusicNone = 0,
  kTvMusicOggVorbis = 1,
  kTvMusicMidi = 2,
  kTvMusicTracker = 3,
};
// The lowest kind number a host may give a kind of its own.
inline constexpr std::uint8_t kTvFirstHostMusicKind = 4;

// One music file, cached by name id (a missing one too, as kind none).
struct TvMusicInfo {
  std::uint64_t nameId = 0;
  std::vector<std::uint8_t> bytes;  // the whole file; empty when missing or empty
  std::uint8_t kind = kTvMusicNone;
  std::vector<std::uint8_t> companion;  // a host kind's companion file; empty when none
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

// A music kind that the host adds to the engine's own, tried before them when a
// music is looked up by name. Hosts install their kinds before Engine::start.
struct TvHostMusicKind {
  using Factory = std::function<std::unique_ptr<TvMusicDecoder>(std::span<const std::uint8_t> bytes,
                                                                std::span<const std::uint8_t> companion)>;
  std::uint8_t kind = kTvMusicNone;     // kTvFirstHostMusicKind or above
  std::vector<std::string> extensions;  // probed in this order
  // Read as name + suffix beside the file when present and not empty; empty for none.
  std::string companionSuffix;
  // The decoder for the file (and companion, empty when none); null when it cannot play.
  Factory makeDecoder;
  // What the "plays silence" line says when the factory gives no decoder.
  std::string silenceReason;
};

// The General MIDI font a project may carry; without it, MIDI music plays through
// one font per program: "instruments/000.sf3" (or .sf2) to 127, and 128 for drums.
inline constexpr const char* kTvGeneralMidiSoundFont = "GeneralUser_GS.sf2";
inline constexpr const char* kTvInstrumentSoundFontFormat = "instruments/%03d%s";
inline constexpr const char* kTvInstrumentSoundFontExtensions[] = {".sf3", ".sf2"};
inline constexpr int kTvDrumKitProgram = 128;
