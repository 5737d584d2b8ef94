// The game's `__import__`: dotted names as folders, packages by "__init__.py",
// relative imports from a module's package, and from-lists that load submodules.
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/python/exception_text.h"
#include "platform/python/guarded_call.h"
#include "platform/python/traceback_frames.h"
#include "shells/player/python/game_modules.h"
#include "shells/player/python/game_import_internal.h"
#include "shells/player/python/import_check.h"

using tavlo_python::PyRef;

namespace {

// Turns an import request into modules held in the table that is passed along as `modules`. A
// relative name is first made absolute; loadChain then walks its dotted prefixes from the left,
// and loadModule takes each from the table or has runPackageModule compile and run its file.
// Bodies that import come back in through gameImportFunction, so these functions are re-entered
// while a module is half loaded. Load::missing carries no exception out of loadModule; loadChain
// is where it becomes an ImportError.
constexpr std::string_view kSourceSuffix = ".py";
constexpr std::string_view kPrecompiledSuffix = ".mpy";
constexpr std::string_view kPackageFile = "/__init__.py";

enum class Load { found, missing, failed };

// "a.b.c" becomes "a/b/c", the form checkImportPath expects.
std::string folderPath(std::string_view dotted) {
  std::string path(dotted);
  for (char& c : path) {
    if (c == '.') c = '/';
  }
  return path;
}

void raiseMissing(const std::string& name) {
  PyErr_Format(PyExc_ImportError, "no module named '%s'", name.c_str());
}

// The file's bytes through the delegate; an unreadable file reads as empty.
std::string readSource(EngineDelegate* delegate, const std::string& file) {
  // A null result gives length 0 below, whatever the delegate left in `size`.
  std::size_t size = 0;
  const std::uint8_t* bytes = delegate->readAsset(file, &size);
  std::string source(reinterpret_cast<const char*>(bytes), bytes ? size : 0);
  // The string above has copied the bytes, so they can be handed back here.
  delegate->closeAsset(bytes);
  return source;
}

// Compiles a game file; a SyntaxError (IndentationError included) gets the frame of
// the file's body at its line, so reports name the line.
PyRef compileSource(const std::string& source, const std::string& file) {
  // The compiler takes a C string and would stop at the first null byte, silently running only the
  // part before it.
  if (std::memchr(source.data(), '\0', source.size())) {
    PyErr_SetString(PyExc_ValueError, "source code string cannot contain null bytes");
    return PyRef();
  }
  PyRef code(Py_CompileStringExFlags(source.c_str(), file.c_str(), Py_file_input, nullptr, -1));
  if (code || !PyErr_ExceptionMatches(PyExc_SyntaxError)) return code;
  // The error is set aside so that the attribute lookup below runs with no exception pending, and
  // is put back at the end.
  PyRef error = tavlo_python::takeException();
  PyRef line(PyObject_GetAttrString(error.get(), "lineno"));
  const long lineNumber = line && PyLong_Check(line.get()) ? PyLong_AsLong(line.get()) : 0;
  // Drops an error from the lookup or the integer conversion, so that the syntax error is the one
  // reported.
  PyErr_Clear();
  tavlo_python::attachCompileFrame(error.get(), file, static_cast<std::int32_t>(lineNumber));
  tavlo_python::restoreException(std::move(error));
  return PyRef();
}

// Borrowed from the table, or null when it has no "builtins" entry. The caller must not release
// it.
PyObject* gameBuiltins(PyObject* modules) {
  PyObject* builtins = PyDict_GetItemString(modules, "builtins");
  return builtins ? PyModule_GetDict(builtins) : nullptr;
}

// Runs one module of the package, entered into the table before its body runs so
// that imports in a cycle find it; a body that fails takes it out again.
Load runPackageModule(PyObject* modules, const std::string& name, const std::string& file, bool package,
                      PyRef* module) {
  // loadModule comes here only after checkImportPath found an asset, which it cannot do without a
  // delegate.
  EngineDelegate* delegate = tv_current_engine ? tv_current_engine->delegate : nullptr;
  PyRef code = compileSource(readSource(delegate, file), file);
  if (!code) return Load::failed;
  PyRef made(PyModule_New(name.c_str()));
  if (!made) return Load::failed;
  PyObject* globals = PyModule_GetDict(made.get());
  const std::size_t dot = name.rfind('.');
  // Package "a.b" gets "a.b", module "a.b" gets "a", and top-level module "a" gets an empty text,
  // which resolveRelative refuses as having no parent.
  const std::string parent = package ? name : (dot == std::string::npos ? std::string() : name.substr(0, dot));
  PyRef fileText(PyUnicode_FromStringAndSize(file.data(), static_cast<Py_ssize_t>(file.size())));
  PyRef packageText(PyUnicode_FromStringAndSize(parent.data(), static_cast<Py_ssize_t>(parent.size())));
  PyObject* builtins = gameBuiltins(modules);
  // Without `__builtins__` the body would run with builtins the interpreter picks, not with this
  // table's, whose `__import__` leads back here.
  if (!fileText || !packageText || !builtins || PyDict_SetItemString(globals, "__builtins__", builtins) < 0 ||
      PyDict_SetItemString(globals, "__file__", fileText.get()) < 0 ||
      PyDict_SetItemString(globals, "__package__", packageText.get()) < 0) {
    return Load::failed;
  }
  if (package) {
    // "lib/__init__.py" less the 12 characters of kPackageFile leaves "lib". Having `__path__` at
    // all is what isPackage tests.
    PyRef path(Py_BuildValue("[s#]", file.data(), static_cast<Py_ssize_t>(file.size() - kPackageFile.size())));
    if (!path || PyDict_SetItemString(globals, "__path__", path.get()) < 0) return Load::failed;
  }
  if (PyDict_SetItemString(modules, name.c_str(), made.get()) < 0) return Load::failed;
  // One dict serves as globals and locals, so names assigned at the top of the body become the
  // module's attributes.
  PyRef result(PyEval_EvalCode(code.get(), globals, globals));
  if (!result) {
    // Held aside because the removal below can fail too, for instance when the body took its own
    // entry out; the body's error is the one to report. Submodules it had already loaded stay in
    // the table.
    PyRef raised = tavlo_python::takeException();
    PyDict_DelItemString(modules, name.c_str());
    PyErr_Clear();
    tavlo_python::restoreException(std::move(raised));
    return Load::failed;
  }
  *module = std::move(made);
  return Load::found;
}

// One module by its full name: from the table, else from the package.
Load loadModule(PyObject* modules, const std::string& name, PyRef* module) {
  // This also finds a module whose body is still running, so in an import cycle the importer may
  // see it without its later names.
  if (PyObject* held = PyDict_GetItemString(modules, name.c_str())) {
    *module = PyRef::borrowed(held);
    return Load::found;
  }
  EngineDelegate* delegate = tv_current_engine ? tv_current_engine->delegate : nullptr;
  const std::string path = folderPath(name);
  if (checkImportPath(delegate, path) == ImportCheck::package) {
    return runPackageModule(modules, name, path + std::string(kPackageFile), true, module);
  }
  const std::string source = path + std::string(kSourceSuffix);
  // Asked again with the suffix, because `file` for the bare path can also mean an asset with
  // exactly that name and no ".py".
  if (checkImportPath(delegate, source) == ImportCheck::file) return runPackageModule(modules, name, source, false, module);
  // Checked last, so a source file beside the precompiled one wins, and a lone ".mpy" gets a
  // clearer error than a missing module.
  if (checkImportPath(delegate, path + std::string(kPrecompiledSuffix)) == ImportCheck::file) {
    PyErr_Format(PyExc_ImportError, "cannot import '%s': precompiled .mpy modules are not supported", name.c_str());
    return Load::failed;
  }
  return Load::missing;
}

// Loads every package on the way to `name` and `name` itself, binding each to its parent.
Load loadChain(PyObject* modules, const std::string& name, PyRef* module) {
  std::size_t end = 0;
  PyRef parent;
  while (true) {
    // The first search starts at 0, later ones just past the last dot. "a.b.c" gives "a", "a.b"
    // and, when no dot is left, the whole name.
    end = name.find('.', end + (end == 0 ? 0 : 1));
    const std::string prefix = name.substr(0, end);
    PyRef loaded;
    const Load load = loadModule(modules, prefix, &loaded);
    // Names the prefix that was not found: importing "a.b.c" without "a.b" reports 'a.b'.
    if (load == Load::missing) raiseMissing(prefix);
    if (load != Load::found) return load;
    // Lets `a.b` be read as an attribute after `import a.b`. It is done for modules taken from the
    // table too.
    if (parent) {
      const std::string child = prefix.substr(prefix.rfind('.') + 1);
      if (PyObject_SetAttrString(parent.get(), child.c_str(), loaded.get()) < 0) return Load::failed;
    }
    parent = std::move(loaded);
    if (end == std::string::npos) break;
  }
  *module = std::move(parent);
  return Load::found;
}

// The absolute name of a relative import `level` packages up from the importer's package.
bool resolveRelative(PyObject* globals, const std::string& name, int level, std::string* resolved) {
  PyObject* package = globals && PyDict_Check(globals) ? PyDict_GetItemString(globals, "__package__") : nullptr;
  const char* packageText = package && PyUnicode_Check(package) ? PyUnicode_AsUTF8(package) : nullptr;
  if (!packageText || packageText[0] == '\0') {
    PyErr_Clear();
    PyErr_SetString(PyExc_ImportError, "attempted relative import with no known parent package");
    return false;
  }
  std::string base = packageText;
  // Starts at 1 because a single dot means the importer's own package; each further dot drops one
  // trailing part.
  for (int up = 1; up < level; ++up) {
    const std::size_t dot = base.rfind('.');
    if (dot == std::string::npos) {
      PyErr_SetString(PyExc_ImportError, "attempted relative import beyond top-level package");
      return false;
    }
    base.resize(dot);
  }
  *resolved = name.empty() ? base : base + "." + name;
  return true;
}

bool isPackage(PyObject* module) {
  PyObject* dict = PyModule_Check(module) ? PyModule_GetDict(module) : nullptr;
  return dict && PyDict_GetItemString(dict, "__path__");
}

// `from package import name`: a name the package does not hold yet may be a submodule.
bool loadFromList(PyObject* modules, const std::string& name, PyObject* module, PyObject* fromList) {
  // Modules that are not packages have no submodules to load, so `from math import sqrt` ends
  // here.
  if (!fromList || fromList == Py_None || !isPackage(module)) return true;
  PyRef items(PySequence_Fast(fromList, "from-list must be a sequence"));
  if (!items) return false;
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(items.get()); ++i) {
    PyObject* item = PySequence_Fast_GET_ITEM(items.get(), i);
    const char* itemText = PyUnicode_Check(item) ? PyUnicode_AsUTF8(item) : nullptr;
    // An entry that is no str, or cannot be encoded, is skipped without an error.
    if (!itemText) {
      PyErr_Clear();
      continue;
    }
    // A star loads no submodules, and an attribute the package already has wins over a submodule
    // of that name.
    if (std::strcmp(itemText, "*") == 0 || PyObject_HasAttr(module, item)) continue;
    PyRef submodule;
    // A name that is no submodule is left for the from-import's own error; a
    // submodule that fails reports its own.
    if (loadChain(modules, name + "." + itemText, &submodule) == Load::failed) return false;
    // A missing submodule leaves loadChain's ImportError pending; returning success with it set
    // would break the import call.
    PyErr_Clear();
  }
  return true;
}

}  // namespace

