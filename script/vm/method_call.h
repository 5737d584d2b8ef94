#pragma once
// One call of a method of a string or container, as the dispatcher hands it on to
// the group of methods that carries it out.

#include <cstdint>

#include "script/vm/vm_library.h"

namespace tavlo_script::detail {

struct MethodCall {
  VM& vm;
  std::uint16_t id;
  const char* name;  // as kMethodNames gives it
  const Value& receiver;
  const VM::CallArgs& args;
  Value* out;
  VM::Failure* failure;

  // Positional argument i, or null when fewer were given.
  const Value* arg(std::uint32_t i) const { return i < args.positional_count ? &args.positional[i] : nullptr; }
};

}  // namespace tavlo_script::detail
