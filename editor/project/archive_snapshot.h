// The project archive as the files stood at one moment, made to be written
// later on any thread while the project goes on changing: entries whose packed
// bytes the session kept share them, the others carry a copy of their content
// and are packed when the archive is written. The packed bytes made then can
// go back to the session, for the files that have not changed since.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/zip/zip_writer.h"

namespace tvu::game {

struct ArchiveSnapshot {
  struct Entry {
    std::string name;
    std::uint64_t change = 0;  // the file's change number when the snapshot was taken
    bool settings = false;     // the settings entry, packed from the stamped text
    std::shared_ptr<const tavlo_zip::PackedEntry> packed;  // null until packed
    std::vector<std::uint8_t> content;                     // to pack, while `packed` is null
    // What is packed: `content`, or bytes the taker promises to keep unchanged
    // until the archive is written (a write on the taker's own thread).
    std::span<const std::uint8_t> source;
    bool packedHere = false;  // packed by the write, so the session may keep it
  };
  std::vector<Entry> entries;  // in archive order
  std::uint32_t dosTime = 0;   // the date and time every entry carries
  std::string settingsText;    // the stamped settings the settings entry holds
};

// Packs what is not packed yet and hands the archive to `sink` piece by piece;
// false when an entry cannot be packed, the archive would need ZIP64 or the
// sink refused a piece. Touches nothing but the snapshot.
bool writeSnapshot(ArchiveSnapshot& snapshot, const tavlo_zip::ZipWriter::Sink& sink);

}  // namespace tvu::game
