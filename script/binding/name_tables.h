#pragma once
// The names the natives take for builtin components, tweened properties and
// easing curves, and what a running tween says of its property.

#include <cstdint>
#include <string_view>

#include "engine/tween_records.h"
#include "script/values/value.h"

namespace tavlo_script {

class EngineHost;

// The builtin component bit of an attribute name; 0 for any other name.
std::uint32_t builtin_bit_for(std::string_view name);
bool tween_prop_for(std::string_view name, TvTweenProp* out);
// Linear for any name that is no curve.
TvEaseType ease_for(std::string_view name);

// Whether a tween of a property runs on an entity, and the property's value.
struct TweenCurrent {
  bool running = false;
  float value = 0.0f;
};
TweenCurrent tween_current(EngineHost& host, EntityId entity, TvTweenProp prop);

}  // namespace tavlo_script
