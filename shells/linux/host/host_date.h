// The dates the host's own files and defaults hold: seconds since
// 2001-01-01 00:00:00 UTC with fractions, the unit those files have always
// been written in, so that a list written elsewhere reads back unchanged.
#pragma once

#include "platform/files/file_time.h"

namespace tavlo_host {

using HostDate = double;

// 2001-01-01 00:00:00 UTC in seconds since 1970.
inline constexpr double kHostDateEpoch = 978307200.0;
// 0001-01-01 00:00:00 UTC: the date of something whose date is not known.
inline constexpr HostDate kDistantPastDate = -63113904000.0;

inline HostDate hostDate(const tavlo_files::FileTime& time) {
  return static_cast<double>(time.seconds) - kHostDateEpoch + static_cast<double>(time.nanoseconds) * 1e-9;
}

inline HostDate hostDateNow() { return hostDate(tavlo_files::fileTimeNow()); }

}  // namespace tavlo_host
