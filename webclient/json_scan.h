// The reader's grammar, shared by `parse`, the iterator and the accessors: each
// scanner returns the position after what it read, or null when the bytes do not
// hold it.
#pragma once

#include <cstdint>

namespace rk::json_scan {

bool isSpace(char c);
const char* skipSpace(const char* p, const char* end);
const char* scanString(const char* p, const char* end);
const char* scanValue(const char* p, const char* end, uint32_t depth);

}  // namespace rk::json_scan
