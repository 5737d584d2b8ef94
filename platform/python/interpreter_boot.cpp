// The isolated configuration the interpreter starts from.
#include "platform/python/interpreter_boot.h"

#include "platform/python/python_api.h"

namespace tavlo_python {

namespace {

bool failed(PyStatus status, std::string* error) {
  if (!PyStatus_Exception(status)) return false;
  *error = status.err_msg ? status.err_msg : "the Python runtime did not start";
  return true;
}

bool appendPath(PyConfig& config, const char* path, std::string* error) {
  wchar_t* wide = Py_DecodeLocale(path, nullptr);
  if (!wide) {
    *error = "the Python standard library path cannot be decoded";
    return false;
  }
  const PyStatus status = PyWideStringList_Append(&config.module_search_paths, wide);
  // The append copies the string, so it is freed whether or not that worked, with the raw
  // allocator Py_DecodeLocale took it from.
  PyMem_RawFree(wide);
  return !failed(status, error);
}

}  // namespace

bool startInterpreter(std::string* error) {
  if (Py_IsInitialized()) return true;

  PyPreConfig pre;
  PyPreConfig_InitIsolatedConfig(&pre);
  // Texts cross into C as UTF-8 whatever the process locale says.
  pre.utf8_mode = 1;
#ifdef TAVLO_PYTHON_MALLOC
  pre.allocator = PYMEM_ALLOCATOR_MALLOC;
#endif
  // This has to come before appendPath, whose Py_DecodeLocale needs a preinitialised runtime and
  // decodes by the UTF-8 mode chosen above.
  if (failed(Py_PreInitialize(&pre), error)) return false;

  PyConfig config;
  PyConfig_InitIsolatedConfig(&config);
  config.site_import = 0;
  config.install_signal_handlers = 0;
  config.write_bytecode = 0;
  config.user_site_directory = 0;
  config.pathconfig_warnings = 0;
  config.parse_argv = 0;
  // Without this flag, initialisation would compute the search paths itself and replace the two
  // appended below.
  config.module_search_paths_set = 1;
  // The chain stops at the first failure, so *error keeps that reason and the interpreter is not
  // started with half its paths. The config is cleared on either outcome.
  const bool pathsSet = appendPath(config, TAVLO_PYTHON_STDLIB, error) && appendPath(config, TAVLO_PYTHON_DYNLOAD, error);
  const bool started = pathsSet && !failed(Py_InitializeFromConfig(&config), error);
  PyConfig_Clear(&config);
  return started;
}

}  // namespace tavlo_python
