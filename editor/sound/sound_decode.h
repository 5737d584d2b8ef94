// Decoded sound for the editor's sound tools: float samples read from WAV and
// Ogg Vorbis files, playable clips at the output rate, waveform peaks, and the
// words for durations and play times. Pure functions; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/voice/clip.h"

namespace tvu::sound {

struct Pcm {
  std::vector<float> samples;  // interleaved by channel
  uint32_t rate = 0;           // samples per second
  uint32_t channels = 0;
};

// Twenty minutes at 44100 Hz: no clip, decoded file or decoded piece of music
// grows beyond it (about 423 MB of stereo floats).
inline constexpr uint32_t kMaxDecodedFrames = 52920000;

// A 16-bit sample's value as a float sample.
inline constexpr float kSixteenBitScale = 1.0f / 32768.0f;

// Mono or stereo WAV at a rate the game could play; false with `out` untouched otherwise.
bool readWav(const unsigned char* bytes, unsigned long length, Pcm* out);
// Ogg Vorbis as 16-bit samples × 2^-15 at the file's own rate and channels,
// cut at kMaxDecodedFrames; false with `out` untouched when nothing decodes.
bool readOgg(const unsigned char* bytes, unsigned long length, Pcm* out);

// Channels 0 and 1 (mono doubled) converted to 44100 Hz by linear interpolation;
// never null, empty when any argument is 0 or null.
std::shared_ptr<Clip> makeClip(const float* samples, unsigned frames, unsigned channels, unsigned rate);

// The peak of each bucket of whole frames (at most `buckets`, fewer for short
// sounds), of the first channel or of the mean over channels, capped at 1.
std::vector<float> peaksOf(const float* samples, unsigned frames, unsigned channels, unsigned buckets,
                           bool firstChannelOnly);

// "250 ms" below a second, "1.0 s" from a second on.
std::string durationWords(float seconds);
// Minutes, seconds and tenths: "1:15.3"; a negative time counts as 0.
std::string timeWords(double seconds);

}  // namespace tvu::sound
