// The host platforms in the numbering of TVUPlatformKind, shared by the views
// and the window's command table so both name them alike.
#pragma once

#include <cstdint>

namespace tvu {

enum : uint32_t { kPlatformMac = 0, kPlatformWindows = 1, kPlatformIpad = 2, kPlatformWeb = 3 };
inline constexpr uint32_t kPlatformCount = 4;

}  // namespace tvu
