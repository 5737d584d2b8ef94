// The project archive (".tavlo"): reading a ZIP into the file map, and writing
// the archived files in name order at deflate level 6 with the stamped settings.
#include "editor/project/game_session.h"

#include <ctime>
#include <optional>
#include <span>

#include "formats/project_limits.h"
#include "platform/zip/zip_archive.h"

namespace tvu::game {
namespace {

// Resource forks that macOS puts into the archives it makes.
constexpr std::string_view kResourceForkFolder = "__MACOSX/";
// Kept at any depth: the original files of converted assets.
constexpr std::string_view kOriginsFolder = ".origin/";

// An empty entry is an empty file, not a removal: setFile takes null as removal,
// and an empty vector's data() may be null.
constexpr uint8_t kNoBytes = 0;

}  // namespace

bool isArchived(const Session& session, std::string_view name) {
  if (name.find('/') == std::string_view::npos) return true;
  if (name.starts_with(kOriginsFolder)) return true;
  return session.archiveFolderFiles.contains(name);
}

uint32_t Session::addArchive(const char* prefix, const uint8_t* bytes, uint64_t length) {
  if (bytes == nullptr) return 0;
  const std::optional<tavlo_zip::ZipArchive> zip = tavlo_zip::ZipArchive::open(std::span<const uint8_t>(bytes, length));
  if (!zip) return 0;
  const std::string_view head = prefix != nullptr ? std::string_view(prefix) : std::string_view();
  uint32_t added = 0;
  uint64_t addedBytes = 0;
  for (const tavlo_zip::ZipEntry& entry : zip->entries()) {
    if (entry.isDirectory()) continue;
    if (added == kMaxProjectFiles) break;
    // The declared size is checked before inflating; the reader holds the data to it.
    if (entry.uncompressedSize > kMaxProjectBytes - addedBytes) break;
    std::string name = std::string(head) + entry.name;
    if (name.find(kResourceForkFolder) != std::string::npos) continue;
    const std::optional<std::vector<uint8_t>> data = zip->read(entry);
    if (!data) continue;
    setFile(name, data->empty() ? &kNoBytes : data->data(), data->size());
    if (head.empty() && name.find('/') != std::string::npos) archiveFolderFiles.insert(std::move(name));
    addedBytes += data->size();
    ++added;
  }
  return added;
}

const std::vector<uint8_t>& Session::archive() {
  const std::string* stamped = settingsToWrite();
  tavlo_zip::ZipWriter writer(tavlo_zip::dosDateTime(std::time(nullptr)), std::move(output));
  output.clear();
  std::vector<std::pair<const std::string*, const tavlo_zip::PackedEntry*>> entries;
  uint64_t entryBytes = 0;
  for (const auto& [name, bytes] : files) {
    if (!isArchived(*this, name)) continue;
    const bool settings = stamped != nullptr && name == kSettingsFile;
    auto packed = packedFiles_.find(name);
    if (packed != packedFiles_.end() && settings && packedSettingsText_ != *stamped) {
      packedFiles_.erase(packed);
      packed = packedFiles_.end();
    }
    if (packed == packedFiles_.end()) {
      const std::span<const uint8_t> content =
          settings ? std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(stamped->data()), stamped->size())
                   : std::span<const uint8_t>(bytes);
      std::optional<tavlo_zip::PackedEntry> entry = tavlo_zip::packEntry(content);
      if (!entry) return output;
      if (settings) packedSettingsText_ = *stamped;
      packed = packedFiles_.emplace(name, std::move(*entry)).first;
    }
    entries.emplace_back(&name, &packed->second);
    entryBytes += 2 * name.size() + packed->second.data.size();
  }
  writer.reserve(entryBytes, entries.size());
  for (const auto& [name, packed] : entries) {
    if (!writer.add(*name, *packed)) return output;
  }
  output = writer.finish();
  return output;
}

const std::vector<uint8_t>& Session::package() { return package_; }

}  // namespace tvu::game
