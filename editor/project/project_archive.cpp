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
// Why a project archive's entry was left out, as tools list it.
constexpr std::string_view kLeftUnsafe = "its name would lead outside the project";
constexpr std::string_view kLeftTooMany = "the project holds 65,536 files already";
constexpr std::string_view kLeftTooMuch = "the project's files would add up to more than 1 GiB";
constexpr std::string_view kLeftTooLarge = "larger than 256 MiB";
constexpr std::string_view kLeftDamaged = "damaged: it cannot be read";
// What an entry adds to an archive beside its name and data: its local and directory headers.
constexpr uint64_t kEntryRecordBytes = 30 + 46;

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
  // A project archive holding a name twice is two projects: the player's lookup
  // takes the first entry, this file map would keep the last. It is refused whole.
  if (head.empty() && zip->repeatedName()) return 0;
  // What a project archive leaves out is kept to be told, never dropped unsaid.
  std::vector<LeftEntry> left;
  for (const std::string& name : zip->unsafeNames()) left.push_back({name, std::string(kLeftUnsafe)});
  uint32_t added = 0;
  uint64_t addedBytes = 0;
  std::string_view full;  // once the project is full, why every later entry is left out
  for (const tavlo_zip::ZipEntry& entry : zip->entries()) {
    if (entry.isDirectory()) continue;
    std::string name = std::string(head) + entry.name;
    if (name.find(kResourceForkFolder) != std::string::npos) continue;
    if (full.empty() && added == kMaxProjectFiles) full = kLeftTooMany;
    // The declared size is checked before inflating; the reader holds the data to it.
    if (full.empty() && entry.uncompressedSize > kMaxProjectBytes - addedBytes) full = kLeftTooMuch;
    if (!full.empty()) {
      left.push_back({entry.name, std::string(full)});
      continue;
    }
    const std::optional<std::vector<uint8_t>> data = zip->read(entry);
    if (!data) {
      left.push_back({entry.name, entry.uncompressedSize > tavlo_zip::kMaxEntrySize ? std::string(kLeftTooLarge)
                                                                                     : std::string(kLeftDamaged)});
      continue;
    }
    setFile(name, data->empty() ? &kNoBytes : data->data(), data->size());
    // The project's own entries keep their packed bytes: a save repacks only what changes.
    if (const auto raw = head.empty() ? zip->packedData(entry) : std::nullopt) {
      tavlo_zip::PackedEntry kept{entry.method, entry.crc32, entry.uncompressedSize,
                                  std::vector<uint8_t>(raw->begin(), raw->end())};
      packedFiles_.insert_or_assign(name, PackedFile{std::make_shared<const tavlo_zip::PackedEntry>(std::move(kept)),
                                                     fileChange(name)});
    }
    if (head.empty() && name.find('/') != std::string::npos) archiveFolderFiles.insert(std::move(name));
    addedBytes += data->size();
    ++added;
  }
  if (head.empty()) archiveLeftOut = std::move(left);
  return added;
}

std::unique_ptr<ArchiveSnapshot> Session::archiveSnapshot(bool copy) {
  auto snapshot = std::make_unique<ArchiveSnapshot>();
  snapshot->dosTime = tavlo_zip::dosDateTime(std::time(nullptr));
  const std::string* stamped = settingsToWrite();
  if (stamped != nullptr) snapshot->settingsText = *stamped;
  for (const auto& [name, bytes] : files) {
    if (!isArchived(*this, name)) continue;
    ArchiveSnapshot::Entry& entry = snapshot->entries.emplace_back();
    entry.name = name;
    entry.change = fileChange(name);
    entry.settings = stamped != nullptr && name == kSettingsFile;
    const auto packed = packedFiles_.find(name);
    if (packed != packedFiles_.end() && packed->second.change == entry.change &&
        (!entry.settings || packedSettingsText_ == snapshot->settingsText)) {
      entry.packed = packed->second.entry;
      continue;
    }
    const std::span<const uint8_t> content =
        entry.settings ? std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(snapshot->settingsText.data()),
                                                  snapshot->settingsText.size())
                       : std::span<const uint8_t>(bytes);
    if (copy && !entry.settings) {
      entry.content.assign(content.begin(), content.end());
    } else {
      // The settings text lives in the snapshot itself.
      entry.source = content;
    }
  }
  // Spans into the copies are taken once the entries have stopped moving.
  for (ArchiveSnapshot::Entry& entry : snapshot->entries) {
    if (!entry.packed && !entry.content.empty()) entry.source = entry.content;
  }
  return snapshot;
}

void Session::keepPacked(const ArchiveSnapshot& snapshot) {
  for (const ArchiveSnapshot::Entry& entry : snapshot.entries) {
    if (!entry.packedHere || !files.contains(entry.name) || fileChange(entry.name) != entry.change) continue;
    packedFiles_.insert_or_assign(entry.name, PackedFile{entry.packed, entry.change});
    if (entry.settings) packedSettingsText_ = snapshot.settingsText;
  }
}

const std::vector<uint8_t>& Session::archive() {
  const std::unique_ptr<ArchiveSnapshot> snapshot = archiveSnapshot(false);
  // The last archive's memory is used again, so an archive made again and again takes no fresh pages.
  std::vector<uint8_t> made = std::move(output);
  made.clear();
  uint64_t size = 0;
  for (const ArchiveSnapshot::Entry& entry : snapshot->entries) {
    size += 2 * entry.name.size() + kEntryRecordBytes + (entry.packed ? entry.packed->data.size() : entry.source.size());
  }
  if (size < tavlo_zip::kMaxWrittenBytes) made.reserve(size);
  const bool written = writeSnapshot(*snapshot, [&made](std::span<const uint8_t> piece) {
    made.insert(made.end(), piece.begin(), piece.end());
    return true;
  });
  keepPacked(*snapshot);
  output = written ? std::move(made) : std::vector<uint8_t>();
  return output;
}

const std::vector<uint8_t>& Session::package() { return package_; }

}  // namespace tvu::game
