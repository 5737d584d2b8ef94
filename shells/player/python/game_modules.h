// The modules a game sees. Each boot makes a fresh module table: first the built-in
// modules (`tavlo`, the game's `builtins`, `math`, `micropython`, `array`,
// `collections`, `struct`, `gc`), then, as they are imported, the game package's own
// modules. Game code imports only through this table's `__import__`, which lives in
// the game's builtins, so the standard library never sees a game file and a game
// never finds a module outside this list. The game's builtins lack `open`, `input`,
// `breakpoint` and `help` (reading standard input would stop the main loop); this is
// parity with the player's runtime, not a sandbox.
#pragma once

#include <string_view>

#include "platform/python/python_api.h"

// A fresh module table (a dict of name to module); null with the exception pending
// when a built-in module could not be made.
tavlo_python::PyRef makeGameModules();

// Imports `name` (absolute, no from-list) as the game's `import name` would, giving
// the named module itself; null with the exception pending on failure: ImportError
// "no module named 'NAME'" for a name the package lacks, or what its body raised.
tavlo_python::PyRef importGameModule(PyObject* modules, std::string_view name);
