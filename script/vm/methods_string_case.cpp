// String methods about letter case and character classes: upper, lower,
// swapcase, title, capitalize and the is... predicates.

#include <string>

#include "script/vm/argument_checks.h"
#include "script/vm/ascii_text_answers.h"
#include "script/vm/method_ids.h"
#include "script/vm/string_methods.h"
#include "script/vm/utf8.h"

namespace tavlo_script::detail {

namespace {

// Calls visit(code point, byte offset, width) for each code point; a byte that
// starts no readable code point is passed as kUtf8Invalid.
template <typename Visit>
void for_each_code_point(std::string_view text, Visit visit) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::uint64_t width = byte < 0x80 ? 1 : utf8_width(text, i);
    visit(byte < 0x80 ? std::uint32_t{byte} : utf8_decode(text, i), i, width);
    i += width;
  }
}

// A new string of the text with each code point passed through map(code point,
// position among the code points); unreadable bytes are copied as they are.
template <typename Map>
bool mapped(const StringCall& call, Map map) {
  std::string out;
  out.reserve(call.text.size());
  std::uint64_t position = 0;
  for_each_code_point(call.text, [&](std::uint32_t c, std::size_t at, std::uint64_t width) {
    const std::uint32_t to = c == kUtf8Invalid ? c : map(c, position++);
    if (to == c) {
      out.append(call.text.substr(at, width));
    } else {
      utf8_append(out, to);
    }
  });
  return call.result(out);
}

template <typename Test>
bool every_code_point(const StringCall& call, Test test) {
  if (call.text.empty()) return call.result(false);
  bool all = true;
  for_each_code_point(call.text, [&](std::uint32_t c, std::size_t, std::uint64_t) { all = all && c != kUtf8Invalid && test(c); });
  return call.result(all);
}

bool is_ascii_digit(std::uint32_t c) { return c >= '0' && c <= '9'; }

bool title(const StringCall& call) {
  bool word_start = true;
  return mapped(call, [&](std::uint32_t c, std::uint64_t) {
    const std::uint32_t to = word_start ? to_upper(c) : to_lower(c);
    word_start = !is_upper_letter(c) && !is_lower_letter(c);
    return to;
  });
}

// isupper and islower: some letter of the one case and none of the other.
bool has_case(const StringCall& call, bool upper) {
  bool has_upper = false;
  bool has_lower = false;
  for_each_code_point(call.text, [&](std::uint32_t c, std::size_t, std::uint64_t) {
    has_upper = has_upper || is_upper_letter(c);
    has_lower = has_lower || is_lower_letter(c);
  });
  return call.result(upper ? has_upper && !has_lower : has_lower && !has_upper);
}

// upper and lower of an ASCII text, byte by byte straight into the new string.
bool ascii_case(const StringCall& call, bool upper) {
  StringObj* s = ascii_case_string(call.vm.heap(), &call.string, upper);
  if (!s) return fail_frame_budget(call.failure);
  *call.out = Value::object(s);
  return true;
}

}  // namespace

bool string_case_method(const StringCall& call) {
  switch (call.id) {
    case kUpper:
      if (call.ascii()) return ascii_case(call, true);
      return mapped(call, [](std::uint32_t c, std::uint64_t) { return to_upper(c); });
    case kLower:
      if (call.ascii()) return ascii_case(call, false);
      return mapped(call, [](std::uint32_t c, std::uint64_t) { return to_lower(c); });
    case kSwapcase:
      return mapped(call, [](std::uint32_t c, std::uint64_t) {
        return is_upper_letter(c) ? to_lower(c) : is_lower_letter(c) ? to_upper(c) : c;
      });
    case kCapitalize:
      return mapped(call, [](std::uint32_t c, std::uint64_t at) { return at == 0 ? to_upper(c) : to_lower(c); });
    case kTitle: return title(call);
    case kIsdigit:
    case kIsnumeric:
    case kIsdecimal: return every_code_point(call, is_ascii_digit);
    case kIsalpha: return every_code_point(call, is_letter);
    case kIsalnum: return every_code_point(call, [](std::uint32_t c) { return is_letter(c) || is_ascii_digit(c); });
    case kIsspace: return every_code_point(call, is_space);
    case kIsupper: return has_case(call, true);
    case kIslower: return has_case(call, false);
    default: return fail_not_implemented(call.failure, call.name);
  }
}

}  // namespace tavlo_script::detail
