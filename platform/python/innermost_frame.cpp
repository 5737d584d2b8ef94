// Reading the running frame from the interpreter's thread state.
#include "platform/python/innermost_frame.h"

namespace tavlo_python {

std::optional<PythonFrame> innermostFrame() {
  if (!Py_IsInitialized()) return std::nullopt;
  PyFrameObject* frame = PyEval_GetFrame();
  if (!frame) return std::nullopt;
  // PyFrame_GetCode returns a new reference, which PyRef releases at the end; the frame from
  // PyEval_GetFrame is borrowed and must not be released.
  PyRef code(reinterpret_cast<PyObject*>(PyFrame_GetCode(frame)));
  const auto* codeObject = reinterpret_cast<PyCodeObject*>(code.get());
  PythonFrame found;
  Py_ssize_t size = 0;
  if (const char* file = PyUnicode_AsUTF8AndSize(codeObject->co_filename, &size)) found.file.assign(file, static_cast<std::size_t>(size));
  if (const char* name = PyUnicode_AsUTF8AndSize(codeObject->co_name, &size)) found.function.assign(name, static_cast<std::size_t>(size));
  // A name that cannot be UTF-8 leaves its field empty and an exception set, which must not
  // surface later in the running code.
  PyErr_Clear();
  found.line = PyFrame_GetLineNumber(frame);
  return found;
}

}  // namespace tavlo_python
