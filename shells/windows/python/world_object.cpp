// `world.all`, `world.get`, `world.spawn` and `world.destroy`.
#include "shells/windows/python/world_object.h"

#include <cstring>

#include "engine/world.h"
#include "platform/python/static_types.h"
#include "shells/windows/python/argument_conversions.h"
#include "shells/windows/python/entity_object.h"
#include "shells/windows/python/entity_queries.h"
#include "shells/windows/python/number_conversions.h"

using tavlo_python::PyRef;

namespace {

// Where an entity without a parent or a layer of its own is drawn.
constexpr std::uint8_t kSpawnLayer = 128;
// Keeps the low byte of a requested layer, so 300 becomes 44 and -1 becomes 255.
constexpr std::int64_t kLayerMask = 0xFF;

// `spawn`'s keywords. The value keywords after `layer` take component values, which
// are ignored until their classes exist.
constexpr const char* kSpawnKeywords[] = {"name", "x",   "y",    "parent", "layer",  "sprite", "sound",
                                          "music", "map", "body", "camera", "text", "shape",  "mesh"};

// Whether every keyword given is one of `known`; false with TypeError naming the first
// that is not.
template <std::size_t N>
bool keywords(PyObject* given, const char* const (&known)[N], const char* function) {
  // The interpreter passes null when a call has no keywords at all.
  if (!given) return true;
  PyObject* key = nullptr;
  PyObject* value = nullptr;
  // Walks the dictionary in insertion order with borrowed references, so nothing has to be
  // released and the error names the first unknown keyword of the call.
  for (Py_ssize_t position = 0; PyDict_Next(given, &position, &key, &value);) {
    bool found = false;
    for (const char* name : known) found = found || PyUnicode_CompareWithASCIIString(key, name) == 0;
    if (!found) {
      PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", function, key);
      return false;
    }
  }
  return true;
}

// Positional arguments say what to look for and `without` says what to leave out. A bad argument
// raises here, before an iterator exists.
PyObject* all(PyObject*, PyObject* args, PyObject* given) {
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
  // A missing name, None, an empty name and a name that nobody has all give None; only a value
  // that cannot be read as text raises.
  if (!name || name == Py_None) Py_RETURN_NONE;
  std::string_view text;
  if (!textArgumentOf(name, &text)) return nullptr;
  if (text.empty()) Py_RETURN_NONE;
  const TvEntityId found = engine->world.getEntityNamed(text);
  // Index 0 is the World's answer for nothing found.
  if (found.index == 0) Py_RETURN_NONE;
  return newEntity(found).release();
}

// Every argument is a keyword; positional ones are ignored. Everything is checked
// before the entity is made, so a refused spawn leaves nothing behind.
PyObject* spawn(PyObject*, PyObject*, PyObject* given) {
  Engine* engine = python_binding::currentEngine();
  if (!engine || !keywords(given, kSpawnKeywords, "spawn")) return nullptr;
  // Kept optional so that an absent coordinate can be told from a given one until the transform is
  // filled in.
  std::optional<float> x;
  std::optional<float> y;
  if (!optionalFloatKeyword(given, "x", &x) || !optionalFloatKeyword(given, "y", &y)) return nullptr;
  PyObject* parentValue = keywordValue(given, "parent");
  std::optional<TvEntityId> parent;
  if (parentValue && parentValue != Py_None) {
    // The type is checked now, but the link is made only after the new entity exists.
    parent = entityIdOf(parentValue);
    if (!parent) {
      PyErr_SetString(PyExc_TypeError, "expected Entity");
      return nullptr;
    }
  }
  std::string_view name;
  PyObject* nameValue = keywordValue(given, "name");
  if (nameValue && nameValue != Py_None && !textArgumentOf(nameValue, &name)) return nullptr;
  // -1 means that no layer was given. The mask below leaves 0 to 255, so a given layer can never
  // be mistaken for it, not even layer=-1.
  std::int64_t layer = -1;
  PyObject* layerValue = keywordValue(given, "layer");
  if (layerValue && layerValue != Py_None) {
    if (!python_binding::smallIntArgument(layerValue, &layer)) return nullptr;
    layer &= kLayerMask;
  }

  World& world = engine->world;
  const TvEntityId id = world.spawn(kSpawnLayer);
  // Absent coordinates become 0: spawn(x=3) is placed at 3, 0 with a scale of 1 and no rotation.
  world.transforms[id.index] = TvTransform{x.value_or(0.0f), y.value_or(0.0f), 1.0f, 1.0f, 0.0f};
  if (!name.empty()) world.setEntityName(id, name);
  // The layer is chosen in three steps, each overriding the one before: the default, the parent's
  // layer, the given layer. Under a parent on layer 40 the child gets 40, or 5 when called with
  // layer=5.
  std::uint8_t drawnOn = kSpawnLayer;
  if (parent && parent->index != 0) {
    world.setParent(id, *parent);
    // The parent's index is compared with the capacity before it is used to read the layer array.
    if (parent->index < world.capacity) drawnOn = world.layers[parent->index];
  }
  if (layer >= 0) drawnOn = static_cast<std::uint8_t>(layer);
  world.layers[id.index] = drawnOn;
  // Comes last, once position and parent are settled, so the move is reported for the final place.
  world.nearMoved(id);
  return newEntity(id).release();
}

// A stale Entity destroys nothing: its slot may hold another entity by now.
PyObject* destroy(PyObject*, PyObject* entity) {
  const std::optional<TvEntityId> id = entityIdOf(entity);
  // The type is checked before the engine is looked for, so a wrong argument raises TypeError in
  // either case.
  if (!id) {
    PyErr_SetString(PyExc_TypeError, "expected Entity");
    return nullptr;
  }
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  // Destroying the same entity twice therefore returns None both times.
  if (engine->world.isAlive(*id)) engine->world.destroy(*id);
  Py_RETURN_NONE;
}

// The first three functions take a third argument for the keywords, which PyCFunction's type does
// not show, hence the casts. Their flags make the interpreter call them with three; the flags and
// the signatures must change together. The null entry ends the table.
PyMethodDef worldMethods[] = {
    {"all", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(all)), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"get", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(get)), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"spawn", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(spawn)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {"destroy", destroy, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject type = [] {
  PyTypeObject record = tavlo_python::staticTypeRecord("tavlo.World", sizeof(PyObject));
  record.tp_methods = worldMethods;
  return record;
}();

}  // namespace

// Null tells the module builder that the type could not be readied.
PyTypeObject* worldType() { return tavlo_python::readyStaticType(type) ? &type : nullptr; }

PyObject* worldObject() {
  // Kept across calls, so every call hands the helper the same slot for the one instance.
  static PyObject* instance = nullptr;
  return tavlo_python::staticSingleton(type, &instance);
}
