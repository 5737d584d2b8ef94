// The `tavlo` module's table, its `log` function, and the module type that keeps the
// table fixed.
#include "shells/windows/python/tavlo_module.h"

#include <cstdio>

#include "engine/engine.h"
#include "platform/python/argument_parsing.h"
#include "platform/python/static_types.h"
#include "shells/windows/python/component_values.h"
#include "shells/windows/python/draw_object.h"
#include "shells/windows/python/entity_object.h"
#include "shells/windows/python/input_objects.h"
#include "shells/windows/python/net_object.h"
#include "shells/windows/python/number_buffers.h"
#include "shells/windows/python/random_object.h"
#include "shells/windows/python/render_object.h"
#include "shells/windows/python/screen_object.h"
#include "shells/windows/python/storage_object.h"
#include "shells/windows/python/time_object.h"
#include "shells/windows/python/vector_classes.h"
#include "shells/windows/python/world_object.h"

using tavlo_python::PyRef;

namespace {

// Builds the module object that games import. It readies a module subtype whose attribute setter
// refuses everything, creates one instance under the module's name, and fills its dictionary from
// a list of classes, constants and shared objects. The filling goes to the dictionary directly,
// because the refusing setter would stop the ordinary route. If one entry cannot be made, the
// whole module is given up and the caller gets null.
constexpr const char* kModuleName = "tavlo";
constexpr const char* kLogPrefix = "Python VM says: ";
constexpr const char* kLogSuffix = "\n\n\n";
// The mesh primitive modes.
constexpr long kTriangles = kTvMeshTriangles;
constexpr long kQuads = kTvMeshQuads;

// The script's own log line: into the World's log at the script level, and on standard output.
PyObject* log(PyObject*, PyObject* message) {
  // The bytes are a view of the message's text, so `message` has to stay alive until they are
  // written; the caller's reference sees to that.
  std::string_view text;
  if (!tavlo_python::textArgument(message, "log", &text)) return nullptr;
  // Without a current engine the line still reaches standard output. The empty id marks it as
  // belonging to no entity.
  if (tv_current_engine) tv_current_engine->world.log(kTvLogScript, text, TvEntityId{});
  std::fputs(kLogPrefix, stdout);
  // Written by length, because a view need not end in a zero byte. log("hi") prints "Python VM
  // says: hi" followed by three line ends, which leaves two blank lines.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputs(kLogSuffix, stdout);
  Py_RETURN_NONE;
}

// Has static lifetime because the function object keeps a pointer to this record. METH_O means
// exactly one positional argument, so log() and log(a, b) are refused by the interpreter.
PyMethodDef logDefinition = {"log", log, METH_O, nullptr};

// Games read the table; none of them writes it.
int refuseWrite(PyObject*, PyObject*, PyObject*) {
  // The interpreter sends deletions to the same slot, so `del tavlo.log` raises this error as
  // well.
  PyErr_SetString(PyExc_AttributeError, "the tavlo module is read-only");
  return -1;
}

PyTypeObject moduleType = [] {
  PyTypeObject type = tavlo_python::staticTypeRecord("module", 0);
  // Being a subtype of the interpreter's module type is what lets PyModule_GetDict accept the
  // instance further down.
  type.tp_base = &PyModule_Type;
  type.tp_setattro = refuseWrite;
  return type;
}();

// Null (with the exception pending) when the type could not be readied.
PyRef typeObject(PyTypeObject* type) { return PyRef::borrowed(reinterpret_cast<PyObject*>(type)); }

// Gives null under the same condition as the function above; the filling loop checks for it.
PyRef vectorClass(VectorClass vectorClass) { return typeObject(vectorType(vectorClass)); }

}  // namespace

PyRef makeTavloModule() {
  // The type must be ready before it can be called to make the instance.
  if (!tavlo_python::readyStaticType(moduleType)) return PyRef();
  PyRef name(PyUnicode_FromString(kModuleName));
  if (!name) return name;
  // The type's own start puts `__name__` first in the table.
  PyRef module(PyObject_CallOneArg(reinterpret_cast<PyObject*>(&moduleType), name.get()));
  if (!module) return module;
  // The list holds a reference to each object until the function returns. Names differ by letter
  // case on purpose of lookup: "World" and "Input" are classes, while "world" and "input" are the
  // shared objects. A null entry is not noticed here but in the loop below.
  const std::pair<const char*, PyRef> entries[] = {
      {"log", PyRef(PyCFunction_NewEx(&logDefinition, nullptr, name.get()))},
      {"Button", typeObject(buttonType())},
      {"Camera", typeObject(cameraType())},
      {"Entity", typeObject(entityType())},
      {"GridBody", typeObject(gridBodyType())},
      {"GridMap", typeObject(gridMapType())},
      {"Rect", typeObject(shapeType(kTvShapeRect))},
      {"Triangle", typeObject(shapeType(kTvShapeTriangle))},
      {"Circle", typeObject(shapeType(kTvShapeCircle))},
      {"Line", typeObject(shapeType(kTvShapeLine))},
      {"Polyline", typeObject(shapeType(kTvShapePolyline))},
      {"FloatBuffer", typeObject(floatBufferType())},
      {"IntBuffer", typeObject(intBufferType())},
      {"Mesh", typeObject(meshType())},
      {"TRIANGLES", PyRef(PyLong_FromLong(kTriangles))},
      {"QUADS", PyRef(PyLong_FromLong(kQuads))},
      {"draw", PyRef::borrowed(drawObject())},
      {"Input", typeObject(inputType())},
      {"Mouse", typeObject(mouseType())},
      {"Music", typeObject(musicType())},
      {"Sound", typeObject(soundType())},
      {"Sprite", typeObject(spriteType())},
      {"Text", typeObject(textType())},
      {"World", typeObject(worldType())},
      {"Color", vectorClass(VectorClass::Color)},
      {"Vector2", vectorClass(VectorClass::Vector2)},
      {"Vector2i", vectorClass(VectorClass::Vector2i)},
      {"Vector3", vectorClass(VectorClass::Vector3)},
      {"Vector3i", vectorClass(VectorClass::Vector3i)},
      {"Vector4", vectorClass(VectorClass::Vector4)},
      {"Vector4i", vectorClass(VectorClass::Vector4i)},
      {"world", PyRef::borrowed(worldObject())},
      {"time", PyRef::borrowed(timeObject())},
      {"input", PyRef::borrowed(inputObject())},
      {"render", PyRef::borrowed(renderObject())},
      {"screen", PyRef::borrowed(screenObject())},
      {"random", PyRef::borrowed(randomObject())},
      {"storage", PyRef::borrowed(storageObject())},
      {"net", PyRef::borrowed(netObject())},
  };
  // A borrowed reference that stays valid as long as `module` does.
  PyObject* table = PyModule_GetDict(module.get());
  for (const auto& [entry, object] : entries) {
    // The dictionary takes its own reference, so the list can let go of its own afterwards.
    // Returning early also drops the half-filled module.
    if (!object || PyDict_SetItemString(table, entry, object.get()) < 0) return PyRef();
  }
  return module;
}
