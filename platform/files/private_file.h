// Replacing a whole file that only its owner may read (a token, the list of
// allowed clients): the same steps as replaceFileAtomically, but the
// temporary file is made new with the permission bits 0600, so the bytes are
// never readable by anyone else, not even for a moment, and the target ends
// with 0600 whatever it had before.
#pragma once

#include <cstdint>
#include <span>

namespace tavlo_files {

inline constexpr unsigned kPrivateFileMode = 0600;

// True when `path` now holds exactly `bytes` with the bits 0600. On false the
// target is as it was and no temporary file is left behind.
bool replacePrivateFileAtomically(const char* path, std::span<const std::uint8_t> bytes);

}  // namespace tavlo_files
