// A Python exception as the Engine's error record.
#pragma once

#include "engine/engine_records.h"
#include "platform/python/python_api.h"

// Type name and first str argument (empty otherwise), up to 16 frames innermost
// first, and, for a SyntaxError itself, its (file, line, column, text) location;
// every text cut on a whole character. Raises nothing.
TvException pythonExceptionRecord(PyObject* exception);
