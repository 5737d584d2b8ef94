#pragma once
// Method numbers by name: each is the method's index in detail::kMethodNames.

#include <cstdint>

#include "script/vm/method_list.h"

namespace tavlo_script::detail {

#define TAVLO_METHOD_ID(id, name) k##id,
enum MethodId : std::uint16_t { TAVLO_METHODS(TAVLO_METHOD_ID) };
#undef TAVLO_METHOD_ID

}  // namespace tavlo_script::detail
