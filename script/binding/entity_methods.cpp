// Methods called on an entity (has, tween, animate, cancel) and cancel on its
// tweens and animations lists. A dead entity answers has with False and only warns
// for the others, so a script holding an old handle keeps running.

#include <string>

#include "script/binding/call_arguments.h"
#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"
#include "script/binding/field_layout.h"

namespace tavlo_script {

namespace {

constexpr double kDefaultDuration = 1.0;  // seconds
constexpr double kDefaultSpeed = 1.0;

// The keyword form tween(x=..., alpha=...) looks for these, in this order.
constexpr std::string_view kKeywordProps[] = {"x", "y", "rotation", "sx", "sy", "r",
                                              "g", "b", "alpha",    "a",  "zoom"};

}  // namespace

EngineHost::MethodAnswer EngineHost::call_entity_method(std::string_view name, const NativeArgs& args, Value* out,
                                                        std::string* error) {
  *out = Value{};
  const TvEntityId id = engine_entity(args.self.e);
  if (!world_.isAlive(id)) {
    if (name == "has") {
      *out = Value::boolean(false);
    } else {
      vm_.warn("calling '" + std::string(name) + "' on an entity that isn't there");
    }
    return MethodAnswer::done;
  }

  // The property's value now: where a tween or animation without a start begins.
  auto current = [&](TvTweenProp prop) {
    const float* target = world_.tweenTarget(id, prop);
    return target ? *target : prop == TvTweenProp::Zoom ? 1.0f : 0.0f;
  };
  auto fail = [&](std::string message) {
    *error = std::move(message);
    return MethodAnswer::failed;
  };

  if (name == "has") {
    const std::string_view component = args.positional_count > 0 ? string_text(args.positional[0]) : "";
    const std::uint32_t bit = builtin_bit_for(component);
    *out = Value::boolean(bit != 0 ? world_.entityHasBuiltinComp(id, bit) : has_dynamic(args.self.e, component));
    return MethodAnswer::done;
  }

  if (name == "tween") {
    const Value* to = args.keyword("to");
    const Value* by = args.keyword("by");
    const Value* start = args.keyword("start");
    const Value* duration_value = args.keyword("duration");
    const Value* ease_value = args.keyword("ease");
    const Value* delay_value = args.keyword("delay");
    const float duration = to_float32(duration_value ? duration_value->as_number() : kDefaultDuration);
    // A NaN duration is refused as well: such a tween would never end.
    if (duration_value && !(duration > 0.0f)) return fail("duration must be > 0");
    const float delay = delay_value ? to_float32(delay_value->as_number()) : 0.0f;
    if (delay_value && !(delay >= 0.0f)) return fail("delay must be >= 0");
    const TvEaseType ease = ease_value ? ease_for(string_text(*ease_value)) : TvEaseType::Linear;
    const std::uint8_t from_current = !start && delay > 0.0f ? kTvTweenFromCurrent : 0;

    auto add = [&](TvTweenProp prop, float target, std::uint8_t flags) {
      TvTween tween;
      tween.entity = id;
      tween.property = prop;
      tween.ease = ease;
      tween.startFlags = static_cast<std::uint8_t>(flags | from_current);
      tween.from = start ? to_float32(start->as_number()) : current(prop);
      tween.to = target;
      tween.duration = duration;
      tween.delay = delay;
      world_.addTween(tween);
    };

    if (args.positional_count > 0) {
      for (std::uint32_t i = 0; i < args.positional_count; ++i) {
        const std::string_view prop_name = string_text(args.positional[i]);
        TvTweenProp prop;
        if (!tween_prop_for(prop_name, &prop)) return fail("tween cannot animate '" + std::string(prop_name) + "'");
        const float from = start ? to_float32(start->as_number()) : current(prop);
        if (to) {
          add(prop, to_float32(to->as_number()), 0);
        } else if (by && delay > 0.0f) {
          add(prop, to_float32(by->as_number()), kTvTweenRelative);
        } else if (by) {
          add(prop, to_float32(from + by->as_number()), 0);
        } else {
          return fail("tween requires 'to' or 'by'");
        }
      }
      return MethodAnswer::done;
    }
    bool added = false;
    for (std::string_view prop_name : kKeywordProps) {
      const Value* target = args.keyword(prop_name);
      TvTweenProp prop;
      if (!target || !tween_prop_for(prop_name, &prop)) continue;
      add(prop, to_float32(target->as_number()), 0);
      added = true;
    }
    if (!added) return fail("tween requires a property");
    return MethodAnswer::done;
  }

  if (name == "animate") {
    const Value* by = args.keyword("by");
    const Value* speed = args.keyword("speed");
    const Value* center = args.keyword("center");
    for (std::uint32_t i = 0; i < args.positional_count; ++i) {
      const std::string_view prop_name = string_text(args.positional[i]);
      TvTweenProp prop;
      if (!tween_prop_for(prop_name, &prop)) return fail("animate cannot animate '" + std::string(prop_name) + "'");
      TvAnimation animation;
      animation.entity = id;
      animation.property = prop;
      animation.spin = by ? 0 : 1;
      animation.base = center ? to_float32(center->as_number()) : current(prop);
      animation.amplitude = by ? to_float32(by->as_number()) : 0.0f;
      animation.rate = to_float32(speed ? speed->as_number() : kDefaultSpeed);
      world_.addAnimation(animation);
    }
    return MethodAnswer::done;
  }

  if (name == "cancel") {
    world_.cancelTweens(id);
    world_.cancelAnimations(id);
    return MethodAnswer::done;
  }
  if (name == "all") return MethodAnswer::not_mine;
  return fail(std::string(name) + " is not an entity method yet");
}

bool EngineHost::call_timeline_method(NativeRef ref, Receiver receiver, std::string_view name, const NativeArgs& args,
                                      Value* out, std::string* error) {
  if (name != "cancel" || (receiver != Receiver::tweens && receiver != Receiver::animations)) return false;
  *out = Value{};
  const TvEntityId id = engine_entity(component_entity(ref));
  const bool tweens = receiver == Receiver::tweens;
  if (args.positional_count == 0) {
    if (tweens) {
      world_.cancelTweens(id);
    } else {
      world_.cancelAnimations(id);
    }
    return true;
  }
  const std::string_view prop_name = string_text(args.positional[0]);
  TvTweenProp prop;
  if (!tween_prop_for(prop_name, &prop)) {
    *error = "cannot cancel '" + std::string(prop_name) + "'";
    return false;
  }
  if (tweens) {
    world_.cancelTween(id, prop);
  } else {
    world_.cancelAnimation(id, prop);
  }
  return true;
}

}  // namespace tavlo_script
