// The monotonic clock every Engine duration is measured with.
#pragma once

#include <chrono>
#include <cstdint>

// Whole microseconds; each reading is truncated before differences are taken.
inline std::int64_t tvNowUs() {
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  return ns / 1000;
}
