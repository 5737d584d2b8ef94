// Attributes of values: the x and y of pairs, the count of sequences, the
// components of engine vectors and colours, bound methods of strings and
// containers, and the name of a builtin. Entities, their components and the
// engine's other values answer through the host (attributes_engine.cpp).

#include <cmath>

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/name_tables.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

using detail::fail;

namespace {

bool reaches_the_engine(const Value& value) {
  if (value.is_entity()) return true;
  const Object* o = object_of(value);
  return o && (o->kind == ObjectKind::engine || o->kind == ObjectKind::native || o->kind == ObjectKind::component);
}

// The lane a one-letter component name selects in a vector (x, y, z, w) or a
// colour (r, g, b, a), or -1 when the block has no such component.
int component_lane(const VM::NumericBlock& block, std::string_view name) {
  if (name.size() != 1) return -1;
  const std::string_view letters = block.colour ? "rgba" : "xyzw";
  const std::size_t lane = letters.find(name[0]);
  return lane != std::string_view::npos && lane < block.count ? static_cast<int>(lane) : -1;
}

// An integer vector's lane as an int; arithmetic can leave one out of range
// (or NaN), which reads as the nearest int (NaN as 0) rather than undefined.
std::int64_t whole_lane(float lane) {
  if (std::isnan(lane)) return 0;
  if (lane >= 9223372036854775808.0f) return INT64_MAX;
  if (lane < -9223372036854775808.0f) return INT64_MIN;
  return static_cast<std::int64_t>(lane);
}

}  // namespace

bool VM::load_attribute(const Value& object, std::string_view name, Value* out, Failure* failure) {
  NumericBlock block;
  if (numeric_block(object, &block)) {
    if (int lane = component_lane(block, name); lane >= 0) {
      const float component = block.data[lane];
      *out = block.integer ? Value::integer(whole_lane(component)) : Value::from_float32(component);
      return true;
    }
  }
  if (reaches_the_engine(object)) return load_engine_attribute(object, name, out, failure);
  if ((as_list(object) || as_tuple(object)) && name == "count") {
    const Value* items;
    std::uint32_t count;
    detail::as_sequence(object, &items, &count);
    *out = Value::integer(count);
    return true;
  }
  if (TupleObj* pair = as_tuple(object); pair && pair->count == 2 && (name == "x" || name == "y")) {
    *out = pair->items()[name == "x" ? 0 : 1];
    return true;
  }
  if (object.is_vec2()) {
    if (name != "x" && name != "y") {
      return fail(failure, RuntimeErrorKind::attribute_error, "a Vector2 has no attribute '" + std::string(name) + "'");
    }
    *out = Value::from_float32(name == "x" ? object.v.x : object.v.y);
    return true;
  }
  if (const char* builtin = builtin_name_attribute(object, name)) return make_string(builtin, out, failure);
  if (Object* o = object_of(object)) {
    int id = detail::method_number(name);
    if (id >= 0 && detail::method_applies(o, static_cast<std::uint16_t>(id))) {
      MethodObj* method = heap_.new_method(object, static_cast<std::uint16_t>(id), false);
      if (!method) return detail::fail_frame_budget(failure);
      *out = Value::object(method);
      return true;
    }
  }
  return fail(failure, RuntimeErrorKind::attribute_error,
              inspect_type_name(object) + " object has no attribute '" + std::string(name) + "'");
}

bool VM::store_attribute(const Value& object, std::string_view name, const Value& value, Failure* failure) {
  NumericBlock block;
  if (numeric_block(object, &block)) {
    if (int lane = component_lane(block, name); lane >= 0) {
      // The engine value changes in place; what is not a number stores 0.
      const float component = to_float32(value.as_number());
      block.data[lane] = block.integer ? std::trunc(component) : component;
      return true;
    }
  }
  if (reaches_the_engine(object)) return store_engine_attribute(object, name, value, failure);
  return fail(failure, RuntimeErrorKind::attribute_error,
              "cannot set '" + std::string(name) + "' on " + to_string(object));
}

const char* VM::builtin_name_attribute(const Value& value, std::string_view name) const {
  const auto* builtin = static_cast<const BuiltinObj*>(object_of(value, ObjectKind::builtin));
  if (!builtin || name != "__name__" || builtin->number >= detail::kBuiltinFunctionCount) return nullptr;
  return detail::kBuiltinNames[builtin->number];
}

bool VM::has_attribute(const Value& value, std::string_view name) {
  Value ignored;
  Failure failure;
  return load_attribute(value, name, &ignored, &failure);
}

}  // namespace tavlo_script
