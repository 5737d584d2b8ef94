// Any bytes as a game package: opening, listing, looking up and extracting every
// entry must stay inside the bytes, and whatever reads must match its directory.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/zip/zip_archive.h"

using namespace tavlo_zip;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<ZipArchive> archive = ZipArchive::open(std::span(data, size));
  if (!archive) return 0;
  for (const ZipEntry& entry : archive->entries()) {
    if (!isSafeEntryName(entry.name)) std::abort();
    const ZipEntry* found = archive->find(entry.name);
    if (!found) std::abort();
    const std::optional<std::vector<std::uint8_t>> contents = archive->read(entry);
    if (contents && contents->size() != entry.uncompressedSize) std::abort();
  }
  return 0;
}
