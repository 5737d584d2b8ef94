#pragma once
// Small readings shared by the method handlers: the entity a component object
// names, an argument given by position or by keyword, and an int argument with
// its fallback.

#include <cstdint>
#include <string_view>

#include "script/bridge/native_call.h"
#include "script/vm/object.h"
#include "script/values/value.h"

namespace tavlo_script {

// A component object carries its entity's index in a and its generation in c.
inline EntityId component_entity(NativeRef ref) {
  return EntityId{static_cast<std::uint32_t>(ref.a), static_cast<std::uint32_t>(ref.c)};
}

// The argument at `index`, else the keyword `name` (when it has one), else null.
inline const Value* argument(const NativeArgs& args, std::uint32_t index, std::string_view name = {}) {
  if (index < args.positional_count) return &args.positional[index];
  return name.empty() ? nullptr : args.keyword(name);
}

// The int a value holds; `fallback` for a missing value or one that is no int.
inline std::int64_t int_or(const Value* value, std::int64_t fallback) {
  return value && value->is_int() ? value->i : fallback;
}

// The engine value a value holds when it was made by the constructor of row `type`; else null.
inline EngineObj* engine_value_of(const Value& value, std::int32_t type) {
  auto* object = static_cast<EngineObj*>(object_of(value, ObjectKind::engine));
  return object && type >= 0 && object->type == type ? object : nullptr;
}

}  // namespace tavlo_script
