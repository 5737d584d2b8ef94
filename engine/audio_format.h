// The engine's one audio format: 32-bit float stereo frames at 44100 Hz, mixed
// one block of 1/30 s per tick.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kAudioSampleRate = 44100;
inline constexpr std::uint32_t kAudioChannels = 2;
inline constexpr std::uint32_t kAudioBlockFrames = 1470;  // one tick at 30 Hz
inline constexpr std::uint32_t kAudioBlockSamples = kAudioBlockFrames * kAudioChannels;
