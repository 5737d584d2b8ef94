// The methods of `Entity`: `has`, `all`, `tween` and `animate`.
#include <cmath>
#include <string>
#include <string_view>

#include "engine/component_store.h"
#include "engine/world.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/entity_object.h"
#include "shells/player/python/entity_parts.h"
#include "shells/player/python/entity_queries.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/tween_property_names.h"

using tavlo_python::PyRef;

namespace {

// Property names in the order the keyword form of `tween` tries them.
struct PropertyName {
  const char* name;
  TvTweenProp property;
};
// These are also the names `tweenPropertyNamed` accepts. The match is exact: "alpha" is known, "a"
// is not.
constexpr PropertyName kProperties[] = {
    {"x", TvTweenProp::X},   {"y", TvTweenProp::Y},   {"rotation", TvTweenProp::Rotation},
    {"sx", TvTweenProp::SX}, {"sy", TvTweenProp::SY}, {"r", TvTweenProp::R},
    {"g", TvTweenProp::G},   {"b", TvTweenProp::B},   {"alpha", TvTweenProp::A},
    {"zoom", TvTweenProp::Zoom},
};

// `tween` casts a name's position here to `TvEaseType`, so "linear" is 0, "in_quad" 1 and
// "out_quad" 2. The order must match the enum; a name inserted in the middle without the same
// change there would shift every later ease.
constexpr const char* kEases[] = {"linear",   "in_quad",    "out_quad",    "in_out_quad", "in_cubic",   "out_cubic",
                                  "in_out_cubic", "in_expo", "out_expo",   "in_out_expo", "in_back",    "out_back",
                                  "in_out_back",  "in_elastic", "out_elastic", "in_out_elastic"};

constexpr float kDefaultDuration = 1.0f;
constexpr float kDefaultSpeed = 1.0f;
// A camera's zoom, and so the zoom of an entity without a camera.
constexpr float kPlainZoom = 1.0f;

// A call on a destroyed entity does nothing and gives None.
PyObject* gone(Engine& engine, const char* method) {
  warnGone(engine, std::string("calling '") + method + "' on");
  Py_RETURN_NONE;
}

// Gives null so that a caller can set the exception and return in one statement.
PyObject* failed(PyObject* type, const char* message) {
  PyErr_SetString(type, message);
  return nullptr;
}

// What the tween would start from: the field the engine's tween writes.
float currentValue(World& world, TvEntityId id, TvTweenProp property) {
  const float* target = world.tweenTarget(id, property);
  // With no field to read, the start is a stand-alone default: zooming by 0.5 then runs from 1 to
  // 1.5, while any other property starts from 0.
  if (target) return *target;
  return property == TvTweenProp::Zoom ? kPlainZoom : 0.0f;
}

PyObject* has(PyObject* self, PyObject* name) {
  if (!PyUnicode_Check(name)) return failed(PyExc_TypeError, "expected String");
  std::string_view text;
  Engine* engine = nullptr;
  TvEntityId id;
  // The text is converted first, then the slot is checked; either failure leaves its own exception
  // pending.
  if (!textArgumentOf(name, &text) || !entitySlot(self, &engine, &id)) return nullptr;
  World& world = engine->world;
  // A destroyed entity has nothing, and asking says nothing.
  if (!world.isAlive(id)) Py_RETURN_FALSE;
  // Built-in names are tried first, so a script component sharing one of them isn't consulted.
  if (const std::uint32_t bit = builtinComponentBit(text)) return PyBool_FromLong(world.entityHasBuiltinComp(id, bit));
  // A lookup that adds nothing: a component name the World doesn't know gives False, without a
  // warning or an error.
  const auto found = world.components.find(tvComponentKey(text));
  return PyBool_FromLong(found != world.components.end() && found->second.storage.has(id));
}

// Positional arguments name the required components and `without` the excluded ones. Nothing is
// searched here: the iterator asks the World for one descendant at each step, so edits made during
// the loop can affect what follows.
PyObject* all(PyObject* self, PyObject* args, PyObject* given) {
  Engine* engine = nullptr;
  TvEntityId id;
  if (!entitySlot(self, &engine, &id)) return nullptr;
  if (!engine->world.isAlive(id)) return gone(*engine, "all");
  TvEntityQuery query;
  if (!buildQuery(engine->world, args, 0, keywordValue(given, "without"), &query)) return nullptr;
  PyObject* includeSelf = keywordValue(given, "include_self");
  // A missing keyword leaves the entity itself out. The truth test can fail, which shows as -1
  // with the exception pending.
  const int truth = includeSelf ? PyObject_IsTrue(includeSelf) : 0;
  if (truth < 0) return nullptr;
  return newEntityQueryIter(query, id, truth != 0).release();
}

TvTween tweenOf(TvEntityId id, TvTweenProp property, TvEaseType ease, float from, float to, float duration) {
  TvTween tween;
  tween.entity = id;
  tween.property = property;
  tween.ease = ease;
  tween.from = from;
  tween.to = to;
  tween.duration = duration;
  return tween;
}

// Has two forms: a leading property name with `start`, `to` and `by`, or one keyword per property
// giving its end value. Duration and ease are read first and shared by both. Every check comes
// before the first `addTween`, so a call that raises has added nothing.
PyObject* tween(PyObject* self, PyObject* args, PyObject* given) {
  Engine* engine = nullptr;
  TvEntityId id;
  if (!entitySlot(self, &engine, &id)) return nullptr;
  if (!engine->world.isAlive(id)) return gone(*engine, "tween");
  std::optional<float> duration;
  if (!optionalFloatKeyword(given, "duration", &duration)) return nullptr;
  // NaN is no duration either.
  if (duration && !(*duration > 0.0f)) return failed(PyExc_ValueError, "duration must be > 0");
  TvEaseType ease = TvEaseType::Linear;
  if (PyObject* easeName = keywordValue(given, "ease")) {
    std::string_view text;
    if (!textArgumentOf(easeName, &text)) return nullptr;
    const auto* found = std::find(std::begin(kEases), std::end(kEases), text);
    if (found == std::end(kEases)) return failed(PyExc_ValueError, "invalid ease type");
    ease = static_cast<TvEaseType>(found - std::begin(kEases));
  }
  World& world = engine->world;
  const float seconds = duration.value_or(kDefaultDuration);

  // Only a leading text selects the single-property form; with anything else in front, the
  // keywords alone decide.
  if (PyTuple_GET_SIZE(args) > 0 && PyUnicode_Check(PyTuple_GET_ITEM(args, 0))) {
    std::string_view name;
    if (!textArgumentOf(PyTuple_GET_ITEM(args, 0), &name)) return nullptr;
    const std::optional<TvTweenProp> property = tweenPropertyNamed(name);
    if (!property) return failed(PyExc_ValueError, "invalid tween property");
    std::optional<float> start;
    std::optional<float> to;
    std::optional<float> by;
    if (!optionalFloatKeyword(given, "start", &start) || !optionalFloatKeyword(given, "to", &to) ||
        !optionalFloatKeyword(given, "by", &by)) {
      return nullptr;
    }
    if (!to && !by) return failed(PyExc_ValueError, "tween requires 'to' or 'by'");
    // Without `start`, the tween begins at the value the property has now, at the time of the
    // call.
    const float from = start.value_or(currentValue(world, id, *property));
    // An explicit `to` wins over `by`, and `by` counts from the start value: start=2 and by=3 end
    // at 5, but adding to=10 ends at 10.
    world.addTween(tweenOf(id, *property, ease, from, to ? *to : from + *by, seconds));
    Py_RETURN_NONE;
  }

  // Every property keyword is converted before any tween is added.
  std::vector<TvTween> tweens;
  for (const PropertyName& property : kProperties) {
    std::optional<float> to;
    if (!optionalFloatKeyword(given, property.name, &to)) return nullptr;
    // This form has no start of its own, so each property runs from its present value. Properties
    // not named are left alone.
    if (to) tweens.push_back(tweenOf(id, property.property, ease, currentValue(world, id, property.property), *to, seconds));
  }
  // Also reached when only `duration` or `ease` was given, since neither says what to change.
  if (tweens.empty()) return failed(PyExc_ValueError, "tween requires a property name or keyword");
  for (const TvTween& each : tweens) world.addTween(each);
  Py_RETURN_NONE;
}

// Adds one animation per named property, all sharing speed and `by`. For example, ("x", "y", by=3)
// adds two with amplitude 3 and rate 1; without `by` both would have spin 1 and amplitude 0.
PyObject* animate(PyObject* self, PyObject* args, PyObject* given) {
  Engine* engine = nullptr;
  TvEntityId id;
  if (!entitySlot(self, &engine, &id)) return nullptr;
  if (!engine->world.isAlive(id)) return gone(*engine, "animate");
  std::optional<float> speed;
  std::optional<float> by;
  std::optional<float> center;
  if (!optionalFloatKeyword(given, "speed", &speed) || !optionalFloatKeyword(given, "by", &by) ||
      !optionalFloatKeyword(given, "center", &center)) {
    return nullptr;
  }
  std::vector<TvTweenProp> properties;
  // Names are read up to the first argument that isn't text. They are all resolved before the loop
  // that adds animations, so one unknown name means none is added.
  for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(args) && PyUnicode_Check(PyTuple_GET_ITEM(args, i)); ++i) {
    std::string_view name;
    if (!textArgumentOf(PyTuple_GET_ITEM(args, i), &name)) return nullptr;
    const std::optional<TvTweenProp> property = tweenPropertyNamed(name);
    if (!property) return failed(PyExc_ValueError, "invalid tween property");
    properties.push_back(*property);
  }
  if (properties.empty()) return failed(PyExc_ValueError, "animate requires at least one property name");
  World& world = engine->world;
  for (const TvTweenProp property : properties) {
    TvAnimation animation;
    animation.entity = id;
    animation.property = property;
    // Without an amplitude the property spins.
    animation.spin = by ? 0 : 1;
    // Without `center`, each property keeps its own present value as the base, so x and y can
    // differ. A given `center` is used for all of them.
    animation.base = center.value_or(currentValue(world, id, property));
    animation.amplitude = by.value_or(0.0f);
    animation.rate = speed.value_or(kDefaultSpeed);
    world.addAnimation(animation);
  }
  Py_RETURN_NONE;
}

template <typename Function>
PyCFunction withKeywords(Function function) {
  // CPython stores every method as a `PyCFunction` and picks the real signature from the flags. A
  // function passed through here takes three arguments, so its table entry must carry METH_VARARGS
  // | METH_KEYWORDS, or it would be called with the wrong arguments.
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

}  // namespace

// An unknown name sets no exception; the caller has to raise one.
std::optional<TvTweenProp> tweenPropertyNamed(std::string_view name) {
  for (const PropertyName& property : kProperties) {
    if (name == property.name) return property.property;
  }
  return std::nullopt;
}

// METH_O makes CPython insist on exactly one positional argument for `has`, which is why that
// function doesn't count them.
PyMethodDef entityMethods[] = {
    {"has", has, METH_O, nullptr},
    {"all", withKeywords(all), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"tween", withKeywords(tween), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"animate", withKeywords(animate), METH_VARARGS | METH_KEYWORDS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};
