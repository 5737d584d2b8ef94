#pragma once
// Runtime errors of Tavlo Script. There is no exception handling in the language:
// the first error stops the running call and travels back to the caller of the VM
// as data, with a traceback of the frames that were active when it happened.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavlo_script {

// Kinds carry Python's exception names; three kinds share "TypeError" but stay
// apart so callers can tell a wrong operand from an uncallable value or a call
// whose arguments do not fit.
enum class RuntimeErrorKind : std::uint8_t {
  none = 0,
  type_error = 1,
  name_error = 2,
  index_error = 3,
  key_error = 4,
  value_error = 5,
  attribute_error = 6,
  zero_division_error = 7,
  not_callable = 8,
  argument_mismatch = 9,
  assertion_error = 10,
  error = 11,
  recursion_error = 12,
  memory_error = 13,
  not_implemented_error = 14,
  overflow_error = 15,
};

// "None", "TypeError", ...; "Error" for any value above 15.
const char* runtime_error_name(RuntimeErrorKind kind);

// What a frame of a module's top-level code is called in a traceback, as Python
// calls it (the program itself names that code after its module).
inline constexpr const char* kModuleBodyName = "<module>";

struct TraceFrame {
  std::string function;
  std::string module;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::vector<std::pair<std::string, std::string>> locals;  // name, text of the value
};

struct RuntimeError {
  RuntimeErrorKind kind = RuntimeErrorKind::none;
  std::string message;
  std::vector<TraceFrame> frames;  // innermost first

  bool failed() const { return kind != RuntimeErrorKind::none; }
  // The traceback text, outermost call first, ending with the kind and message.
  std::string format() const;
};

}  // namespace tavlo_script
