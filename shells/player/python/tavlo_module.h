// The built-in module `tavlo` through which games reach the engine.
#pragma once

#include "platform/python/python_api.h"

// The module for a fresh boot: its table in order (`__name__`, `log`, the component
// and buffer classes with `Entity` among them, the mesh modes, `draw`, `World`, the
// vector classes, then the singletons), closed to writes. Null with the exception
// pending when it could not be made.
tavlo_python::PyRef makeTavloModule();
