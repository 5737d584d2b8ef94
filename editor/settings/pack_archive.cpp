// A pack or mechanic archive into its assets. The archive is outside input: the
// declared sizes are summed before anything is extracted, so a small hostile
// archive cannot make the library take gigabytes, and names that could not be
// project file names are skipped.
#include <algorithm>
#include <span>

#include "editor/settings/pack_library_parts.h"
#include "editor/settings/pack_names.h"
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

bool readArchive(const uint8_t* bytes, uint32_t length, std::vector<Asset>* out) {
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
    Asset asset;
    asset.name = entry.name;
    asset.kind = kindOf(entry.name);
    asset.bytes = std::move(*data);
    out->push_back(std::move(asset));
  }
  std::stable_sort(out->begin(), out->end(), [](const Asset& a, const Asset& b) { return a.name < b.name; });
  // One file per name, the first in the archive, as a game's file list can hold only one.
  out->erase(std::unique(out->begin(), out->end(), [](const Asset& a, const Asset& b) { return a.name == b.name; }),
             out->end());
  return true;
}

}  // namespace tvu::packs
