// Reading an archive into entries through the one ZIP reader, which lists only
// safe names and never extracts an entry over its size limit.
#include <algorithm>
#include <span>

#include "editor/export/stored_zip.h"
#include "platform/zip/zip_archive.h"

namespace tvu::exporter {

bool unzip(const uint8_t* bytes, uint64_t length, std::vector<Entry>* out) {
  if (out == nullptr) return false;
  out->clear();
  if (bytes == nullptr || length == 0) return false;
  const std::optional<tavlo_zip::ZipArchive> archive =
      tavlo_zip::ZipArchive::open(std::span<const uint8_t>(bytes, length));
  if (!archive) return false;
  // A small hostile archive can declare entries that together fill memory.
  uint64_t declared = 0;
  for (const tavlo_zip::ZipEntry& entry : archive->entries()) {
    declared += std::min(entry.uncompressedSize, kMaxUnzippedBytes + 1);
    if (declared > kMaxUnzippedBytes) return false;
  }
  for (const tavlo_zip::ZipEntry& entry : archive->entries()) {
    if (entry.isDirectory() || entry.uncompressedSize == 0) {
      out->push_back({entry.name, {}});
      continue;
    }
    std::optional<std::vector<uint8_t>> contents = archive->read(entry);
    if (!contents) return false;
    out->push_back({entry.name, std::move(*contents)});
  }
  return true;
}

}  // namespace tvu::exporter
