// The numbers in the runner's JSON text: 32-bit floats in the shortest form that
// reads back as the same float, and integers. Strings go through the script
// library's JSON string writer.
#pragma once

#include <cstdint>
#include <string>

namespace tavlo_run {

// Non-finite values as null.
void appendJsonFloat(std::string& out, float value);
void appendJsonInt(std::string& out, std::int64_t value);

}  // namespace tavlo_run
