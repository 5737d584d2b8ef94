// The `tavlo` module's table and its `log` function.
#include "shells/windows/python/tavlo_module.h"

#include <cstdio>
#include <utility>

#include "engine/engine.h"
#include "platform/python/argument_parsing.h"
#include "shells/windows/python/random_object.h"
#include "shells/windows/python/screen_object.h"
#include "shells/windows/python/time_object.h"

using tavlo_python::PyRef;

namespace {

constexpr const char* kLogPrefix = "Python VM says: ";
constexpr const char* kLogSuffix = "\n\n\n";

// The script's own log line: into the World's log at the script level, and on standard output.
PyObject* log(PyObject*, PyObject* message) {
  std::string_view text;
  if (!tavlo_python::textArgument(message, "log", &text)) return nullptr;
  if (tv_current_engine) tv_current_engine->world.log(kTvLogScript, text, TvEntityId{});
  std::fputs(kLogPrefix, stdout);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputs(kLogSuffix, stdout);
  Py_RETURN_NONE;
}

PyMethodDef tavloMethods[] = {
    {"log", log, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef tavloDefinition = {PyModuleDef_HEAD_INIT, "tavlo", nullptr, -1, tavloMethods,
                               nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyRef makeTavloModule() {
  PyRef module(PyModule_Create(&tavloDefinition));
  if (!module) return module;
  // The singletons in the order of the module's table.
  const std::pair<const char*, PyObject*> singletons[] = {
      {"time", timeObject()}, {"screen", screenObject()}, {"random", randomObject()}};
  for (const auto& [name, object] : singletons) {
    if (!object || PyModule_AddObjectRef(module.get(), name, object) < 0) return PyRef();
  }
  return module;
}
