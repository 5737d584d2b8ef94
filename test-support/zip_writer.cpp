// The in-memory ZIP writer for tests, over zlib's raw deflate and CRC-32.

#include "test-support/zip_writer.h"

#include <zlib.h>

#include <cstdlib>

#include "test-support/byte_writer.h"

namespace tavlo_test {
namespace {

// Assembles a ZIP archive in memory. The add methods queue entries, and finish walks the queue
// once, writing local headers and data to one buffer and the matching central directory records to
// a second. That second buffer is appended after the last entry's data, followed by the end record
// that tells a reader where the directory starts. finish is const and works on fresh buffers, so
// more entries can be added afterwards and finish called again.
constexpr int kRawDeflateWindowBits = -MAX_WBITS;
constexpr int kDefaultMemLevel = 8;
constexpr std::uint16_t kFlagDataDescriptor = 1 << 3;
constexpr std::uint16_t kVersionNeeded = 20;

// Negative window bits make zlib write bare deflate data without its own header and checksum,
// which is the form a ZIP entry holds. A zlib failure aborts the process, so callers have no error
// to handle.
std::vector<std::uint8_t> deflateRaw(const std::vector<std::uint8_t>& data) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits, kDefaultMemLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    std::abort();
  }
  // deflateBound needs the initialised stream. It returns the worst-case size, so one Z_FINISH
  // call is enough to reach Z_STREAM_END; the buffer is cut to the bytes really written
  // afterwards.
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

ZipWriter& ZipWriter::add(ZipWriterEntry entry) {
  entries_.push_back(std::move(entry));
  return *this;
}

ZipWriter& ZipWriter::add(std::string name, std::string_view text, ZipMethod method) {
  return add(ZipWriterEntry{.name = std::move(name), .data = bytesOf(text), .method = method});
}

std::vector<std::uint8_t> ZipWriter::finish(std::string_view comment) const {
  ByteWriter out;
  ByteWriter directory;
  for (const ZipWriterEntry& e : entries_) {
    const std::vector<std::uint8_t> stored = e.method == ZipMethod::deflate ? deflateRaw(e.data) : e.data;
    // The CRC is taken over the uncompressed data, for deflate entries too, because a reader
    // checks it after inflating.
    const std::uint32_t crc = e.crc32.value_or(static_cast<std::uint32_t>(
        crc32(crc32(0, nullptr, 0), e.data.data(), static_cast<uInt>(e.data.size()))));
    const std::uint32_t size = e.uncompressedSize.value_or(static_cast<std::uint32_t>(e.data.size()));
    // The compressed size has no override: it is the true length even when the CRC or the
    // uncompressed size is falsified.
    const std::uint32_t compressed = static_cast<std::uint32_t>(stored.size());
    const std::uint16_t flags = e.dataDescriptor ? kFlagDataDescriptor : 0;
    // Taken before the local header is written, since the directory record must point at that
    // header. After a first stored entry with a one-byte name and 3 bytes of data, the second
    // offset is 30 + 1 + 3 = 34.
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());

    out.u32le(0x04034b50);
    out.u16le(kVersionNeeded);
    out.u16le(flags);
    out.u16le(static_cast<std::uint16_t>(e.method));
    out.u32le(0);  // time and date
    // With a descriptor these three fields are zero, and the flag bit tells a reader to look after
    // the data for them.
    out.u32le(e.dataDescriptor ? 0 : crc);
    out.u32le(e.dataDescriptor ? 0 : compressed);
    out.u32le(e.dataDescriptor ? 0 : size);
    out.u16le(static_cast<std::uint32_t>(e.name.size()));
    out.u16le(0);
    out.text(e.name);
    out.append(stored);
    if (e.dataDescriptor) {
      out.u32le(0x08074b50);
      out.u32le(crc);
      out.u32le(compressed);
      out.u32le(size);
    }

    // The directory record carries the CRC and sizes even for an entry with a descriptor, so a
    // reader that starts from the directory has them up front.
    directory.u32le(0x02014b50);
    directory.u16le(kVersionNeeded);
    directory.u16le(kVersionNeeded);
    directory.u16le(flags);
    directory.u16le(static_cast<std::uint16_t>(e.method));
    directory.u32le(0);
    directory.u32le(crc);
    directory.u32le(compressed);
    directory.u32le(size);
    directory.u16le(static_cast<std::uint32_t>(e.name.size()));
    directory.u16le(0);  // extra
    directory.u16le(0);  // comment
    directory.u16le(0);  // disk
    directory.u16le(0);  // internal attributes
    directory.u32le(0);  // external attributes
    directory.u32le(offset);
    directory.text(e.name);
  }
  // Must be read before the directory is appended, while the buffer still ends at the last entry.
  const std::uint32_t directoryOffset = static_cast<std::uint32_t>(out.size());
  out.append(directory.bytes());
  out.u32le(0x06054b50);
  out.u16le(0);
  out.u16le(0);
  out.u16le(static_cast<std::uint32_t>(entries_.size()));
  out.u16le(static_cast<std::uint32_t>(entries_.size()));
  out.u32le(static_cast<std::uint32_t>(directory.size()));
  out.u32le(directoryOffset);
  out.u16le(static_cast<std::uint32_t>(comment.size()));
  out.text(comment);
  return out.bytes();
}

}  // namespace tavlo_test
