// Making a boot's module table: the built-in modules, in the order a game finds them.
#include "shells/player/python/game_modules.h"

#include "shells/player/python/game_import_internal.h"
#include "shells/player/python/tavlo_module.h"

using tavlo_python::PyRef;

namespace {

// Modules of the interpreter's own standard library that games may import.
constexpr const char* kLibraryModules[] = {"math", "array", "collections", "struct", "gc"};
// Builtins a game does not get.
constexpr const char* kWithheldBuiltins[] = {"open", "input", "breakpoint", "help"};

PyMethodDef importDefinition = {"__import__", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(gameImportFunction)),
                                METH_VARARGS | METH_KEYWORDS, nullptr};

// `const` marks a constant for the compiler of the player's runtime; here it is the value itself.
PyObject* constant(PyObject*, PyObject* value) { return Py_NewRef(value); }

PyMethodDef micropythonMethods[] = {
    {"const", constant, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef micropythonDefinition = {PyModuleDef_HEAD_INIT, "micropython", nullptr, -1, micropythonMethods,
                                     nullptr, nullptr, nullptr, nullptr};

// The game's `builtins`: the interpreter's, less the withheld names, importing through the table.
PyRef makeGameBuiltins(PyObject* modules) {
  PyRef module(PyModule_New("builtins"));
  if (!module) return module;
  PyObject* dict = PyModule_GetDict(module.get());
  PyRef interpreterBuiltins(PyImport_ImportModule("builtins"));
  if (!interpreterBuiltins || PyDict_Update(dict, PyModule_GetDict(interpreterBuiltins.get())) < 0) return PyRef();
  for (const char* name : kWithheldBuiltins) {
    if (PyDict_GetItemString(dict, name) && PyDict_DelItemString(dict, name) < 0) return PyRef();
  }
  PyRef importer(PyCFunction_NewEx(&importDefinition, modules, nullptr));
  if (!importer || PyDict_SetItemString(dict, "__import__", importer.get()) < 0) return PyRef();
  return module;
}

bool addModule(PyObject* modules, const char* name, PyRef module) {
  return module && PyDict_SetItemString(modules, name, module.get()) == 0;
}

}  // namespace

PyRef makeGameModules() {
  PyRef modules(PyDict_New());
  if (!modules) return modules;
  if (!addModule(modules.get(), "tavlo", makeTavloModule()) ||
      !addModule(modules.get(), "builtins", makeGameBuiltins(modules.get())) ||
      !addModule(modules.get(), "math", PyRef(PyImport_ImportModule("math"))) ||
      !addModule(modules.get(), "micropython", PyRef(PyModule_Create(&micropythonDefinition)))) {
    return PyRef();
  }
  for (const char* name : kLibraryModules) {
    if (!addModule(modules.get(), name, PyRef(PyImport_ImportModule(name)))) return PyRef();
  }
  return modules;
}
