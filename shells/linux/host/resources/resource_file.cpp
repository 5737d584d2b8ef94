// Whole reads of the application's files through the bounded reader.
#include "shells/linux/host/resources/resource_file.h"

#include "platform/files/bounded_read.h"

namespace tavlo_host {

std::optional<std::vector<std::uint8_t>> readResourceFile(const std::string& path, std::uint64_t limit) {
  std::vector<std::uint8_t> bytes;
  if (tavlo_files::readFileBounded(path, limit, bytes) != tavlo_files::ReadOutcome::Read) return std::nullopt;
  return bytes;
}

}  // namespace tavlo_host
