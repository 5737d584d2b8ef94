#pragma once
// Synth songs for the song, sequencer and decoder tests: MIDI tracks written
// by the test-support writer, loaded with an optional companion document.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shells/player/synth/synth_decoder.h"
#include "shells/player/synth/synth_song.h"
#include "test-support/smf_writer.h"

namespace synth_test {

using tavlo_test::SmfTrack;

inline constexpr int kTicksPerBeat = 480;

inline TvSynthSong loadSong(const std::vector<SmfTrack>& tracks, const std::string& doc = {}) {
  const std::vector<std::uint8_t> midi = tavlo_test::writeSmf(kTicksPerBeat, tracks);
  TvSynthSong song;
  const auto* docBytes = doc.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(doc.data());
  EXPECT_TRUE(loadSynthSong(midi.data(), midi.size(), docBytes, doc.size(), song));
  return song;
}

inline std::unique_ptr<TvSynthDecoder> newDecoder(const std::vector<SmfTrack>& tracks, const std::string& doc = {},
                                                  int voices = 16) {
  return std::make_unique<TvSynthDecoder>(loadSong(tracks, doc), 44100, voices);
}

// Renders whole blocks; the stereo frames interleaved.
inline std::vector<float> renderFrames(TvSynthDecoder& decoder, int frames) {
  std::vector<float> out(2 * static_cast<std::size_t>(frames));
  EXPECT_EQ(decoder.render(out.data(), frames), frames);
  return out;
}

inline int gatedVoices(const TvSynthVoices& bank) {
  int count = 0;
  for (const TvSynthVoice& v : bank.voice) count += (v.active() && v.gate != 0) ? 1 : 0;
  return count;
}

}  // namespace synth_test
