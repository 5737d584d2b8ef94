// The ZIP writer's records (local header, central header, end record) and raw
// deflate over zlib.
#include "platform/zip/zip_writer.h"

#include <zlib.h>

#include "platform/zip/zip_names.h"
#include "platform/zip/zip_records.h"

namespace tavlo_zip {
namespace {

// Version 2.0 (deflate) is needed to extract; "made by" says Unix, 2.0.
constexpr std::uint16_t kVersionNeeded = 20;
// The high byte, 3, is the host system; it is what makes readers take the high half of the
// external attributes as a Unix mode.
constexpr std::uint16_t kVersionMadeBy = (3 << 8) | 20;
constexpr std::uint16_t kMaxNameLength = 0xFFFF;
// A regular file with rw-r--r-- in the high half of the external attributes.
constexpr std::uint32_t kUnixFileAttributes = 0100644u << 16;

constexpr int kDeflateMemoryLevel = 8;
// zlib counts lengths in uInt; the CRC of larger contents is taken in pieces of this size.
constexpr std::size_t kZlibPiece = 1u << 30;

// The DOS date keeps the year in seven bits counted from 1980, so 1980 + 127 = 2107 is the last it
// can hold.
constexpr int kDosEpochYear = 1980;
constexpr int kDosLastYear = 2107;

// Only a name that is UTF-8 says so: a reader refuses a flagged name that is not.
std::uint16_t flagsOf(const std::string& name) { return isValidUtf8(name) ? kFlagUtf8Names : 0; }

// Low byte first, as ZIP stores its numbers; bits above the low 16 are dropped, so callers must
// have checked the range. Through put32, 0x04034b50 comes out as 50 4B 03 04.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

}  // namespace

// Each call continues from the CRC of the pieces before it, so the result is the same as for one
// pass over the whole. Empty input skips the loop and gives 0.
std::uint32_t crc32Of(std::span<const std::uint8_t> bytes) {
  uLong crc = ::crc32(0L, Z_NULL, 0);
  const std::uint8_t* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const std::size_t piece = left < kZlibPiece ? left : kZlibPiece;
    crc = ::crc32(crc, data, static_cast<uInt>(piece));
    data += piece;
    left -= piece;
  }
  return static_cast<std::uint32_t>(crc);
}

// Level 0 copies the content as a stored entry; any other level goes to zlib, and one it does not
// accept gives an empty result. The size check comes first because avail_in below holds only 32
// bits.
std::optional<PackedEntry> packEntry(std::span<const std::uint8_t> content, int level) {
  if (content.size() >= kMaxWrittenBytes) return std::nullopt;
  PackedEntry entry;
  entry.crc32 = crc32Of(content);
  entry.uncompressedSize = content.size();
  if (level == 0) {
    entry.method = 0;
    entry.data.assign(content.begin(), content.end());
    return entry;
  }
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, kRawDeflateWindowBits, kDeflateMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  // A buffer of deflateBound's size lets a single deflate call with Z_FINISH complete the stream,
  // so there is no output loop. The bound itself must stay under the limit, so content slightly
  // below 4 GiB can be refused even if it would compress well.
  const uLong bound = deflateBound(&stream, static_cast<uLong>(content.size()));
  if (bound >= kMaxWrittenBytes) {
    deflateEnd(&stream);
    return std::nullopt;
  }
  entry.data.resize(bound);
  stream.next_in = const_cast<Bytef*>(content.data());
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = entry.data.data();
  stream.avail_out = static_cast<uInt>(entry.data.size());
  const int status = deflate(&stream, Z_FINISH);
  const std::size_t produced = stream.total_out;
  deflateEnd(&stream);
  if (status != Z_STREAM_END || produced >= kMaxWrittenBytes) return std::nullopt;
  entry.data.resize(produced);
  entry.method = 8;
  return entry;
}

// The date packs year since 1980, month and day as 7, 4 and 5 bits; the time packs hours, minutes
// and half seconds as 5, 6 and 5. Local time 2024-03-15 10:30:20 gives 0x586F and 0x53CA, so
// 0x586F53CA. A failed conversion also falls back to 1980-01-01.
std::uint32_t dosDateTime(std::time_t when) {
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return (1 << 5 | 1) << 16;
  int year = local.tm_year + 1900;
  if (year < kDosEpochYear) return (1 << 5 | 1) << 16;
  // Only the year is capped; month, day and time stay as they were.
  if (year > kDosLastYear) year = kDosLastYear;
  const std::uint32_t date = static_cast<std::uint32_t>(((year - kDosEpochYear) << 9) | ((local.tm_mon + 1) << 5) |
                                                        local.tm_mday);
  const std::uint32_t time = static_cast<std::uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  return (date << 16) | time;
}

ZipWriter::ZipWriter(std::uint32_t dosTime) : dosTime_(dosTime) {}

ZipWriter::ZipWriter(std::uint32_t dosTime, std::vector<std::uint8_t>&& buffer)
    : dosTime_(dosTime), bytes_(std::move(buffer)) {
  // clear() keeps the capacity, which is what lets the caller's memory be used again.
  bytes_.clear();
}

ZipWriter::ZipWriter(std::uint32_t dosTime, Sink sink) : dosTime_(dosTime), sink_(std::move(sink)) {}

// Only a hint: a total over the limit reserves nothing and reports nothing, since addRecord does
// the refusing. A streaming writer skips it because its buffer holds just one header at a time.
void ZipWriter::reserve(std::uint64_t dataBytes, std::uint64_t entries) {
  const std::uint64_t total = dataBytes + entries * (kLocalHeaderSize + kCentralHeaderSize) + kEndRecordSize;
  if (total < kMaxWrittenBytes && !sink_) bytes_.reserve(total);
}

