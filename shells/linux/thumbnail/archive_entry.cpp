// The entry reader. Sizes and the method come from the central directory only; every
// offset and sum is taken in 64 bits and checked against the file's size before a
// read or an allocation, so a small file can never demand a large buffer.
#include "shells/linux/thumbnail/archive_entry.h"

#include <zlib.h>

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace tavlo_thumbnail {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kDirectorySignature = 0x02014B50;
constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint64_t kEndRecordBytes = 22;
constexpr std::uint64_t kMaxCommentBytes = 65535;
constexpr std::uint64_t kMaxTailBytes = kEndRecordBytes + kMaxCommentBytes;
constexpr std::uint64_t kDirectoryEntryBytes = 46;
constexpr std::uint64_t kLocalHeaderBytes = 30;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
// zlib's window bits for raw deflate data, with no zlib header or trailer.
constexpr int kRawDeflateWindowBits = -15;

std::uint16_t u16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32At(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads exactly `count` bytes at `offset`, refusing anything that does not lie inside the file.
std::optional<std::vector<std::uint8_t>> readRange(const ByteSource& source, std::uint64_t offset,
                                                   std::uint64_t count) {
  if (offset > source.size || count > source.size - offset) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  if (!source.readAt(offset, bytes)) return std::nullopt;
  return bytes;
}

std::optional<std::vector<std::uint8_t>> inflateRaw(const std::vector<std::uint8_t>& compressed,
                                                    std::uint64_t uncompressedSize) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(uncompressedSize));
  z_stream stream{};
  if (inflateInit2(&stream, kRawDeflateWindowBits) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<Bytef*>(compressed.data());
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  // One call with all the input: it stops at the stream's end, at a fault or when the
  // buffer is full; only a full buffer counts, as with a one-shot decoder.
  const int status = inflate(&stream, Z_FINISH);
  const bool full = stream.total_out == out.size();
  inflateEnd(&stream);
  if (!full || (status != Z_STREAM_END && status != Z_BUF_ERROR && status != Z_OK)) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ArchiveEntry::read(std::string_view name, const ByteSource& source,
                                                            std::uint64_t maxBytes) {
  if (source.size < kEndRecordBytes || !source.readAt) return std::nullopt;
  const std::uint64_t tailBytes = std::min(source.size, kMaxTailBytes);
  const auto tail = readRange(source, source.size - tailBytes, tailBytes);
  if (!tail) return std::nullopt;

  // The end record nearest the end of the file wins.
  std::optional<std::size_t> end;
  for (std::size_t at = tail->size() - kEndRecordBytes + 1; at-- > 0;) {
    if (u32At(tail->data() + at) == kEndSignature) {
      end = at;
      break;
    }
  }
  if (!end) return std::nullopt;
  const std::uint8_t* record = tail->data() + *end;
  const std::uint16_t entryCount = u16At(record + 10);
  const std::uint64_t directorySize = u32At(record + 12);
  const std::uint64_t directoryOffset = u32At(record + 16);
  const auto directory = readRange(source, directoryOffset, directorySize);
  if (!directory || entryCount == 0) return std::nullopt;

  // Every name is looked at: an archive that holds one twice is refused, as the
  // players and the editor refuse it, which of the two is its own being no reader's to pick.
  std::size_t at = 0;
  const std::uint8_t* found = nullptr;
  std::unordered_set<std::string_view> names;
  for (unsigned i = 0; i < entryCount; ++i) {
    if (directory->size() - at < kDirectoryEntryBytes) return std::nullopt;
    const std::uint8_t* entry = directory->data() + at;
    if (u32At(entry) != kDirectorySignature) return std::nullopt;
    const std::size_t nameLength = u16At(entry + 28);
    const std::size_t extraLength = u16At(entry + 30);
    const std::size_t commentLength = u16At(entry + 32);
    if (directory->size() - at - kDirectoryEntryBytes < nameLength) return std::nullopt;
    const std::string_view entryName(reinterpret_cast<const char*>(entry + kDirectoryEntryBytes), nameLength);
    if (!entryName.ends_with('/') && !names.insert(entryName).second) return std::nullopt;
    if (found == nullptr && entryName == name) found = entry;
    at += kDirectoryEntryBytes + nameLength + extraLength + commentLength;
    if (at > directory->size()) return std::nullopt;
  }
  if (!found) return std::nullopt;

  const std::uint16_t method = u16At(found + 10);
  const std::uint64_t compressedSize = u32At(found + 20);
  const std::uint64_t uncompressedSize = u32At(found + 24);
  const std::uint64_t localOffset = u32At(found + 42);
  if (compressedSize > maxBytes || uncompressedSize > maxBytes) return std::nullopt;
  if (method != kMethodStored && method != kMethodDeflate) return std::nullopt;
  if (method == kMethodDeflate && uncompressedSize > compressedSize * kMaxDeflateRatio) return std::nullopt;

  const auto local = readRange(source, localOffset, kLocalHeaderBytes);
  if (!local || u32At(local->data()) != kLocalSignature) return std::nullopt;
  const std::uint64_t dataOffset = localOffset + kLocalHeaderBytes + u16At(local->data() + 26) +
                                   u16At(local->data() + 28);
  auto data = readRange(source, dataOffset, compressedSize);
  if (!data) return std::nullopt;
  if (method == kMethodStored) return data;
  if (uncompressedSize == 0) return std::vector<std::uint8_t>{};
  if (data->empty()) return std::nullopt;
  return inflateRaw(*data, uncompressedSize);
}

}  // namespace tavlo_thumbnail
