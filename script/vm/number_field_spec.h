#pragma once
// What format_number_in_place (library.h) reads of a format specification,
// parsed once for an f-string field's constant (VM::number_field_spec) rather
// than at every formatting of a label.

#include <cstdint>

namespace tavlo_script::detail {

// `usable` is false for a specification the in-place path leaves to the
// general one (empty, refused, grouped, '#', a fill that is not one ASCII
// byte); `made` is false until the specification is parsed.
struct NumberFieldSpec {
  std::uint64_t width = 0;
  std::int64_t precision = -1;
  char fill = ' ';
  char align = 0;  // '<', '>', '^', '=' or 0 when none was given
  char sign = '-';
  char type = 0;
  bool usable = false;
  bool made = false;
};

}  // namespace tavlo_script::detail
