// Writing a ZIP archive in memory, or handing it piece by piece to a sink (a
// file, too large to hold twice): entries in the order given, each raw deflate
// (or stored) with its CRC-32 and a DOS date and time, then the central
// directory and the end record. No ZIP64: what it would need is refused.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavlo_zip {

// An archive without ZIP64 holds fewer entries than this, and every size and
// offset in it stays below 4 GiB.
inline constexpr std::uint32_t kMaxWrittenEntries = 0xFFFF;
inline constexpr std::uint64_t kMaxWrittenBytes = 0xFFFFFFFFull;

// The deflate level of project archives.
inline constexpr int kDefaultDeflateLevel = 6;

// An entry's data ready to be written: compressed once and kept, so a caller may
// reuse it in later archives when the content has not changed.
struct PackedEntry {
  std::uint16_t method = 8;  // 0 stored, 8 deflate
  std::uint32_t crc32 = 0;
  std::uint64_t uncompressedSize = 0;
  std::vector<std::uint8_t> data;  // the bytes as they go into the archive
};

// Raw deflate at `level` with the CRC-32 of the content; empty when zlib fails or
// the content is too large for an archive without ZIP64.
std::optional<PackedEntry> packEntry(std::span<const std::uint8_t> content, int level = kDefaultDeflateLevel);

std::uint32_t crc32Of(std::span<const std::uint8_t> bytes);

// MS-DOS time (low 16 bits) and date (high 16 bits) of a local time; 1980-01-01
// for anything before 1980.
std::uint32_t dosDateTime(std::time_t when);

class ZipWriter {
 public:
  // Takes each piece of the archive in order; false stops the archive.
  using Sink = std::function<bool(std::span<const std::uint8_t>)>;

  // `dosTime` is the date and time every entry carries (see dosDateTime).
  explicit ZipWriter(std::uint32_t dosTime);
  // Writes into `buffer`'s memory (its contents are dropped), so an archive made
  // again and again does not take fresh pages each time.
  ZipWriter(std::uint32_t dosTime, std::vector<std::uint8_t>&& buffer);
  // Hands the archive to `sink` as it is made: each entry's header, then its
  // data as given (never copied), then the directory; finish with finishStream.
  ZipWriter(std::uint32_t dosTime, Sink sink);

  // False, and the archive is spoiled, when the entry would make the archive
  // one that needs ZIP64 or its name is empty or over 65535 bytes.
  bool add(const std::string& name, const PackedEntry& entry);
  // The same for a stored entry whose CRC-32 the caller already knows: the
  // content goes straight into the archive, with no packed copy between.
  bool addStored(const std::string& name, std::span<const std::uint8_t> content, std::uint32_t crc32);

  // Room for entries of this many data and name bytes in all (each name counts
  // twice: local header and directory), so a large archive is not copied as it grows.
  void reserve(std::uint64_t dataBytes, std::uint64_t entries);

  // The whole archive; empty when an add failed or the directory would not fit.
  std::vector<std::uint8_t> finish();
  // The directory and the end record to the sink; false when an add or a
  // piece failed, or the directory would not fit.
  bool finishStream();

 private:
  struct Written {
    std::string name;
    std::uint16_t method;
    std::uint32_t crc32;
    std::uint32_t compressedSize;
    std::uint32_t uncompressedSize;
    std::uint32_t offset;
  };
  bool addRecord(const std::string& name, std::uint16_t method, std::uint32_t crc32, std::uint64_t uncompressedSize,
                 std::span<const std::uint8_t> data);
  // Appends the directory and the end record to bytes_; false when they would not fit.
  bool appendDirectory();
  // Where the next byte of the archive goes.
  std::uint64_t position() const { return sent_ + bytes_.size(); }

  std::uint32_t dosTime_;
  std::vector<std::uint8_t> bytes_;  // the archive, or in a stream the piece not yet handed on
  Sink sink_;
  std::uint64_t sent_ = 0;  // bytes handed to the sink
  std::vector<Written> written_;
  bool failed_ = false;
};

}  // namespace tavlo_zip
