// The `time` singleton of the `tavlo` module: the engine's fixed clock, read afresh
// on every access and never written.
#pragma once

#include "platform/python/python_api.h"

// The singleton, made on first use; null with the exception pending on failure.
PyObject* timeObject();
