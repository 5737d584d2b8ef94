// Turning a synth song's bytes and companion into the decoder that plays it.
#include "shells/player/synth/synth_music_kind.h"

#include "shells/player/synth/synth_decoder.h"
#include "shells/player/synth/synth_song.h"

// Builds the record that lets the engine recognise and play synth songs. Its makeDecoder holds the
// voice count by value, so it can run after this call returns. Each run loads a fresh song, with a
// null document for an empty companion, and returns a null decoder when loading fails.
TvHostMusicKind synthMusicKind(int voices) {
  TvHostMusicKind kind;
  kind.kind = kTvMusicSynth;
  kind.extensions = {".music.mid", ".music.midi"};
  kind.companionSuffix = ".music.json";
  kind.silenceReason = "it is not a MIDI file Tavlo can read";
  kind.makeDecoder = [voices](std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> companion) {
    std::unique_ptr<TvMusicDecoder> decoder;
    TvSynthSong song;
    const std::uint8_t* document = companion.empty() ? nullptr : companion.data();
    if (loadSynthSong(bytes.data(), bytes.size(), document, companion.size(), song)) {
      decoder = std::make_unique<TvSynthDecoder>(std::move(song), kSynthMusicSampleRate, voices);
    }
    return decoder;
  };
  return kind;
}
