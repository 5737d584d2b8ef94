// Archives the exporter writes and reads: every entry stored uncompressed,
// stamped with one UTC time, in a layout that stays the same byte for byte
// for the same entries and time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvu::exporter {

// One archive entry; a list's order is the archive's order.
struct Entry {
  std::string name;  // UTF-8, "/" between folders; a folder's name ends in "/"
  std::vector<uint8_t> bytes;
};

// A time in seconds since 1970 (UTC) as MS-DOS words; the year is held to 1980..2099.
void dosDateTime(int64_t time, uint16_t* date, uint16_t* clock);
// Appends the value, little-endian.
void putU32(std::vector<uint8_t>& out, uint32_t value);
// The archive of the entries, each stamped with the time. Empty when the
// archive would need ZIP64 (more than 65535 entries, a name over 65535 bytes,
// a size or offset past 32 bits): callers treat that as a failure.
std::vector<uint8_t> zipStored(const std::vector<Entry>& entries, int64_t time);
// The archive's entries in directory order; false when it does not open or an
// entry does not extract (the entries read before it stay). Unsafe names are
// never listed, and an archive declaring more than kMaxUnzippedBytes in all is
// refused before anything is extracted.
bool unzip(const uint8_t* bytes, uint64_t length, std::vector<Entry>* out);

inline constexpr uint64_t kMaxUnzippedBytes = 1ull << 30;

}  // namespace tvu::exporter
