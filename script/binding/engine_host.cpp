// The engine host's construction, the Host operations that only consult the
// World (log lines, liveness, component presence), the hand-off of errors to the
// VM and the frame bookkeeping.

#include "script/binding/engine_host.h"

#include "script/binding/entity_handles.h"

namespace tavlo_script {

// Joins one script module to one World and answers the VM from that pairing. Construction sizes
// the per-component tables from the module and then builds the input maps and routes; the
// component keys stay 0 until registration. A refused operation leaves its message or flag in the
// host, and taking it clears it, so each is reported once. Calling start_frame resets the warned
// names and the native call count.
EngineHost::EngineHost(World& world, EngineServices& services, VM& vm, const Module& module)
    : world_(world),
      services_(services),
      vm_(vm),
      module_(module),
      component_keys_(module.components.size(), 0),
      field_records_(module.components.size()) {
  input_maps_ = build_input_maps();
  routes_ = build_routes();
}

void EngineHost::warn(std::string_view text) { world_.log(kTvLogWarning, text, TvEntityId{}); }

void EngineHost::error_for_entity(EntityId entity, std::string_view text) {
  world_.log(kTvLogError, text, engine_entity(entity));
}

bool EngineHost::alive(EntityId entity) { return world_.isAlive(engine_entity(entity)); }

bool EngineHost::has_component(EntityId entity, std::uint16_t component) {
  if (!alive(entity)) return false;
  std::uint64_t key = 0;
  // An index out of range leaves the key at 0, which is also the key of a component not yet
  // registered.
  schema_key(component, &key);
  return world_.entityHasComponent(engine_entity(entity), key);
}

bool EngineHost::take_error(std::string* out) {
  if (pending_error_.empty()) return false;
  *out = std::move(pending_error_);
  // A moved-from string has an unspecified value, so this clear is what makes the empty test above
  // reliable on the next call.
  pending_error_.clear();
  return true;
}

bool EngineHost::take_value_error() {
  const bool was = value_error_;
  value_error_ = false;
  return was;
}

std::uint64_t EngineHost::dynamic_key(std::string_view name) { return tvComponentKey(name); }

bool EngineHost::schema_key(std::uint16_t component, std::uint64_t* out) const {
  if (component >= component_keys_.size()) return false;
  *out = component_keys_[component];
  return true;
}

void EngineHost::start_frame(std::uint32_t frame) {
  frame_ = frame;
  warned_names_.clear();
  native_calls_ = 0;
}

}  // namespace tavlo_script
