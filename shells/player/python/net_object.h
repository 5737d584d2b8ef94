// The `net` singleton of the `tavlo` module: the running engine's session networking
// (connect, host, send, broadcast, recv, disconnect, stop) and its state.
#pragma once

#include "platform/python/python_api.h"

// The singleton, made on first use; null with the exception pending on failure.
PyObject* netObject();
