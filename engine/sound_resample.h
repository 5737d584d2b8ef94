// Converting a decoded sound to the engine's 44100 Hz, so that it plays at its
// own pitch and speed and frame counts mean seconds heard.
#pragma once

#include "engine/wav_data.h"

// Converts the sound's samples to 44100 Hz with a sinc converter and sets its
// rate to 44100. A sound already at 44100 Hz is left as it is. False, with the
// sound unchanged, when its rate is 0, too far from 44100 Hz to convert (a
// ratio outside 1/256 ... 256) or the result would exceed kMaxConvertedSamples.
bool convertTo44100(WavData& wav);

// Whether a sound at this rate can be converted to 44100 Hz: not 0 and within
// libsamplerate's factor of 256 either way. Readers refuse other rates, since
// the game could not play such a sound.
bool convertibleTo44100(std::uint32_t sampleRate);

// The largest sound a conversion makes, as many float samples as a 256 MiB
// buffer holds.
inline constexpr std::uint64_t kMaxConvertedSamples = 64ull * 1024 * 1024;
