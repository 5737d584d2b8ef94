// Where Python code runs now: the innermost running frame's file, function and line.
#pragma once

#include <optional>

#include "platform/python/traceback_frames.h"

namespace tavlo_python {

// None when no Python code is running.
std::optional<PythonFrame> innermostFrame();

}  // namespace tavlo_python
