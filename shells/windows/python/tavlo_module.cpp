// The `tavlo` module's table and its `log` function.
#include "shells/windows/python/tavlo_module.h"

#include <cstdio>

#include "engine/engine.h"
#include "platform/python/argument_parsing.h"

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

PyRef makeTavloModule() { return PyRef(PyModule_Create(&tavloDefinition)); }
