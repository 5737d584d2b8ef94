// Recipes of synthesized bank sounds: their preset keys, their JSON form in the
// manifest, and the origin word a sound carries in its manifest object.
#include <cmath>
#include <cstdio>

#include "editor/sound/sound_bank.h"

namespace tvu::sound {
namespace {

// Indexed by preset number, and searched the other way by presetFromKey. The words themselves are
// stored in the JSON, so a recipe saved under a word that is later renamed reads back as -1.
constexpr const char* kPresetKeys[kSfxPresetCount] = {"pickup", "laser", "explosion", "powerup",
                                                      "hit",    "jump",  "blip",      "random"};
constexpr double kWaveformLimit = 4;  // waveforms 0..3

// A number truncated to 64 bits and kept as its low 32, so -1 reads as 0xFFFFFFFF.
uint32_t low32(double value) {
  if (!std::isfinite(value)) return 0;
  // The bound sits just under 2^63, about 9.22e18: converting a double that int64_t cannot hold is
  // undefined, so such values become 0 before the cast.
  if (value >= 9.2e18 || value <= -9.2e18) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}

}  // namespace

std::vector<uint8_t> renderRecipe(const Recipe& recipe) { return generateWav(recipe.params, recipe.noiseSeed); }

std::string presetKey(int preset) {
  if (preset < 0 || preset >= static_cast<int>(kSfxPresetCount)) return {};
  return kPresetKeys[preset];
}

int presetFromKey(std::string_view key) {
  for (unsigned i = 0; i < kSfxPresetCount; ++i) {
    if (key == kPresetKeys[i]) return static_cast<int>(i);
  }
  // -1 stands for no preset: presetKey turns it into an empty string and recipeJson leaves the key
  // out.
  return -1;
}

Origin originOf(const BankSound& sound) {
  const Json* origin = sound.meta.get("origin");
  // A missing origin, one that is not a string and an unknown word all count as made here.
  if (origin == nullptr || origin->type != JsonType::String) return kMadeHere;
  if (origin->text == "recorded") return kRecorded;
  if (origin->text == "imported") return kImported;
  return kMadeHere;
}

Recipe readRecipe(const Json& value) {
  Recipe recipe;
  if (value.type != JsonType::Object) return recipe;
  recipe.present = 1;
  const Json* preset = value.get("preset");
  // An unknown word sets -1, while a missing or non-string preset leaves the Recipe default.
  if (preset != nullptr && preset->type == JsonType::String) recipe.preset = presetFromKey(preset->text);
  recipe.presetSeed = low32(value.num("presetSeed", 0));
  recipe.noiseSeed = low32(value.num("noiseSeed", 0));
  const double waveform = value.num("waveform", 0);
  // The range is tested before the cast, which drops the fraction: 3.9 becomes 3, while 4 or -1
  // keeps the default.
  if (waveform >= 0 && waveform < kWaveformLimit) recipe.params.waveform = static_cast<uint8_t>(waveform);
  for (unsigned i = 0; i < kSfxParamCount; ++i) {
    const SfxParamInfo& info = paramInfo(i);
    float& field = recipe.params.*info.field;
    // The field's current value is the fallback, so a parameter missing from the manifest keeps
    // its default.
    field = static_cast<float>(value.num(info.key, field));
  }
  return recipe;
}

// Keys go out in a fixed order with every parameter present, so recipes can be compared by this
// text, as sameContent does when a bank is reloaded.
std::string recipeJson(const Recipe& recipe) {
  std::string text = "{";
  if (recipe.preset >= 0) text += "\"preset\":" + jsonQuote(presetKey(recipe.preset)) + ",";
  text += "\"presetSeed\":" + std::to_string(recipe.presetSeed);
  text += ",\"noiseSeed\":" + std::to_string(recipe.noiseSeed);
  text += ",\"waveform\":" + std::to_string(static_cast<unsigned>(recipe.params.waveform));
  for (unsigned i = 0; i < kSfxParamCount; ++i) {
    const SfxParamInfo& info = paramInfo(i);
    text += ",";
    text += jsonQuote(info.key);
    text += ":" + jsonFloat(recipe.params.*info.field);
  }
  return text + "}";
}

}  // namespace tvu::sound
