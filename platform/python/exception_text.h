// What an exception says, read without raising: its type's name, its text, its
// first argument and, for a SyntaxError, where in the source it points. Every
// reader here leaves no exception pending, whatever the object's own methods do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/python/python_api.h"

namespace tavlo_python {

// The type's own name, without its module ("ValueError", "MyError").
std::string exceptionTypeName(PyObject* exception);
// str(exception); empty when that raised.
std::string exceptionText(PyObject* exception);
// The first argument when it is a str or bytes; none otherwise.
std::optional<std::string> firstArgumentText(PyObject* exception);

// A SyntaxError's place in the source.
struct SourceLocation {
  std::string file;
  std::int32_t line = 0;
  std::int32_t column = 0;
  std::string text;  // the source line, without its line break
};
// Only for an exception of exactly SyntaxError whose second argument is a tuple of
// (str, int, int, str, ...); none for anything else (subclasses included).
std::optional<SourceLocation> syntaxLocation(PyObject* exception);

}  // namespace tavlo_python
