// Entity attributes as scripts read and write them: the transform, layer, name,
// visibility, sprite flip and colour, the parent and children, and the builtin
// components, which read as component objects and are set by assigning engine
// values (engine_value_pairings.cpp) or removed by assigning None.

#include <cstring>
#include <string>

#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"
#include "script/binding/field_layout.h"
#include "script/binding/value_items.h"

namespace tavlo_script {

namespace {

// An int layer keeps its low byte; any other value puts the entity in the middle layer.
constexpr std::uint8_t kDefaultLayer = 128;

// Attributes that read as a component object, with the builtin bit whose absence is warned about.
struct ComponentAttribute {
  std::string_view name;
  // A bit of 0 turns the presence test off, so "tweens" and "animations" give their object without
  // a warning.
  std::uint32_t bit;
};
constexpr ComponentAttribute kComponentAttributes[] = {
    {"map", kTvBuiltinMap},     {"text", kTvBuiltinText},     {"mesh", kTvBuiltinMesh},
    {"sound", kTvBuiltinSound}, {"music", kTvBuiltinMusic},   {"camera", kTvBuiltinCamera},
    {"body", kTvBuiltinBody},   {"tweens", 0},                {"animations", 0},
};

// The flip a value asks for: a sequence by its first two items, a vec2 by its
// components, anything else by its truth (horizontal only).
void flip_from(const Value& value, std::uint8_t* horizontal, std::uint8_t* vertical) {
  const Value* items = nullptr;
  std::uint32_t count = 0;
  // Missing items count as false: a one-item list can flip horizontally and clears the vertical
  // flip, and an empty one clears both. A vec2 of (0, 1) flips vertically only.
  if (!sequence_items(value, &items, &count)) {
    if (value.is_vec2()) {
      *horizontal = value.v.x != 0.0f;
      *vertical = value.v.y != 0.0f;
    } else {
      *horizontal = value.is_truthy();
      *vertical = 0;
    }
    return;
  }
  *horizontal = count > 0 && items[0].is_truthy();
  *vertical = count > 1 && items[1].is_truthy();
}

}  // namespace

// Makes an object that refers to the component instead of holding its data: the reference carries
// the registry row with the entity's index and generation. It fails when the registry has no such
// entity member or the heap gives no object.
bool EngineHost::component_object(EntityId entity, std::string_view member, Value* out) {
  const int row = registry_.find_member(Receiver::entity, member);
  NativeObj* object = row < 0 ? nullptr : vm_.heap().new_native(0, false);
  if (!object) return false;
  object->ref = NativeRef{row, static_cast<std::int32_t>(entity.index), -1,
                          static_cast<std::int32_t>(entity.generation), -1};
  *out = Value::object(object);
  return true;
}

void EngineHost::warn_missing(std::string_view name) {
  // The set holds name keys without the entity, so when two entities lack a "map" in one frame
  // only the first is reported. It is emptied by start_frame.
  if (!warned_names_.insert(dynamic_key(name)).second) return;
  vm_.warn("entity has no '" + std::string(name) + "'; reading gives nil and writing does nothing (said once per frame)");
}

// Tries the names in turn and answers false for a dead entity, an unknown name or a failed
// allocation. Liveness is checked first because the records are then indexed by slot alone,
// without looking at the generation.
bool EngineHost::get_attr(EntityId entity, std::string_view name, Value* out) {
  if (!alive(entity)) return false;
  const TvEntityId id = engine_entity(entity);
  const TvTransform& transform = world_.transforms[id.index];
  const TvSpriteData& sprite = world_.sprites[id.index];
  Heap& heap = vm_.heap();

  if (name == "x" || name == "y") {
    *out = Value::from_float32(name == "x" ? transform.x : transform.y);
  } else if (name == "rotation") {
    *out = Value::from_float32(transform.rotation);
  } else if (name == "scale") {
    *out = Value::vec2(transform.sx, transform.sy);
  } else if (name == "layer") {
    *out = Value::integer(world_.layers[id.index]);
  } else if (name == "name") {
    StringObj* text = heap.new_string(world_.entityName(id), false);
    if (!text) return false;
    *out = Value::object(text);
  } else if (name == "flip") {
    *out = Value::vec2(sprite.flipX ? 1.0f : 0.0f, sprite.flipY ? 1.0f : 0.0f);
  } else if (name == "color") {
    EngineObj* color = heap.new_engine_value(vm_.engine_type(VM::color), kColorBytes, false);
    if (!color) return false;
    const float rgba[4] = {sprite.r, sprite.g, sprite.b, sprite.a};
    std::memcpy(color->data(), rgba, kColorBytes);
    *out = Value::object(color);
  } else if (name == "parent") {
    *out = Value::entity(script_entity(world_.parentOf(id)));
  } else if (name == "visible") {
    *out = Value::boolean(world_.isVisible(id));
  } else if (name == "is_visible") {
    *out = Value::boolean(world_.isWorldVisible(id));
  } else if (name == "animation") {
    // An entity with no running animation is an ordinary case, so it reads as a default Value
    // without a warning.
    if (!world_.findSpriteAnim(id)) {
      *out = Value{};
      return true;
    }
    return component_object(entity, name, out);
  } else if (name == "sprite") {
    // Image 0 counts as having no sprite, yet the read still returns a copy of the record after
    // the warning.
    if (sprite.image == 0) warn_missing(name);
    EngineObj* copy = heap.new_engine_value(registry_.find("Sprite"), sizeof(TvSpriteData), false);
    if (!copy) return false;
    // The script receives a copy, so changing it does not touch the entity until it is assigned
    // back.
    std::memcpy(copy->data(), &sprite, sizeof(TvSpriteData));
    *out = Value::object(copy);
  } else if (name == "children") {
    const std::vector<TvEntityId> children = world_.childrenOf(id);
    TupleObj* tuple = heap.new_tuple(static_cast<std::uint32_t>(children.size()), false);
    if (!tuple) return false;
    for (std::size_t i = 0; i < children.size(); ++i) tuple->items()[i] = Value::entity(script_entity(children[i]));
    *out = Value::object(tuple);
  } else {
    for (const ComponentAttribute& attribute : kComponentAttributes) {
      if (attribute.name != name) continue;
      // The warning does not stop the read; the script still receives the component object.
      if (attribute.bit != 0 && !world_.entityHasBuiltinComp(id, attribute.bit)) warn_missing(name);
      return component_object(entity, name, out);
    }
    return false;
  }
  return true;
}

// Nil, or an entity with index 0, detaches. Any other value that is not an entity is refused
// without a message, while a parent the World rejects leaves its reason in the pending error for
// take_error.
bool EngineHost::set_parent(TvEntityId id, const Value& value) {
  if (value.is_nil() || (value.is_entity() && value.e.index == 0)) {
    world_.unsetParent(id);
    return true;
  }
  if (!value.is_entity()) return false;
  const TvParentOutcome outcome = world_.setParent(id, engine_entity(value.e));
  if (outcome == TvParentOutcome::Done) return true;
  pending_error_ = tvParentOutcomeText(outcome);
  return false;
}

// The order of the tests matters. Plain attributes come first, then engine values that pair with a
// builtin component, then the looser forms of flip, parent and colour. Nil is taken as a removal
// last, so that a nil parent detaches instead of being treated as a component name.
bool EngineHost::set_attr(EntityId entity, std::string_view name, Value value) {
  if (!alive(entity)) return false;
  const TvEntityId id = engine_entity(entity);
  TvTransform& transform = world_.transforms[id.index];
  TvSpriteData& sprite = world_.sprites[id.index];
  // Turning or scaling moves the entity's children, not the entity itself.
  auto moved_children = [&] {
    if (world_.numberOfChildrenOf(id) != 0) world_.nearMoved(id);
  };

  // The transform and plain attributes take any value.
  if (name == "x" || name == "y") {
    (name == "x" ? transform.x : transform.y) = to_float32(value.as_number());
    // Unlike turning or scaling, this changes the entity's own position, so the World is told even
    // when there are no children.
    world_.nearMoved(id);
    return true;
  }
  if (name == "rotation") {
    transform.rotation = to_float32(value.as_number());
    moved_children();
    return true;
  }
  if (name == "scale") {
    float factors[2];
    // One number scales both axes: 2 gives (2, 2), and so does a one-item list. A list of 2 and 3
    // gives (2, 3). A count of 0 means the value was no sequence of numbers, so it is read as a
    // plain number.
    const unsigned count = numbers_from(value, factors, 2);
    if (count == 0) factors[0] = to_float32(value.as_number());
    transform.sx = factors[0];
    transform.sy = count == 2 ? factors[1] : factors[0];
    moved_children();
    return true;
  }
  if (name == "layer") {
    // The mask wraps instead of clamping: 300 becomes 44 and -1 becomes 255, while a float such as
    // 2.5 gives 128.
    world_.layers[id.index] = value.is_int() ? static_cast<std::uint8_t>(value.i & 0xFF) : kDefaultLayer;
    return true;
  }
  if (name == "name") {
    world_.setEntityName(id, string_text(value));
    return true;
  }
  if (name == "visible") {
    world_.setVisible(id, value.is_truthy());
    return true;
  }

  if (const auto* engine_value = static_cast<const EngineObj*>(object_of(value, ObjectKind::engine))) {
    // A value that does not pair is not refused yet; the rules below may still accept it, as with
    // a Color that color_from can read.
    if (set_from_engine_value(id, name, *engine_value)) return true;
  }
  if (name == "flip") {
    flip_from(value, &sprite.flipX, &sprite.flipY);
    return true;
  }
  if (name == "parent") return set_parent(id, value);
  if (name == "color") return color_from(value, &sprite.r, &sprite.g, &sprite.b, &sprite.a);
  // What is left is a component name, for which only nil has a meaning here; another value is
  // refused.
  if (!value.is_nil()) return false;
  return remove_component(id, name);
}

}  // namespace tavlo_script
