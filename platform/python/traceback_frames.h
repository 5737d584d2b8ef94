// The Python frames an exception passed through, as plain records, and the
// traceback text printed from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/python/python_api.h"

namespace tavlo_python {

struct PythonFrame {
  std::string file;
  std::string function;
  std::int32_t line = 0;
};

// The frames of the exception's traceback, outermost first, then the frame of a
// source file that failed to compile (attachCompileFrame). The interpreter's own
// import machinery ("<frozen ...>" files) is left out.
std::vector<PythonFrame> tracebackFrames(PyObject* exception);

// Marks a SyntaxError raised while compiling `file` with the frame of that file's
// body at `line`, so that reports name the line as they do for a running frame.
void attachCompileFrame(PyObject* exception, const std::string& file, std::int32_t line);

// "Traceback (most recent call last):", one "  File "F", line N, in NAME" line per
// frame outermost first, then "TYPE: TEXT" ("TYPE" alone when the text is empty);
// every line ends in "\n". No source lines and no chained exceptions.
std::string formatTraceback(PyObject* exception);

}  // namespace tavlo_python
