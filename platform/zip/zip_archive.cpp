// The ZIP directory walk and entry extraction, over zlib's raw inflate and CRC-32.

#include "platform/zip/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <unordered_set>

#include "platform/zip/zip_names.h"
#include "platform/zip/zip_records.h"

namespace tavlo_zip {
namespace {

// Opens a ZIP archive held in memory by finding its end record and walking the central directory
// that record points at. Split, ZIP64 or malformed directories make the whole open fail, while
// damage to one entry's data fails only the read of that entry. A read by name goes through find
// to packedData, which checks the entry and locates its bytes; these are then copied or inflated
// and checked against the CRC. The archive keeps a view of the caller's bytes, which must outlive
// it.
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;

constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kMaxCommentSize = 0xFFFF;

// A 16- or 32-bit field holding all ones says the real value lives in a ZIP64 record.
constexpr std::uint16_t kZip64Marker16 = 0xFFFF;
constexpr std::uint32_t kZip64Marker32 = 0xFFFFFFFF;

constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kFlagEncrypted = 1;

// Neither this nor read32 checks bounds; callers first make sure that the record they read from
// fits.
std::uint16_t read16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t read32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Whether [offset, offset + length) lies inside a buffer of `size` bytes, in 64 bits.
bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  // The sum offset + length is never formed, since it could wrap around and seem to fit.
  return offset <= size && length <= size - offset;
}

// The offset of the end record: the last signature whose record and comment fit.
std::optional<std::size_t> findEndRecord(std::span<const std::uint8_t> b) {
  if (b.size() < kEndRecordSize) return std::nullopt;
  const std::size_t last = b.size() - kEndRecordSize;
  // The comment's length is a 16-bit field, so the record cannot start more than 65535 bytes
  // before the last place it fits.
  const std::size_t first = last > kMaxCommentSize ? last - kMaxCommentSize : 0;
  // Comparing before the decrement visits each offset from last down to first, both included, and
  // ends properly when first is 0, where an unsigned at >= 0 would always hold.
  for (std::size_t at = last + 1; at-- > first;) {
    if (read32(b, at) != kEndRecordSignature) continue;
    const std::size_t commentSize = read16(b, at + 20);
    // A chance signature whose comment would run past the buffer is passed over and the search
    // goes on.
    if (inside(at + kEndRecordSize, commentSize, b.size())) return at;
  }
  return std::nullopt;
}

// Only ASCII letters change; the bytes of multi-byte UTF-8 characters stay as they are, whatever
// the locale.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

std::uint32_t crcOf(const std::vector<std::uint8_t>& data) {
  // zlib's crc32 takes a 32-bit length; entries are bounded far below that.
  return static_cast<std::uint32_t>(
      crc32(crc32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size())));
}

