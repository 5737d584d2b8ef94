// The effect and parameter tables, the effects' WAV reader and applyFx.
#include "editor/sound/sound_fx.h"

#include <cstring>

#include "formats/riff_chunks.h"
#include "editor/sound/sfx_params.h"
#include "editor/sound/sound_decode.h"
#include "engine/saturating.h"

namespace tvu::sound {
namespace {

// Looks up effect and parameter rows, decodes a WAV into mono floats and runs one chosen effect
// over them. applyFx drives the whole path: fxReadWav fills the samples and the rate, a switch
// picks the effect function and its values from FxParams, and buildWav16 encodes the result. Both
// tables are read by plain index, so kEffects must keep the order of the Fx enum, and the
// parameter numbers in applyFx are row numbers of kFxParams. When a step yields nothing, the
// caller gets a copy of the input bytes.
struct FxInfo {
  const char* key;
  const char* name;
};

// tavlo-texts: texts at 2
const FxInfo kEffects[kFxCount] = {
    {"trim", "Trim"},       {"normalize", "Normalize"}, {"fade-in", "Fade In"},
    {"fade-out", "Fade Out"}, {"pitch", "Pitch"},        {"reverb", "Reverb"},
    {"distortion", "Distortion"}, {"bitcrush", "Bitcrush"},
};

// tavlo-texts: texts at 3
const FxParamInfo kFxParams[kFxParamCount] = {
    {kFxTrim, "trim.start", "Start", 0.0f, 1.0f},
    {kFxTrim, "trim.end", "End", 0.0f, 1.0f},
    {kFxFadeIn, "fade-in.duration", "Duration", 0.01f, 0.5f},
    {kFxFadeOut, "fade-out.duration", "Duration", 0.01f, 0.5f},
    {kFxPitch, "pitch.semitones", "Semitones", -12.0f, 12.0f},
    {kFxReverb, "reverb.room", "Room Size", 0.1f, 1.0f},
    {kFxReverb, "reverb.mix", "Mix", 0.0f, 1.0f},
    {kFxDistortion, "distortion.drive", "Drive", 1.0f, 10.0f},
    {kFxBitcrush, "bitcrush.bits", "Bits", 1.0f, 16.0f},
    {kFxBitcrush, "bitcrush.downsample", "Downsample", 1.0f, 32.0f},
};

constexpr uint64_t kMinWavBytes = 45;  // a file of 44 bytes or fewer holds no sample
// The fields read from a fmt body sit at offsets 0, 2, 4 and 14; the last one ends at byte 16.
constexpr uint64_t kFmtFieldBytes = 16;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint16_t kSixteenBits = 16;

// Assembles little-endian bytes one at a time, so neither alignment nor the host's byte order
// matters: 0x34 0x12 gives 0x1234.
uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t read32(const uint8_t* p) {
  // Widened before shifting: a top byte of 0x80 or more, shifted as a plain int, would run into
  // the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

const char* fxKey(unsigned fx) { return fx < kFxCount ? kEffects[fx].key : ""; }
const char* fxName(unsigned fx) { return fx < kFxCount ? kEffects[fx].name : ""; }
const FxParamInfo& fxParamInfo(unsigned param) { return kFxParams[param < kFxParamCount ? param : 0]; }
// Hands out the slot itself for writing; a stored value is not held to its row's minimum and
// maximum.
float& fxParam(FxParams& params, unsigned param) { return params.values[std::min(param, kFxParamCount - 1)]; }
float fxParam(const FxParams& params, unsigned param) { return params.values[std::min(param, kFxParamCount - 1)]; }

bool fxReadWav(const std::vector<uint8_t>& wav, std::vector<float>* out, uint32_t* rate) {
  if (out == nullptr) return false;
  out->clear();
  const uint64_t length = wav.size();
  const uint8_t* bytes = wav.data();
  if (length < kMinWavBytes) return false;
  bool haveFormat = false;
  bool read = false;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t sampleRate = 0;
  // The first "data" chunk ends the walk, read or refused; a cut one keeps the
  // samples it holds.
  walkRiffChunks(bytes, length, "WAVE", [&](const RiffChunk& chunk) {
    const uint8_t* body = bytes + chunk.offset;
    // Measured to the end of the file and not by the chunk's own size: it keeps the reads below
    // inside the buffer.
    if (chunk.id == "fmt " && length - chunk.offset >= kFmtFieldBytes) {
      haveFormat = true;
      format = read16(body);
      channels = read16(body + 2);
      sampleRate = read32(body + 4);
      bits = read16(body + 14);
      return true;
    }
    if (chunk.id != "data") return true;
    // Zero channels would make the mono mix divide by zero.
    if (!haveFormat || bits != kSixteenBits || (format != kFormatPcm && format != kFormatExtensible) ||
        sampleRate == 0 || channels == 0) {
      return false;
    }
    // Whole frames only: 10 bytes of stereo are 5 samples, hence 2 frames, and the odd sample is
    // dropped.
    const uint64_t frames = chunk.present / 2 / channels;
    out->resize(static_cast<size_t>(frames));
    for (uint64_t i = 0; i < frames; ++i) {
      const uint8_t* frame = body + i * channels * 2;
      float sum = 0.0f;
      for (uint64_t c = 0; c < channels; ++c) {
        // The cast to int16_t restores the sign, so 0xFFFF counts as -1 and not as 65535.
        sum += static_cast<float>(static_cast<int16_t>(read16(frame + c * 2))) * kSixteenBitScale;
      }
      (*out)[i] = sum / static_cast<float>(channels);
    }
    // Written only on success, so a refused file leaves the caller's rate alone.
    if (rate) *rate = sampleRate;
    read = true;
    return false;
  });
  return read;
}

std::vector<uint8_t> applyFx(const std::vector<uint8_t>& wav, unsigned fx, const FxParams& params) {
  std::vector<float> x;
  uint32_t rate = 0;
  // A data chunk without one whole frame reads successfully but empty, hence the second test.
  if (!fxReadWav(wav, &x, &rate) || x.empty()) return wav;
  const auto value = [&](unsigned param) { return fxParam(params, param); };
  std::vector<float> result;
  switch (fx) {
    case kFxTrim: result = fxTrim(x, value(0), value(1)); break;
    case kFxNormalize: result = fxNormalize(x); break;
    case kFxFadeIn: result = fxFadeIn(x, value(2)); break;
    case kFxFadeOut: result = fxFadeOut(x, value(3)); break;
    case kFxPitch: result = fxPitch(x, value(4)); break;
    case kFxReverb: result = fxReverb(x, value(5), value(6)); break;
    case kFxDistortion: result = fxDistortion(x, value(7)); break;
    // Both counts are stored as floats; the conversion drops the fraction, so 4.9 bits act as 4.
    case kFxBitcrush: result = fxBitcrush(x, tvToInt32Truncated(value(8)), tvToInt32Truncated(value(9))); break;
    default: return wav;
  }
  if (result.empty()) return wav;
  std::vector<uint8_t> out = buildWav16(result.data(), static_cast<unsigned>(result.size()), rate, 1);
  return out.empty() ? wav : out;
}

}  // namespace tvu::sound
