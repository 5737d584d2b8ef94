// The names scripts give the properties that tweens and animations drive.
#pragma once

#include <optional>
#include <string_view>

#include "engine/tween_records.h"

// "x", "y", "rotation", "sx", "sy", "r", "g", "b", "alpha", "zoom"; none for any other name.
std::optional<TvTweenProp> tweenPropertyNamed(std::string_view name);
