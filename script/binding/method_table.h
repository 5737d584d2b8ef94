#pragma once
// What the receivers' method files share: running a name from a receiver's table,
// and first finding the entity's component the map, mesh and camera methods work on.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/world.h"
#include "script/binding/entity_handles.h"
#include "script/binding/method_natives.h"
#include "script/binding/native_family.h"

namespace tavlo_script {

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

// A method of the component in `components` (one of the World's maps) of the
// entity whose member `ref` names: fails with "entity has no <what>" when the
// entity is gone or has none, else runs `name` from the table on the call
// `make(component)` builds.
template <typename Components, typename Call, std::size_t N, typename Make>
MethodAnswer run_component_method(World& world, NativeRef ref, Components& components, std::string_view what,
                                  const NamedNative<bool (*)(Call&)> (&table)[N], std::string_view name, Value* out,
                                  std::string* error, Make make) {
  const TvEntityId id = engine_entity(component_entity(ref));
  const auto found = world.isAlive(id) ? components.find(id) : components.end();
  if (found == components.end()) {
    *error = "entity has no " + std::string(what);
    return MethodAnswer::failed;
  }
  return run_method(table, name, out, [&] { return make(found->second); });
}

}  // namespace tavlo_script
