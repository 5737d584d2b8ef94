// Reading a sound bank's manifest and the WAV entries it names.
#include "shells/player/core/bank_sounds.h"

#include <optional>

#include "formats/bank_manifest.h"
#include "platform/zip/zip_archive.h"

namespace tavlo_player {

// Turns one bank into a list of named WAV files: the ZIP is opened in memory, its manifest read as
// text, and each listed sound looked up by its entry name. The suffix is checked before it is cut
// off, so "sfx/ui.soundbank" gives the folder "sfx/ui" and the subtraction cannot wrap.
std::vector<BankSoundFile> bankSoundFiles(std::string_view bankFile, std::span<const std::uint8_t> bank) {
  std::vector<BankSoundFile> files;
  if (!bankFile.ends_with(kSoundBankExtension)) return files;
  const std::string_view folder = bankFile.substr(0, bankFile.size() - kSoundBankExtension.size());
  const std::optional<tavlo_zip::ZipArchive> archive = tavlo_zip::ZipArchive::open(bank);
  if (!archive) return files;
  const std::optional<std::vector<std::uint8_t>> manifest = archive->read(tvu::kBankManifestName);
  if (!manifest) return files;
  const std::string_view text(reinterpret_cast<const char*>(manifest->data()), manifest->size());
  for (const tvu::BankManifestSound& sound : tvu::readBankManifest(text)) {
    std::optional<std::string> name = tvu::bankSoundGameFile(folder, sound.name);
    // A sound whose name yields no game file is skipped before its entry is read; the others still
    // follow.
    if (!name) continue;
    std::optional<std::vector<std::uint8_t>> wav = archive->read(sound.file);
    if (!wav || wav->empty()) continue;
    files.push_back({std::move(*name), std::move(*wav)});
  }
  return files;
}

}  // namespace tavlo_player
