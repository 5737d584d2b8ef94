// Stepping from chunk header to chunk header, each checked against the end.
#include "formats/riff_chunks.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint64_t kRiffHeaderBytes = 12;  // "RIFF", size, form
constexpr std::uint64_t kChunkHeaderBytes = 8;  // id and 32-bit size
constexpr std::uint64_t kFormOffset = 8;
constexpr std::uint64_t kTagBytes = 4;

// Builds the value byte by byte, so neither host byte order nor the alignment of `at` matters;
// four bytes must be readable there.
std::uint32_t littleEndian32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace

bool walkRiffChunks(const std::uint8_t* bytes, std::uint64_t length, std::string_view form,
                    const std::function<bool(const RiffChunk&)>& visit) {
  // The null and length tests must precede the comparisons, which read the first twelve bytes.
  if (bytes == nullptr || length < kRiffHeaderBytes || form.size() != kTagBytes ||
      std::memcmp(bytes, "RIFF", kTagBytes) != 0 || std::memcmp(bytes + kFormOffset, form.data(), kTagBytes) != 0) {
    return false;
  }
  for (std::uint64_t at = kRiffHeaderBytes; at + kChunkHeaderBytes <= length;) {
    const std::uint64_t size = littleEndian32(bytes + at + kTagBytes);
    const std::uint64_t body = at + kChunkHeaderBytes;
    // The id views the caller's bytes, so it is valid only while they are. The loop condition
    // keeps body within length, so the subtraction cannot wrap.
    const RiffChunk chunk{std::string_view(reinterpret_cast<const char*>(bytes + at), kTagBytes), body, size,
                          std::min(size, length - body)};
    if (!visit(chunk)) break;
    // A chunk at 12 with size 5 has its body at 20 and the next header at 26, one pad byte later.
    const std::uint64_t next = body + size + (size & 1);
    if (next > length) break;
    at = next;
  }
  return true;
}
