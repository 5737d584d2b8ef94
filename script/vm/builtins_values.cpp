// Builtins over single values: printing, length, numbers, conversions, texts
// and introspection.

#include <cmath>
#include <cstring>

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/name_tables.h"
#include "script/vm/vm.h"

namespace tavlo_script {

using detail::fail;

namespace {

enum Builtin : std::uint16_t { print = 0, len = 1, abs = 3, str = 8, bool_ = 9, repr = 20, callable = 31 };

}  // namespace

bool VM::call_value_builtin(std::uint16_t id, const CallArgs& args, Value* out, Failure* failure) {
  const char* name = detail::kBuiltinNames[id];
  const std::uint32_t given = args.positional_count;
  const Value* arg = args.positional;
  switch (id) {
    case print: {
      if (!detail::check_keywords(name, args, {"sep", "end", "flush", "file"}, failure)) return false;
      const Value* sep = detail::find_keyword(args, "sep");
      const Value* end = detail::find_keyword(args, "end");
      std::string separator = sep && !sep->is_nil() ? to_string(*sep) : " ";
      std::string text;
      for (std::uint32_t i = 0; i < given; ++i) {
        if (i > 0) text += separator;
        text += to_string(arg[i]);
      }
      text += end && !end->is_nil() ? to_string(*end) : "\n";
      print_text(text);
      *out = Value{};
      return true;
    }

    case len: {
      if (!detail::check_arg_count(name, given, 1, 1, failure)) return false;
      const Value& v = arg[0];
      std::uint64_t length = 0;
      bool has_length = true;
      if (v.is_vec2()) {
        length = 2;
      } else if (Object* o = object_of(v)) {
        switch (o->kind) {
          case ObjectKind::string: length = static_cast<StringObj*>(o)->code_points; break;
          case ObjectKind::tuple: length = static_cast<TupleObj*>(o)->count; break;
          case ObjectKind::bytes: length = static_cast<BytesObj*>(o)->length; break;
          case ObjectKind::list: length = static_cast<ListObj*>(o)->length; break;
          case ObjectKind::dict: length = static_cast<DictObj*>(o)->live; break;
          case ObjectKind::range: length = detail::range_length(*static_cast<RangeObj*>(o)); break;
          case ObjectKind::native: {
            int count = 0;
            has_length = native_length(static_cast<NativeObj*>(o), &count);
            length = count < 0 ? 0 : static_cast<std::uint64_t>(count);
            break;
          }
          case ObjectKind::engine: {
            // A buffer's data begins with its element count.
            auto* engine = static_cast<EngineObj*>(o);
            has_length = engine->type >= 0 && engine->length >= sizeof(std::uint32_t) &&
                         (engine->type == engine_type(float_buffer) || engine->type == engine_type(int_buffer));
            if (has_length) {
              std::uint32_t count;
              std::memcpy(&count, engine->data(), sizeof count);
              length = count;
            }
            break;
          }
          default: has_length = false; break;
        }
      } else {
        has_length = false;
      }
      if (!has_length) {
        return fail(failure, RuntimeErrorKind::type_error,
                    std::string("object of type '") + detail::type_name(v) + "' has no len()");
      }
      *out = Value::integer(length > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(length));
      return true;
    }

    case abs: {
      if (!detail::check_arg_count(name, given, 1, 1, failure)) return false;
      const Value& v = arg[0];
      if (v.is_bool()) {
        *out = Value::integer(v.b ? 1 : 0);
      } else if (v.is_int()) {
        if (v.i == INT64_MIN) return fail(failure, RuntimeErrorKind::overflow_error, "integer overflow");
        *out = Value::integer(v.i < 0 ? -v.i : v.i);
      } else if (v.is_float()) {
        *out = Value::number(std::fabs(v.f));
      } else {
        return fail(failure, RuntimeErrorKind::type_error,
                    std::string("bad operand type for abs(): '") + detail::type_name(v) + "'");
      }
      return true;
    }

    case str:
      if (!detail::check_arg_count(name, given, 0, 1, failure)) return false;
      return make_string(given ? to_string(arg[0]) : std::string(), out, failure);

    case repr:
      if (!detail::check_arg_count(name, given, 1, 1, failure)) return false;
      return make_string(to_repr(arg[0]), out, failure);

    case bool_:
      if (!detail::check_arg_count(name, given, 0, 1, failure)) return false;
      *out = Value::boolean(given && truthy(arg[0]));
      return true;

    case callable: {
      if (!detail::check_arg_count(name, given, 1, 1, failure)) return false;
      bool result = false;
      if (Object* o = object_of(arg[0])) {
        if (o->kind == ObjectKind::function || o->kind == ObjectKind::builtin || o->kind == ObjectKind::method) {
          result = true;
        } else if (o->kind == ObjectKind::native) {
          std::int32_t row = static_cast<NativeObj*>(o)->ref.row;
          result = row >= 0 && static_cast<std::size_t>(row) < registry_.rows().size() &&
                   registry_.rows()[row].kind == NativeKind::function;
        }
      }
      *out = Value::boolean(result);
      return true;
    }

    default: return detail::fail_not_implemented(failure, std::string(name) + "()");
  }
}

}  // namespace tavlo_script
