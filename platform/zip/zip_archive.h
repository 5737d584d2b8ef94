// Reading a ZIP archive held in memory: its directory, lookup by name and the
// extraction of stored and deflate entries. Every offset and size is checked
// against the bytes given, so a damaged or hostile archive gives an error or a
// missing entry, never a read outside the buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_zip {

// What a caller reports when an archive cannot be opened at all.
inline constexpr std::string_view kInvalidZipArchive = "Invalid ZIP archive";

// No entry larger than this is ever extracted, whatever its directory says.
inline constexpr std::uint64_t kMaxEntrySize = 256ull * 1024 * 1024;

// One entry as the central directory describes it. Only entries with a safe
// name are kept: never empty or absolute, no backslash, NUL or ".." segment.
struct ZipEntry {
  std::string name;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
  std::uint32_t crc32 = 0;
  std::uint16_t method = 0;     // 0 stored, 8 deflate; any other is unreadable
  std::uint16_t flags = 0;      // general purpose bits; bit 0 (encrypted) is unreadable
  std::uint64_t localHeaderOffset = 0;

  // A name ending in "/" names a folder, which has no contents of its own.
  bool isDirectory() const { return !name.empty() && name.back() == '/'; }
};

class ZipArchive {
 public:
  // Reads the directory of the archive in `bytes`, which must outlive the
  // archive. Empty when the bytes are no archive this reader handles (no end
  // record, a split or ZIP64 archive, a directory outside the bytes).
  static std::optional<ZipArchive> open(std::span<const std::uint8_t> bytes);

  // The entries with safe names, in archive order.
  const std::vector<ZipEntry>& entries() const { return entries_; }
  // The names of the entries left out of entries() for leading outside the folder, in archive order.
  const std::vector<std::string>& unsafeNames() const { return unsafeNames_; }

  // The first entry, in archive order, whose whole name matches `name` with
  // ASCII letters compared without regard to case; null when there is none.
  const ZipEntry* find(std::string_view name) const;

  // The entry's contents, or empty when it cannot be read: data outside the
  // archive, an unknown method or encryption, a size over kMaxEntrySize,
  // output of another size than declared, or a CRC-32 mismatch.
  std::optional<std::vector<std::uint8_t>> read(const ZipEntry& entry) const;

  // The entry's data as the archive holds it (stored or deflated), for copying
  // into another archive unchanged; empty when read() would refuse the entry
  // for its method, flags, sizes or place. The data itself is not checked:
  // read() it first.
  std::optional<std::span<const std::uint8_t>> packedData(const ZipEntry& entry) const;

  // The first name (in UTF-8, as entries() holds it) that two entries that are no
  // folders share; none when each name is its own. Readers would take different
  // ones of such entries (a lookup the first, a file map the last), so a project
  // archive or a game package that has one is refused, naming it.
  std::optional<std::string> repeatedName() const;

  // find() then read(): empty when the entry is missing or unreadable.
  std::optional<std::vector<std::uint8_t>> read(std::string_view name) const;

 private:
  std::span<const std::uint8_t> bytes_;
  std::vector<ZipEntry> entries_;
  std::vector<std::string> unsafeNames_;
};

// The one wording of the refusal of an archive that holds a name twice, after
// its path and ": ": "it holds two files named “NAME”".
std::string repeatedNameText(std::string_view name);

// Whether an entry name stays inside the folder the archive is read into.
bool isSafeEntryName(std::string_view name);

}  // namespace tavlo_zip
