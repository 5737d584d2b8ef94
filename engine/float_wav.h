// The file a headless run writes of what a game sounds like: RIFF/WAVE, 32-bit
// float stereo at 44100 Hz, a 16-byte "fmt " chunk and one "data" chunk holding
// the mixed blocks bit for bit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr std::size_t kFloatWavHeaderBytes = 44;

// The bytes before the samples of a file of `sampleCount` interleaved stereo
// samples, for writers that stream the samples; empty when they are too many for
// a RIFF file's 32-bit sizes.
std::optional<std::array<std::uint8_t, kFloatWavHeaderBytes>> floatStereoWavHeader(std::uint64_t sampleCount);

// The whole file for interleaved stereo samples; empty when they are too many
// for a RIFF file's 32-bit sizes.
std::optional<std::vector<std::uint8_t>> encodeFloatStereoWav(std::span<const float> samples);