// Inflates exactly `expected` bytes; empty when the stream is broken, ends early
// or would give more.
std::optional<std::vector<std::uint8_t>> inflateRaw(std::span<const std::uint8_t> in, std::uint64_t expected) {
  // One byte of room past the declared size shows a stream that runs long.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(expected) + 1);
  // Zeroed allocator fields make zlib use its default allocation functions.
  z_stream stream{};
  // ZIP entries hold bare deflate data without zlib's header and checksum, which inflate accepts
  // only when told so through the window bits.
  if (inflateInit2(&stream, kRawDeflateWindowBits) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<Bytef*>(in.data());
  stream.avail_in = static_cast<uInt>(in.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  int status = Z_OK;
  while (status == Z_OK) status = inflate(&stream, Z_NO_FLUSH);
  const std::uint64_t produced = stream.total_out;
  inflateEnd(&stream);
  // With 3 bytes expected there is room for 4. A 3-byte stream ends with a total of 3 and passes,
  // a 4-byte one ends with 4 and fails, and a longer one fills the room and stops with an error
  // instead of the end status.
  if (status != Z_STREAM_END || produced != expected) return std::nullopt;
  // Drops the spare byte.
  out.resize(static_cast<std::size_t>(expected));
  return out;
}

}  // namespace

bool isSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  // A drive prefix ("C:") makes a name absolute where the player runs on Windows.
  if (name.size() >= 2 && name[1] == ':' && asciiLower(name[0]) >= 'a' && asciiLower(name[0]) <= 'z') return false;
  std::size_t start = 0;
  // Each piece between slashes is compared whole, so "..x" passes. For "a/.." the pieces are "a"
  // at 0 and ".." at 2, which is refused. With <= a name that ends in a slash gets a last, empty
  // piece, and substr still accepts a start equal to the size.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<ZipArchive> ZipArchive::open(std::span<const std::uint8_t> bytes) {
  const std::optional<std::size_t> end = findEndRecord(bytes);
  if (!end) return std::nullopt;
  const std::size_t e = *end;
  const std::uint16_t thisDisk = read16(bytes, e + 4);
  const std::uint16_t directoryDisk = read16(bytes, e + 6);
  const std::uint16_t entriesHere = read16(bytes, e + 8);
  const std::uint16_t entriesTotal = read16(bytes, e + 10);
  const std::uint32_t directorySize = read32(bytes, e + 12);
  const std::uint32_t directoryOffset = read32(bytes, e + 16);

  // A ZIP64 archive puts its locator directly before the end record, so its presence is enough to
  // refuse the archive even when no field holds a marker.
  if (e >= kZip64LocatorSize && read32(bytes, e - kZip64LocatorSize) == kZip64LocatorSignature) return std::nullopt;
  if (entriesTotal == kZip64Marker16 || directorySize == kZip64Marker32 || directoryOffset == kZip64Marker32) {
    return std::nullopt;
  }
  if (thisDisk != 0 || directoryDisk != 0 || entriesHere != entriesTotal) return std::nullopt;
  // The directory has to end before the end record, not merely inside the buffer. This also makes
  // the subspan below valid.
  if (!inside(directoryOffset, directorySize, e)) return std::nullopt;

  ZipArchive archive;
  archive.bytes_ = bytes;
  const std::span<const std::uint8_t> directory = bytes.subspan(directoryOffset, directorySize);
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < entriesTotal; ++i) {
    // The fixed part must fit before its fields are read; the full record is checked again once
    // its three variable lengths are known.
    if (!inside(at, kCentralHeaderSize, directory.size()) || read32(directory, at) != kCentralHeaderSignature) {
      return std::nullopt;
    }
    const std::size_t nameSize = read16(directory, at + 28);
    const std::size_t extraSize = read16(directory, at + 30);
    const std::size_t commentSize = read16(directory, at + 32);
    // At most 46 + 3 * 65535 = 196651, so the sum cannot overflow.
    const std::size_t recordSize = kCentralHeaderSize + nameSize + extraSize + commentSize;
    if (!inside(at, recordSize, directory.size())) return std::nullopt;

    ZipEntry entry;
    entry.flags = read16(directory, at + 8);
    entry.method = read16(directory, at + 10);
    entry.crc32 = read32(directory, at + 16);
    const std::uint32_t compressed = read32(directory, at + 20);
    const std::uint32_t uncompressed = read32(directory, at + 24);
    const std::uint16_t startDisk = read16(directory, at + 34);
    const std::uint32_t localOffset = read32(directory, at + 42);
    if (compressed == kZip64Marker32 || uncompressed == kZip64Marker32 || localOffset == kZip64Marker32 ||
        startDisk == kZip64Marker16) {
      return std::nullopt;
    }
    if (startDisk != 0) return std::nullopt;
    entry.compressedSize = compressed;
    entry.uncompressedSize = uncompressed;
    entry.localHeaderOffset = localOffset;
    // The name is decoded before it is judged, so the safety check sees the same text that callers
    // will.
    entry.name = entryNameOf(
        std::string_view(reinterpret_cast<const char*>(directory.data() + at + kCentralHeaderSize), nameSize),
        entry.flags);
    if (isSafeEntryName(entry.name)) {
      archive.entries_.push_back(std::move(entry));
    } else {
      // An unsafe name is set aside instead of failing the archive. It never enters entries_, so
      // find cannot return it.
      archive.unsafeNames_.push_back(std::move(entry.name));
    }
    at += recordSize;
  }
  return archive;
}

