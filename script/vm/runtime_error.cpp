/*
 * Turns error data into text: a table gives each kind its Python-style name, and the formatter
 * ends the traceback with that name and the message.
 */
#include "script/vm/runtime_error.h"

namespace tavlo_script {

const char* runtime_error_name(RuntimeErrorKind kind) {
  // Indexed by the enumerator's number, so a new kind needs its entry at the same position; 8 and
  // 9 both give "TypeError".
  static const char* const kNames[] = {
      "None",           "TypeError",      "NameError",   "IndexError",          "KeyError",
      "ValueError",     "AttributeError", "ZeroDivisionError", "TypeError",     "TypeError",
      "AssertionError", "Error",          "RecursionError", "MemoryError",    "NotImplementedError",
      "OverflowError",
  };
  auto index = static_cast<unsigned>(kind);
  return index < sizeof kNames / sizeof kNames[0] ? kNames[index] : "Error";
}

std::string RuntimeError::format() const {
  std::string out = "Traceback (most recent call last):\n";
  // Frames are stored innermost first, so the reverse walk puts the outermost call on top; with no
  // frames only the heading and last line remain.
  for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
    out += "  in ";
    out += frame->function;
    out += ", line ";
    out += std::to_string(frame->line);
    out += '\n';
    for (const auto& [name, text] : frame->locals) {
      out += "    ";
      out += name;
      out += " = ";
      out += text;
      out += '\n';
    }
  }
  out += runtime_error_name(kind);
  out += ": ";
  out += message;
  out += '\n';
  return out;
}

}  // namespace tavlo_script
