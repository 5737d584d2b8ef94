// The names the natives take for builtin components, tweened properties and
// easing curves, and what a running tween says of its property.

#include "script/binding/name_tables.h"

#include <algorithm>
#include <array>
#include <utility>

#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"

namespace tavlo_script {

namespace {

// Translates script names into engine constants by searching small fixed tables, and tells what a
// tween is heading for. The lookups differ on an unknown name: builtin_bit_for gives 0,
// tween_prop_for gives false and ease_for falls back to Linear.
constexpr std::pair<std::string_view, std::uint32_t> kBuiltinBits[] = {
    {"sprite", kTvBuiltinSprite}, {"body", kTvBuiltinBody}, {"camera", kTvBuiltinCamera},
    {"sound", kTvBuiltinSound},   {"music", kTvBuiltinMusic}, {"map", kTvBuiltinMap},
    {"text", kTvBuiltinText},     {"shape", kTvBuiltinShape}, {"mesh", kTvBuiltinMesh},
};

// Both a and alpha lead to the same property.
constexpr std::pair<std::string_view, TvTweenProp> kTweenProps[] = {
    {"x", TvTweenProp::X},   {"y", TvTweenProp::Y},  {"rotation", TvTweenProp::Rotation},
    {"sx", TvTweenProp::SX}, {"sy", TvTweenProp::SY}, {"r", TvTweenProp::R},
    {"g", TvTweenProp::G},   {"b", TvTweenProp::B},   {"a", TvTweenProp::A},
    {"alpha", TvTweenProp::A}, {"zoom", TvTweenProp::Zoom},
};

// In TvEaseType order.
constexpr std::array<std::string_view, 19> kEaseNames = {
    "linear",     "in_quad",     "out_quad",       "in_out_quad", "in_cubic",   "out_cubic",      "in_out_cubic",
    "in_expo",    "out_expo",    "in_out_expo",    "in_back",     "out_back",   "in_out_back",    "in_elastic",
    "out_elastic", "in_out_elastic", "in_bounce", "out_bounce",  "in_out_bounce",
};

}  // namespace

std::uint32_t builtin_bit_for(std::string_view name) {
  for (const auto& [text, bit] : kBuiltinBits) {
    if (text == name) return bit;
  }
  return 0;
}

// On false the output is left as it was, so callers must test the answer first.
bool tween_prop_for(std::string_view name, TvTweenProp* out) {
  for (const auto& [text, prop] : kTweenProps) {
    if (text != name) continue;
    *out = prop;
    return true;
  }
  return false;
}

// The position in kEaseNames becomes the enum value: out_quad stands at index 2 and yields 2.
// Inserting or moving a name shifts the curves after it.
TvEaseType ease_for(std::string_view name) {
  const auto found = std::find(kEaseNames.begin(), kEaseNames.end(), name);
  return found == kEaseNames.end() ? TvEaseType::Linear
                                   : static_cast<TvEaseType>(found - kEaseNames.begin());
}

// A tween counts as running when entity and property match and it is not cancelled. The target is
// looked up only then. Without one the value is 1 for zoom and 0 for other properties, and the
// flag still says whether a tween runs.
TweenCurrent tween_current(EngineHost& host, EntityId entity, TvTweenProp prop) {
  const TvEntityId id = engine_entity(entity);
  const bool running = std::any_of(
      host.world().tweens().begin(), host.world().tweens().end(),
      [&](const TvTween& tween) { return tween.entity == id && tween.property == prop && tween.cancelled == 0; });
  const float* target = running ? host.world().tweenTarget(id, prop) : nullptr;
  if (target) return TweenCurrent{true, *target};
  return TweenCurrent{running, prop == TvTweenProp::Zoom ? 1.0f : 0.0f};
}

}  // namespace tavlo_script
