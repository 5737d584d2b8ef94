// Reading one of the application's files, or a pack or starter the host
// unpacks, whole: links are followed (the build links the General MIDI font
// into the share folder), and no file is read that a 32-bit count could not
// hand to the core.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlo_host {

inline constexpr std::uint64_t kMaxResourceBytes = 0xFFFFFFFFull;

// The file's bytes; none when it is missing, a folder, unreadable or larger than `limit`.
std::optional<std::vector<std::uint8_t>> readResourceFile(const std::string& path,
                                                          std::uint64_t limit = kMaxResourceBytes);

}  // namespace tavlo_host
