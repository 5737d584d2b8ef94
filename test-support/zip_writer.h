// Builds ZIP archives in memory for tests and fuzz seeds: stored or deflate
// entries, optional data descriptors, and the faults a reader must survive
// (a wrong CRC-32, a declared size other than the data's).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_test {

enum class ZipMethod : std::uint16_t { stored = 0, deflate = 8 };

struct ZipWriterEntry {
  std::string name;
  std::vector<std::uint8_t> data;
  ZipMethod method = ZipMethod::stored;
  // Local header sizes and CRC left zero, the real ones in a descriptor after the data.
  bool dataDescriptor = false;
  // Faults: values written in place of the true ones in both headers.
  std::optional<std::uint32_t> crc32 = std::nullopt;
  std::optional<std::uint32_t> uncompressedSize = std::nullopt;
};

class ZipWriter {
 public:
  ZipWriter& add(ZipWriterEntry entry);
  ZipWriter& add(std::string name, std::string_view text, ZipMethod method = ZipMethod::stored);

  // The whole archive: local headers and data, central directory, end record.
  std::vector<std::uint8_t> finish(std::string_view comment = {}) const;

 private:
  std::vector<ZipWriterEntry> entries_;
};

std::vector<std::uint8_t> bytesOf(std::string_view text);

}  // namespace tavlo_test
