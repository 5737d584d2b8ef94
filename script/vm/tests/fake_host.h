#pragma once
// An engine stand-in for interpreter tests: it records the engine calls, reads
// and writes it receives and answers them as a test sets it up. Entities are
// plain indexes: every one is alive (index 0 excepted) until a test lists it as
// dead, and carries what the test gives it.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "script/bridge/host.h"
#include "script/vm/vm.h"

namespace tavlo_script::vm_test {

class FakeHost : public Host {
 public:
  struct Call {
    NativeRef ref;
    int row;
    std::string receiver;   // text of the receiver value
    std::string arguments;  // texts of the positional values, then name=value, joined by ", "
  };

  VM* vm = nullptr;  // renders the texts above; set it before calls are made
  std::vector<Call> calls;
  Value call_result;
  bool refuse = false;
  std::string refusal;
  bool value_error = false;
  std::map<int, Value> values;  // engine values by row; a missing row is refused
  std::vector<std::pair<int, std::string>> writes;
  std::vector<std::string> warnings;
  int collection_size = -1;  // what native_count answers; below 0 it refuses
  std::vector<NativeRef> counted;

  void warn(std::string_view text) override { warnings.emplace_back(text); }
  bool call_native(NativeRef ref, int row, const NativeArgs& args, Value* out, std::string* error) override {
    std::string text;
    for (std::uint32_t i = 0; i < args.positional_count; ++i) {
      if (!text.empty()) text += ", ";
      text += vm->to_repr(args.positional[i]);
    }
    for (std::uint32_t i = 0; i < args.keyword_count; ++i) {
      if (!text.empty()) text += ", ";
      text += std::string(args.keyword_names[i]) + "=" + vm->to_repr(args.keyword_values[i]);
    }
    calls.push_back(Call{ref, row, vm->to_repr(args.self), text});
    if (refuse) {
      *error = refusal;
      return false;
    }
    *out = call_result;
    return true;
  }
  bool take_value_error() override {
    bool was = value_error;
    value_error = false;
    return was;
  }
  bool read_native(NativeRef, int row, Value* out, std::string* error) override {
    auto it = values.find(row);
    if (it == values.end()) {
      *error = refusal;
      return false;
    }
    *out = it->second;
    return true;
  }
  bool write_native(NativeRef, int row, Value value, std::string* error) override {
    if (refuse) {
      *error = refusal;
      return false;
    }
    writes.emplace_back(row, vm->to_repr(value));
    return true;
  }

  // ---- entities ----
  std::set<unsigned> dead;  // entity indexes that are no longer there
  // Script component fields by (entity index, component index); the field index
  // picks the value. An entity carries a component when it has an entry here.
  std::map<std::pair<unsigned, int>, std::vector<Value>> components;
  // Built-in attributes by (entity index, name); a name outside `attribute_names`
  // is not one.
  std::set<std::string> attribute_names{"x", "y", "name"};
  std::map<std::pair<unsigned, std::string>, Value> attributes;
  // Marker components the engine knows, each with the entities carrying it.
  std::map<std::string, std::set<unsigned>> markers;
  // Dynamic components by (entity index, component name): field name to value.
  std::map<std::pair<unsigned, std::string>, std::map<std::string, Value>> dynamics;
  std::string pending;  // left by a refused write for take_error
  std::vector<std::string> entity_errors;  // "<index>: text"

