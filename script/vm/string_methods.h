#pragma once
// The string methods' shared ground: one call as the dispatcher hands it on, the
// groups that carry the methods out, and the checks and character classes they
// share. Texts are UTF-8; indexes and widths that scripts see count code points.

#include <cstdint>
#include <string>
#include <string_view>

#include "script/vm/argument_checks.h"
#include "script/vm/method_call.h"
#include "script/vm/vm_library.h"

namespace tavlo_script::detail {

// One call of a string method: the receiver is this string.
struct StringCall : MethodCall {
  const StringObj& string;
  std::string_view text;

  // Byte offsets are code-point indexes.
  bool ascii() const { return string.code_points == string.length; }
  // A result that is the receiver unchanged.
  bool same() const {
    *out = receiver;
    return true;
  }
  bool result(std::string_view text) const { return vm.make_string(text, out, failure); }
  // A result cut from the receiver's text (or from other strings): a short one is
  // the heap's shared string of that text.
  bool piece(std::string_view text) const {
    StringObj* s = vm.heap().new_piece_text(text);
    if (!s) return fail_frame_budget(failure);
    *out = Value::object(s);
    return true;
  }
  bool result(bool value) const {
    *out = Value::boolean(value);
    return true;
  }
  bool result_int(std::int64_t value) const {
    *out = Value::integer(value);
    return true;
  }
};

// index count find rfind rindex startswith endswith replace partition rpartition
bool string_search_method(const StringCall& call);
// split rsplit splitlines join
bool string_split_method(const StringCall& call);
// upper lower swapcase title capitalize and the is... predicates
bool string_case_method(const StringCall& call);
// strip lstrip rstrip zfill center ljust rjust
bool string_layout_method(const StringCall& call);

// The text of an argument that must be a string; TypeError "must be str, not T" otherwise.
bool string_argument(const Value& value, std::string_view* out, VM::Failure* failure);
// The code-point index of a byte offset.
std::int64_t code_point_index(const StringCall& call, std::size_t byte_offset);
// Whether a result of this many bytes could fit the frame region; MemoryError otherwise.
bool result_fits(const StringCall& call, std::uint64_t bytes);

// Character classes and case mapping over ASCII and Latin-1 (plus U+0178, the
// upper case of U+00FF).
bool is_letter(std::uint32_t c);
bool is_upper_letter(std::uint32_t c);
bool is_lower_letter(std::uint32_t c);
std::uint32_t to_upper(std::uint32_t c);
std::uint32_t to_lower(std::uint32_t c);

}  // namespace tavlo_script::detail