PyRef importGameModule(PyObject* modules, std::string_view name) {
  PyRef module;
  if (loadChain(modules, std::string(name), &module) != Load::found) return PyRef();
  return module;
}

// What comes back depends on the form: `from a.b import c` gets module "a.b", from which the
// interpreter then reads `c`, while `import a.b` gets "a".
PyObject* gameImportFunction(PyObject* modules, PyObject* args, PyObject* keywords) {
  static const char* kKeywords[] = {"name", "globals", "locals", "fromlist", "level", nullptr};
  const char* nameText = nullptr;
  PyObject* globals = nullptr;
  PyObject* locals = nullptr;
  PyObject* fromList = nullptr;
  int level = 0;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "s|OOOi:__import__", const_cast<char**>(kKeywords), &nameText,
                                   &globals, &locals, &fromList, &level)) {
    return nullptr;
  }
  std::string name = nameText;
  if (level < 0) {
    PyErr_SetString(PyExc_ValueError, "level must be >= 0");
    return nullptr;
  }
  if (level > 0 && !resolveRelative(globals, nameText, level, &name)) return nullptr;
  // An empty name would otherwise be looked up as "/__init__.py".
  if (name.empty()) {
    PyErr_SetString(PyExc_ValueError, "Empty module name");
    return nullptr;
  }
  PyRef module;
  const Load load = loadChain(modules, name, &module);
  if (load != Load::found) return nullptr;
  // An empty tuple counts as no from-list.
  const bool hasFromList = fromList && fromList != Py_None && PyObject_IsTrue(fromList) == 1;
  if (hasFromList) {
    if (!loadFromList(modules, name, module.get(), fromList)) return nullptr;
    return module.release();
  }
  // A relative call without a from-list gets the resolved module, not its top package.
  if (level > 0) return module.release();
  // `import a.b` binds `a`.
  PyObject* top = PyDict_GetItemString(modules, name.substr(0, name.find('.')).c_str());
  // The table only lends its reference; the caller needs one of its own.
  Py_XINCREF(top);
  return top;
}
