// The `screen` singleton of the `tavlo` module: the game's scene size, asked of the
// engine's delegate on every read and never written.
#pragma once

#include "platform/python/python_api.h"

// The singleton, made on first use; null with the exception pending on failure.
PyObject* screenObject();
