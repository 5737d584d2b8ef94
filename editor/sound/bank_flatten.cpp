// Unpacking a bank into the game's files, one WAV per sound, and registering
// that reader with the project model.
#include "editor/sound/sound_bank.h"
#include "formats/bank_manifest.h"

namespace tvu::sound {

std::vector<tvu::BankSound> flattenBank(std::string_view bankName, const uint8_t* bytes, uint64_t length) {
  std::vector<tvu::BankSound> files;
  SoundBank bank;
  if (!bank.loadUnmeasured(bytes, static_cast<unsigned long>(length), nullptr)) return files;
  for (BankSound& sound : bank.sounds) {
    // Named as every runner names a bank's sounds.
    std::optional<std::string> name = bankSoundGameFile(bankName, sound.name);
    if (name) files.push_back({std::move(*name), std::move(sound.bytes)});
  }
  return files;
}

void registerSoundServices() {
  ProjectServices services = projectServices();
  services.flattenBank = flattenBank;
  setProjectServices(services);
}

}  // namespace tvu::sound
