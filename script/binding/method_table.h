#pragma once
// What the receivers' method files share: finding the entity's component a method
// works on, and running a name from a receiver's table.

#include <cstddef>
#include <string_view>

#include "engine/world.h"
#include "script/binding/entity_handles.h"
#include "script/binding/method_natives.h"
#include "script/binding/native_family.h"

namespace tavlo_script {

// The component in `components` (one of the World's maps) of the entity whose
// member `ref` names; null when the entity is gone or has none.
template <typename Components>
auto* entity_component(World& world, NativeRef ref, Components& components) {
  const TvEntityId id = engine_entity(component_entity(ref));
  const auto found = world.isAlive(id) ? components.find(id) : components.end();
  return found == components.end() ? nullptr : &found->second;
}

// The handler of `name` in a receiver's table, run on the call `make()` builds;
// not_mine for a name the table lacks. `out` is nil unless the handler sets it.
template <typename Call, std::size_t N, typename Make>
MethodAnswer run_method(const NamedNative<bool (*)(Call&)> (&table)[N], std::string_view name, Value* out,
                        Make make) {
  *out = Value{};
  const auto method = handler_for(table, name);
  if (!method) return MethodAnswer::not_mine;
  Call call = make();
  return method(call) ? MethodAnswer::done : MethodAnswer::failed;
}

}  // namespace tavlo_script
