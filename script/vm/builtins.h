#pragma once
// The builtin functions, one free function each, reached through VM::call_builtin,
// which has already refused keywords for the builtins that read none. Each checks
// its own argument count and reports failure in the VM's failure record.

#include <cstdint>

#include "script/vm/argument_checks.h"
#include "script/vm/vm.h"

namespace tavlo_script::detail {

namespace builtin {
// Builtin ids: positions in kBuiltinNames.
enum Id : std::uint16_t {
  print, len, range, abs, min, max, int_, float_, str, bool_, sum, list, sorted, enumerate, zip, isinstance,
  round, reversed, any, all, repr, tuple, ord, chr, hex, dict, next, set, type, hasattr, getattr, callable,
  divmod, pow, bin, oct, map, filter, iter, format,
};
}  // namespace builtin

using BuiltinFunction = bool (*)(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);

// Texts, printing and introspection (builtins_values.cpp).
bool builtin_print(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_len(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_str(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_repr(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_bool(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_chr(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_ord(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_hex(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_oct(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_bin(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_format(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);

// Types and attributes (builtins_introspection.cpp).
bool builtin_type(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_isinstance(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_callable(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_hasattr(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_getattr(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);

// Numbers (builtins_numbers.cpp).
bool builtin_abs(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_int(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_float(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_round(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_divmod(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_pow(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);

// Sequences built or consumed item by item (builtins_iterables.cpp).
bool builtin_range(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_list(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_tuple(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_dict(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_set(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_iter(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_next(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_enumerate(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_zip(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_reversed(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_any(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_all(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_map(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_filter(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);

// Reductions and ordering (builtins_ordering.cpp).
bool builtin_min(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_max(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_sum(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);
bool builtin_sorted(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure);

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
