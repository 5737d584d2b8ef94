// The one door to every builtin: keyword checks shared by all of them, then the
// builtin itself, by the family it belongs to.

#include "script/vm/argument_checks.h"
#include "script/vm/name_tables.h"
#include "script/vm/vm.h"

namespace tavlo_script {

namespace {

enum Builtin : std::uint16_t {
  print = 0, len, range, abs, min, max, int_, float_, str, bool_, sum, list, sorted, enumerate, zip, isinstance,
  round, reversed, any, all, repr, tuple, ord, chr, hex, dict, next, set, type, hasattr, getattr, callable, divmod,
  pow, bin, oct, map, filter, iter, format,
};

// Builtins that read keyword arguments themselves (set reads none and ignores them).
bool reads_own_keywords(std::uint16_t id) {
  switch (id) {
    case print: case min: case max: case int_: case sum: case sorted: case enumerate: case round: case dict:
    case pow: case set: return true;
    default: return false;
  }
}

// The builtins that consume or build sequences; the rest work on single values.
bool works_on_iterables(std::uint16_t id) {
  switch (id) {
    case range: case min: case max: case sum: case list: case sorted: case enumerate: case zip: case reversed:
    case any: case all: case tuple: case dict: case next: case set: case map: case filter: case iter: return true;
    default: return false;
  }
}

}  // namespace

bool VM::call_builtin(std::uint16_t id, const CallArgs& args, Value* out, Failure* failure) {
  const std::uint16_t named = detail::kBuiltinFunctionCount + detail::kExceptionNameCount;
  if (id >= named) return detail::fail(failure, RuntimeErrorKind::not_callable, "no such builtin");
  const char* name = detail::kBuiltinNames[id];
  if (!reads_own_keywords(id) && !detail::check_keywords(name, args, {}, failure)) return false;
  if (id >= detail::kBuiltinFunctionCount) {
    return detail::fail(failure, RuntimeErrorKind::not_implemented_error, std::string(name) + "() is not implemented");
  }
  return works_on_iterables(id) ? call_iterable_builtin(id, args, out, failure)
                                : call_value_builtin(id, args, out, failure);
}

}  // namespace tavlo_script