// Compares names exactly, unlike find: "a.txt" and "A.txt" do not count as repeated. The set holds
// views into entries_, which does not change during the loop. Directories may repeat.
std::optional<std::string> ZipArchive::repeatedName() const {
  std::unordered_set<std::string_view> seen;
  for (const ZipEntry& entry : entries_) {
    if (!entry.isDirectory() && !seen.insert(entry.name).second) return entry.name;
  }
  return std::nullopt;
}

std::string repeatedNameText(std::string_view name) {
  return "it holds two files named \u201C" + std::string(name) + "\u201D";
}

// The pointer leads into entries_ and is valid only as long as the archive's entries are.
const ZipEntry* ZipArchive::find(std::string_view name) const {
  for (const ZipEntry& entry : entries_) {
    if (equalsIgnoringAsciiCase(entry.name, name)) return &entry;
  }
  return nullptr;
}

// Returns the entry's bytes as they lie in the archive, still compressed for deflate, as a view
// rather than a copy. It gives nothing for an encrypted entry, another method, a size over the
// limit or a place outside the archive.
std::optional<std::span<const std::uint8_t>> ZipArchive::packedData(const ZipEntry& entry) const {
  if (entry.flags & kFlagEncrypted) return std::nullopt;
  if (entry.method != kMethodStored && entry.method != kMethodDeflate) return std::nullopt;
  // Checked before any allocation, because inflateRaw reserves the declared size up front. It also
  // keeps the sizes within zlib's 32-bit counters.
  if (entry.uncompressedSize > kMaxEntrySize || entry.compressedSize > kMaxEntrySize) return std::nullopt;
  if (entry.method == kMethodStored && entry.compressedSize != entry.uncompressedSize) return std::nullopt;
  if (!inside(entry.localHeaderOffset, kLocalHeaderSize, bytes_.size())) return std::nullopt;
  const std::size_t local = static_cast<std::size_t>(entry.localHeaderOffset);
  if (read32(bytes_, local) != kLocalHeaderSignature) return std::nullopt;
  // The local header's own sizes may be zero (data descriptor); the directory's hold.
  const std::uint64_t dataOffset =
      std::uint64_t{local} + kLocalHeaderSize + read16(bytes_, local + 26) + read16(bytes_, local + 28);
  // The name and extra lengths come from the local header, whose extra field may differ in length
  // from the directory's. For a header at 0 with a 5-byte name and no extra, the data starts at 30
  // + 5 = 35.
  if (!inside(dataOffset, entry.compressedSize, bytes_.size())) return std::nullopt;
  return bytes_.subspan(static_cast<std::size_t>(dataOffset), static_cast<std::size_t>(entry.compressedSize));
}

std::optional<std::vector<std::uint8_t>> ZipArchive::read(const ZipEntry& entry) const {
  const std::optional<std::span<const std::uint8_t>> data = packedData(entry);
  if (!data) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> contents;
  // packedData has let through only stored and deflate, so the other branch is always deflate.
  if (entry.method == kMethodStored) {
    contents.emplace(data->begin(), data->end());
  } else {
    contents = inflateRaw(*data, entry.uncompressedSize);
    if (!contents) return std::nullopt;
  }
  // The CRC covers the uncompressed bytes, so it is checked after inflating and for stored entries
  // alike.
  if (crcOf(*contents) != entry.crc32) return std::nullopt;
  return contents;
}

// A missing name and an unreadable entry both give an empty result; a caller that must tell them
// apart calls find first.
std::optional<std::vector<std::uint8_t>> ZipArchive::read(std::string_view name) const {
  const ZipEntry* entry = find(name);
  if (!entry) return std::nullopt;
  return read(*entry);
}

}  // namespace tavlo_zip
