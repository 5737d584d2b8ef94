// The `world` singleton of the `tavlo` module and its class `World`: finding,
// spawning and destroying entities of the current engine's World.
#pragma once

#include "platform/python/python_api.h"

// The class, readied on first use; null with the exception pending on failure.
PyTypeObject* worldType();

// The singleton, made on first use; null with the exception pending on failure.
PyObject* worldObject();
