// A file's modification moment to the nanosecond, as the file system keeps it
// (st_mtim): whole seconds since 1970 and the nanoseconds within that second.
// Two seconds fields cover every date a file manager shows, the distant past
// of year 1 included, which a 64-bit count of nanoseconds cannot.
#pragma once

#include <compare>
#include <cstdint>

namespace tavlo_files {

struct FileTime {
  std::int64_t seconds = 0;      // since 1970-01-01 00:00:00 UTC; negative before
  std::int64_t nanoseconds = 0;  // 0 to 999,999,999

  friend constexpr auto operator<=>(const FileTime&, const FileTime&) = default;
};

// 0001-01-01 00:00:00 UTC: the date of a file whose date is not known.
inline constexpr FileTime kDistantPast{-62135596800, 0};

// The present moment on the wall clock.
FileTime fileTimeNow();

}  // namespace tavlo_files
