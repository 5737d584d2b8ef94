// The 16-bit PCM WAV writer shared by synthesized sounds, effects, takes and the
// bank's C interface, and generateWav, which chains synthesis into it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "editor/sound/sfx_params.h"
#include "engine/saturating.h"

namespace tvu::sound {
namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kRiffSizeBase = 36;  // the header after the RIFF size field, without the data
constexpr uint16_t kBitsPerSample = 16;
constexpr uint32_t kFmtChunkBytes = 16;
constexpr float kFullScale = 32767.0f;

void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<uint8_t> buildWav16(const float* samples, unsigned int count, unsigned int sampleRate,
                                unsigned int channels) {
  const uint64_t dataBytes = 2ull * count;
  if (dataBytes + kRiffSizeBase > UINT32_MAX || (count > 0 && samples == nullptr)) return {};
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(dataBytes + kHeaderBytes));
  putTag(out, "RIFF");
  put32(out, static_cast<uint32_t>(dataBytes + kRiffSizeBase));
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, kFmtChunkBytes);
  put16(out, kFormatPcm);
  put16(out, channels);
  put32(out, sampleRate);
  put32(out, sampleRate * channels * 2u);
  put16(out, channels * 2u);
  put16(out, kBitsPerSample);
  putTag(out, "data");
  put32(out, static_cast<uint32_t>(dataBytes));
  out.resize(static_cast<size_t>(dataBytes + kHeaderBytes));
  uint8_t* data = out.data() + kHeaderBytes;
  for (unsigned int i = 0; i < count; ++i) {
    // std::clamp passes NaN through, and the saturating conversion gives it 0.
    const float value = std::clamp(samples[i], -1.0f, 1.0f) * kFullScale;
    const auto word = static_cast<uint16_t>(static_cast<int16_t>(tvToInt32Truncated(value)));
    data[2 * i] = static_cast<uint8_t>(word & 0xFF);
    data[2 * i + 1] = static_cast<uint8_t>(word >> 8);
  }
  return out;
}

std::vector<uint8_t> generateWav(const SfxParams& params, unsigned long long seed) {
  Dice noise(seed);
  const std::vector<float> samples = synthesize(params, noise);
  return buildWav16(samples.data(), static_cast<unsigned int>(samples.size()), kSfxSampleRate, 1);
}

}  // namespace tvu::sound
