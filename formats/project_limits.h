// How much one project may hold when it is read in, whoever reads it: the
// editor's game session, the headless runner and the project tool.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tvu {

// A project may hold at most this many files, adding up to at most this many bytes.
inline constexpr std::size_t kMaxProjectFiles = 65536;
inline constexpr std::uint64_t kMaxProjectBytes = std::uint64_t{1} << 30;
// A project archive file larger than this is not read in (nor compared byte
// for byte): room for the most a project holds, stored uncompressed, with the
// archive's own records around it.
inline constexpr std::uint64_t kMaxArchiveFileBytes = std::uint64_t{1} << 31;

}  // namespace tvu
