// Methods of lists, tuples, dicts and sets; strings go on to their own table.
// A persistent receiver escapes what it stores and releases what it drops.

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/name_tables.h"
#include "script/vm/vm.h"

namespace tavlo_script {

using detail::fail;

namespace {

enum Method : std::uint16_t { append = 0, sort = 10, update = 23 };

}  // namespace

bool VM::call_method(std::uint16_t id, const Value& receiver, const CallArgs& args, Value* out, Failure* failure) {
  *out = Value{};
  Object* o = object_of(receiver);
  const char* name = id < detail::kMethodNameCount ? detail::kMethodNames[id] : "?";
  if (!detail::method_applies(o, id)) {
    return fail(failure, RuntimeErrorKind::attribute_error,
                std::string("'") + detail::type_name(receiver) + "' object has no attribute '" + name + "'");
  }
  if (o->kind == ObjectKind::string) return string_method(id, receiver, args, out, failure);
  if (args.keyword_count > 0 && id != sort && id != update) {
    return fail(failure, RuntimeErrorKind::type_error,
                std::string(detail::type_name(receiver)) + "." + name + "() takes no keyword arguments");
  }
  const bool persistent = !heap_.in_frame_region(o);
  if (o->kind == ObjectKind::list && id == append) {
    if (!detail::check_method_arg_count(receiver, name, args.positional_count, 1, 1, failure)) return false;
    if (!heap_.list_push(static_cast<ListObj*>(o), detail::store_value_for(heap_, persistent, args.positional[0]))) {
      return detail::fail_frame_budget(failure);
    }
    return true;
  }
  return detail::fail_not_implemented(failure, std::string(detail::type_name(receiver)) + "." + name);
}

}  // namespace tavlo_script
