// The `storage` singleton of the `tavlo` module: the game's persistent values in the
// current engine's World, which the engine saves when they changed.
#pragma once

#include "platform/python/python_api.h"

// The singleton, made on first use; null with the exception pending on failure.
PyObject* storageObject();
