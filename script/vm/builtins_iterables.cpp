// Builtins that consume or build sequences.

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/name_tables.h"
#include "script/vm/vm.h"

namespace tavlo_script {

using detail::fail;

namespace {

enum Builtin : std::uint16_t { range = 2 };

}  // namespace

bool VM::call_iterable_builtin(std::uint16_t id, const CallArgs& args, Value* out, Failure* failure) {
  const char* name = detail::kBuiltinNames[id];
  const std::uint32_t given = args.positional_count;
  switch (id) {
    case range: {
      if (!detail::check_arg_count(name, given, 1, 3, failure)) return false;
      std::int64_t bounds[3] = {0, 0, 1};
      for (std::uint32_t i = 0; i < given; ++i) {
        const Value& v = args.positional[i];
        if (!v.is_int() && !v.is_bool()) {
          return fail(failure, RuntimeErrorKind::type_error,
                      std::string("'") + detail::type_name(v) + "' object cannot be interpreted as an integer");
        }
        // One argument is the stop; two or three start with the start.
        bounds[given == 1 ? 1 : i] = v.is_bool() ? (v.b ? 1 : 0) : v.i;
      }
      if (bounds[2] == 0) return fail(failure, RuntimeErrorKind::value_error, "range() arg 3 must not be zero");
      RangeObj* r = heap_.new_range(bounds[0], bounds[1], bounds[2], false);
      if (!r) return detail::fail_frame_budget(failure);
      *out = Value::object(r);
      return true;
    }

    default: return detail::fail_not_implemented(failure, std::string(name) + "()");
  }
}

}  // namespace tavlo_script
