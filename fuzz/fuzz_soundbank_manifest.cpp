// Any bytes as a bank's "manifest.json" beside three fixed WAV entries: loaded,
// saved and loaded again, which must keep the sounds, their names and recipes.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/sound/sound_bank.h"
#include "test-support/zip_writer.h"

namespace {

// Each level gives a clip of 32 equal samples, so the three entries differ in their bytes and a
// mix-up between them shows in the comparison below.
std::vector<std::uint8_t> wavOf(float level) {
  const std::vector<float> samples(32, level);
  return tvu::sound::buildWav16(samples.data(), 32, tvu::sound::kSfxSampleRate, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tvu::sound;
  tavlo_test::ZipWriter writer;
  writer.add({"coin.wav", wavOf(0.1f)});
  writer.add({"jump.wav", wavOf(0.2f)});
  // Differs from the entry before only in the case of its first letter.
  writer.add({"Jump.wav", wavOf(0.3f)});
  writer.add({"manifest.json", std::vector<std::uint8_t>(data, data + size), tavlo_test::ZipMethod::deflate});
  const std::vector<std::uint8_t> archive = writer.finish();

  SoundBank bank;
  // The archive around the input is well formed, so loading must succeed whatever the manifest
  // holds, even when it is empty.
  if (!bank.load(archive.data(), archive.size(), nullptr)) std::abort();
  const std::vector<std::uint8_t> saved = bank.save();
  if (saved.empty()) return 0;
  SoundBank again;
  // Equal counts are settled here, so the loop can index both banks with one `i`.
  if (!again.load(saved.data(), saved.size(), nullptr) || again.sounds.size() != bank.sounds.size()) std::abort();
  for (std::size_t i = 0; i < bank.sounds.size(); ++i) {
    const BankSound& a = bank.sounds[i];
    const BankSound& b = again.sounds[i];
    if (a.name != b.name || a.bytes != b.bytes || a.recipe.present != b.recipe.present) std::abort();
    // The check above has made `present` equal on both sides, so testing one is enough; recipes
    // are compared by their JSON text.
    if (a.recipe.present && recipeJson(a.recipe) != recipeJson(b.recipe)) std::abort();
  }
  return 0;
}
