#pragma once
// Ogg Vorbis fixtures encoded with libvorbisenc.

#include <cstdint>
#include <vector>

namespace tavlo_test {

// Encodes interleaved float samples (-1 to 1); empty on failure.
std::vector<std::uint8_t> writeOggVorbis(const std::vector<float>& interleaved, int channels, int sampleRate);

// A sine tone of the given length, the same on every channel.
std::vector<float> sineSamples(int frames, int channels, int sampleRate, double frequency, float amplitude);

}  // namespace tavlo_test
