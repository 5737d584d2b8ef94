#pragma once
// The names through which builtins and methods are numbered: a builtin object
// carries its index in kBuiltinNames, a bound method its index in kMethodNames.

#include <cstdint>

#include "script/front/builtin_list.h"
#include "script/vm/method_list.h"

namespace tavlo_script::detail {

#define TAVLO_COUNT_ONE(...) +1
inline constexpr std::uint16_t kBuiltinFunctionCount = 0 TAVLO_BUILTIN_FUNCTIONS(TAVLO_COUNT_ONE);
inline constexpr std::uint16_t kExceptionNameCount = 0 TAVLO_EXCEPTION_NAMES(TAVLO_COUNT_ONE);
inline constexpr std::uint16_t kMethodNameCount = 0 TAVLO_METHODS(TAVLO_COUNT_ONE);
#undef TAVLO_COUNT_ONE

// The builtin functions in builtin order, then the exception names, then null.
extern const char* const kBuiltinNames[kBuiltinFunctionCount + kExceptionNameCount + 1];
extern const char* const kMethodNames[kMethodNameCount];

}  // namespace tavlo_script::detail
