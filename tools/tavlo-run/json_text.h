// The pieces of JSON text the runner writes: strings that are always valid JSON
// (control bytes escaped, bytes outside well-formed UTF-8 as U+FFFD) and 32-bit
// floats in the shortest form that reads back as the same float.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavlo_run {

void appendJsonString(std::string& out, std::string_view text);
// Non-finite values as null.
void appendJsonFloat(std::string& out, float value);
void appendJsonInt(std::string& out, std::int64_t value);

}  // namespace tavlo_run
