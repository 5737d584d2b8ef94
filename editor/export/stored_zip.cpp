// Writing stored ZIP archives: local headers with the bytes, then the central
// directory and the end record, with no data descriptors, extras or ZIP64.
#include "editor/export/stored_zip.h"

#include <algorithm>
#include <span>

#include "platform/zip/zip_writer.h"

namespace tvu::exporter {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kFirstYear = 1980;
constexpr int64_t kLastYear = 2099;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint16_t kVersionNeeded = 20;
constexpr uint16_t kVersionMadeBy = 0x0315;  // 2.1, made on Unix
// Flag bit 11, which marks the names as UTF-8.
constexpr uint16_t kUtf8Names = 0x0800;
// The Unix mode 0100644 (regular file, owner may write, others read) in the upper 16 bits of the
// external attributes.
constexpr uint32_t kRegularFile0644 = 0x81A40000;
constexpr uint64_t kMax16 = 0xFFFF;
constexpr uint64_t kMax32 = 0xFFFFFFFF;

// Low byte first, as ZIP requires, whatever the machine's own byte order.
void putU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void putName(std::vector<uint8_t>& out, const std::string& name) { out.insert(out.end(), name.begin(), name.end()); }

// The proleptic Gregorian date of a day count from 1970-01-01.
void civilDate(int64_t days, int64_t* year, int64_t* month, int64_t* day) {
  // Moves day 0 to 0000-03-01. Years then start in March, which puts the leap day at the end of a
  // year.
  days += 719468;
  // Eras are 400 years, or 146097 days. The subtraction makes negative days round down, not
  // towards zero.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months counted from March. Day 0 gives dayOfYear 306 and shifted 10, so 1 January, and the
  // year steps from 1969 to 1970.
  const int64_t shifted = (5 * dayOfYear + 2) / 153;
  *day = dayOfYear - (153 * shifted + 2) / 5 + 1;
  *month = shifted < 10 ? shifted + 3 : shifted - 9;
  *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

}  // namespace

void putU32(std::vector<uint8_t>& out, uint32_t value) {
  putU16(out, static_cast<uint16_t>(value));
  putU16(out, static_cast<uint16_t>(value >> 16));
}

void dosDateTime(int64_t time, uint16_t* date, uint16_t* clock) {
  int64_t days = time / kSecondsPerDay;
  int64_t second = time % kSecondsPerDay;
  // Division truncates towards zero, so a time before 1970 needs the borrow: -1 becomes day -1,
  // second 86399.
  if (second < 0) {
    second += kSecondsPerDay;
    --days;
  }
  int64_t year = 0;
  int64_t month = 0;
  int64_t day = 0;
  civilDate(days, &year, &month, &day);
  // Only the year is clamped; month, day and clock stay. Time 0 becomes 1980-01-01, stored as 0 *
  // 512 + 1 * 32 + 1 = 33. The clock counts in steps of two seconds, so odd seconds round down.
  year = std::clamp(year, kFirstYear, kLastYear);
  if (date != nullptr) *date = static_cast<uint16_t>((year - kFirstYear) * 512 + month * 32 + day);
  if (clock != nullptr) {
    *clock = static_cast<uint16_t>(second / 3600 * 2048 + second % 3600 / 60 * 32 + second % 60 / 2);
  }
}

// An empty vector means failure. An archive without entries is still valid and returns the 22-byte
// end record.
std::vector<uint8_t> zipStored(const std::vector<Entry>& entries, int64_t time) {
  if (entries.size() > kMax16) return {};
  uint16_t date = 0;
  uint16_t clock = 0;
  dosDateTime(time, &date, &clock);
  std::vector<uint8_t> out;
  std::vector<uint8_t> directory;
  for (const Entry& entry : entries) {
    // Numbers that do not fit their fields would describe another archive.
    if (entry.name.size() > kMax16 || entry.bytes.size() > kMax32 || out.size() > kMax32) return {};
    // Taken before the header is written, as the directory must point at the header's first byte.
    const auto offset = static_cast<uint32_t>(out.size());
    const uint32_t crc = tavlo_zip::crc32Of(std::span<const uint8_t>(entry.bytes));
    const auto size = static_cast<uint32_t>(entry.bytes.size());
    const auto nameLength = static_cast<uint16_t>(entry.name.size());
    putU32(out, kLocalSignature);
    for (const uint16_t field : {kVersionNeeded, kUtf8Names, uint16_t{0}, clock, date}) putU16(out, field);
    putU32(out, crc);
    // Stored bytes are not compressed, so the packed and full sizes are equal.
    putU32(out, size);
    putU32(out, size);
    putU16(out, nameLength);
    putU16(out, 0);
    putName(out, entry.name);
    out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());

    putU32(directory, kCentralSignature);
    for (const uint16_t field : {kVersionMadeBy, kVersionNeeded, kUtf8Names, uint16_t{0}, clock, date}) {
      putU16(directory, field);
    }
    putU32(directory, crc);
    putU32(directory, size);
    putU32(directory, size);
    // Name length, then zeros for the extra field, comment, disk number and internal attributes.
    for (const uint16_t field : {nameLength, uint16_t{0}, uint16_t{0}, uint16_t{0}, uint16_t{0}}) putU16(directory, field);
    putU32(directory, kRegularFile0644);
    putU32(directory, offset);
    putName(directory, entry.name);
  }
  // The loop checks the size only before each entry, so the last one is checked here.
  if (out.size() > kMax32 || directory.size() > kMax32) return {};
  // Must be read before the directory is appended, which makes `out` longer.
  const auto directoryOffset = static_cast<uint32_t>(out.size());
  const auto directorySize = static_cast<uint32_t>(directory.size());
  out.insert(out.end(), directory.begin(), directory.end());
  const auto count = static_cast<uint16_t>(entries.size());
  putU32(out, kEndSignature);
  // Two disk numbers, then the entry count for this disk and in total; the limit at the top keeps
  // the count within 16 bits.
  for (const uint16_t field : {uint16_t{0}, uint16_t{0}, count, count}) putU16(out, field);
  putU32(out, directorySize);
  putU32(out, directoryOffset);
  putU16(out, 0);
  return out;
}

}  // namespace tvu::exporter
