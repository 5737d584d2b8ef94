#pragma once
// The script VM's engine: one EngineHost joins one VM running one compiled Module
// to one World and, through EngineServices, to the Engine. It declares the
// module's components to the World, reads and writes their fields, makes dynamic
// and marker components, reads and writes entity attributes, and hands errors
// back to the VM. The runtime makes one per boot and tells it every frame.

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

// Whether a tween of a property runs on an entity, and the property's value.
struct TweenCurrent {
  bool running = false;
  float value = 0.0f;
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

  // ---- natives (native_dispatch.cpp, native_reads.cpp, world_natives.cpp) ----
  // A call by its row's name once no route applies.
  bool call_native(std::string_view name, NativeRef ref, int row, const NativeArgs& args, Value* out,
                   std::string* error);
  // A global property by its dotted name; false for a name that is none.
  bool get_native(std::string_view name, Value* out);
  bool call_world(WorldOp op, const NativeArgs& args, Value* out, std::string* error);
  // The query of component names from positional argument `first` on and the
  // keyword `without`; misspelt names are logged against `entity`.
  void build_query(const NativeArgs& args, std::uint32_t first, TvEntityId entity, TvEntityQuery* query);

  // ---- storage, struct and networking natives ----
  // (storage_natives.cpp, struct_natives.cpp, net_natives.cpp) `name` is the dotted
  // native name. Each answers true with `out` set (nil when there is nothing to
  // return) or false with the message in `error`.
  // The game's persistent storage in the World.
  bool call_storage(std::string_view name, const NativeArgs& args, Value* out, std::string* error);
  // calcsize, pack and unpack.
  bool call_struct(std::string_view name, const NativeArgs& args, Value* out, std::string* error);
  // The networking front's operations; a name that is none of them fails with the
  // name followed by " is not available". Failures inside the session show in
  // net.error, never here.
  bool call_net(std::string_view name, const NativeArgs& args, Value* out, std::string* error);
  // A net property, computed now; false (with no message) for a name that is none.
  bool read_net(std::string_view name, Value* out, std::string* error);
  // ---- end of storage, struct and networking natives ----

  // ---- components ----
  // Declares every component of the module to the World, in module order. A field
  // that cannot be stored and a component past the row limit add a warning text
  // (when `warnings` is given) and make the answer false; the rest registers.
  bool register_components(std::vector<std::string>* warnings);
  // The component key of a name.
  static std::uint64_t dynamic_key(std::string_view name);
  // The World key of a module component; false for an index out of range.
  bool schema_key(std::uint16_t component, std::uint64_t* out) const;

  // A script number as a 32-bit engine int. On failure the pending error names
  // the value and `what` ("an int component field").
  bool to_engine_int(const Value& value, std::string_view what, std::int32_t* out);

  // ---- sounds and music (audio_constructors.cpp, sound_members.cpp, music_members.cpp) ----
  // The Sound and Music values. A keyword outside the row's list fails the call; a
  // missing asset fails it too and marks the failure a value error.
  bool construct_sound(const NativeArgs& args, Value* out, std::string* error);
  bool construct_music(const NativeArgs& args, Value* out, std::string* error);
  // A member of a live entity's sound or music. False when the member is not one of
  // them; true with nil when the component is missing (warned once per frame) and,
  // for the decoder's members, when the music has no decoder (warned).
  bool read_sound_member(TvEntityId id, std::string_view member, Value* out);
  bool write_sound_member(TvEntityId id, std::string_view member, const Value& value);
  bool read_music_member(TvEntityId id, std::string_view member, Value* out);
  bool write_music_member(TvEntityId id, std::string_view member, const Value& value);
  // ---- end of sounds and music ----

  // ---- frames ----
  // The runtime at the start of every frame: the frame number for the time
  // natives, the missing-component warnings and the native call count start over.
  void start_frame(std::uint32_t frame);
  std::uint32_t frame() const { return frame_; }
  std::uint64_t native_calls() const { return native_calls_; }

  // ---- conversions shared with the natives ----
  // "entity has no '<name>' ..." through the VM, at most once per name per frame.
  void warn_missing(std::string_view name);
  // A colour from a list or tuple, a Color value or a vec2; false leaves the outputs alone.
  bool color_from(const Value& value, float* r, float* g, float* b, float* a) const;
  // Up to `max` floats from a vector or Color value, a list or tuple, or a vec2; the count written.
  unsigned numbers_from(const Value& value, float* out, unsigned max) const;
  // A collision mask built from bit numbers: 3 sets bit 3.
  std::uint32_t mask_from(const Value& value) const;
  // The builtin component bit of an attribute name; 0 for any other name.
  static std::uint32_t builtin_bit_for(std::string_view name);
  static bool tween_prop_for(std::string_view name, TvTweenProp* out);
  // Linear for any name that is no curve.
  static TvEaseType ease_for(std::string_view name);
  TweenCurrent tween_current(EntityId entity, TvTweenProp prop);

  // ---- assets ----
  std::string_view resolve_asset(std::uint64_t id) { return services_.resolve(id); }
  std::uint64_t intern_asset(std::string_view name) { return services_.intern(name); }

