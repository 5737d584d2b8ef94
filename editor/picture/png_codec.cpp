// PNG in through the picture decoder every host shares (stb_image), so one
// size bound holds everywhere; PNG out as one deflated IDAT chunk over zlib.
#include "editor/picture/png_codec.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <span>

#include "formats/picture_decode.h"
#include "platform/zip/zip_writer.h"

namespace tvu::pixel {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kChannels = 4;

// The PNG writer: one IDAT chunk of rows without filters, deflated by zlib
// through the ZIP layer, which is fast for drawn pictures of few colours.
constexpr int kPngDeflateLevel = 6;
constexpr uint8_t kFilterNone = 0;
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kColourTypeRgba = 6;
constexpr uint16_t kDeflateMethod = 8;
constexpr uint8_t kZlibMethod = 0x78;  // deflate, 32 KiB window
constexpr uint8_t kZlibFlags = 0x9C;   // default level; the header's check bits
constexpr size_t kZlibWrapBytes = 6;  // the zlib header and check around the deflated rows
constexpr size_t kMaxChunkBytes = 0x7FFFFFFF - kZlibWrapBytes;  // a chunk's length field allows no more
constexpr size_t kChunkOverhead = 12;     // length, type and check of a chunk
constexpr size_t kHeaderChunkBytes = 25;  // the whole IHDR chunk
constexpr uint32_t kAdlerModulus = 65521;
constexpr size_t kAdlerBlock = 5552;  // bytes summed before the sums could overflow 32 bits

void appendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  out.insert(out.end(), {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                         static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  appendBigEndian(png, static_cast<uint32_t>(data.size()));
  const size_t typeAt = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  appendBigEndian(png, tavlo_zip::crc32Of(std::span<const uint8_t>(png.data() + typeAt, png.size() - typeAt)));
}

// The zlib stream's check of the uncompressed bytes.
uint32_t adler32(const std::vector<uint8_t>& bytes) {
  uint32_t low = 1;
  uint32_t high = 0;
  for (size_t at = 0; at < bytes.size(); at += kAdlerBlock) {
    const size_t end = std::min(bytes.size(), at + kAdlerBlock);
    for (size_t i = at; i < end; ++i) {
      low += bytes[i];
      high += low;
    }
    low %= kAdlerModulus;
    high %= kAdlerModulus;
  }
  return high << 16 | low;
}

}  // namespace

bool decodePng(const uint8_t* bytes, uint64_t length, Pixels* out, int32_t* width, int32_t* height) {
  if (bytes == nullptr || length < kPngSignature.size()) return false;
  // Other kinds of picture that stb_image reads are no PNG.
  if (!std::equal(kPngSignature.begin(), kPngSignature.end(), bytes)) return false;
  const std::optional<DecodedPicture> picture = decodePicture(std::span<const uint8_t>(bytes, length));
  if (!picture || picture->width == 0 || picture->height == 0) return false;
  auto words = std::make_shared<std::vector<uint32_t>>(size_t{picture->width} * picture->height);
  for (size_t i = 0; i < words->size(); ++i) {
    const uint8_t* p = &picture->rgba[i * kChannels];
    (*words)[i] = p[3] == 0 ? 0u
                            : (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  }
  *out = std::move(words);
  *width = static_cast<int32_t>(picture->width);
  *height = static_cast<int32_t>(picture->height);
  return true;
}

std::vector<uint8_t> encodePng(const uint32_t* words, int32_t width, int32_t height) {
  std::vector<uint8_t> png;
  if (words == nullptr || width < 1 || height < 1 || width > INT_MAX / kChannels) return png;
  // Rows as PNG holds them: a filter byte (none) and the R, G, B, A bytes.
  const size_t across = size_t{static_cast<uint32_t>(width)};
  const size_t rowBytes = 1 + across * kChannels;
  std::vector<uint8_t> rows(rowBytes * static_cast<uint32_t>(height));
  for (size_t y = 0; y < static_cast<uint32_t>(height); ++y) {
    uint8_t* out = &rows[y * rowBytes];
    *out++ = kFilterNone;
    for (const uint32_t* word = words + y * across; word != words + (y + 1) * across; ++word) {
      // Transparent is 0 everywhere, so a saved picture decodes to the words saved.
      const uint32_t value = (*word & 0xFFu) == 0 ? 0u : *word;
      *out++ = static_cast<uint8_t>(value >> 24);
      *out++ = static_cast<uint8_t>(value >> 16);
      *out++ = static_cast<uint8_t>(value >> 8);
      *out++ = static_cast<uint8_t>(value);
    }
  }
  const std::optional<tavlo_zip::PackedEntry> packed = tavlo_zip::packEntry(rows, kPngDeflateLevel);
  if (!packed || packed->method != kDeflateMethod || packed->data.size() > kMaxChunkBytes) return png;

  png.reserve(kPngSignature.size() + kHeaderChunkBytes + packed->data.size() + kChunkOverhead * 3);
  png.assign(kPngSignature.begin(), kPngSignature.end());
  std::vector<uint8_t> header;
  appendBigEndian(header, static_cast<uint32_t>(width));
  appendBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {kBitDepth, kColourTypeRgba, 0, 0, 0});  // compression, filter, interlace
  appendChunk(png, "IHDR", header);
  // The image data chunk is written in place: the zlib header, the deflated rows and their check.
  appendBigEndian(png, static_cast<uint32_t>(packed->data.size() + kZlibWrapBytes));
  const size_t typeAt = png.size();
  png.insert(png.end(), {'I', 'D', 'A', 'T', kZlibMethod, kZlibFlags});
  png.insert(png.end(), packed->data.begin(), packed->data.end());
  appendBigEndian(png, adler32(rows));
  appendBigEndian(png, tavlo_zip::crc32Of(std::span<const uint8_t>(png.data() + typeAt, png.size() - typeAt)));
  appendChunk(png, "IEND", {});
  return png;
}

}  // namespace tvu::pixel
