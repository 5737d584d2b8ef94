// readWav: the engine's own RIFF reader, so the editor accepts exactly the WAV
// files a game can play, and refuses rates the game's sound cache cannot convert.
#include "editor/sound/sound_decode.h"
#include "engine/sound_resample.h"
#include "engine/wav_data.h"

namespace tvu::sound {

bool readWav(const unsigned char* bytes, unsigned long length, Pcm* out) {
  if (bytes == nullptr || out == nullptr) return false;
  WavData wav;
  if (!wav.load(bytes, length)) return false;
  if (wav.channels == 0 || !convertibleTo44100(wav.sampleRate)) return false;
  out->samples = std::move(wav.samples);
  out->rate = wav.sampleRate;
  out->channels = wav.channels;
  return true;
}

}  // namespace tvu::sound
