// Small WAVs and hand-made bank archives for the sound bank tests.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/sound/sound_bank.h"
#include "platform/zip/zip_archive.h"
#include "test-support/zip_writer.h"

namespace tvu::sound::testing {

// A short mono WAV whose samples all hold `level`, so different levels give different bytes.
inline std::vector<uint8_t> wavOf(float level, unsigned count = 64) {
  const std::vector<float> samples(count, level);
  return buildWav16(samples.data(), count, kSfxSampleRate, 1);
}

inline std::string textOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Writes the WAVs in the order given and the manifest after them, so the returned bytes are a
// complete zip ready to load.
inline std::vector<uint8_t> bankArchive(std::string_view manifest,
                                        const std::vector<std::pair<std::string, std::vector<uint8_t>>>& wavs) {
  tavlo_test::ZipWriter writer;
  for (const auto& [name, bytes] : wavs) writer.add({name, bytes});
  // An empty manifest means no manifest.json entry at all, not an entry with empty content.
  if (!manifest.empty()) writer.add("manifest.json", manifest, tavlo_test::ZipMethod::deflate);
  return writer.finish();
}

// Gives nullopt both for bytes that don't open as a zip and for a name that isn't there. Names
// must match exactly, and the first match wins if a name occurs twice.
inline std::optional<std::vector<uint8_t>> entryOf(const std::vector<uint8_t>& archive, std::string_view name) {
  auto zip = tavlo_zip::ZipArchive::open(archive);
  if (!zip) return std::nullopt;
  for (const auto& entry : zip->entries()) {
    if (entry.name == name) return zip->read(entry);
  }
  return std::nullopt;
}

// Recipes from here differ only in their noise seed, and two calls with the same seed give equal
// recipes.
inline Recipe recipeOf(uint32_t noiseSeed) {
  Recipe recipe;
  recipe.present = 1;
  recipe.preset = 1;
  recipe.presetSeed = 9;
  recipe.noiseSeed = noiseSeed;
  recipe.params.sustainTime = 0.05f;
  recipe.params.decayTime = 0.05f;
  return recipe;
}

}  // namespace tvu::sound::testing