  // ---- builtin component members and the methods of entities, maps, meshes,
  // cameras, buffers and tween lists; the GridMap constructor ----
  // (component_members.cpp, entity_methods.cpp, map_methods.cpp, mesh_methods.cpp,
  // camera_methods.cpp, buffer_methods.cpp, gridmap_constructor.cpp)
  // What a method handler made of a call: done with `out` set, failed with `error`
  // set, or not one of its names, so the dispatch goes on.
  enum class MethodAnswer : std::uint8_t { done, failed, not_mine };
  // A member of an entity's camera, text, body, map or mesh. False when the member
  // is not one of those (`error` may be empty); true with nil when the component is
  // missing (warned once per frame).
  bool read_component_member(EntityId entity, Receiver receiver, std::string_view member, Value* out,
                             std::string* error);
  bool write_component_member(EntityId entity, Receiver receiver, std::string_view member, const Value& value,
                              std::string* error);
  // has, tween, animate and cancel on the entity in args.self; "all" is the world
  // queries' (not_mine). A dead entity only warns.
  MethodAnswer call_entity_method(std::string_view name, const NativeArgs& args, Value* out, std::string* error);
  // cancel on an entity's tweens or animations (`receiver`); other names fail without a message.
  bool call_timeline_method(NativeRef ref, Receiver receiver, std::string_view name, const NativeArgs& args,
                            Value* out, std::string* error);
  MethodAnswer call_map_method(NativeRef ref, std::string_view name, const NativeArgs& args, Value* out,
                               std::string* error);
  MethodAnswer call_mesh_method(NativeRef ref, std::string_view name, const NativeArgs& args, Value* out,
                                std::string* error);
  MethodAnswer call_camera_method(NativeRef ref, std::string_view name, const NativeArgs& args, Value* out,
                                  std::string* error);
  // append and clear on the FloatBuffer or IntBuffer in args.self.
  MethodAnswer call_buffer_method(std::string_view name, const NativeArgs& args, Value* out, std::string* error);
  bool construct_gridmap(const NativeArgs& args, Value* out, std::string* error);
  // The numbers of a FloatBuffer, a list or a tuple; none for any other value.
  std::vector<double> number_list(const Value& value) const;
  // ---- end of members and methods ----
  // ---- value constructors, draw, math and random natives ----
  // (value_constructors.cpp, shape_constructors.cpp, draw_natives.cpp,
  // math_natives.cpp, random_natives.cpp.) Each answers true with its result in
  // `out`, or false with the message in `error`.
  // Whether the name is a constructor that construct_value makes.
  static bool is_value_constructor(std::string_view name);
  // The value the constructor of that name makes from the call's arguments.
  bool construct_value(std::string_view name, const NativeArgs& args, Value* out, std::string* error);
  bool make_color(const NativeArgs& args, Value* out, std::string* error);
  // Vector2 ... Vector4i, by name.
  bool make_vector(std::string_view name, const NativeArgs& args, Value* out, std::string* error);
  bool make_text(const NativeArgs& args, Value* out, std::string* error);
  // Rect, Triangle, Circle, Line and Polyline, by name.
  bool make_shape(std::string_view name, const NativeArgs& args, Value* out, std::string* error);
  bool make_grid_body(const NativeArgs& args, Value* out, std::string* error);
  bool make_camera(const NativeArgs& args, Value* out, std::string* error);
  // FloatBuffer and IntBuffer, by name.
  bool make_buffer(std::string_view name, const NativeArgs& args, Value* out, std::string* error);
  bool make_mesh(const NativeArgs& args, Value* out, std::string* error);
  // A zeroed engine value of the named type in the frame region; null with
  // "frame budget exhausted" when the byte count does not fit a value or the frame.
  EngineObj* new_value(std::string_view type, std::uint64_t bytes, std::string* error);
  // The draw.* natives; every one returns nil to the script.
  bool call_draw(std::string_view name, const NativeArgs& args, std::string* error);
  bool call_math(MathOp op, const NativeArgs& args, Value* out, std::string* error);
  bool call_random(std::string_view name, const NativeArgs& args, Value* out, std::string* error);
  // math.pi, math.e, math.tau, math.inf and math.nan; false for any other name.
  static bool math_constant(std::string_view name, Value* out);
  // One step of the generator in `random_state`: 32 random bits.
  std::uint32_t next_random();
  // Uniform in [0, n) for n of at least 1; rejected draws are consumed.
  std::uint32_t random_below(std::uint32_t n);
  // ---- end of value constructors, draw, math and random natives ----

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

  // Attributes (entity_attributes.cpp, engine_value_pairings.cpp, builtin_removal.cpp).
  bool component_object(EntityId entity, std::string_view member, Value* out);
  bool set_from_engine_value(TvEntityId id, std::string_view name, const EngineObj& value);
  bool set_parent(TvEntityId id, const Value& value);
  bool remove_component(TvEntityId id, std::string_view name);
  std::int32_t engine_type_row(std::string_view name) const { return registry_.find(name); }

  // The name of an interface row; empty for a row out of range.
  std::string_view row_name(int row) const;
  // Natives (native_dispatch.cpp, native_reads.cpp, world_natives.cpp, sprite_value.cpp).
  bool log_value(const NativeArgs& args, Value* out);
  bool construct_sprite(const NativeArgs& args, Value* out, std::string* error);
  bool read_button(NativeRef ref, std::string_view member, Value* out);
  bool read_input_member(Receiver receiver, NativeRef ref, std::string_view member, Value* out, std::string* error);
  bool world_spawn(const NativeArgs& args, Value* out, std::string* error);
  bool world_pick(const NativeArgs& args, Value* out, std::string* error);
  // A tuple of entities in the frame region; false with "frame budget exhausted".
  bool entity_tuple(const std::vector<TvEntityId>& entities, Value* out, std::string* error);
  void add_query_name(std::string_view name, bool without, TvEntityId entity, TvEntityQuery* query);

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
