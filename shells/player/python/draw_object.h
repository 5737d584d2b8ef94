// The `draw` singleton of the `tavlo` module: immediate shapes for this frame.
#pragma once

#include "platform/python/python_api.h"

// The one `draw` object (borrowed), made on first use; null with the exception pending.
PyObject* drawObject();
