// One named entry of a ".tavlo" file read without reading the whole file: the
// thumbnailer's entry reader over the file, with the project reader's bound on
// an entry's size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_host::ArchiveEntry {

// The entry's bytes; nothing when the file cannot be opened as a regular file,
// is no archive, lacks the entry (matched exactly, case and folder included) or
// the entry is too large or cannot be decoded.
std::optional<std::vector<std::uint8_t>> read(std::string_view name, const std::string& path);

}  // namespace tavlo_host::ArchiveEntry
