// Reading an entity's component attributes: the view of each, or None where the
// entity has no such component and the attribute answers so.
#include <optional>

#include "shells/player/python/component_views.h"
#include "shells/player/python/view_object.h"


namespace {

enum class ViewRow { body, camera, map, mesh, text, sound, music, animation, animations, tweens, children };

struct ViewRowName {
  const char* name;
  ViewRow row;
};
constexpr ViewRowName kViewRows[] = {
    {"body", ViewRow::body},           {"camera", ViewRow::camera},       {"map", ViewRow::map},
    {"mesh", ViewRow::mesh},           {"text", ViewRow::text},           {"sound", ViewRow::sound},
    {"music", ViewRow::music},         {"animation", ViewRow::animation}, {"animations", ViewRow::animations},
    {"tweens", ViewRow::tweens},       {"children", ViewRow::children},
};

std::optional<ViewRow> viewRowOf(PyObject* name) {
  if (!PyUnicode_Check(name)) return std::nullopt;
  for (const ViewRowName& row : kViewRows) {
    if (PyUnicode_CompareWithASCIIString(name, row.name) == 0) return row.row;
  }
  return std::nullopt;
}

template <typename Map>
bool holds(const Map& components, TvEntityId id) {
  // Looking up with `find` matters: `operator[]` would insert an empty component merely because a
  // script read the attribute.
  return components.find(id) != components.end();
}

}  // namespace

bool readsComponentView(PyObject* name) { return viewRowOf(name).has_value(); }

PyObject* readComponentView(Engine& engine, TvEntityId id, PyObject* name) {
  World& world = engine.world;
  // The optional is dereferenced unchecked, so a name outside the table must not get this far.
  switch (*viewRowOf(name)) {
    case ViewRow::body:
      // Bodies have a record in every slot, so presence is a field of the record and not a matter
      // of finding an entry.
      if (world.bodies[id.index].present != 0) return newBodyView(id).release();
      // Slot 0 is never an entity's: the view then changes nothing a game sees.
      logWarning(engine, id, "Entity has no body attached");
      return newBodyView(TvEntityId{}).release();
    // The camera is not checked for presence, so a script gets a view even where none is attached;
    // sound, music, tweens, animations and children do the same.
    case ViewRow::camera: return newCameraView(id).release();
    case ViewRow::map:
      if (!holds(world.maps, id)) Py_RETURN_NONE;
      return newMapView(id).release();
    case ViewRow::mesh:
      if (!holds(world.meshes, id)) Py_RETURN_NONE;
      return newMeshView(id).release();
    case ViewRow::text:
      if (!holds(world.texts, id)) Py_RETURN_NONE;
      return newTextView(id).release();
    case ViewRow::sound: return newSoundView(id).release();
    case ViewRow::music: return newMusicView(id).release();
    case ViewRow::animation:
      // The sprite animation is searched for among the World's animations, so the attribute reads
      // None again once no animation is found for the entity.
      if (!world.findSpriteAnim(id)) Py_RETURN_NONE;
      return newAnimationView(id).release();
    case ViewRow::animations: return newAnimationsView(id).release();
    case ViewRow::tweens: return newTweensView(id).release();
    case ViewRow::children: return newChildrenView(id).release();
  }
  Py_RETURN_NONE;
}
