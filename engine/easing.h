// The easing curves that shape a tween's progress, evaluated in float32 so every
// host and platform moves a tweened property through the same values.
#pragma once

#include <cstdint>

#include "engine/tween_records.h"

// The eased value of t (0 to 1) along curve `type`; a type outside 1 to 18 is linear.
float tvEase(std::uint8_t type, float t);
inline float tvEase(TvEaseType type, float t) { return tvEase(static_cast<std::uint8_t>(type), t); }
