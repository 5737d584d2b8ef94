// Reading one entry of a project archive through the shared entry reader.
#include "shells/linux/host/archive_entry.h"

#include "platform/zip/zip_archive.h"
#include "shells/linux/thumbnail/archive_entry.h"

namespace tavlo_host::ArchiveEntry {

std::optional<std::vector<std::uint8_t>> read(std::string_view name, const std::string& path) {
  const auto file = tavlo_thumbnail::openFileSource(path);
  if (!file) return std::nullopt;
  return tavlo_thumbnail::ArchiveEntry::read(name, file->source, tavlo_zip::kMaxEntrySize);
}

}  // namespace tavlo_host::ArchiveEntry
