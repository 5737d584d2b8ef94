// The `tavlo` module's table, its `log` function, and the module type that keeps the
// table fixed.
#include "shells/player/python/tavlo_module.h"

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "platform/python/argument_parsing.h"
#include "platform/python/static_types.h"
#include "script/bridge/python_module_names.h"
#include "shells/player/python/component_values.h"
#include "shells/player/python/draw_object.h"
#include "shells/player/python/entity_object.h"
#include "shells/player/python/input_objects.h"
#include "shells/player/python/net_object.h"
#include "shells/player/python/number_buffers.h"
#include "shells/player/python/random_object.h"
#include "shells/player/python/render_object.h"
#include "shells/player/python/screen_object.h"
#include "shells/player/python/storage_object.h"
#include "shells/player/python/time_object.h"
#include "shells/player/python/vector_classes.h"
#include "shells/player/python/world_object.h"

using tavlo_python::PyRef;

namespace {

// Builds the module object that scripts use as `tavlo`. makeTavloModule readies a subclass of
// Python's module type, calls it with the name, and then walks the shared list of entries, asking
// objectFor for the object behind each. The objects go straight into the module's dictionary,
// because the subclass refuses attribute writes, including those from C++ through the usual calls.
// One entry that cannot be made gives up the whole module.
constexpr const char* kModuleName = "tavlo";
constexpr const char* kLogPrefix = "Python VM says: ";
constexpr const char* kLogSuffix = "\n\n\n";
// The mesh primitive modes.
constexpr long kTriangles = kTvMeshTriangles;
constexpr long kQuads = kTvMeshQuads;

// The script's own log line: into the World's log at the script level, and on standard output.
PyObject* log(PyObject*, PyObject* message) {
  std::string_view text;
  if (!tavlo_python::textArgument(message, "log", &text)) return nullptr;
  // Without a current engine the line still reaches standard output. The default entity id is
  // passed because the script gives only a message.
  if (tv_current_engine) tv_current_engine->world.log(kTvLogScript, text, TvEntityId{});
  std::fputs(kLogPrefix, stdout);
  // Written by length, since a string_view need not end in a null and the text may contain one.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputs(kLogSuffix, stdout);
  Py_RETURN_NONE;
}

// The function object made in objectFor keeps a pointer to this record, so it must not be a local.
PyMethodDef logDefinition = {"log", log, METH_O, nullptr};

// Games read the table; none of them writes it.
int refuseWrite(PyObject*, PyObject*, PyObject*) {
  // Python uses the same slot for setting and deleting, so `del` on a module name is refused as
  // well.
  PyErr_SetString(PyExc_AttributeError, "the tavlo module is read-only");
  return -1;
}

PyTypeObject moduleType = [] {
  // A size of 0 makes the type take its base's size when it is readied, which is needed because
  // Python keeps the layout of its module struct private.
  PyTypeObject type = tavlo_python::staticTypeRecord("module", 0);
  // As a subclass it inherits the normal start and attribute reading, and an isinstance test
  // against the module type still holds.
  type.tp_base = &PyModule_Type;
  type.tp_setattro = refuseWrite;
  return type;
}();

// Null (with the exception pending) when the type could not be readied.
PyRef typeObject(PyTypeObject* type) { return PyRef::borrowed(reinterpret_cast<PyObject*>(type)); }

PyRef vectorClass(VectorClass vectorClass) { return typeObject(vectorType(vectorClass)); }

// The object each name of the module stands for; a name added to the list
// without its object here does not compile (every case returns).
PyRef objectFor(tavlo_script::PythonModuleName id, PyObject* moduleName) {
  using N = tavlo_script::PythonModuleName;
  // Two kinds of ownership meet here. PyRef(...) takes over a reference just created, as for the
  // function and the integers, while borrowed(...) is for types and singletons that live
  // elsewhere. Swapping them would leak an object or release one too often.
  switch (id) {
    // The module's name becomes the function's `__module__`; the null is its self, which `log`
    // ignores.
    case N::log: return PyRef(PyCFunction_NewEx(&logDefinition, nullptr, moduleName));
    case N::Button: return typeObject(buttonType());
    case N::Camera: return typeObject(cameraType());
    case N::Entity: return typeObject(entityType());
    case N::GridBody: return typeObject(gridBodyType());
    case N::GridMap: return typeObject(gridMapType());
    case N::Rect: return typeObject(shapeType(kTvShapeRect));
    case N::Triangle: return typeObject(shapeType(kTvShapeTriangle));
    case N::Circle: return typeObject(shapeType(kTvShapeCircle));
    case N::Line: return typeObject(shapeType(kTvShapeLine));
    case N::Polyline: return typeObject(shapeType(kTvShapePolyline));
    case N::FloatBuffer: return typeObject(floatBufferType());
    case N::IntBuffer: return typeObject(intBufferType());
    case N::Mesh: return typeObject(meshType());
    case N::TRIANGLES: return PyRef(PyLong_FromLong(kTriangles));
    case N::QUADS: return PyRef(PyLong_FromLong(kQuads));
    case N::draw: return PyRef::borrowed(drawObject());
    case N::Input: return typeObject(inputType());
    case N::Mouse: return typeObject(mouseType());
    case N::Music: return typeObject(musicType());
    case N::Sound: return typeObject(soundType());
    case N::Sprite: return typeObject(spriteType());
    case N::Text: return typeObject(textType());
    case N::World: return typeObject(worldType());
    case N::Color: return vectorClass(VectorClass::Color);
    case N::Vector2: return vectorClass(VectorClass::Vector2);
    case N::Vector2i: return vectorClass(VectorClass::Vector2i);
    case N::Vector3: return vectorClass(VectorClass::Vector3);
    case N::Vector3i: return vectorClass(VectorClass::Vector3i);
    case N::Vector4: return vectorClass(VectorClass::Vector4);
    case N::Vector4i: return vectorClass(VectorClass::Vector4i);
    // Case matters in this list: `world` is an object to use directly, while `World` above is a
    // type. The same goes for `input` and `Input`.
    case N::world: return PyRef::borrowed(worldObject());
    case N::time: return PyRef::borrowed(timeObject());
    case N::input: return PyRef::borrowed(inputObject());
    case N::render: return PyRef::borrowed(renderObject());
    case N::screen: return PyRef::borrowed(screenObject());
    case N::random: return PyRef::borrowed(randomObject());
    case N::storage: return PyRef::borrowed(storageObject());
    case N::net: return PyRef::borrowed(netObject());
  }
  // Reached only by a value outside the enumeration; the empty reference makes makeTavloModule
  // fail.
  return PyRef();
}

}  // namespace

PyRef makeTavloModule() {
  // Must come first, as a static type cannot be called until it is readied.
  if (!tavlo_python::readyStaticType(moduleType)) return PyRef();
  PyRef name(PyUnicode_FromString(kModuleName));
  if (!name) return name;
  // The type's own start puts `__name__` first in the table.
  PyRef module(PyObject_CallOneArg(reinterpret_cast<PyObject*>(&moduleType), name.get()));
  if (!module) return module;
  // A borrowed reference that lasts as long as the module. Writing through it bypasses
  // refuseWrite, which guards only attribute assignment.
  PyObject* table = PyModule_GetDict(module.get());
  for (const tavlo_script::PythonModuleEntry& entry : tavlo_script::kPythonModuleEntries) {
    const PyRef object = objectFor(entry.id, name.get());
    // The dictionary takes its own reference, so `object` may let go of its one at the end of each
    // turn. The name is copied into a string to get the closing null the call needs. On failure
    // the part-filled module is released on return.
    if (!object || PyDict_SetItemString(table, std::string(entry.name).c_str(), object.get()) < 0) return PyRef();
  }
  return module;
}
