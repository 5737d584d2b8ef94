// Reading a pack archive within its bounds.
#include "editor/pack_files/pack_archive.h"

#include <algorithm>
#include <optional>
#include <span>

#include "editor/pack_files/pack_names.h"
#include "platform/zip/zip_archive.h"

namespace tvu::packs {
namespace {

// All the files of one archive together; past this the archive is not read.
constexpr uint64_t kMaxArchiveBytes = uint64_t{1} << 30;
// Resource forks that one desktop's archiver adds beside every file.
constexpr std::string_view kForkFolder = "__MACOSX/";

bool wanted(const tavlo_zip::ZipEntry& entry) {
  if (entry.isDirectory() || entry.name.find(kForkFolder) != std::string::npos) return false;
  return isSafePackName(entry.name) && entry.uncompressedSize <= tavlo_zip::kMaxEntrySize;
}

}  // namespace

bool readPackArchive(const uint8_t* bytes, uint32_t length, std::vector<PackFile>* out) {
  out->clear();
  if (bytes == nullptr || length == 0) return false;
  const std::optional<tavlo_zip::ZipArchive> archive = tavlo_zip::ZipArchive::open(std::span(bytes, length));
  if (!archive) return false;
  uint64_t declared = 0;
  for (const tavlo_zip::ZipEntry& entry : archive->entries()) {
    if (!wanted(entry)) continue;
    declared += entry.uncompressedSize;
    if (declared > kMaxArchiveBytes) return false;
  }
  for (const tavlo_zip::ZipEntry& entry : archive->entries()) {
    if (!wanted(entry)) continue;
    std::optional<std::vector<uint8_t>> data = archive->read(entry);
    if (!data) continue;
    out->push_back({entry.name, std::move(*data)});
  }
  std::stable_sort(out->begin(), out->end(), [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
  // One file per name, the first in the archive, as a game's file list can hold only one.
  out->erase(
      std::unique(out->begin(), out->end(), [](const PackFile& a, const PackFile& b) { return a.name == b.name; }),
      out->end());
  return true;
}

}  // namespace tvu::packs
