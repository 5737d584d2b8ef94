// Methods called on an entity (has, tween, animate, cancel) and cancel on its
// tweens and animations lists, each receiver served from its table of names. A
// dead entity answers has with False and only warns for the others, so a script
// holding an old handle keeps running.

#include <string>

#include "script/binding/call_arguments.h"
#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"
#include "script/binding/field_layout.h"
#include "script/binding/method_table.h"
#include "script/binding/name_tables.h"

namespace tavlo_script {

namespace {

constexpr double kDefaultDuration = 1.0;  // seconds
constexpr double kDefaultSpeed = 1.0;

// The keyword form tween(x=..., alpha=...) looks for these, in this order.
constexpr std::string_view kKeywordProps[] = {"x", "y", "rotation", "sx", "sy", "r",
                                              "g", "b", "alpha",    "a",  "zoom"};

// What every entity method works on: the live entity and the call.
struct EntityCall {
  EngineHost& host;
  TvEntityId id;
  const NativeArgs& args;
  Value* out;
  std::string* error;

  // Stores the message and returns false, so a handler can refuse a call in one statement: return
  // call.fail(...).
  bool fail(std::string message) const {
    *error = std::move(message);
    return false;
  }
  // The property's value now: where a tween or animation without a start begins.
  float current(TvTweenProp prop) const {
    // tweenTarget gives null when there is no value to read; the start is then 1 for zoom and 0
    // for any other property.
    const float* target = host.world().tweenTarget(id, prop);
    return target ? *target : prop == TvTweenProp::Zoom ? 1.0f : 0.0f;
  }
};

bool entity_has(EntityCall& call) {
  const NativeArgs& args = call.args;
  const std::string_view component = args.positional_count > 0 ? string_text(args.positional[0]) : "";
  // A zero bit means the name is not a built-in component, so the lookup goes to the dynamic ones.
  // That lookup takes the script's own handle, while the built-in test takes the engine's id.
  const std::uint32_t bit = builtin_bit_for(component);
  *call.out = Value::boolean(bit != 0 ? call.host.world().entityHasBuiltinComp(call.id, bit)
                                      : call.host.has_dynamic(args.self.e, component));
  return true;
}

// Has two forms. With positional names, as in tween("x", to=5), the target comes from to or by;
// without them, as in tween(x=5), each property keyword carries its own target. All checks on
// duration and delay come first, so a refused value adds no tween.
bool entity_tween(EntityCall& call) {
  const NativeArgs& args = call.args;
  const Value* to = args.keyword("to");
  const Value* by = args.keyword("by");
  const Value* start = args.keyword("start");
  const Value* duration_value = args.keyword("duration");
  const Value* ease_value = args.keyword("ease");
  const Value* delay_value = args.keyword("delay");
  // Converted before the test below, so the test sees the same float the tween will store. The
  // default skips the test, being positive already.
  const float duration = to_float32(duration_value ? duration_value->as_number() : kDefaultDuration);
  // A NaN duration is refused as well: such a tween would never end.
  if (duration_value && !(duration > 0.0f)) return call.fail("duration must be > 0");
  const float delay = delay_value ? to_float32(delay_value->as_number()) : 0.0f;
  // Written as a negated comparison so that NaN is refused too; a delay of 0 passes.
  if (delay_value && !(delay >= 0.0f)) return call.fail("delay must be >= 0");
  const TvEaseType ease = ease_value ? ease_for(string_text(*ease_value)) : TvEaseType::Linear;
  // Set only for a delayed tween with no start given. With a start, or with no delay, the from
  // value worked out in add stands without this flag.
  const std::uint8_t from_current = !start && delay > 0.0f ? kTvTweenFromCurrent : 0;

  // Shares the ease, duration, delay and start of this call among its tweens; only the property,
  // target and flags differ from one to the next.
  auto add = [&](TvTweenProp prop, float target, std::uint8_t flags) {
    TvTween tween;
    tween.entity = call.id;
    tween.property = prop;
    tween.ease = ease;
    // Both flags can be set at once: by with a delay and no start gives kTvTweenRelative together
    // with kTvTweenFromCurrent.
    tween.startFlags = static_cast<std::uint8_t>(flags | from_current);
    tween.from = start ? to_float32(start->as_number()) : call.current(prop);
    tween.to = target;
    tween.duration = duration;
    tween.delay = delay;
    call.host.world().addTween(tween);
  };

  // Positional names take precedence: tween("x", to=5, y=3) tweens x alone and never looks at y.
  if (args.positional_count > 0) {
    for (std::uint32_t i = 0; i < args.positional_count; ++i) {
      const std::string_view prop_name = string_text(args.positional[i]);
      TvTweenProp prop;
      if (!tween_prop_for(prop_name, &prop)) return call.fail("tween cannot animate '" + std::string(prop_name) + "'");
      const float from = start ? to_float32(start->as_number()) : call.current(prop);
      // When both to and by are given, to wins.
      if (to) {
        add(prop, to_float32(to->as_number()), 0);
      } else if (by && delay > 0.0f) {
        // The bare offset is stored and marked relative, since the property may change before the
        // delay runs out. With by=10 and delay=2 the tween holds 10, not a final value.
        add(prop, to_float32(by->as_number()), kTvTweenRelative);
      } else if (by) {
        // Without a delay the end value is fixed now: x at 5 with by=10 gives a target of 15, and
        // a start of 0 would give 10.
        add(prop, to_float32(from + by->as_number()), 0);
      } else {
        return call.fail("tween requires 'to' or 'by'");
      }
    }
    return true;
  }
  // Tells a call that named at least one property from one such as tween(duration=2), which is an
  // error. A start applies to every property named: tween(x=10, y=20, start=0) begins both at 0.
  bool added = false;
  for (std::string_view prop_name : kKeywordProps) {
    const Value* target = args.keyword(prop_name);
    TvTweenProp prop;
    if (!target || !tween_prop_for(prop_name, &prop)) continue;
    add(prop, to_float32(target->as_number()), 0);
    added = true;
  }
  if (!added) return call.fail("tween requires a property");
  return true;
}

// Adds one animation for each positional name, all sharing by, speed and center. With no names the
// loop does not run and the call succeeds without adding anything.
bool entity_animate(EntityCall& call) {
  const NativeArgs& args = call.args;
  const Value* by = args.keyword("by");
  const Value* speed = args.keyword("speed");
  const Value* center = args.keyword("center");
  for (std::uint32_t i = 0; i < args.positional_count; ++i) {
    const std::string_view prop_name = string_text(args.positional[i]);
    TvTweenProp prop;
    if (!tween_prop_for(prop_name, &prop)) return call.fail("animate cannot animate '" + std::string(prop_name) + "'");
    TvAnimation animation;
    animation.entity = call.id;
    animation.property = prop;
    // The presence of by picks the kind: without it the animation spins and its amplitude is 0;
    // with it, spin is 0 and by is the amplitude. A by of 0 still counts as given.
    animation.spin = by ? 0 : 1;
    // Without a center, the base is the property's value at the moment of the call.
    animation.base = center ? to_float32(center->as_number()) : call.current(prop);
    animation.amplitude = by ? to_float32(by->as_number()) : 0.0f;
    animation.rate = to_float32(speed ? speed->as_number() : kDefaultSpeed);
    call.host.world().addAnimation(animation);
  }
  return true;
}

// Stops both kinds at once, whereas cancel on one of the lists touches that kind only.
bool entity_cancel(EntityCall& call) {
  call.host.world().cancelTweens(call.id);
  call.host.world().cancelAnimations(call.id);
  return true;
}

// call_entity_method finds handlers by name here, so a new entity method needs an entry as well as
// a function.
constexpr NamedNative<bool (*)(EntityCall&)> kEntityMethods[] = {
    {"has", entity_has},
    {"tween", entity_tween},
    {"animate", entity_animate},
    {"cancel", entity_cancel},
};

// What cancel on a tweens or animations list works on.
struct TimelineCall {
  EngineHost& host;
  TvEntityId id;
  bool tweens;  // the tweens list; else the animations list
  const NativeArgs& args;
  std::string* error;
};

// cancel() stops every tween (or animation) of the entity; cancel("x") the one of x.
bool timeline_cancel(TimelineCall& call) {
  World& world = call.host.world();
  // No name means the whole list. Otherwise only the first positional argument is read.
  if (call.args.positional_count == 0) {
    if (call.tweens) {
      world.cancelTweens(call.id);
    } else {
      world.cancelAnimations(call.id);
    }
    return true;
  }
  const std::string_view prop_name = string_text(call.args.positional[0]);
  TvTweenProp prop;
  // An unknown property name is reported as an error before anything is cancelled.
  if (!tween_prop_for(prop_name, &prop)) {
    *call.error = "cannot cancel '" + std::string(prop_name) + "'";
    return false;
  }
  if (call.tweens) {
    world.cancelTween(call.id, prop);
  } else {
    world.cancelAnimation(call.id, prop);
  }
  return true;
}

constexpr NamedNative<bool (*)(TimelineCall&)> kTimelineMethods[] = {
    {"cancel", timeline_cancel},
};

}  // namespace

// Clears the result first, so a method that returns nothing leaves an empty value behind.
MethodAnswer call_entity_method(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out,
                                std::string* error) {
  *out = Value{};
  const TvEntityId id = engine_entity(args.self.e);
  // Checked before the name is looked up, so on a dead entity even an unknown method name only
  // warns and counts as done.
  if (!host.world().isAlive(id)) {
    if (name == "has") {
      *out = Value::boolean(false);
    } else {
      host.vm().warn("calling '" + std::string(name) + "' on an entity that isn't there");
    }
    return MethodAnswer::done;
  }
  const MethodAnswer answer =
      run_method(kEntityMethods, name, out, [&] { return EntityCall{host, id, args, out, error}; });
  // The name "all" goes back to the caller as not_mine, leaving it to be handled elsewhere; any
  // other unknown name becomes an error here.
  if (answer != MethodAnswer::not_mine || name == "all") return answer;
  *error = std::string(name) + " is not an entity method yet";
  return MethodAnswer::failed;
}

bool call_timeline_method(EngineHost& host, NativeRef ref, Receiver receiver, std::string_view name,
                          const NativeArgs& args, Value* out, std::string* error) {
  const auto method = handler_for(kTimelineMethods, name);
  // Returns before out or error is touched when the name or receiver does not belong here. Past
  // this point a receiver that is not tweens must be animations, which the tweens flag below
  // relies on.
  if (!method || (receiver != Receiver::tweens && receiver != Receiver::animations)) return false;
  *out = Value{};
  TimelineCall call{host, engine_entity(component_entity(ref)), receiver == Receiver::tweens, args, error};
  return method(call);
}

}  // namespace tavlo_script
