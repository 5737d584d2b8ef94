// Reading native functions' arguments with the runtime's own errors for a wrong kind.
#pragma once

#include <string_view>

#include "platform/python/python_api.h"

namespace tavlo_python {

// The UTF-8 text of a str argument of `function`; false with TypeError pending
// ("log() argument must be str, not int") for anything else. The text lives as long
// as the argument.
bool textArgument(PyObject* argument, const char* function, std::string_view* text);

}  // namespace tavlo_python
