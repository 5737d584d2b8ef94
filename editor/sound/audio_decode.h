// AudioDecode: any audio asset a game can play (WAV, Ogg Vorbis, tracker
// modules, Standard MIDI Files) decoded into samples, music in steps of a frame
// budget so that a pane can show it without stalling the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/sound/sound_decode.h"

class TvMusicDecoder;

namespace tvu::sound {

// Reads a game asset by name into the byte list; false when it does not exist.
using AssetReader = std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)>;

struct AudioDecode {
  enum Kind : uint8_t { kNothing = 0, kWav = 1, kOgg = 2, kTracker = 3, kMidi = 4 };

  uint8_t kind = kNothing;
  std::string format;           // "WAV PCM", "OGG Vorbis", the localised "Tracker", "MIDI"
  uint32_t rate = 0;            // of the decoded samples (44100 for music)
  uint32_t channels = 0;        // of the decoded samples (2 for music)
  float duration = 0.0f;        // seconds
  int32_t trackerChannels = 0;  // the module's channels; 16 for MIDI
  uint32_t usedChannels = 0;    // MIDI channels with a sounding note-on
  int32_t bpm = -1;             // -1 when unknown
  int32_t beatsPerBar = -1;     // -1 when unknown
  std::string error;            // the localised reason start failed
  Pcm pcm;                      // the samples decoded so far
  std::unique_ptr<TvMusicDecoder> decoder;  // streams music until it is finished
  uint32_t totalFrames = 0;     // frames to decode for music
  uint32_t frameLimit = kMaxDecodedFrames;  // music decodes no further; set before start
  bool finished = true;         // WAV and Ogg Vorbis finish in start

  AudioDecode();
  ~AudioDecode();
  AudioDecode(const AudioDecode&) = delete;
  AudioDecode& operator=(const AudioDecode&) = delete;

  // Chooses the decoder by the extension of `name`; `reader` finds SoundFonts
  // for MIDI and may be empty.
  bool start(const std::string& name, const unsigned char* bytes, unsigned long length, const AssetReader& reader);
  // Decodes up to budgetFrames more; true while more remains.
  bool step(unsigned budgetFrames);
  float progress() const;
};

}  // namespace tvu::sound
