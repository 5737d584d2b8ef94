// Writing a taken archive: packing its waiting entries, then streaming it.
#include "editor/project/archive_snapshot.h"

#include <optional>

namespace tvu::game {
namespace {

// The ZIP method every entry of a project archive is packed with.
constexpr uint16_t kDeflate = 8;

}  // namespace

bool writeSnapshot(ArchiveSnapshot& snapshot, const tavlo_zip::ZipWriter::Sink& sink) {
  for (ArchiveSnapshot::Entry& entry : snapshot.entries) {
    if (entry.packed && entry.packed->method == kDeflate) continue;
    // Another tool's archive may hold entries stored, their data their content: deflated here, as every entry is.
    if (entry.packed) entry.source = entry.packed->data;
    std::optional<tavlo_zip::PackedEntry> packed = tavlo_zip::packEntry(entry.source);
    if (!packed) return false;
    entry.packed = std::make_shared<const tavlo_zip::PackedEntry>(std::move(*packed));
    entry.packedHere = true;
    // The copy has done its work; the packed bytes are what the archive holds.
    entry.source = {};
    std::vector<std::uint8_t>().swap(entry.content);
  }
  tavlo_zip::ZipWriter writer(snapshot.dosTime, sink);
  for (const ArchiveSnapshot::Entry& entry : snapshot.entries) {
    if (!writer.add(entry.name, *entry.packed)) return false;
  }
  return writer.finishStream();
}

}  // namespace tvu::game
