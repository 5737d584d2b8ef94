// Append-only compact JSON writers into a text builder (Array<char>). Callers
// add braces, brackets, commas and literals themselves with jsonRaw.
#pragma once

#include "editor/base/array.h"

namespace tvu {

// The bytes of a C text, not its NUL.
void jsonRaw(Array<char>& out, const char* text);
// A quoted string; a null text writes "".
void jsonString(Array<char>& out, const char* text);
// "%.6g"; a number that is not finite writes null, which the readers accept.
void jsonNumber(Array<char>& out, double value);
// A comma unless first, the quoted key and a colon.
void jsonKey(Array<char>& out, const char* key, bool first);
// Stores a NUL after the last byte without counting it, so data is a C text.
void jsonEnd(Array<char>& out);

}  // namespace tvu
