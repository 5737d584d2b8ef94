#pragma once
// The builtin functions, one free function each, reached through VM::call_builtin,
// which has already refused keywords for the builtins that read none. Each checks
// its own argument count and reports failure in the VM's failure record.

#include <cstdint>

#include "script/front/builtin_list.h"
#include "script/vm/argument_checks.h"
#include "script/vm/vm_library.h"

namespace tavlo_script::detail {

namespace builtin {
// Builtin ids: positions in kBuiltinNames.
#define TAVLO_BUILTIN_ID(id, name) id,
enum Id : std::uint16_t { TAVLO_BUILTIN_FUNCTIONS(TAVLO_BUILTIN_ID) };
#undef TAVLO_BUILTIN_ID
}  // namespace builtin

using BuiltinFunction = bool (*)(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);

// builtin_<name> for each builtin function; the call table in builtins_call.cpp is
// built from the same list, so a builtin without its function does not link.
#define TAVLO_BUILTIN_DECLARATION(id, name) \
  bool builtin_##name(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
TAVLO_BUILTIN_FUNCTIONS(TAVLO_BUILTIN_DECLARATION)
#undef TAVLO_BUILTIN_DECLARATION

// Where they live: texts, printing and introspection in builtins_values.cpp; types
// and attributes in builtins_introspection.cpp; numbers in builtins_numbers.cpp;
// sequences built or consumed item by item in builtins_iterables.cpp; reductions
// and ordering in builtins_ordering.cpp.

// The positional argument at `index`, else the keyword of that name, else null.
inline const Value* positional_or_keyword(const VM::CallArgs& args, std::uint32_t index, std::string_view keyword) {
  return index < args.positional_count ? &args.positional[index] : find_keyword(args, keyword);
}

// Whether `count` values could be held at all within the frame region's cap, so
// that a temporary array never grows past what its result could occupy;
// MemoryError "frame budget exhausted" when not.
inline bool room_for_values(const Heap& heap, std::uint64_t count, VM::Failure* failure) {
  return count <= heap.frame_budget() / sizeof(Value) || fail_frame_budget(failure);
}

}  // namespace tavlo_script::detail
