// `storage.save`, `load`, `delete`, `has` and `clear`. Floats keep what the engine's
// float32 holds, so a saved float reads back as the number the game sees elsewhere,
// and the file holds what the other runtime writes for the same value.
#include "shells/player/python/storage_object.h"

#include <string>
#include <string_view>

#include "platform/python/argument_parsing.h"
#include "platform/python/static_types.h"
#include "script/values/value.h"
#include "shells/player/python/number_conversions.h"

using tavlo_python::PyRef;

namespace {

constexpr const char* kValueKinds = "storage.save: value must be int, float, str, or bool";

// The storage's key, and the engine it lives in; false with the exception pending.
bool keyAndEngine(PyObject* key, const char* function, std::string_view* text, Engine** engine) {
  if (!tavlo_python::textArgument(key, function, text)) return false;
  *engine = python_binding::currentEngine();
  return *engine != nullptr;
}

// Bool before int (a bool is an int to CPython), then int, str and float.
bool storedValue(PyObject* value, TvStoredValue* stored) {
  if (PyBool_Check(value)) {
    stored->kind = TvStoredKind::Bool;
    stored->boolValue = value == Py_True;
    return true;
  }
  if (PyLong_Check(value)) {
    stored->kind = TvStoredKind::Int;
    return python_binding::smallIntArgument(value, &stored->intValue);
  }
  if (PyUnicode_Check(value)) {
    std::string_view text;
    if (!tavlo_python::textArgument(value, "save", &text)) return false;
    stored->kind = TvStoredKind::Text;
    stored->text.assign(text);
    return true;
  }
  if (PyFloat_Check(value)) {
    float single = 0;
    if (!python_binding::float32Argument(value, &single)) return false;
    stored->kind = TvStoredKind::Float;
    // Widened exactly: the file holds the float32's own value.
    stored->floatValue = single;
    return true;
  }
  PyErr_SetString(PyExc_TypeError, kValueKinds);
  return false;
}

PyObject* save(PyObject*, PyObject* args) {
  PyObject* key = nullptr;
  PyObject* value = nullptr;
  if (!PyArg_UnpackTuple(args, "save", 2, 2, &key, &value)) return nullptr;
  std::string_view text;
  Engine* engine = nullptr;
  TvStoredValue stored;
  if (!keyAndEngine(key, "save", &text, &engine) || !storedValue(value, &stored)) return nullptr;
  std::string refused;
  // The World refuses inf and nan, leaving the map as it was.
  if (!engine->world.storageSave(text, std::move(stored), &refused)) {
    PyErr_SetString(PyExc_ValueError, refused.c_str());
    return nullptr;
  }
  Py_RETURN_NONE;
}

PyObject* load(PyObject*, PyObject* key) {
  std::string_view text;
  Engine* engine = nullptr;
  if (!keyAndEngine(key, "load", &text, &engine)) return nullptr;
  const auto found = engine->world.storage.find(std::string(text));
  if (found == engine->world.storage.end()) Py_RETURN_NONE;
  const TvStoredValue& stored = found->second;
  switch (stored.kind) {
    case TvStoredKind::Int: return python_binding::smallIntResult(stored.intValue).release();
    case TvStoredKind::Float:
      return python_binding::float32Result(tavlo_script::to_float32(stored.floatValue)).release();
    case TvStoredKind::Text: return python_binding::engineText(stored.text).release();
    case TvStoredKind::Bool: return PyBool_FromLong(stored.boolValue);
  }
  Py_RETURN_NONE;
}

// Only a key that was there changes the storage.
PyObject* remove(PyObject*, PyObject* key) {
  std::string_view text;
  Engine* engine = nullptr;
  if (!keyAndEngine(key, "delete", &text, &engine)) return nullptr;
  if (engine->world.storage.contains(std::string(text))) engine->world.storageDelete(text);
  Py_RETURN_NONE;
}

PyObject* storageHas(PyObject*, PyObject* key) {
  std::string_view text;
  Engine* engine = nullptr;
  if (!keyAndEngine(key, "has", &text, &engine)) return nullptr;
  return PyBool_FromLong(engine->world.storage.contains(std::string(text)));
}

// Marks the storage changed even when it was empty.
PyObject* clear(PyObject*, PyObject*) {
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  engine->world.storageClear();
  Py_RETURN_NONE;
}

PyMethodDef storageMethods[] = {
    {"save", save, METH_VARARGS, nullptr},
    {"load", load, METH_O, nullptr},
    {"delete", remove, METH_O, nullptr},
    {"has", storageHas, METH_O, nullptr},
    {"clear", clear, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject storageType = [] {
  PyTypeObject type = tavlo_python::staticTypeRecord("tavlo.Storage", sizeof(PyObject));
  type.tp_methods = storageMethods;
  return type;
}();

}  // namespace

PyObject* storageObject() {
  static PyObject* instance = nullptr;
  return tavlo_python::staticSingleton(storageType, &instance);
}
