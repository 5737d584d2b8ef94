// Reading a file whole, and the plain (not atomic) writes of a file that no
// reader sees until it is complete, such as one inside a staging folder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavlo_files {

// Counts of bytes cross the editor core's C interface as 32 bits, so a larger
// file cannot be handed on whole and is not read.
inline constexpr std::uint64_t kMaxWholeFileBytes = 0xFFFFFFFFull;

// The bytes of the regular file at the path, or none when it is missing, is
// no regular file (a link is not followed), cannot be read or is larger than
// `limit`.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path,
                                                       std::uint64_t limit = kMaxWholeFileBytes);

// Creates a new file at the path holding the bytes; fails when anything is
// there already. A failure leaves no file behind.
bool writeNewFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace tavlo_files
