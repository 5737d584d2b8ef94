// The record signatures and fixed record sizes of the ZIP format, and zlib's window
// bits for the raw deflate streams entries hold: shared by the reader and the writer.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace tavlo_zip {

inline constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
inline constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;

inline constexpr std::size_t kEndRecordSize = 22;
inline constexpr std::size_t kCentralHeaderSize = 46;
inline constexpr std::size_t kLocalHeaderSize = 30;

// zlib's window bits, negated for a raw deflate stream without header.
inline constexpr int kRawDeflateWindowBits = -MAX_WBITS;

}  // namespace tavlo_zip
