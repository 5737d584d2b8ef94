// Any bytes as a synth song: the first two bytes give the length of the MIDI
// part (little endian), the rest after it is the companion document. The song
// is loaded, played for a bounded number of blocks, seeked, played again, and
// every beat question is asked on the way.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shells/player/synth/synth_decoder.h"

namespace {

constexpr int kBlockFrames = 1470;
constexpr int kBlocksEachWay = 8;
constexpr std::size_t kLengthBytes = 2;
constexpr int kVoices = 16;

void play(TvSynthDecoder& decoder) {
  std::vector<float> buffer(2 * kBlockFrames);
  for (int block = 0; block < kBlocksEachWay; ++block) {
    const int got = decoder.render(buffer.data(), kBlockFrames);
    if (got < 0 || got > kBlockFrames) std::abort();
    for (int i = 0; i < 2 * got; ++i) {
      if (!std::isfinite(buffer[static_cast<std::size_t>(i)])) std::abort();
    }
    if (got == 0) break;
    if (decoder.beat() < 0 || decoder.bar() < 0 || decoder.framesToBeat(30) < -1) std::abort();
    const float phase = decoder.phase();
    if (!(phase >= 0.0f && phase <= 1.0f)) std::abort();
    decoder.bpm();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kLengthBytes) return 0;
  std::size_t midiLength = data[0] | (static_cast<std::size_t>(data[1]) << 8);
  const std::uint8_t* midi = data + kLengthBytes;
  const std::size_t rest = size - kLengthBytes;
  if (midiLength > rest) midiLength = rest;
  const std::uint8_t* document = midi + midiLength;
  const std::size_t documentLength = rest - midiLength;

  TvSynthSong song;
  if (!loadSynthSong(midi, midiLength, documentLength > 0 ? document : nullptr, documentLength, song)) return 0;
  const int seekTo = song.events.empty() ? 0 : song.events.back().data1;
  TvSynthDecoder decoder(std::move(song), 44100, kVoices);
  decoder.setLoop(seekTo % 2 == 0);
  decoder.setTempo(static_cast<float>(seekTo % 9));
  play(decoder);
  decoder.seekBar(seekTo);
  decoder.seekBeat(seekTo * 3);
  play(decoder);
  decoder.seekStart();
  play(decoder);
  return 0;
}
