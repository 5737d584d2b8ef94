// The `render` singleton of the `tavlo` module and its five effect objects: switches
// and strengths of the engine's post effects, read and written in the current
// engine's settings at every access.
#pragma once

#include "platform/python/python_api.h"

// The singleton, made on first use; null with the exception pending on failure.
PyObject* renderObject();
