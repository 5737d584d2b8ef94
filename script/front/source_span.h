#pragma once

#include <cstdint>

namespace tavlo_script {

// A piece of source: byte offset from 0, line from 1, column from 1 counting
// characters (UTF-8 continuation bytes do not count, a tab counts one), byte length.
struct SourceSpan {
  std::uint32_t offset = 0;
  std::uint32_t line = 1;
  std::uint32_t column = 1;
  std::uint32_t length = 0;
};

}  // namespace tavlo_script
