// The built-in module `tavlo` through which games reach the engine.
#pragma once

#include "platform/python/python_api.h"

// The module for a fresh boot: `__name__` "tavlo" and `log`. Null with the exception
// pending when it could not be made.
tavlo_python::PyRef makeTavloModule();
