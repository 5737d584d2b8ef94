#pragma once
// The names through which builtins and methods are numbered: a builtin object
// carries its index in kBuiltinNames, a bound method its index in kMethodNames.

#include <cstdint>

namespace tavlo_script::detail {

inline constexpr std::uint16_t kBuiltinFunctionCount = 40;
inline constexpr std::uint16_t kExceptionNameCount = 15;
inline constexpr std::uint16_t kMethodNameCount = 59;

// The 40 builtin functions in builtin order, then the 15 exception names, then null.
extern const char* const kBuiltinNames[kBuiltinFunctionCount + kExceptionNameCount + 1];
extern const char* const kMethodNames[kMethodNameCount];

}  // namespace tavlo_script::detail
