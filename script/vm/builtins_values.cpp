// Builtins over single values: printing, length, texts of values and the
// conversions between characters, code points and integer texts.

#include <charconv>
#include <cstring>

#include "script/vm/argument_checks.h"
#include "script/vm/builtins.h"
#include "script/vm/library.h"
#include "script/vm/utf8.h"
#include "script/vm/vm_library.h"

namespace tavlo_script::detail {

namespace {

// hex(), oct() and bin(): the integer through the alternate form of its format type.
bool integer_text(VM& vm, const VM::CallArgs& args, const char* name, std::string_view spec, Value* out,
                  VM::Failure* failure) {
  // This check has to come before positional[0] is read, since with no argument there is nothing
  // there. The name serves only the error message; the spec alone picks the base.
  if (!check_arg_count(name, args.positional_count, 1, 1, failure)) return false;
  const Value& value = args.positional[0];
  // A bool is let through beside an int, so it is formatted as a number. A float is refused, even
  // a whole one such as 2.0, and not truncated.
  if (!value.is_int() && !value.is_bool()) return fail_not_integer(failure, value);
  std::string text, error;
  // format_spec reports a problem as plain text, which becomes a ValueError here.
  if (!vm.format_spec(value, spec, &text, &error)) return fail(failure, RuntimeErrorKind::value_error, error);
  return vm.make_string(text, out, failure);
}

}  // namespace

bool builtin_print(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  // flush and file pass the keyword check, but their values are not read below.
  if (!check_keywords("print", args, {"sep", "end", "flush", "file"}, failure)) return false;
  const Value* sep = find_keyword(args, "sep");
  const Value* end = find_keyword(args, "end");
  // A nil sep means the default, the same as leaving it out, and end follows the same rule. Any
  // other value is turned into text, so sep=0 puts "0" between the items.
  std::string separator = sep && !sep->is_nil() ? vm.to_string(*sep) : " ";
  std::string text;
  // The separator goes before each item but the first: print(1, 2) gives "1 2" and the end, while
  // print() gives the end alone.
  for (std::uint32_t i = 0; i < args.positional_count; ++i) {
    if (i > 0) text += separator;
    text += vm.to_string(args.positional[i]);
  }
  text += end && !end->is_nil() ? vm.to_string(*end) : "\n";
  // The pieces are joined first, so one print() makes a single print_text call, end included.
  vm.print_text(text);
  *out = Value{};
  return true;
}

// Each kind either sets the length or clears has_length. The one check after the switch then
// raises the TypeError, so a new kind needs only its own case.
bool builtin_len(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("len", args.positional_count, 1, 1, failure)) return false;
  const Value& v = args.positional[0];
  std::uint64_t length = 0;
  bool has_length = true;
  // A vec2 counts as a sequence of two here, as it does when values are compared.
  if (v.is_vec2()) {
    length = 2;
  } else if (Object* o = object_of(v)) {
    switch (o->kind) {
      // Characters are counted, not bytes: a string holding one two-byte character has length 1.
      case ObjectKind::string: length = static_cast<StringObj*>(o)->code_points; break;
      case ObjectKind::tuple: length = static_cast<TupleObj*>(o)->count; break;
      case ObjectKind::bytes: length = static_cast<BytesObj*>(o)->length; break;
      case ObjectKind::list: length = static_cast<ListObj*>(o)->length; break;
      // Entries of removed keys can still lie among the used ones, so the live count is the
      // length, not the used count.
      case ObjectKind::dict: length = static_cast<DictObj*>(o)->live; break;
      case ObjectKind::range: length = range_length(*static_cast<RangeObj*>(o)); break;
      case ObjectKind::native: {
        int count = 0;
        has_length = vm.native_length(static_cast<NativeObj*>(o), &count);
        // A negative count becomes 0, as the cast to unsigned would otherwise turn -1 into a huge
        // length.
        length = count < 0 ? 0 : static_cast<std::uint64_t>(count);
        break;
      }
      case ObjectKind::engine: {
        // A buffer's data begins with its element count.
        auto* engine = static_cast<EngineObj*>(o);
        // The size test guarantees that the four bytes of the count exist before they are copied
        // out below. Engine objects of other types have no length.
        has_length = engine->type >= 0 && engine->length >= sizeof(std::uint32_t) &&
                     (engine->type == vm.engine_type(VM::float_buffer) || engine->type == vm.engine_type(VM::int_buffer));
        if (has_length) {
          std::uint32_t count;
          // Copying the bytes makes no assumption about how the data is aligned.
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
                std::string("object of type '") + type_name(v) + "' has no len()");
  }
  // Only a range can be longer than an int can count.
  if (length > static_cast<std::uint64_t>(INT64_MAX)) {
    // The test is made while the length is still unsigned: 2^63 is the first count refused, and
    // the cast below would not keep its value.
    return fail(failure, RuntimeErrorKind::overflow_error, "integer overflow");
  }
  *out = Value::integer(static_cast<std::int64_t>(length));
  return true;
}

bool builtin_str(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("str", args.positional_count, 0, 1, failure)) return false;
  // A string is its own text; an int's digits go straight into the new string.
  if (args.positional_count == 1 && as_string(args.positional[0])) {
    *out = args.positional[0];
    return true;
  }
  if (args.positional_count == 1 && args.positional[0].is_int()) {
    // The longest 64-bit integer text, -9223372036854775808, takes 20 characters, so to_chars
    // cannot run out of room and its error code needs no check.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, args.positional[0].i).ptr;
    const auto length = static_cast<std::uint64_t>(end - digits);
    // Digits and a minus sign take one byte each, so one number serves as both byte length and
    // character count: -42 gives 3 for both.
    StringObj* text = vm.heap().new_frame_string(length, static_cast<std::uint32_t>(length),
                                                 [&](char* data) { std::memcpy(data, digits, length); });
    if (!text) return fail_frame_budget(failure);
    *out = Value::object(text);
    return true;
  }
  // With no argument the result is the empty string; every value without a shortcut above goes
  // through to_string.
  return vm.make_string(args.positional_count ? vm.to_string(args.positional[0]) : std::string(), out, failure);
}

bool builtin_repr(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("repr", args.positional_count, 1, 1, failure)) return false;
  return vm.make_string(vm.to_repr(args.positional[0]), out, failure);
}

