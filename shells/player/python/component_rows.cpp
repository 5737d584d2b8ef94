// The component attributes of an `Entity` that take component values: assigning a
// `Sprite`, `GridBody`, `Camera`, `GridMap` or `Text` copies it in, None (or a
// deletion) removes the component, and reading `sprite` gives a copy of the record.
#include "shells/player/python/component_rows.h"

#include <optional>
#include <string>

#include "shells/player/python/component_attach.h"
#include "shells/player/python/component_values.h"
#include "shells/player/python/script_components.h"

namespace {

// Handles assignment and deletion of an entity's built-in component attributes. A name is looked
// up in a small table, and the resulting row picks the branch that copies the value in, removes
// the component, or passes the assignment on to the script components. Sprites and bodies live in
// arrays indexed by slot, so removing them writes a default record; the other stored components
// are erased by id. Callers must ask `isComponentRow` first, since the assignment relies on the
// name being found.
enum class ComponentRow { sprite, body, camera, map, text, sound, music, animation };

struct ComponentRowName {
  const char* name;
  ComponentRow row;
};
constexpr ComponentRowName kComponentRows[] = {
    {"sprite", ComponentRow::sprite}, {"body", ComponentRow::body},   {"camera", ComponentRow::camera},
    {"map", ComponentRow::map},       {"text", ComponentRow::text},   {"sound", ComponentRow::sound},
    {"music", ComponentRow::music},   {"animation", ComponentRow::animation},
};

std::optional<ComponentRow> componentRowOf(PyObject* name) {
  // The comparison below requires a str object, so any other kind of name is turned away first.
  if (!PyUnicode_Check(name)) return std::nullopt;
  for (const ComponentRowName& row : kComponentRows) {
    if (PyUnicode_CompareWithASCIIString(name, row.name) == 0) return row.row;
  }
  return std::nullopt;
}

// A value of the wrong kind for a component that should not stop the game.
int incompatible(World& world, const char* component) {
  world.log(kTvLogError, std::string("Incompatible value for ") + component, TvEntityId{});
  return 0;
}

// Python passes null for `del entity.x`, and a script may assign None; both count as a removal.
bool removes(PyObject* value) { return !value || value == Py_None; }

}  // namespace

bool isComponentRow(PyObject* name) { return componentRowOf(name).has_value(); }

PyObject* readSpriteRow(World& world, TvEntityId id) { return newSpriteValue(world.sprites[id.index]).release(); }

// An empty optional never equals a row, so names outside the table give false without a separate
// test.
bool readsSpriteRow(PyObject* name) { return componentRowOf(name) == ComponentRow::sprite; }

int assignComponentRow(Engine& engine, TvEntityId id, PyObject* name, PyObject* value) {
  World& world = engine.world;
  // Dereferencing an empty optional is undefined, hence the need for `isComponentRow` beforehand.
  switch (*componentRowOf(name)) {
    case ComponentRow::sprite: {
      const SpriteValue* sprite = spriteOf(value);
      // A wrong value raises TypeError here, whereas body, camera, map and text log an error and
      // report success. The check precedes the cancelling, so a rejected value leaves the old
      // sprite and its animation untouched.
      if (!removes(value) && !sprite) {
        PyErr_SetString(PyExc_TypeError, "expected Sprite");
        return -1;
      }
      // The old animation must go before the new sprite arrives, because `attachSprite` may start
      // one of its own that a later cancel would stop too.
      world.cancelSpriteAnims(id);
      if (sprite) {
        attachSprite(world, id, *sprite);
      } else {
        world.sprites[id.index] = TvSpriteData{};
      }
      return 0;
    }
    case ComponentRow::body:
      if (removes(value)) {
        world.bodies[id.index] = TvBodyData{};
      } else if (const TvBodyData* body = gridBodyOf(value)) {
        world.bodies[id.index] = *body;
      } else {
        return incompatible(world, "body");
      }
      return 0;
    case ComponentRow::camera:
      if (removes(value)) {
        world.cameras.erase(id);
      } else if (const TvCameraData* camera = cameraOf(value)) {
        world.cameras[id] = *camera;
      } else {
        return incompatible(world, "camera");
      }
      return 0;
    case ComponentRow::map:
      if (removes(value)) {
        world.maps.erase(id);
      } else if (const GridMapValue* map = gridMapOf(value)) {
        attachMap(world, id, *map);
      } else {
        return incompatible(world, "map");
      }
      return 0;
    case ComponentRow::text:
      if (removes(value)) {
        // A text is split over two containers, filled together by `attachText`, so both entries
        // have to go.
        world.texts.erase(id);
        world.textStrings.erase(id);
      } else if (const TextValue* text = textOf(value)) {
        attachText(world, id, *text);
      } else {
        return incompatible(world, "text");
      }
      return 0;
    // Sounds and music attach through spawn; only their removal is an assignment.
    case ComponentRow::sound:
      // A value that is not a removal leaves the switch and is handled by `assignScriptComponent`
      // below, as for music and animation.
      if (!removes(value)) break;
      world.sounds.erase(id);
      return 0;
    case ComponentRow::music:
      if (!removes(value)) break;
      world.musics.erase(id);
      // The decoder is held by the engine, apart from the component, so erasing the component
      // alone would leave it behind.
      engine.destroyMusicDecoder(id);
      return 0;
    case ComponentRow::animation:
      if (!removes(value)) break;
      world.cancelSpriteAnims(id);
      return 0;
  }
  return assignScriptComponent(engine, id, name, value);
}
