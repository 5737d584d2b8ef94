// Positioned reads of untrusted bytes: a file read with pread, or bytes in memory
// (tests, the fuzzer, benchmarks), which can record every read it served.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavlo_thumbnail {

struct ByteSource {
  std::uint64_t size = 0;
  // Fills `out` from `offset`; false unless every byte asked for was read.
  std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)> readAt;
};

struct ReadRecord {
  std::uint64_t offset = 0;
  std::uint64_t count = 0;
};

// Reads `bytes`, which must outlive the source; each read asked for is appended to `log` when given.
ByteSource memorySource(std::span<const std::uint8_t> bytes, std::vector<ReadRecord>* log = nullptr);

// An open regular file; closed when the last copy of the source goes.
struct FileSource {
  ByteSource source;
};

// Opens `path` read-only, non-blocking and close-on-exec; anything but a regular file
// (a folder, a FIFO, a device) gives nothing, so a browser's worker is never blocked.
std::optional<FileSource> openFileSource(const std::string& path);

}  // namespace tavlo_thumbnail
