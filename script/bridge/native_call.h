#pragma once
// The records that cross from the VM to the engine on every native read, write
// and call.

#include <cstdint>
#include <string_view>

#include "script/values/value.h"

namespace tavlo_script {

// What an engine answer that the frame region has no room for fails with; the
// VM raises it as a MemoryError, as it does its own.
inline constexpr std::string_view kFrameBudgetExhausted = "frame budget exhausted";

// Which engine thing an access addresses: an interface row and four words whose
// meaning depends on the row's receiver kind (an entity's index in a and its
// generation in c; a button's name index, parent row and gamepad index in a, b
// and c; ...). Words that do not apply are -1, so a global row is {row}.
struct NativeRef {
  std::int32_t row = -1;
  std::int32_t a = -1;
  std::int32_t b = -1;
  std::int32_t c = -1;
  std::int32_t d = -1;
};

// The arguments of one native call, read in place: they stay valid only while
// the call runs.
struct NativeArgs {
  // The receiver of a bound engine member (an entity or an engine value); nil otherwise.
  Value self;
  const Value* positional = nullptr;
  std::uint32_t positional_count = 0;
  // One name per keyword value, in call order.
  const std::string_view* keyword_names = nullptr;
  const Value* keyword_values = nullptr;
  std::uint32_t keyword_count = 0;

  // The value of the first keyword with exactly this name; null when there is none.
  const Value* keyword(std::string_view name) const;
};

}  // namespace tavlo_script
