// Walking a traceback and printing it in the runtime's standard form.
#include "platform/python/traceback_frames.h"

#include <climits>
#include <string_view>

#include "platform/python/exception_text.h"

namespace tavlo_python {

namespace {

// Where a compile failure's frame is kept on the exception object.
constexpr const char* kCompileFrameAttribute = "__tavlo_compile_frame__";
// Matched at the start of the file name: "<frozen importlib._bootstrap>" is skipped, "game.py" is
// kept.
constexpr std::string_view kFrozenPrefix = "<frozen ";

// Null, a non-string and a text that has no UTF-8 form (a lone surrogate) all give an empty
// string. The error is cleared so that building a report leaves no new exception behind.
std::string utf8OrEmpty(PyObject* text) {
  if (!text || !PyUnicode_Check(text)) return {};
  Py_ssize_t size = 0;
  const char* bytes = PyUnicode_AsUTF8AndSize(text, &size);
  if (!bytes) {
    PyErr_Clear();
    return {};
  }
  return std::string(bytes, static_cast<std::size_t>(size));
}

// Keeps a line in 0 to INT32_MAX; the -1 of a failed PyLong_AsLong becomes 0.
std::int32_t clampedLine(long line) {
  if (line > INT32_MAX) return INT32_MAX;
  if (line < 0) return 0;
  return static_cast<std::int32_t>(line);
}

void appendCompileFrame(PyObject* exception, std::vector<PythonFrame>& frames) {
  PyObject* found = nullptr;
  PyRef key(PyUnicode_InternFromString(kCompileFrameAttribute));
  // The lookup answers 1 when found, 0 when absent and -1 on an error; the last two both mean no
  // frame to add.
  if (!key || _PyObject_LookupAttr(exception, key.get(), &found) <= 0) {
    PyErr_Clear();
    return;
  }
  // The lookup handed over a new reference, which `frame` now releases on every path below.
  PyRef frame(found);
  if (!PyTuple_Check(found) || PyTuple_GET_SIZE(found) != 2) return;
  const long line = PyLong_AsLong(PyTuple_GET_ITEM(found, 1));
  // -1 is also a valid number, so only the pending exception tells a failed conversion.
  if (PyErr_Occurred()) {
    PyErr_Clear();
    return;
  }
  frames.push_back({utf8OrEmpty(PyTuple_GET_ITEM(found, 0)), "<module>", clampedLine(line)});
}

}  // namespace

std::vector<PythonFrame> tracebackFrames(PyObject* exception) {
  std::vector<PythonFrame> frames;
  PyRef traceback(PyException_GetTraceback(exception));
  // The entries are borrowed: `traceback` holds the first one and each entry holds the next. A
  // skipped frame still advances, since the step is part of the loop header.
  for (PyObject* entry = traceback.get(); entry && PyTraceBack_Check(entry);
       entry = reinterpret_cast<PyObject*>(reinterpret_cast<PyTracebackObject*>(entry)->tb_next)) {
    auto* record = reinterpret_cast<PyTracebackObject*>(entry);
    // PyFrame_GetCode returns a new reference, held here while the names are read.
    PyRef code(reinterpret_cast<PyObject*>(PyFrame_GetCode(record->tb_frame)));
    const auto* codeObject = reinterpret_cast<PyCodeObject*>(code.get());
    PythonFrame frame{utf8OrEmpty(codeObject->co_filename), utf8OrEmpty(codeObject->co_name), 0};
    if (std::string_view(frame.file).starts_with(kFrozenPrefix)) continue;
    PyRef line(PyObject_GetAttrString(entry, "tb_lineno"));
    frame.line = line && PyLong_Check(line.get()) ? clampedLine(PyLong_AsLong(line.get())) : 0;
    // Drops what a failed attribute lookup or an overflowing conversion left pending.
    PyErr_Clear();
    frames.push_back(std::move(frame));
  }
  appendCompileFrame(exception, frames);
  return frames;
}

void attachCompileFrame(PyObject* exception, const std::string& file, std::int32_t line) {
  // "s#" takes the length as Py_ssize_t, hence the cast.
  PyRef frame(Py_BuildValue("(s#i)", file.data(), static_cast<Py_ssize_t>(file.size()), line));
  // When marking fails, the exception simply prints without this frame.
  if (!frame || PyObject_SetAttrString(exception, kCompileFrameAttribute, frame.get()) < 0) PyErr_Clear();
}

std::string formatTraceback(PyObject* exception) {
  std::string text = "Traceback (most recent call last):\n";
  for (const PythonFrame& frame : tracebackFrames(exception)) {
    text += "  File \"" + frame.file + "\", line " + std::to_string(frame.line) + ", in " + frame.function + "\n";
  }
  text += exceptionTypeName(exception);
  const std::string message = exceptionText(exception);
  if (!message.empty()) text += ": " + message;
  text += "\n";
  return text;
}

}  // namespace tavlo_python
