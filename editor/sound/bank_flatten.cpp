// Unpacking a bank into the game's files, one WAV per sound, and registering
// that reader with the project model.
#include "editor/sound/sound_bank.h"

namespace tvu::sound {
namespace {

// A game file name made from a sound name must stay inside the bank's folder.
bool safeSoundName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  size_t start = 0;
  while (start <= name.size()) {
    const size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace

std::vector<tvu::BankSound> flattenBank(std::string_view bankName, const uint8_t* bytes, uint64_t length) {
  std::vector<tvu::BankSound> files;
  SoundBank bank;
  if (!bank.loadUnmeasured(bytes, static_cast<unsigned long>(length), nullptr)) return files;
  for (BankSound& sound : bank.sounds) {
    if (!safeSoundName(sound.name)) continue;
    files.push_back({std::string(bankName) + "/" + sound.name + ".wav", std::move(sound.bytes)});
  }
  return files;
}

void registerSoundServices() {
  ProjectServices services = projectServices();
  services.flattenBank = flattenBank;
  setProjectServices(services);
}

}  // namespace tvu::sound