bool ZipWriter::add(const std::string& name, const PackedEntry& entry) {
  return addRecord(name, entry.method, entry.crc32, entry.uncompressedSize, entry.data);
}

// The CRC is written as given and not compared with the content.
bool ZipWriter::addStored(const std::string& name, std::span<const std::uint8_t> content, std::uint32_t crc32) {
  return addRecord(name, 0, crc32, content.size(), content);
}

// All limits are checked before a byte is written, and a refusal sets failed_, so every later add
// and either finish fails too. The directory's own size is not counted here; appendDirectory
// checks it.
bool ZipWriter::addRecord(const std::string& name, std::uint16_t method, std::uint32_t crc32,
                          std::uint64_t uncompressedSize, std::span<const std::uint8_t> data) {
  if (failed_) return false;
  const std::uint64_t offset = position();
  const std::uint64_t end = offset + kLocalHeaderSize + name.size() + data.size();
  // At most 65534 entries pass, because a count of 0xFFFF is the ZIP64 marker. These tests also
  // make the 32-bit casts in the record below lossless.
  if (name.empty() || name.size() > kMaxNameLength || written_.size() + 1 >= kMaxWrittenEntries ||
      uncompressedSize >= kMaxWrittenBytes || data.size() >= kMaxWrittenBytes || end >= kMaxWrittenBytes) {
    failed_ = true;
    return false;
  }
  const Written record{name,
                       method,
                       crc32,
                       static_cast<std::uint32_t>(data.size()),
                       static_cast<std::uint32_t>(uncompressedSize),
                       static_cast<std::uint32_t>(offset)};
  put32(bytes_, kLocalHeaderSignature);
  put16(bytes_, kVersionNeeded);
  put16(bytes_, flagsOf(name));
  put16(bytes_, record.method);
  // One 32-bit write covers two fields: the low half, the time, lands first and the date follows,
  // as the header orders them.
  put32(bytes_, dosTime_);
  put32(bytes_, record.crc32);
  put32(bytes_, record.compressedSize);
  put32(bytes_, record.uncompressedSize);
  put16(bytes_, static_cast<std::uint32_t>(name.size()));
  put16(bytes_, 0);  // no extra field
  bytes_.insert(bytes_.end(), name.begin(), name.end());
  written_.push_back(record);
  if (!sink_) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return true;
  }
  // In a stream bytes_ holds only this entry's header here, as each successful add empties it.
  const std::uint64_t header = bytes_.size();
  if (!sink_(bytes_) || (!data.empty() && !sink_(data))) {
    failed_ = true;
    return false;
  }
  // Adding to sent_ and clearing bytes_ belong together, or position() would give wrong offsets. A
  // first entry with a 5-byte name and 100 data bytes sends 30 + 5 + 100, so the next starts at
  // 135.
  sent_ += header + data.size();
  bytes_.clear();
  return true;
}

bool ZipWriter::appendDirectory() {
  std::uint64_t directorySize = 0;
  for (const Written& record : written_) directorySize += kCentralHeaderSize + record.name.size();
  // Taken before anything is appended, since position() moves with every byte and the end record
  // must point at the directory's start.
  const std::uint64_t directoryOffset = position();
  if (directoryOffset + directorySize + kEndRecordSize >= kMaxWrittenBytes) return false;
  bytes_.reserve(bytes_.size() + directorySize + kEndRecordSize);
  for (const Written& record : written_) {
    put32(bytes_, kCentralHeaderSignature);
    put16(bytes_, kVersionMadeBy);
    put16(bytes_, kVersionNeeded);
    put16(bytes_, flagsOf(record.name));
    put16(bytes_, record.method);
    put32(bytes_, dosTime_);
    put32(bytes_, record.crc32);
    put32(bytes_, record.compressedSize);
    put32(bytes_, record.uncompressedSize);
    put16(bytes_, static_cast<std::uint32_t>(record.name.size()));
    put16(bytes_, 0);  // extra field
    put16(bytes_, 0);  // comment
    put16(bytes_, 0);  // disk number
    put16(bytes_, 0);  // internal attributes
    put32(bytes_, kUnixFileAttributes);
    put32(bytes_, record.offset);
    bytes_.insert(bytes_.end(), record.name.begin(), record.name.end());
  }
  put32(bytes_, kEndRecordSignature);
  put16(bytes_, 0);  // this disk
  put16(bytes_, 0);  // disk of the directory
  // The count goes in twice, for this disk and for the whole archive, which are equal in an
  // unsplit one.
  put16(bytes_, static_cast<std::uint32_t>(written_.size()));
  put16(bytes_, static_cast<std::uint32_t>(written_.size()));
  put32(bytes_, static_cast<std::uint32_t>(directorySize));
  put32(bytes_, static_cast<std::uint32_t>(directoryOffset));
  put16(bytes_, 0);  // no comment
  return true;
}

// A streaming writer gets an empty result and stays usable for finishStream. With no entries the
// result is just the 22-byte end record.
std::vector<std::uint8_t> ZipWriter::finish() {
  if (failed_ || sink_) return {};
  const bool fits = appendDirectory();
  written_.clear();
  failed_ = true;  // the writer is used up
  if (!fits) return {};
  return std::move(bytes_);
}

// The directory and end record reach the sink as one piece, and not at all when they would not
// fit. Without a sink it returns false and changes nothing.
bool ZipWriter::finishStream() {
  if (failed_ || !sink_) return false;
  const bool ok = appendDirectory() && sink_(bytes_);
  written_.clear();
  bytes_.clear();
  failed_ = true;  // the writer is used up
  return ok;
}

}  // namespace tavlo_zip
