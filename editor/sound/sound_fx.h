// The eight offline effects of the bank pane's effect panel: their tables, the
// 16-bit mono reader they work on and the effects themselves. Each turns one
// sound into new mono 16-bit WAV bytes at the sound's own rate; an effect that
// leaves nothing gives back the input bytes, so nothing changes.
#pragma once

#include <cstdint>
#include <vector>

namespace tvu::sound {

inline constexpr unsigned kFxCount = 8;
inline constexpr unsigned kFxParamCount = 10;

enum Fx : unsigned {
  kFxTrim = 0,
  kFxNormalize = 1,
  kFxFadeIn = 2,
  kFxFadeOut = 3,
  kFxPitch = 4,
  kFxReverb = 5,
  kFxDistortion = 6,
  kFxBitcrush = 7,
};

struct FxParamInfo {
  unsigned fx;        // the effect the parameter belongs to
  const char* key;
  const char* label;  // English; the panel localises it
  float minimum;
  float maximum;
};

// One value per parameter, in the order of the parameter table.
struct FxParams {
  float values[kFxParamCount] = {};
};

// Empty for an index above 7.
const char* fxKey(unsigned fx);
const char* fxName(unsigned fx);
// Row 0 for an index of 10 or more.
const FxParamInfo& fxParamInfo(unsigned param);
// An index of 9 or more addresses parameter 9.
float& fxParam(FxParams& params, unsigned param);
float fxParam(const FxParams& params, unsigned param);

// 16-bit PCM mixed down to mono; false for anything else.
bool fxReadWav(const std::vector<uint8_t>& wav, std::vector<float>* out, uint32_t* rate);

// Each returns mono samples; empty means nothing is to change.
std::vector<float> fxTrim(const std::vector<float>& x, float start, float end);
std::vector<float> fxNormalize(const std::vector<float>& x);
std::vector<float> fxFadeIn(const std::vector<float>& x, float duration);
std::vector<float> fxFadeOut(const std::vector<float>& x, float duration);
std::vector<float> fxPitch(const std::vector<float>& x, float semitones);
std::vector<float> fxReverb(const std::vector<float>& x, float room, float mix);
std::vector<float> fxDistortion(const std::vector<float>& x, float drive);
std::vector<float> fxBitcrush(const std::vector<float>& x, int bits, int downsample);

std::vector<uint8_t> applyFx(const std::vector<uint8_t>& wav, unsigned fx, const FxParams& params);

}  // namespace tvu::sound
