// Reading a sound bank's manifest and the WAV entries it names.
#include "shells/player/core/bank_sounds.h"

#include <optional>

#include "formats/json_loops.h"
#include "platform/zip/zip_archive.h"

namespace tavlo_player {
namespace {

constexpr std::string_view kManifestName = "manifest.json";
constexpr std::string_view kWavExtension = ".wav";

struct ListedSound {
  std::string name;
  std::string file;  // the bank entry holding it
};

std::vector<ListedSound> listedSounds(std::string_view manifest) {
  std::vector<ListedSound> sounds;
  tvu::JsonCursor cursor = tvu::JsonCursor::over(manifest);
  tvu::JsonObjectLoop root(cursor, &tvu::JsonCursor::readString);
  std::string key;
  while (root.next(key)) {
    if (key != "sounds") {
      cursor.skipValue();
      continue;
    }
    tvu::JsonArrayLoop list(cursor);
    while (list.next()) {
      ListedSound sound;
      tvu::JsonObjectLoop entry(cursor, &tvu::JsonCursor::readString);
      std::string field;
      while (entry.next(field)) {
        if (field == "name") {
          sound.name = cursor.readString();
        } else if (field == "file") {
          sound.file = cursor.readString();
        } else {
          cursor.skipValue();
        }
      }
      if (list.closeRound() && !sound.file.empty()) sounds.push_back(std::move(sound));
    }
  }
  return sounds;
}

// A file name made from a sound's name must stay inside the bank's folder.
bool safeSoundName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    if (name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start) == "..") {
      return false;
    }
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

std::vector<BankSoundFile> bankSoundFiles(std::string_view bankFile, std::span<const std::uint8_t> bank) {
  std::vector<BankSoundFile> files;
  if (!bankFile.ends_with(kSoundBankExtension)) return files;
  const std::string_view folder = bankFile.substr(0, bankFile.size() - kSoundBankExtension.size());
  const std::optional<tavlo_zip::ZipArchive> archive = tavlo_zip::ZipArchive::open(bank);
  if (!archive) return files;
  const std::optional<std::vector<std::uint8_t>> manifest = archive->read(kManifestName);
  if (!manifest) return files;
  const std::string_view text(reinterpret_cast<const char*>(manifest->data()), manifest->size());
  for (ListedSound& sound : listedSounds(text)) {
    if (!safeSoundName(sound.name)) continue;
    std::optional<std::vector<std::uint8_t>> wav = archive->read(sound.file);
    if (!wav || wav->empty()) continue;
    files.push_back({std::string(folder) + "/" + sound.name + std::string(kWavExtension), std::move(*wav)});
  }
  return files;
}

}  // namespace tavlo_player
