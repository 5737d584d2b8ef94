#pragma once
// The one door from the script VM to the game engine. The VM holds a pointer to
// a Host, which may be null (no engine attached); it never owns it. Every
// out-parameter is written only when the operation answers true.

#include <cstdint>
#include <string>
#include <string_view>

#include "script/bridge/native_call.h"
#include "script/values/value.h"

namespace tavlo_script {

class Host {
 public:
  virtual ~Host() = default;

  // A line in the game's log at warning level, tied to no entity.
  virtual void warn(std::string_view text) = 0;
  // A line in the game's log at error level, tied to the entity.
  virtual void error_for_entity(EntityId entity, std::string_view text) = 0;
  // False for index 0, an index past the entity table, a free slot or a stale generation.
  virtual bool alive(EntityId entity) = 0;
  // Whether the entity carries the engine component of the module's component `component`.
  virtual bool has_component(EntityId entity, std::uint16_t component) = 0;
  virtual bool get_field(EntityId entity, std::uint16_t component, std::uint8_t field, Value* out) = 0;
  // A refused write may leave a message for take_error.
  virtual bool set_field(EntityId entity, std::uint16_t component, std::uint8_t field, Value value) = 0;
  // A dict value declares or fills a dynamic component; a bool sets or clears a marker.
  virtual bool declare_dynamic(EntityId entity, std::string_view name, Value value, std::string* error) = 0;
  virtual bool has_dynamic(EntityId entity, std::string_view name) = 0;
  // True when `name` is a marker component the engine knows, with whether the entity carries it.
  virtual bool marker_value(EntityId entity, std::string_view name, bool* out) = 0;
  virtual bool get_dynamic(EntityId entity, std::string_view component, std::string_view field, Value* out) = 0;
  virtual bool set_dynamic(EntityId entity, std::string_view component, std::string_view field, Value value) = 0;
  // Built-in entity attributes (x, y, name ...); false when the name is not one.
  // Texts and engine values read are made in the VM heap's frame region.
  virtual bool get_attr(EntityId entity, std::string_view name, Value* out) = 0;
  // Deleting an attribute writes nil.
  virtual bool set_attr(EntityId entity, std::string_view name, Value value) = 0;
  // Moves a message left by a refused write into `out` and clears it; false when there is none.
  virtual bool take_error(std::string* out) = 0;
  // Returns and clears the mark that the last refused call was a value error.
  virtual bool take_value_error() = 0;
  // Reads a property row for the thing `ref` names; the error text may be empty.
  virtual bool read_native(NativeRef ref, int row, Value* out, std::string* error) = 0;
  // The value is passed unescaped; the engine copies what it keeps.
  virtual bool write_native(NativeRef ref, int row, Value value, std::string* error) = 0;
  // Calls a function row; the error text may be empty and the value-error mark set.
  virtual bool call_native(NativeRef ref, int row, const NativeArgs& args, Value* out, std::string* error) = 0;
  // Element count of the engine collection `ref` names; false when it is not one.
  virtual bool native_count(NativeRef ref, int* out) = 0;
};

}  // namespace tavlo_script