  void error_for_entity(EntityId entity, std::string_view text) override {
    entity_errors.push_back(std::to_string(entity.index) + ": " + std::string(text));
  }
  bool alive(EntityId entity) override { return entity.index != 0 && dead.count(entity.index) == 0; }
  bool has_component(EntityId entity, std::uint16_t component) override {
    return alive(entity) && components.count({entity.index, component}) > 0;
  }
  bool get_field(EntityId entity, std::uint16_t component, std::uint8_t field, Value* out) override {
    std::vector<Value>* fields = fields_of(entity, component);
    if (!fields || field >= fields->size()) return false;
    *out = (*fields)[field];
    return true;
  }
  // Fields hold immediates; an int past 32 bits is refused with a message, an
  // object without one.
  bool set_field(EntityId entity, std::uint16_t component, std::uint8_t field, Value value) override {
    std::vector<Value>* fields = fields_of(entity, component);
    if (!fields || field >= fields->size() || !storable(value)) return false;
    (*fields)[field] = value;
    return true;
  }
  bool declare_dynamic(EntityId entity, std::string_view name, Value value, std::string* error) override {
    if (!alive(entity)) {
      *error = "the entity no longer exists";
      return false;
    }
    if (value.is_bool()) {
      if (value.b) markers[std::string(name)].insert(entity.index);
      else markers[std::string(name)].erase(entity.index);
      return true;
    }
    auto* dict = static_cast<DictObj*>(object_of(value, ObjectKind::dict));
    if (!dict) return false;
    std::map<std::string, Value> fields;
    for (std::uint32_t i = 0; i < dict->used; ++i) {
      if (dict->entries[i].state != 1) continue;
      if (!as_string(dict->entries[i].key)) {
        *error = "dynamic component keys must be strings";
        return false;
      }
      fields[std::string(string_of(dict->entries[i].key))] = dict->entries[i].value;
    }
    dynamics[{entity.index, std::string(name)}] = std::move(fields);
    return true;
  }
  bool has_dynamic(EntityId entity, std::string_view name) override {
    return alive(entity) && (dynamics.count({entity.index, std::string(name)}) > 0 ||
                             (markers.count(std::string(name)) && markers[std::string(name)].count(entity.index)));
  }
  bool marker_value(EntityId entity, std::string_view name, bool* out) override {
    auto it = markers.find(std::string(name));
    if (it == markers.end()) return false;
    *out = it->second.count(entity.index) > 0;
    return true;
  }
  bool get_dynamic(EntityId entity, std::string_view component, std::string_view field, Value* out) override {
    auto* fields = dynamic_of(entity, component);
    if (!fields || !fields->count(std::string(field))) return false;
    *out = fields->at(std::string(field));
    return true;
  }
  bool set_dynamic(EntityId entity, std::string_view component, std::string_view field, Value value) override {
    auto* fields = dynamic_of(entity, component);
    if (!fields || !fields->count(std::string(field)) || !storable(value)) return false;
    (*fields)[std::string(field)] = value;
    return true;
  }
  bool get_attr(EntityId entity, std::string_view name, Value* out) override {
    if (!alive(entity) || !attribute_names.count(std::string(name))) return false;
    *out = attributes[{entity.index, std::string(name)}];
    return true;
  }
  bool set_attr(EntityId entity, std::string_view name, Value value) override {
    if (!alive(entity) || !attribute_names.count(std::string(name)) || !storable(value)) return false;
    attributes[{entity.index, std::string(name)}] = value;
    return true;
  }
  bool take_error(std::string* out) override {
    if (pending.empty()) return false;
    *out = std::move(pending);
    pending.clear();
    return true;
  }
  bool native_count(NativeRef ref, int* out) override {
    counted.push_back(ref);
    if (collection_size < 0) return false;
    *out = collection_size;
    return true;
  }

 private:
  std::vector<Value>* fields_of(EntityId entity, std::uint16_t component) {
    auto it = components.find({entity.index, component});
    return alive(entity) && it != components.end() ? &it->second : nullptr;
  }
  std::map<std::string, Value>* dynamic_of(EntityId entity, std::string_view component) {
    auto it = dynamics.find({entity.index, std::string(component)});
    return alive(entity) && it != dynamics.end() ? &it->second : nullptr;
  }
  bool storable(const Value& value) {
    if (value.is_int() && (value.i < INT32_MIN || value.i > INT32_MAX)) {
      pending = std::to_string(value.i) + " does not fit a 32-bit int";
      return false;
    }
    return !value.is_ref();
  }
};

}  // namespace tavlo_script::vm_test
