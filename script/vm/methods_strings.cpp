// Methods of strings: the argument checks every string method starts with, then
// the group that carries the method out.

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/method_ids.h"
#include "script/vm/name_tables.h"
#include "script/vm/string_methods.h"
#include "script/vm/utf8.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

namespace detail {

namespace {

// The least and greatest number of positional arguments a method accepts; keyword arguments are
// not counted here.
struct PositionalBounds {
  std::int8_t min;
  std::int8_t max;  // -1: no bound
};

// Methods without a case accept no positional arguments, so a new method that takes some needs its
// own entry. The search methods, for example, have 1 to 3: the text and an optional start and end.
PositionalBounds bounds_of(std::uint16_t id) {
  switch (id) {
    case kIndex:
    case kCount:
    case kStartswith:
    case kEndswith:
    case kFind:
    case kRfind:
    case kRindex: return {1, 3};
    case kStrip:
    case kLstrip:
    case kRstrip:
    case kSplitlines: return {0, 1};
    case kSplit:
    case kRsplit: return {0, 2};
    case kJoin:
    case kZfill:
    case kPartition:
    case kRpartition: return {1, 1};
    case kReplace: return {2, 3};
    case kCenter:
    case kLjust:
    case kRjust: return {1, 2};
    case kFormat: return {0, -1};
    default: return {0, 0};
  }
}

// Only says that keywords may be given at all; which names are accepted is left to the method, as
// split does with check_keywords.
bool takes_keywords(std::uint16_t id) { return id == kSplit || id == kRsplit || id == kSplitlines || id == kFormat; }

}  // namespace

// The result is a view and not a copy, so the value's string must stay alive while it is used.
bool string_argument(const Value& value, std::string_view* out, VM::Failure* failure) {
  if (!as_string(value)) {
    return fail(failure, RuntimeErrorKind::type_error, std::string("must be str, not ") + type_name(value));
  }
  *out = string_of(value);
  return true;
}

// The offset must lie on a code point boundary. In an ASCII text bytes and code points coincide;
// otherwise the code points before the offset are counted.
std::int64_t code_point_index(const StringCall& call, std::size_t byte_offset) {
  if (call.ascii()) return static_cast<std::int64_t>(byte_offset);
  return utf8_count(call.text.substr(0, byte_offset));
}

// Reports the failure itself, so a caller only has to return false.
bool result_fits(const StringCall& call, std::uint64_t bytes) {
  return bytes <= call.vm.heap().frame_budget() || fail_frame_budget(call.failure);
}

// 376 stands outside the main range because it is the upper case partner of 255, as to_upper and
// to_lower show.
bool is_upper_letter(std::uint32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 222 && c != 215) || c == 376;
}

bool is_lower_letter(std::uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 223 && c <= 255 && c != 247);
}

// From 192 up a code point counts as a letter unless it falls under one of the exclusions; from
// 128 to 191 only the three listed ones do.
bool is_letter(std::uint32_t c) {
  if (c < 128) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (c == 170 || c == 181 || c == 186) return true;
  if (c < 192 || c == 215 || c == 247 || is_space(c)) return false;
  return !((c >= 768 && c <= 879) || (c >= 8192 && c <= 11263) || (c >= 12288 && c <= 12351) ||
           (c >= 65280 && c <= 65295));
}

// The pairs lie 32 apart: 224 becomes 192. 255 has its partner at 376, and 223, though a lower
// case letter, has none here and stays as it is.
std::uint32_t to_upper(std::uint32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 224 && c <= 254 && c != 247)) return c - 32;
  return c == 255 ? 376 : c;
}

std::uint32_t to_lower(std::uint32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 192 && c <= 222 && c != 215)) return c + 32;
  return c == 376 ? 255 : c;
}

}  // namespace detail

bool VM::string_method(std::uint16_t id, const Value& receiver, const CallArgs& args, Value* out, Failure* failure) {
  if (!detail::method_applies(as_string(receiver), id)) {
    // The id is tested against the table's size before its name is read, since the message must
    // also work for an unknown id.
    return detail::fail(failure, RuntimeErrorKind::attribute_error,
                        std::string("'") + detail::type_name(receiver) + "' object has no attribute '" +
                            (id < detail::kMethodNameCount ? detail::kMethodNames[id] : "?") + "'");
  }
  return applicable_string_method(id, receiver, args, out, failure);
}

// The receiver must already be known to be a string and the id to be valid: the cast and the name
// lookup below test neither. string_method checks this first, and a direct caller has to do the
// same.
bool VM::applicable_string_method(std::uint16_t id, const Value& receiver, const CallArgs& args, Value* out,
                                  Failure* failure) {
  const auto* string = static_cast<const StringObj*>(receiver.o);
  const char* name = detail::kMethodNames[id];
  if (args.keyword_count > 0 && !detail::takes_keywords(id)) {
    return detail::fail(failure, RuntimeErrorKind::type_error,
                        std::string("str.") + name + "() takes no keyword arguments");
  }
  const detail::PositionalBounds bounds = detail::bounds_of(id);
  if (!detail::check_str_arg_count(name, args.positional_count, bounds.min, bounds.max, failure)) return false;

  // The call record carries the arguments, the out value and the failure to the handlers; its text
  // is a view, so the receiver must live through the call.
  const detail::StringCall call{{*this, id, name, receiver, args, out, failure}, *string, string_of(receiver)};
  switch (id) {
    case detail::kIndex:
    case detail::kCount:
    case detail::kFind:
    case detail::kRfind:
    case detail::kRindex:
    case detail::kStartswith:
    case detail::kEndswith:
    case detail::kReplace:
    case detail::kPartition:
    case detail::kRpartition: return detail::string_search_method(call);
    case detail::kSplit:
    case detail::kRsplit:
    case detail::kSplitlines:
    case detail::kJoin: return detail::string_split_method(call);
    case detail::kStrip:
    case detail::kLstrip:
    case detail::kRstrip:
    case detail::kZfill:
    case detail::kCenter:
    case detail::kLjust:
    case detail::kRjust: return detail::string_layout_method(call);
    case detail::kFormat: return str_format(call.text, args, out, failure);
    // Ids not named above end up in the case group, so a new method of another group must be added
    // to this switch as well as to bounds_of.
    default: return detail::string_case_method(call);
  }
}

}  // namespace tavlo_script
