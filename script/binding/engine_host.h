#pragma once
// The script VM's engine: one EngineHost joins one VM running one compiled Module
// to one World and, through EngineServices, to the Engine. It declares the
// module's components to the World, reads and writes their fields, makes dynamic
// and marker components, reads and writes entity attributes, finds a native call's
// handler and hands errors back to the VM. The runtime makes one per boot and
// tells it every frame.
//
// The natives themselves are free functions over the host's public face, one part
// per family: native_family.h (draw, storage, random, struct, net and math),
// world_natives.h, value_natives.h (the constructors), member_natives.h (builtin
// component members), method_natives.h (entity, tween list, map, mesh, camera and
// buffer methods) and name_tables.h (the names they share).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/entity_query.h"
#include "engine/random_generator.h"
#include "engine/tween_records.h"
#include "engine/world.h"
#include "script/binding/engine_services.h"
#include "script/bridge/host.h"
#include "script/bridge/input_maps.h"
#include "script/bridge/native_registry.h"
#include "script/bridge/native_routes.h"
#include "script/front/module.h"
#include "script/vm/vm.h"

namespace tavlo_script {

// The largest row of a script component, in bytes.
inline constexpr std::uint32_t kComponentRowLimit = kTvComponentRowLimit;
// Bytes a str field takes in a row: at most this minus one bytes of text and a NUL.
inline constexpr std::uint32_t kStrFieldBytes = kTvStrFieldBytes;

// A sprite animation a Sprite value asked for, started when the value is assigned.
struct PendingSpriteAnim {
  std::uint32_t image = 0;  // the sprite's texture handle
  std::uint8_t animation = 0;
  std::uint8_t loop = 1;
  std::uint8_t pending = 0;
};

class EngineHost : public Host {
 public:
  // Builds the interface index, the input maps and the routes; registers no component.
  EngineHost(World& world, EngineServices& services, VM& vm, const Module& module);

  // ---- Host ----
  void warn(std::string_view text) override;
  void error_for_entity(EntityId entity, std::string_view text) override;
  bool alive(EntityId entity) override;
  bool has_component(EntityId entity, std::uint16_t component) override;
  bool get_field(EntityId entity, std::uint16_t component, std::uint8_t field, Value* out) override;
  bool set_field(EntityId entity, std::uint16_t component, std::uint8_t field, Value value) override;
  bool declare_dynamic(EntityId entity, std::string_view name, Value value, std::string* error) override;
  bool has_dynamic(EntityId entity, std::string_view name) override;
  bool marker_value(EntityId entity, std::string_view name, bool* out) override;
  bool get_dynamic(EntityId entity, std::string_view component, std::string_view field, Value* out) override;
  bool set_dynamic(EntityId entity, std::string_view component, std::string_view field, Value value) override;
  bool get_attr(EntityId entity, std::string_view name, Value* out) override;
  bool set_attr(EntityId entity, std::string_view name, Value value) override;
  bool take_error(std::string* out) override;
  bool take_value_error() override;
  bool read_native(NativeRef ref, int row, Value* out, std::string* error) override;
  bool write_native(NativeRef ref, int row, Value value, std::string* error) override;
  bool call_native(NativeRef ref, int row, const NativeArgs& args, Value* out, std::string* error) override;
  bool native_count(NativeRef ref, int* out) override;

  // ---- the dispatch (native_dispatch.cpp, native_reads.cpp) ----
  // A call by its row's name once no route applies: the families' tables, the
  // methods and the constructors are tried in a fixed order.
  bool call_native(std::string_view name, NativeRef ref, int row, const NativeArgs& args, Value* out,
                   std::string* error);
  // A global property by its dotted name; false for a name that is none.
  bool get_native(std::string_view name, Value* out);

  // ---- components (component_fields.cpp, dynamic_components.cpp) ----
  // Declares every component of the module to the World, in module order. A field
  // that cannot be stored and a component past the row limit add a warning text
  // (when `warnings` is given) and make the answer false; the rest registers.
  bool register_components(std::vector<std::string>* warnings);
  // The component key of a name.
  static std::uint64_t dynamic_key(std::string_view name);
  // The World key of a module component; false for an index out of range.
  bool schema_key(std::uint16_t component, std::uint64_t* out) const;

  // ---- frames ----
  // The runtime at the start of every frame: the frame number for the time
  // natives, the missing-component warnings and the native call count start over.
  void start_frame(std::uint32_t frame);
  std::uint32_t frame() const { return frame_; }
  std::uint64_t native_calls() const { return native_calls_; }

