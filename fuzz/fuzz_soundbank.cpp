// Any bytes as a ".soundbank" file: loaded, saved and loaded again (the second
// load must find every sound the first kept, with its bytes), reloaded onto a
// two-sound bank with undo kept, and flattened into game files whose names stay
// inside the bank's folder.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "editor/sound/sound_bank.h"

namespace {

std::vector<std::uint8_t> wavOf(float level) {
  const std::vector<float> samples(32, level);
  return tvu::sound::buildWav16(samples.data(), 32, tvu::sound::kSfxSampleRate, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tvu::sound;
  SoundBank bank;
  const bool loaded = bank.load(data, size, "sfx/fuzz.soundbank");
  if (loaded) {
    const std::vector<std::uint8_t> saved = bank.save();
    SoundBank again;
    if (!saved.empty()) {
      if (!again.load(saved.data(), saved.size(), nullptr)) std::abort();
      if (again.sounds.size() != bank.sounds.size()) std::abort();
      for (std::size_t i = 0; i < bank.sounds.size(); ++i) {
        if (again.sounds[i].bytes != bank.sounds[i].bytes || again.sounds[i].id != bank.sounds[i].id) std::abort();
      }
    }
  }

  SoundBank target;
  target.add("a", wavOf(0.1f), nullptr, kMadeHere);
  target.add("b", wavOf(0.2f), nullptr, kMadeHere);
  target.applyFx(1, wavOf(0.3f));
  const std::size_t before = target.sounds.size();
  if (!target.replace(data, size, nullptr) && target.sounds.size() != before) std::abort();
  for (const BankSound& sound : target.sounds) target.undo(sound.id);

  for (const tvu::BankSound& file : flattenBank("sfx/fuzz", data, size)) {
    if (file.name.find("/../") != std::string::npos || file.name.find('\\') != std::string::npos) std::abort();
  }
  return 0;
}
