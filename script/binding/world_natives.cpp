// The world namespace: spawning, destroying, finding and picking entities, and
// the component queries these and the entity method all are built from.

#include "script/binding/world_natives.h"

#include <span>
#include <string>

#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"
#include "script/binding/name_tables.h"

namespace tavlo_script {
namespace {

// The layer a new entity keeps when no layer keyword, parent or map component decides otherwise.
constexpr std::uint8_t kSpawnLayer = 128;
// With-keys beyond this many are ignored; without-keys stop one short of it.
constexpr std::uint64_t kQueryWithLimit = kTvQueryMaxKeys;
constexpr std::uint64_t kQueryWithoutLimit = kTvQueryMaxKeys - 1;
constexpr double kDefaultPickSize = 1.0;

bool plain_number(const Value& value) { return value.is_int() || value.is_float(); }

// The items of a list or tuple; empty for anything else.
std::span<const Value> sequence_items(const Value& value) {
  if (const ListObj* list = as_list(value)) return {list->items, list->length};
  if (const TupleObj* tuple = as_tuple(value)) return {tuple->items(), tuple->count};
  return {};
}

// The component a query argument names: a text is the name itself; a component's
// declaration (its maker, which the declaration binds to the component's name)
// names the component it declares. Anything else names none.
std::string_view query_name(EngineHost& host, const Value& value) {
  if (const StringObj* text = as_string(value)) return {text->data(), text->length};
  const FunctionObj* function = as_function(value);
  // The proto index is checked against the module's function table before it is used there; out of
  // range, the function names no component.
  if (function == nullptr || function->proto >= host.module().functions.size()) return {};
  const std::uint32_t name = host.module().functions[function->proto].name;
  for (const ComponentDef& component : host.module().components) {
    // Names compare as ids, so no text is compared; a function whose name belongs to no component
    // falls through to the empty name.
    if (component.name == name) return host.vm().name_text(name);
  }
  return {};
}

// Turns one name into a bit or a key. Built-in components only set a bit, so they take no slot in
// the key arrays; other names add a key to the side that without chooses. The entity serves only
// to tag the warning.
void add_query_name(EngineHost& host, std::string_view name, bool without, TvEntityId entity, TvEntityQuery* query) {
  if (const std::uint32_t bit = builtin_bit_for(name); bit != 0) {
    (without ? query->withoutBuiltins : query->withBuiltins) |= bit;
    return;
  }
  const std::uint64_t key = EngineHost::dynamic_key(name);
  const bool known = host.world().schema(name) != nullptr;
  if (!known) {
    const std::string suggestion = host.world().nearMissComponent(name);
    if (!suggestion.empty()) {
      host.world().log(kTvLogWarning,
                       "Component '" + std::string(name) +
                           (without ? "' in without= does not exist" : "' does not exist") + "; did you mean '" +
                           suggestion + "'?",
                       entity);
    }
    // Excluding a component nobody has excludes nothing.
    if (without) return;
  }
  if (without) {
    query->without[query->withoutCount++] = key;
  } else {
    // An unknown name is still required here, because dropping it would widen the query to
    // entities that lack the component. The caller must have left room in the array; the loop
    // condition in build_query sees to that.
    query->with[query->withCount++] = key;
  }
}

// Creates the entity first, then applies the keywords to it in the order given. If one is refused
// the entity is destroyed again, so a failed call does not leave a half-built one in the world.
bool world_spawn(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  const TvEntityId id = host.world().spawn(kSpawnLayer);
  TvTransform& transform = host.world().transforms[id.index];
  transform.x = 0.0f;
  transform.y = 0.0f;
  transform.sx = 1.0f;
  transform.sy = 1.0f;
  transform.rotation = 0.0f;
  host.world().layers[id.index] = kSpawnLayer;
  const EntityId entity = script_entity(id);
  bool layer_given = false;
  for (std::uint32_t i = 0; i < args.keyword_count; ++i) {
    const std::string_view name = args.keyword_names[i];
    const Value& value = args.keyword_values[i];
    layer_given = layer_given || name == "layer";
    // Attributes come first; only a dict or bool that set_attr refused is then tried as a dynamic
    // component.
    if (host.set_attr(entity, name, value)) continue;
    std::string declare_error;
    if ((value.is_bool() || as_dict(value)) && host.declare_dynamic(entity, name, value, &declare_error)) continue;
    std::string message;
    // A message left in the host wins over the one from declare_dynamic, and the general text is
    // used when neither gave one.
    if (!host.take_error(&message)) {
      message = !declare_error.empty()
                    ? declare_error
                    : "world.spawn cannot set '" + std::string(name) + "': a component is a dict or a bool";
    }
    host.world().destroy(id);
    *error = std::move(message);
    return false;
  }
  // This waits until the keywords are done, because they may set the parent or the map component
  // it looks at. A parent on layer 10 gives its child layer 10, and having a parent wins over the
  // map rule, which gives 0.
  if (!layer_given) {
    const TvEntityId parent = host.world().parentOf(id);
    if (parent.index != 0) {
      host.world().layers[id.index] = host.world().layers[parent.index];
    } else if (host.world().entityHasBuiltinComp(id, kTvBuiltinMap)) {
      host.world().layers[id.index] = 0;
    }
  }
  *out = Value::entity(entity);
  return true;
}

bool world_pick(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  // A missing coordinate counts as 0 here, whereas world.near refuses the call.
  const double x = args.positional_count > 0 ? args.positional[0].as_number() : 0.0;
  const double y = args.positional_count > 1 ? args.positional[1].as_number() : 0.0;
  const Value* w = args.keyword("w");
  const Value* h = args.keyword("h");
  const double width = w ? w->as_number() : kDefaultPickSize;
  const double height = h ? h->as_number() : kDefaultPickSize;
  std::vector<TvEntityId> kept;
  // A zero, negative or NaN size skips both the query and the pick, and the call goes on to answer
  // with an empty tuple.
  if (width > 0.0 && height > 0.0) {
    TvEntityQuery query;
    build_query(host, args, 2, TvEntityId{}, &query);
    const std::vector<TvEntityId> picked = host.services().pick_rect(
        static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
    // The hits are walked backwards, so the tuple has the order of pick_rect reversed: hits A, B,
    // C with B failing the query give C, A.
    for (auto it = picked.rbegin(); it != picked.rend(); ++it) {
      if (host.world().entityMatchesQuery(*it, query)) kept.push_back(*it);
    }
  }
  return entity_tuple(host, kept, out, error);
}

}  // namespace

void build_query(EngineHost& host, const NativeArgs& args, std::uint32_t first, TvEntityId entity,
                 TvEntityQuery* query) {
  *query = TvEntityQuery{};
  // The start index skips the caller's own arguments: 0 for world.all, 2 for pick, 3 for near.
  // Built-in names do not raise withCount, but once the key array is full the loop ends and later
  // built-in names are ignored too.
  for (std::uint32_t i = first; i < args.positional_count && query->withCount < kQueryWithLimit; ++i) {
    const std::string_view name = query_name(host, args.positional[i]);
    if (name.empty()) continue;
    add_query_name(host, name, false, entity, query);
  }
  const Value* without = args.keyword("without");
  if (!without) return;
  // One component, or a list or tuple of them.
  const std::span<const Value> items = as_list(*without) || as_tuple(*without) ? sequence_items(*without)
                                                                               : std::span<const Value>(without, 1);
  for (const Value& item : items) {
    if (query->withoutCount > kQueryWithoutLimit) break;
    const std::string_view name = query_name(host, item);
    // An item that names no component is passed over without a warning and the rest still count.
    if (name.empty()) continue;
    add_query_name(host, name, true, entity, query);
  }
}

bool entity_tuple(EngineHost& host, const std::vector<TvEntityId>& entities, Value* out, std::string* error) {
  TupleObj* tuple = host.vm().heap().new_tuple(static_cast<std::uint32_t>(entities.size()), false);
  if (!tuple) {
    *error = kFrameBudgetExhausted;
    return false;
  }
  // The handles keep their generation as well as their index, so a script that holds one after the
  // entity dies does not mistake the slot's next user for it.
  for (std::size_t i = 0; i < entities.size(); ++i) tuple->items()[i] = Value::entity(script_entity(entities[i]));
  *out = Value::object(tuple);
  return true;
}

bool call_world(EngineHost& host, WorldOp op, const NativeArgs& args, Value* out, std::string* error) {
  switch (op) {
    case WorldOp::spawn: return world_spawn(host, args, out, error);
    case WorldOp::destroy: {
      if (args.positional_count != 1 || !args.positional[0].is_entity()) {
        *error = "world.destroy needs an entity";
        return false;
      }
      const TvEntityId entity = engine_entity(args.positional[0].e);
      // A handle to an entity already gone is not an error: nothing is destroyed and the script
      // gets nil.
      if (host.world().isAlive(entity)) host.world().destroy(entity);
      *out = Value{};
      return true;
    }
    case WorldOp::all: {
      TvEntityQuery query;
      build_query(host, args, 0, TvEntityId{}, &query);
      // The scratch list is shared with world.near, so its contents last only until the next
      // query; entity_tuple copies them into the script's tuple at once.
      host.world().queryAll(query, host.query_scratch);
      return entity_tuple(host, host.query_scratch, out, error);
    }
    case WorldOp::near: {
      if (args.positional_count < 3 || !plain_number(args.positional[0]) || !plain_number(args.positional[1]) ||
          !plain_number(args.positional[2])) {
        *error = "world.near needs x, y and a radius";
        return false;
      }
      TvEntityQuery query;
      build_query(host, args, 3, TvEntityId{}, &query);
      host.world().near(args.positional[0].as_number(), args.positional[1].as_number(), args.positional[2].as_number(),
                        query, host.query_scratch);
      return entity_tuple(host, host.query_scratch, out, error);
    }
    case WorldOp::pick: return world_pick(host, args, out, error);
    case WorldOp::get: {
      // A positional name takes precedence over the keyword. With neither, the default id is
      // wrapped, so the script gets an entity value and not nil, and the call still succeeds.
      const Value* name = args.positional_count > 0 ? &args.positional[0] : args.keyword("name");
      const TvEntityId found = name ? host.world().getEntityNamed(string_of(*name)) : TvEntityId{};
      *out = Value::entity(script_entity(found));
      return true;
    }
  }
  return false;
}

}  // namespace tavlo_script
