// `world.all`, `world.get`, `world.pick`, `world.spawn` and `world.destroy`.
#include "shells/player/python/world_object.h"

#include <cstring>

#include "engine/world.h"
#include "platform/python/static_types.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/component_attach.h"
#include "shells/player/python/entity_object.h"
#include "shells/player/python/entity_queries.h"
#include "shells/player/python/number_conversions.h"

using tavlo_python::PyRef;

namespace {

// Where an entity without a parent or a layer of its own is drawn.
constexpr std::uint8_t kSpawnLayer = 128;
// Keeps a script's layer within the byte that World stores: 300 becomes 44 and -1 becomes 255. A
// masked value is never negative, which leaves -1 free to mean that no layer was given.
constexpr std::int64_t kLayerMask = 0xFF;
// A pick without a size is one pixel square.
constexpr float kDefaultPickSize = 1.0f;

// `spawn`'s keywords.
constexpr const char* kSpawnKeywords[] = {"name", "x",   "y",    "parent", "layer",  "sprite", "sound",
                                          "music", "map", "body", "camera", "text", "shape",  "mesh"};

// N is deduced from the array, so the span covers exactly the listed names and a keyword added to
// a list needs no separate count.
template <std::size_t N>
bool keywords(PyObject* given, const char* const (&known)[N], const char* function) {
  return knownKeywords(given, std::span<const char* const>(known), function);
}

// Positional arguments from index 0 on are the query's component names. CPython passes a null
// `given` when a call has no keywords, so it is read through the helpers and not directly. An
// empty PyRef releases as null, which is how a failure to make the iterator reaches the runtime.
PyObject* worldAll(PyObject*, PyObject* args, PyObject* given) {
  constexpr const char* kKnown[] = {"without"};
  Engine* engine = python_binding::currentEngine();
  if (!engine || !keywords(given, kKnown, "all")) return nullptr;
  TvEntityQuery query;
  if (!buildQuery(engine->world, args, 0, keywordValue(given, "without"), &query)) return nullptr;
  return newQueryIter(engine->world, query).release();
}

// Only the keyword `name` counts; positional arguments are ignored.
PyObject* get(PyObject*, PyObject*, PyObject* given) {
  constexpr const char* kKnown[] = {"name"};
  Engine* engine = python_binding::currentEngine();
  if (!engine || !keywords(given, kKnown, "get")) return nullptr;
  PyObject* name = keywordValue(given, "name");
  // A missing name, None, an empty string and a name that no entity bears all answer None. Only a
  // failed argument check or a missing engine ends in null.
  if (!name || name == Py_None) Py_RETURN_NONE;
  std::string_view text;
  if (!textArgumentOf(name, &text)) return nullptr;
  if (text.empty()) Py_RETURN_NONE;
  const TvEntityId found = engine->world.getEntityNamed(text);
  // Index 0 stands for no entity, here and in the parent check of `spawn`.
  if (found.index == 0) Py_RETURN_NONE;
  return newEntity(found).release();
}

// Attaches the component values among the keywords; a value of another kind is
// ignored. False with the exception pending.
bool attachValues(Engine& engine, TvEntityId id, PyObject* given) {
  // Each lookup gives null for an absent keyword as well as for a value of another kind, so both
  // leave the component off. Attaching music is the one step that can fail; it ends the function
  // at once, with a sound already attached and the later values not yet looked at.
  World& world = engine.world;
  if (const SoundValue* sound = soundOf(keywordValue(given, "sound"))) attachSound(engine, id, *sound);
  if (const MusicValue* music = musicOf(keywordValue(given, "music")); music && !attachMusic(engine, id, *music)) {
    return false;
  }
  if (const GridMapValue* map = gridMapOf(keywordValue(given, "map"))) attachMap(world, id, *map);
  // Bodies and shapes are reached by the entity's slot index, cameras by the whole id.
  if (const TvBodyData* body = gridBodyOf(keywordValue(given, "body"))) world.bodies[id.index] = *body;
  if (const TvCameraData* camera = cameraOf(keywordValue(given, "camera"))) world.cameras[id] = *camera;
  if (const TextValue* text = textOf(keywordValue(given, "text"))) attachText(world, id, *text);
  if (const TvShapeData* shape = shapeOf(keywordValue(given, "shape"))) world.shapes[id.index] = *shape;
  if (const MeshValue* mesh = meshOf(keywordValue(given, "mesh"))) attachMesh(world, id, *mesh);
  return true;
}

// Every argument is a keyword; positional ones are ignored. The position, parent,
// name and layer are checked before the entity is made; a sprite of another kind is
// refused after, and the entity stays.
PyObject* spawn(PyObject*, PyObject*, PyObject* given) {
  Engine* engine = python_binding::currentEngine();
  if (!engine || !keywords(given, kSpawnKeywords, "spawn")) return nullptr;
  // An empty optional means that the coordinate was not given; it becomes 0 when the transform is
  // written.
  std::optional<float> x;
  std::optional<float> y;
  if (!optionalFloatKeyword(given, "x", &x) || !optionalFloatKeyword(given, "y", &y)) return nullptr;
  PyObject* parentValue = keywordValue(given, "parent");
  std::optional<TvEntityId> parent;
  // None counts as no parent, so only a value that is neither None nor an Entity raises.
  if (parentValue && parentValue != Py_None) {
    parent = entityIdOf(parentValue);
    if (!parent) {
      PyErr_SetString(PyExc_TypeError, "expected Entity");
      return nullptr;
    }
  }
  // The view does not own its characters. They belong to the caller's str, so the name has to be
  // used within this call.
  std::string_view name;
  PyObject* nameValue = keywordValue(given, "name");
  if (nameValue && nameValue != Py_None && !textArgumentOf(nameValue, &name)) return nullptr;
  // -1 means no layer was given, and the test `layer >= 0` further down relies on it.
  std::int64_t layer = -1;
  PyObject* layerValue = keywordValue(given, "layer");
  if (layerValue && layerValue != Py_None) {
    if (!python_binding::smallIntArgument(layerValue, &layer)) return nullptr;
    layer &= kLayerMask;
  }

  World& world = engine->world;
  // Nothing before this point changes the World, so a refused argument up to here leaves no
  // half-made entity behind.
  const TvEntityId id = world.spawn(kSpawnLayer);
  world.transforms[id.index] = TvTransform{x.value_or(0.0f), y.value_or(0.0f), 1.0f, 1.0f, 0.0f};
  if (!name.empty()) world.setEntityName(id, name);
  if (PyObject* spriteValue = givenKeyword(given, "sprite")) {
    const SpriteValue* sprite = spriteOf(spriteValue);
    if (!sprite) {
      PyErr_SetString(PyExc_TypeError, "spawn: sprite must be a Sprite");
      return nullptr;
    }
    attachSprite(world, id, *sprite);
  }
  // The layer is settled in three steps, each overriding the last: the default, the parent's
  // layer, then the `layer` keyword. Under a parent on layer 10 the entity lands on 10, or on 44
  // if `layer=300` was passed as well.
  std::uint8_t drawnOn = kSpawnLayer;
  if (parent && parent->index != 0) {
    world.setParent(id, *parent);
    // The bound is tested before the parent's layer is read, since an index at or past the
    // capacity would read outside the World's slots. Such a parent leaves the default layer in
    // place.
    if (parent->index < world.capacity) drawnOn = world.layers[parent->index];
  }
  if (layer >= 0) drawnOn = static_cast<std::uint8_t>(layer);
  world.layers[id.index] = drawnOn;
  world.nearMoved(id);
  // Components are attached last, when the entity already has its place, parent and layer.
  if (!attachValues(*engine, id, given)) return nullptr;
  return newEntity(id).release();
}

// x and y, then component names; w and h give the size of the picked rectangle.
PyObject* pick(PyObject*, PyObject* args, PyObject* given) {
  constexpr const char* kKnown[] = {"w", "h", "without"};
  // The count is checked first because `PyTuple_GET_ITEM` does no bounds check of its own.
  if (PyTuple_GET_SIZE(args) < 2) {
    PyErr_SetString(PyExc_TypeError, "world.pick requires at least x and y");
    return nullptr;
  }
  Engine* engine = python_binding::currentEngine();
  if (!engine || !keywords(given, kKnown, "pick")) return nullptr;
  float x = 0;
  float y = 0;
  std::optional<float> w;
  std::optional<float> h;
  if (!python_binding::float32Argument(PyTuple_GET_ITEM(args, 0), &x) ||
      !python_binding::float32Argument(PyTuple_GET_ITEM(args, 1), &y) || !optionalFloatKeyword(given, "w", &w) ||
      !optionalFloatKeyword(given, "h", &h)) {
    return nullptr;
  }
  const TvVector2 size{w.value_or(kDefaultPickSize), h.value_or(kDefaultPickSize)};
  // The negated comparisons also catch NaN, for which `size.x <= 0` would be false. An empty
  // rectangle answers an iterator over nothing, before the component names and `without` are
  // examined.
  if (!(size.x > 0) || !(size.y > 0)) return newPickedQueryIter(TvEntityQuery{}, {}).release();
  TvEntityQuery query;
  // The 2 skips x and y, so component names start at the third positional argument.
  if (!buildQuery(engine->world, args, 2, keywordValue(given, "without"), &query)) return nullptr;
  const TvEngineConfig config = engine->delegate->getConfig();
  const std::vector<TvEntityId> picked = engine->pickRect(engine->world, TvVector2{x, y}, size, config.sceneSize);
  return newPickedQueryIter(query, picked).release();
}

// A stale Entity destroys nothing: its slot may hold another entity by now.
PyObject* destroy(PyObject*, PyObject* entity) {
  // Only something that is not an Entity is a type error; an Entity that is no longer alive passes
  // quietly and the call still answers None.
  const std::optional<TvEntityId> id = entityIdOf(entity);
  if (!id) {
    PyErr_SetString(PyExc_TypeError, "expected Entity");
    return nullptr;
  }
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  if (engine->world.isAlive(*id)) engine->world.destroy(*id);
  Py_RETURN_NONE;
}

// The keyword functions take three parameters while `PyCFunction` has two, so they are cast by way
// of a plain function pointer. `METH_KEYWORDS` makes CPython call them with all three and must
// stay on those entries. `destroy` uses `METH_O` and receives its single argument directly, not in
// a tuple. The null entry ends the table.
PyMethodDef worldMethods[] = {
    {"all", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(worldAll)), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"get", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(get)), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"spawn", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(spawn)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {"pick", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(pick)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {"destroy", destroy, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// An instance is a bare object header with no state of its own. The methods ask for the current
// engine at every call, so the singleton holds no pointer to one.
PyTypeObject worldClass = [] {
  PyTypeObject record = tavlo_python::staticTypeRecord("tavlo.World", sizeof(PyObject));
  record.tp_methods = worldMethods;
  return record;
}();

}  // namespace

PyTypeObject* worldType() { return tavlo_python::readyStaticType(worldClass) ? &worldClass : nullptr; }

PyObject* worldObject() {
  static PyObject* instance = nullptr;
  return tavlo_python::staticSingleton(worldClass, &instance);
}
