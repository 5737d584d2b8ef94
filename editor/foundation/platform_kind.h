// Where the host platform runs (TVUPlatformKind), shared by the views and the
// command table.
#pragma once

#include <cstdint>

namespace tvu {

enum : uint32_t { kPlatformMac = 0, kPlatformWindows = 1, kPlatformIpad = 2, kPlatformWeb = 3 };

}  // namespace tvu
