// A project's sound banks unpacked into its files, one WAV per sound.
#include "shells/player/core/bank_sounds.h"
#include "tools/tavlo-run/project_files.h"

namespace tavlo_run {

void addBankSounds(FileMap& files) {
  std::vector<tavlo_player::BankSoundFile> sounds;
  for (const auto& [name, bytes] : files) {
    if (!name.ends_with(tavlo_player::kSoundBankExtension)) continue;
    for (tavlo_player::BankSoundFile& sound : tavlo_player::bankSoundFiles(name, bytes)) {
      sounds.push_back(std::move(sound));
    }
  }
  // A file of the project under a sound's name stays: a bank never overwrites it.
  for (tavlo_player::BankSoundFile& sound : sounds) files.emplace(std::move(sound.name), std::move(sound.bytes));
}

}  // namespace tavlo_run
