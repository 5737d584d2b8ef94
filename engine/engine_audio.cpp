// The Engine's sound: the sound cache and the mixing of one tick's block.

#include <algorithm>
#include <string>

#include "engine/asset_read.h"
#include "engine/engine.h"
#include "engine/music_mix.h"
#include "engine/sound_mix.h"
#include "engine/sound_resample.h"

// Mixing clears the block first and then adds sounds and musics on top of each other. A sound's
// map entry is made before its file is read, so a missing file leaves an empty sound that later
// ticks get back without asking the host again.
const WavData* Engine::getSound(std::uint64_t nameId) {
  const auto cached = sounds_.find(nameId);
  if (cached != sounds_.end()) return &cached->second;
  WavData& sound = sounds_[nameId];
  if (!delegate) return &sound;
  const std::string fileName = resolvePythonString(nameId) + std::string(kSoundFileExtension);
  tvWithAsset(*delegate, fileName, [&](std::string_view bytes) {
    if (sound.load(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), fileName)) convertTo44100(sound);
  });
  return &sound;
}

void Engine::renderAudio(float* out, std::uint32_t frames) {
  std::fill(out, out + std::size_t{frames} * kTvAudioChannels, 0.0f);
  for (auto& [entity, sound] : world.sounds) {
    if (sound.finished) continue;
    if (const WavData* wav = getSound(sound.sound)) tvMixSound(sound, *wav, out, frames);
  }
  for (auto& [entity, music] : world.musics) {
    if (music.finished) continue;
    // A music without a decoder, such as one whose file could not play, adds nothing to the block.
    if (TvMusicDecoder* decoder = getMusicDecoder(entity)) mixMusic(music, *decoder, out, frames);
  }
}
