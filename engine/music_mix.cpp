// mixMusic: decoder output through a one-block scratch buffer, scaled by the pan gains.

#include "engine/music_mix.h"

#include <algorithm>
#include <array>

#include "engine/audio_format.h"
#include "engine/sound_mix.h"

void mixMusic(TvMusicData& music, TvMusicDecoder& decoder, float* out, std::uint32_t frames) {
  if (music.finished) return;
  decoder.setLoop(music.loop != 0);
  const PanGains gains = panGains(music.volume, music.pan);
  std::array<float, kAudioBlockSamples> scratch;
  bool seekedWithoutOutput = false;
  std::uint32_t remaining = frames;
  while (remaining > 0) {
    const int wanted = static_cast<int>(std::min(remaining, kAudioBlockFrames));
    // Caps a decoder that reports more than it was asked for, so the loop below stays within the
    // frames requested.
    const int rendered = std::min(decoder.render(scratch.data(), wanted), wanted);
    if (rendered <= 0) {
      if (!music.loop) {
        music.finished = 1;
        return;
      }
      // A second empty render in a row, straight after the seek, would otherwise repeat forever.
      if (seekedWithoutOutput) return;
      decoder.seekStart();
      music.position = 0;
      seekedWithoutOutput = true;
      continue;
    }
    // Any output allows another seek, so a music shorter than the block can loop several times
    // within it.
    seekedWithoutOutput = false;
    for (int i = 0; i < rendered; ++i) {
      out[0] += scratch[2 * i] * gains.left;
      out[1] += scratch[2 * i + 1] * gains.right;
      out += kAudioChannels;
    }
    // Counts decoder frames since the last start, not seconds.
    music.position += static_cast<std::uint32_t>(rendered);
    remaining -= static_cast<std::uint32_t>(rendered);
  }
}
