// Builtins that ask what a value is: its type, whether it matches a class,
// whether it can be called, and its attributes by name.

#include <cstring>
#include <vector>

#include "script/vm/argument_checks.h"
#include "script/vm/builtins.h"
#include "script/vm/library.h"
#include "script/vm/vm_library.h"

namespace tavlo_script::detail {

namespace {

// The type names whose builtin doubles as the type itself.
constexpr const char* kTypeBuiltins[] = {"range", "int", "float", "str", "bool", "list", "tuple", "dict", "set"};

// Whether a value is an instance of the class a builtin object stands for.
bool matches_builtin(const Value& x, std::uint16_t id) {
  // Null for a value that carries no object, so each case below tests o before it reads the kind.
  const Object* o = object_of(x);
  switch (id) {
    case builtin::range: return o && o->kind == ObjectKind::range;
    // A bool counts as an int, but the reverse does not hold: isinstance(True, int) is true,
    // isinstance(1, bool) is false.
    case builtin::int_: return x.is_int() || x.is_bool();
    case builtin::float_: return x.is_float();
    case builtin::str: return o && o->kind == ObjectKind::string;
    case builtin::bool_: return x.is_bool();
    case builtin::list: return o && o->kind == ObjectKind::list;
    case builtin::tuple: return x.is_vec2() || (o && o->kind == ObjectKind::tuple);
    // Dicts and sets share one object kind, so only is_set() keeps a set from passing as a dict
    // and a dict as a set.
    case builtin::dict: return o && o->kind == ObjectKind::dict && !o->is_set();
    case builtin::set: return o && o->kind == ObjectKind::dict && o->is_set();
    default: return false;
  }
}

// Matches a class given by its name as text. The plain type name is tried first, then, for objects
// alone, the name the VM reports on inspection. An empty name matches nothing.
bool matches_name(const VM& vm, const Value& x, std::string_view name) {
  if (name.empty()) return false;
  if (name == type_name(x)) return true;
  return object_of(x) && name == vm.inspect_type_name(x);
}

}  // namespace

// A type name listed in kTypeBuiltins is answered with the VM's global of that name, so the result
// can go straight back into isinstance(). Any other name becomes a newly made string, which can
// fail for want of room.
bool builtin_type(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("type", args.positional_count, 1, 1, failure)) return false;
  const char* name = type_name(args.positional[0]);
  for (const char* type : kTypeBuiltins) {
    if (std::strcmp(name, type) == 0) {
      *out = vm.global(type);
      return true;
    }
  }
  return vm.make_string(std::string("<class '") + name + "'>", out, failure);
}

bool builtin_isinstance(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("isinstance", args.positional_count, 2, 2, failure)) return false;
  const Value& x = args.positional[0];
  // Classes nest in tuples and lists; a list may even hold itself, so every
  // container is looked into once and the walk keeps its own stack.
  std::vector<Value> pending{args.positional[1]};
  std::vector<const Object*> seen;
  bool result = false;
  while (!pending.empty() && !result) {
    // Copied rather than referenced: the pop destroys the element, and later pushes may move the
    // array.
    const Value classinfo = pending.back();
    pending.pop_back();
    const Object* o = object_of(classinfo);
    // An entry without an object is passed over, as is an object of a kind not handled below, so
    // an unsuitable class argument gives False and no TypeError.
    if (!o) continue;
    if (o->kind == ObjectKind::builtin) {
      result = matches_builtin(x, static_cast<const BuiltinObj*>(o)->number);
    } else if (o->kind == ObjectKind::string) {
      result = matches_name(vm, x, string_of(classinfo));
    } else if (o->kind == ObjectKind::tuple || o->kind == ObjectKind::list) {
      const Value* items;
      std::uint32_t count;
      // The kind was tested just above, so this is known to be a sequence and the returned flag is
      // not looked at.
      as_sequence(classinfo, &items, &count);
      bool visited = false;
      // Compared by address, not by content: two equal but separate lists are both walked, while a
      // list met again through itself is dropped.
      for (const Object* s : seen) visited = visited || s == o;
      if (visited) continue;
      seen.push_back(o);
      // Pushed last first, so the first class is tried first.
      for (std::uint32_t i = count; i > 0; --i) pending.push_back(items[i - 1]);
    }
  }
  *out = Value::boolean(result);
  return true;
}

bool builtin_callable(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("callable", args.positional_count, 1, 1, failure)) return false;
  bool result = false;
  if (const Object* o = object_of(args.positional[0])) {
    if (o->kind == ObjectKind::function || o->kind == ObjectKind::builtin || o->kind == ObjectKind::method) {
      result = true;
    } else if (o->kind == ObjectKind::native) {
      // A native object is callable only if its row is a function. The row is checked against both
      // ends of the registry before it indexes it.
      const std::int32_t row = static_cast<const NativeObj*>(o)->ref.row;
      const auto& rows = vm.registry().rows();
      result = row >= 0 && static_cast<std::size_t>(row) < rows.size() && rows[row].kind == NativeKind::function;
    }
  }
  *out = Value::boolean(result);
  return true;
}

bool builtin_hasattr(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("hasattr", args.positional_count, 2, 2, failure)) return false;
  // Checked before string_of reads the value as text. The same order holds in getattr().
  if (!as_string(args.positional[1])) {
    return fail(failure, RuntimeErrorKind::type_error, "hasattr(): attribute name must be string");
  }
  *out = Value::boolean(vm.has_attribute(args.positional[0], string_of(args.positional[1])));
  return true;
}

bool builtin_getattr(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("getattr", args.positional_count, 2, 3, failure)) return false;
  if (!as_string(args.positional[1])) return fail(failure, RuntimeErrorKind::type_error, "attribute name must be string");
  if (vm.load_attribute(args.positional[0], string_of(args.positional[1]), out, failure)) return true;
  // The default stands in for a missing attribute alone; any other failure goes to the caller even
  // when a default was given. Once the default is used, the failure record must be cleared, since
  // the call then reports success.
  if (failure->kind != RuntimeErrorKind::attribute_error || args.positional_count < 3) return false;
  *failure = VM::Failure{};
  *out = args.positional[2];
  return true;
}

}  // namespace tavlo_script::detail
