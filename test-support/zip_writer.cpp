// The in-memory ZIP writer for tests, over zlib's raw deflate and CRC-32.

#include "test-support/zip_writer.h"

#include <zlib.h>

#include <cstdlib>

namespace tavlo_test_support {
namespace {

constexpr int kRawDeflateWindowBits = -MAX_WBITS;
constexpr int kDefaultMemLevel = 8;
constexpr std::uint16_t kFlagDataDescriptor = 1 << 3;
constexpr std::uint16_t kVersionNeeded = 20;

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

void putText(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

std::vector<std::uint8_t> deflateRaw(const std::vector<std::uint8_t>& data) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits, kDefaultMemLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    std::abort();
  }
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
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> directory;
  for (const ZipWriterEntry& e : entries_) {
    const std::vector<std::uint8_t> stored = e.method == ZipMethod::deflate ? deflateRaw(e.data) : e.data;
    const std::uint32_t crc = e.crc32.value_or(static_cast<std::uint32_t>(
        crc32(crc32(0, nullptr, 0), e.data.data(), static_cast<uInt>(e.data.size()))));
    const std::uint32_t size = e.uncompressedSize.value_or(static_cast<std::uint32_t>(e.data.size()));
    const std::uint32_t compressed = static_cast<std::uint32_t>(stored.size());
    const std::uint16_t flags = e.dataDescriptor ? kFlagDataDescriptor : 0;
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());

    put32(out, 0x04034b50);
    put16(out, kVersionNeeded);
    put16(out, flags);
    put16(out, static_cast<std::uint16_t>(e.method));
    put32(out, 0);  // time and date
    put32(out, e.dataDescriptor ? 0 : crc);
    put32(out, e.dataDescriptor ? 0 : compressed);
    put32(out, e.dataDescriptor ? 0 : size);
    put16(out, static_cast<std::uint32_t>(e.name.size()));
    put16(out, 0);
    putText(out, e.name);
    out.insert(out.end(), stored.begin(), stored.end());
    if (e.dataDescriptor) {
      put32(out, 0x08074b50);
      put32(out, crc);
      put32(out, compressed);
      put32(out, size);
    }

    put32(directory, 0x02014b50);
    put16(directory, kVersionNeeded);
    put16(directory, kVersionNeeded);
    put16(directory, flags);
    put16(directory, static_cast<std::uint16_t>(e.method));
    put32(directory, 0);
    put32(directory, crc);
    put32(directory, compressed);
    put32(directory, size);
    put16(directory, static_cast<std::uint32_t>(e.name.size()));
    put16(directory, 0);  // extra
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, offset);
    putText(directory, e.name);
  }
  const std::uint32_t directoryOffset = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(entries_.size()));
  put16(out, static_cast<std::uint32_t>(entries_.size()));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, directoryOffset);
  put16(out, static_cast<std::uint32_t>(comment.size()));
  putText(out, comment);
  return out;
}

}  // namespace tavlo_test_support