bool builtin_bool(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  // No argument is allowed and gives false; the && below then keeps positional[0] from being read.
  if (!check_arg_count("bool", args.positional_count, 0, 1, failure)) return false;
  *out = Value::boolean(args.positional_count && vm.truthy(args.positional[0]));
  return true;
}

bool builtin_chr(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("chr", args.positional_count, 1, 1, failure)) return false;
  std::int64_t code_point;
  if (!integer_of(args.positional[0], &code_point)) return fail_not_integer(failure, args.positional[0]);
  std::string text;
  // The range test is left to utf8_append, whose refusal becomes the ValueError.
  if (!utf8_append(text, code_point)) {
    return fail(failure, RuntimeErrorKind::value_error, "chr() arg not in range(0x110000)");
  }
  return vm.make_string(text, out, failure);
}

bool builtin_ord(VM&, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("ord", args.positional_count, 1, 1, failure)) return false;
  const Value& v = args.positional[0];
  StringObj* s = as_string(v);
  if (!s) return fail(failure, RuntimeErrorKind::type_error,
                      std::string("ord() expected string of length 1, not '") + type_name(v) + "'");
  // The test counts characters, so one that takes several bytes passes, while "" and "ab" are
  // refused with 0 and 2 in the message.
  if (s->code_points != 1) {
    return fail(failure, RuntimeErrorKind::type_error,
                "ord() expected a character, but string of length " + std::to_string(s->code_points) + " found");
  }
  // The string holds exactly one character by now, so decoding starts at byte 0. Bytes that do not
  // decode give -1 as the result, not a failure.
  std::uint32_t code_point = utf8_decode(string_of(v), 0);
  *out = Value::integer(code_point == kUtf8Invalid ? -1 : static_cast<std::int64_t>(code_point));
  return true;
}

bool builtin_hex(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  return integer_text(vm, args, "hex", "#x", out, failure);
}

bool builtin_oct(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  return integer_text(vm, args, "oct", "#o", out, failure);
}

bool builtin_bin(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  return integer_text(vm, args, "bin", "#b", out, failure);
}

bool builtin_format(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_arg_count("format", args.positional_count, 1, 2, failure)) return false;
  // A specification that is missing or not a string counts as the empty one.
  const bool given = args.positional_count == 2 && as_string(args.positional[1]);
  // string_of is reached only when the second argument is known to be a string. The view borrows
  // that string's bytes, so the argument must stay alive until format_spec returns.
  const std::string_view spec = given ? string_of(args.positional[1]) : std::string_view();
  std::string text, error;
  if (!vm.format_spec(args.positional[0], spec, &text, &error)) {
    return fail(failure, RuntimeErrorKind::value_error, error);
  }
  return vm.make_string(text, out, failure);
}

}  // namespace tavlo_script::detail
