// The one door to every builtin: the keyword check shared by the builtins that
// read none, then the builtin itself.

#include "script/vm/argument_checks.h"
#include "script/vm/builtins.h"
#include "script/vm/name_tables.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

namespace detail {
namespace {

// In builtin id order.
#define TAVLO_BUILTIN_FUNCTION(id, name) builtin_##name,
constexpr BuiltinFunction kBuiltins[kBuiltinFunctionCount] = {TAVLO_BUILTIN_FUNCTIONS(TAVLO_BUILTIN_FUNCTION)};
#undef TAVLO_BUILTIN_FUNCTION

// The builtins that read keyword arguments themselves. set() reads none and
// refuses them like every other builtin without keywords.
bool reads_own_keywords(std::uint16_t id) {
  switch (id) {
    case builtin::print: case builtin::min: case builtin::max: case builtin::int_: case builtin::sum:
    case builtin::sorted: case builtin::enumerate: case builtin::round: case builtin::dict: case builtin::pow:
      return true;
    default: return false;
  }
}

}  // namespace
}  // namespace detail

bool VM::call_builtin(std::uint16_t id, const CallArgs& args, Value* out, Failure* failure) {
  using namespace detail;
  const std::uint16_t named = kBuiltinFunctionCount + kExceptionNameCount;
  if (id >= named) return fail(failure, RuntimeErrorKind::not_callable, "no such builtin");
  const char* name = kBuiltinNames[id];
  if (!reads_own_keywords(id) && !check_keywords(name, args, {}, failure)) return false;
  if (id >= kBuiltinFunctionCount) {
    return fail(failure, RuntimeErrorKind::not_implemented_error, std::string(name) + "() is not implemented");
  }
  return kBuiltins[id](*this, args, out, failure);
}

}  // namespace tavlo_script