  // ---- what every family reads through the host (value_conversions.cpp,
  // engine_int.cpp, entity_attributes.cpp, component_members.cpp) ----
  // "entity has no '<name>' ..." through the VM, at most once per name per frame.
  void warn_missing(std::string_view name);
  // A refused call that was a value error (a missing asset), told to the VM with the refusal.
  void mark_value_error() { value_error_ = true; }
  // A script number as a 32-bit engine int. On failure the pending error names
  // the value and `what` ("an int component field").
  bool to_engine_int(const Value& value, std::string_view what, std::int32_t* out);
  // A colour from a list or tuple, a Color value or a vec2; false leaves the outputs alone.
  bool color_from(const Value& value, float* r, float* g, float* b, float* a) const;
  // Up to `max` floats from a vector or Color value, a list or tuple, or a vec2; the count written.
  unsigned numbers_from(const Value& value, float* out, unsigned max) const;
  // A collision mask built from bit numbers: 3 sets bit 3.
  std::uint32_t mask_from(const Value& value) const;
  // The numbers of a FloatBuffer, a list or a tuple; none for any other value.
  std::vector<double> number_list(const Value& value) const;
  std::string_view resolve_asset(std::uint64_t id) { return services_.resolve(id); }
  std::uint64_t intern_asset(std::string_view name) { return services_.intern(name); }

  World& world() { return world_; }
  EngineServices& services() { return services_; }
  VM& vm() { return vm_; }
  const Module& module() const { return module_; }
  const NativeRegistry& registry() const { return registry_; }
  const InputMaps& input_maps() const { return input_maps_; }
  const NativeRoutes& routes() const { return routes_; }
  // One key per module component, by component index; 0 until registered.
  const std::vector<std::uint64_t>& component_keys() const { return component_keys_; }

  // Filled by the Sprite constructor, consumed by a sprite assignment.
  PendingSpriteAnim pending_sprite_anim;
  // The random natives' generator, in the same state at the start of every run.
  TvRandomState random_state;
  // Reused by the world queries, so a warm query allocates nothing.
  std::vector<TvEntityId> query_scratch;

 private:
  // Where one field's bytes lie in an entity's row, and what they hold.
  struct FieldSlot {
    std::uint8_t* bytes = nullptr;
    TvValueType type = TvValueType::Int;
    std::string_view name;  // the stored, cut name
  };
  // How a refused write is told apart: declared fields refuse values of the wrong
  // kind, dynamic ones store 0 for them.
  enum class WriteRule : std::uint8_t { declared, dynamic };

  TvComponentRecord* record_for_key(std::uint64_t key);
  TvComponentRecord* record_for_component(std::uint16_t component);
  bool declared_field(EntityId entity, std::uint16_t component, std::uint8_t field, FieldSlot* out);
  bool dynamic_field(EntityId entity, std::string_view component, std::string_view field, FieldSlot* out);
  bool read_slot(const FieldSlot& slot, Value* out);
  bool write_slot(const FieldSlot& slot, const Value& value, WriteRule rule);
  bool build_dynamic_record(std::string_view name, const DictObj& dict, std::string* error);

  // Attributes (entity_attributes.cpp, engine_value_pairings.cpp).
  bool component_object(EntityId entity, std::string_view member, Value* out);
  bool set_from_engine_value(TvEntityId id, std::string_view name, const EngineObj& value);
  bool set_parent(TvEntityId id, const Value& value);
  bool remove_component(TvEntityId id, std::string_view name);

  // The name of an interface row; empty for a row out of range.
  std::string_view row_name(int row) const;
  // Natives (native_dispatch.cpp, native_reads.cpp).
  bool log_value(const NativeArgs& args, Value* out);
  bool read_button(NativeRef ref, std::string_view member, Value* out);
  bool read_input_member(Receiver receiver, NativeRef ref, std::string_view member, Value* out, std::string* error);

  World& world_;
  EngineServices& services_;
  VM& vm_;
  const Module& module_;
  InputMaps input_maps_;
  std::unordered_set<std::uint64_t> warned_names_;
  std::uint64_t native_calls_ = 0;
  std::vector<std::uint64_t> component_keys_;
  // Per module component, per module field: the position of its record in the
  // World's schema, or -1 for a field that could not be stored.
  std::vector<std::vector<int>> field_records_;
  NativeRegistry registry_;
  NativeRoutes routes_;
  // A refused operation's message and whether a refused call was a value error, until the VM takes them.
  std::string pending_error_;
  bool value_error_ = false;
  std::uint32_t frame_ = 0;
};

}  // namespace tavlo_script
