// The format-specification mini-language that format(), f-string fields and the
// string method format share: [[fill]align][sign][#][0][width][,|_][.precision][type].

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "script/values/value_text.h"
#include "script/vm/library.h"
#include "script/vm/utf8.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

namespace {

using detail::kMaxFormatPrecision;
using detail::kMaxFormatWidth;
using detail::print_double;

// Digits of any int, and the fixed digits of a float below about 10^60 at the
// precisions labels use; longer texts take the general path.
constexpr std::size_t kShortNumber = 96;

// A parsed specification. `fill` is a view into the specification's text or a literal, so that
// text must outlive the Spec. An `align` of 0 lets pad() choose by kind of value, and
// `align_from_zero` tells "05" from a written "0=5", which matters for strings.
struct Spec {
  std::string_view fill = " ";
  char align = 0;  // '<', '>', '^', '=' or 0 when none was given
  bool align_from_zero = false;
  char sign = '-';
  bool alternate = false;
  std::uint64_t width = 0;
  char grouping = 0;  // ',' or '_' or 0
  std::int64_t precision = -1;
  char type = 0;
};

bool is_align(char c) { return c == '<' || c == '>' || c == '^' || c == '='; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Each part is optional but the order is fixed: "*>+8,.2f" reads as fill '*', align '>', sign '+',
// width 8, grouping ',', precision 2, type 'f'. `out` is written only on success.
bool parse_spec(std::string_view spec, Spec* out, std::string* error) {
  Spec s;
  std::size_t at = 0;
  const std::size_t n = spec.size();
  // Where a fill character would end: its continuation bytes, looked at here
  // because nearly every specification starts with an ASCII byte.
  std::size_t second = n > 0 ? 1 : 0;
  while (second < n && detail::is_utf8_continuation(static_cast<unsigned char>(spec[second]))) ++second;
  // The second character is tried first, so that an alignment character can itself be the fill:
  // ">>5" fills with '>'. In "<5" the second character is no alignment, and the next branch takes
  // the first.
  if (n >= 2 && second < n && is_align(spec[second])) {
    s.fill = spec.substr(0, second);
    s.align = spec[second];
    at = second + 1;
  } else if (n >= 1 && is_align(spec[0])) {
    s.align = spec[0];
    at = 1;
  }
  if (at < n && (spec[at] == '+' || spec[at] == '-' || spec[at] == ' ')) s.sign = spec[at++];
  if (at < n && spec[at] == '#') {
    s.alternate = true;
    ++at;
  }
  if (at < n && spec[at] == '0') {
    // A written alignment wins over the zero: "<05" stays left-aligned with spaces at width 5, and
    // the '0' is merely stepped over.
    if (!s.align) {
      s.fill = "0";
      s.align = '=';
      s.align_from_zero = true;
    }
    ++at;
  }
  while (at < n && is_digit(spec[at])) {
    s.width = s.width * 10 + static_cast<std::uint64_t>(spec[at++] - '0');
    // Checked at every digit, so the sum cannot overflow however many digits follow.
    if (s.width > kMaxFormatWidth) {
      *error = "Too many decimal digits in format string";
      return false;
    }
  }
  if (at < n && (spec[at] == ',' || spec[at] == '_')) s.grouping = spec[at++];
  if (at < n && spec[at] == '.') {
    ++at;
    // A point with no digits after it means precision 0, not an absent precision.
    s.precision = 0;
    while (at < n && is_digit(spec[at])) {
      s.precision = s.precision * 10 + (spec[at++] - '0');
      if (s.precision > kMaxFormatPrecision) {
        *error = "precision too big";
        return false;
      }
    }
  }
  // Any single byte is taken as the type; whether it suits the value is decided in
  // VM::format_spec.
  if (at < n) s.type = spec[at++];
  if (at < n) {
    *error = "Invalid format specifier '" + std::string(spec) + "'";
    return false;
  }
  *out = s;
  return true;
}

std::uint64_t count_code_points(std::string_view text) { return detail::utf8_count(text); }

}  // namespace

// Inserts the separator after every `group` digits counted from the right. With a
// minimum width the digits are first led by zeros until the grouped text is at
// least that wide (zero padding is grouped like the digits it pads), never
// starting with a separator.
std::string detail::group_digits(std::string_view digits, unsigned group, char separator, std::uint64_t min_width) {
  // Grows the digit count until digits and separators reach the minimum. "1234" by threes at width
  // 8: six digits give 7 characters and seven give 9, so the result is "0,001,234", one wider than
  // asked, because eight characters would need a leading separator.
  std::uint64_t count = digits.size();
  while (count + (count - 1) / group < min_width) ++count;
  std::string out;
  out.reserve(count + count / group);
  for (std::uint64_t i = 0; i < count; ++i) {
    // Counting what is left, and not what is written, aligns the groups to the right: seven digits
    // get separators before the second and the fifth.
    if (i > 0 && (count - i) % group == 0) out.push_back(separator);
    std::uint64_t lead = count - digits.size();
    out.push_back(i < lead ? '0' : digits[i - lead]);
  }
  return out;
}

namespace {

// The default '-' marks negative numbers only, so it needs no case of its own.
std::string sign_text_for(bool negative, char sign) {
  if (negative) return "-";
  if (sign == '+') return "+";
  if (sign == ' ') return " ";
  return "";
}

// The text of a number, taken apart for padding.
struct NumberText {
  std::string sign;    // sign and base prefix
  std::string digits;  // everything after them
};

bool format_integer(std::int64_t v, const Spec& spec, NumberText* out, std::string* error) {
  // Unsigned negation, since INT64_MIN has no positive int64 counterpart.
  const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  out->sign = sign_text_for(v < 0, spec.sign);
  // Binary is the longest form: 64 digits for 2^63, and the terminator.
  char buffer[72];
  unsigned group = 3;
  switch (spec.type) {
    case 'x':
    case 'X':
      std::snprintf(buffer, sizeof buffer, spec.type == 'x' ? "%llx" : "%llX",
                    static_cast<unsigned long long>(magnitude));
      if (spec.alternate) out->sign += spec.type == 'x' ? "0x" : "0X";
      group = 4;
      break;
    case 'o':
      std::snprintf(buffer, sizeof buffer, "%llo", static_cast<unsigned long long>(magnitude));
      if (spec.alternate) out->sign += "0o";
      group = 4;
      break;
    case 'b': {
      int length = 0;
      for (std::uint64_t m = magnitude; m > 0; m >>= 1) ++length;
      // Zero has no set bits, yet must still print one digit.
      if (length == 0) length = 1;
      for (int i = 0; i < length; ++i) buffer[i] = ((magnitude >> (length - 1 - i)) & 1) ? '1' : '0';
      buffer[length] = '\0';
      if (spec.alternate) out->sign += "0b";
      group = 4;
      break;
    }
    case 'c':
      // The integer is a code point here, so it gets no sign, prefix or grouping.
      out->sign.clear();
      out->digits.clear();
      if (!detail::utf8_append(out->digits, v)) {
        *error = "%c arg not in range(0x110000)";
        return false;
      }
      return true;
    // One byte is held back for the terminator, because the digits are read as a C string below.
    default: *std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude).ptr = '\0'; break;
  }
  // ',' groups decimal digits only; '_' groups decimal digits by three and the
  // digits of the other bases by four.
  const bool decimal = spec.type == 0 || spec.type == 'd' || spec.type == 'n';
  if (spec.grouping && (decimal || spec.grouping == '_')) {
    std::uint64_t min_width = 0;
    // Zero padding has to happen before grouping, since its zeros are separated too. For -1234
    // with "010,d" the sign takes 1 of the 10, and group_digits fills the other 9 with
    // "0,001,234"; pad() then finds nothing left to add.
    if (spec.fill == "0" && spec.align == '=') {
      std::uint64_t taken = out->sign.size();
      min_width = spec.width > taken ? spec.width - taken : 0;
    }
    out->digits = detail::group_digits(buffer, group, spec.grouping, min_width);
  } else {
    out->digits = buffer;
  }
  return true;
}

void format_float(double x, const Spec& spec, NumberText* out) {
  // Negative zero keeps its minus, while a NaN never shows one.
  const bool negative = std::signbit(x) && !std::isnan(x);
  out->sign = sign_text_for(negative, spec.sign);
  const double magnitude = std::fabs(x);
  const char type = spec.type == 'n' ? 'g' : spec.type;
  if (!std::isfinite(x)) {
    const bool upper = type == 'E' || type == 'F' || type == 'G';
    out->digits = std::isnan(x) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    if (type == '%') out->digits += '%';
    return;
  }
  const int precision = spec.precision < 0 ? 6 : static_cast<int>(spec.precision);
  // Without a type, a precision counts significant digits and whole values keep a ".0": ".3"
  // prints 2.0 as "2.0", where ".3g" gives "2". It also turns to the exponent form one digit
  // sooner, so 100.0 is "1e+02" and not "100".
  if (type == 0) {
    out->digits = spec.precision < 0 ? detail::format_float(magnitude)
                                     : detail::print_significant(magnitude, static_cast<int>(spec.precision),
                                                                 spec.alternate, detail::GeneralRule::python);
  } else if (type == '%') {
    // Scaled before it is rounded, so the precision applies to the percentage: 0.256 with ".0%" is
    // "26%".
    out->digits = print_double('f', spec.alternate, precision, magnitude * 100.0) + "%";
  } else {
    out->digits = print_double(type == 'F' ? 'f' : type, spec.alternate, precision, magnitude);
  }
  if (spec.grouping) {
    // Only the whole part is grouped. 1234567.891 with ",.2f" is cut at the point, grouped to
    // "1,234,567" and joined to ".89" again.
    std::size_t end = out->digits.find_first_of(".eE%");
    if (end == std::string::npos) end = out->digits.size();
    std::uint64_t min_width = 0;
    if (spec.fill == "0" && spec.align == '=') {
      // The untouched tail takes its share of the width along with the sign: "012,.2f" with 1234.5
      // leaves 9 for the whole part and gives "0,001,234.50".
      std::uint64_t taken = out->sign.size() + (out->digits.size() - end);
      min_width = spec.width > taken ? spec.width - taken : 0;
    }
    out->digits = detail::group_digits(std::string_view(out->digits).substr(0, end), 3, spec.grouping, min_width) +
                  out->digits.substr(end);
  }
}

void append_fill(std::string& out, std::string_view fill, std::uint64_t count) {
  // A fill is one character but may be several bytes, so it is appended as a string.
  for (std::uint64_t i = 0; i < count; ++i) out += fill;
}

// Pads sign and digits to the width. `text_like` values (strings and 'c') align
// left by default and treat '=' as '>'.
void pad(const NumberText& text, const Spec& spec, bool text_like, std::string* out) {
  // The width counts code points; a 'c' value or a string can hold multibyte characters.
  const std::uint64_t length = count_code_points(text.sign) + count_code_points(text.digits);
  std::string result;
  // A width never cuts; only a precision shortens a string.
  if (length >= spec.width) {
    result = text.sign + text.digits;
  } else {
    const std::uint64_t room = spec.width - length;
    char align = spec.align ? spec.align : (text_like ? '<' : '>');
    if (text_like && align == '=') align = '>';
    result.reserve(text.sign.size() + text.digits.size() + room * spec.fill.size());
    switch (align) {
      case '=':
        result = text.sign;
        append_fill(result, spec.fill, room);
        result += text.digits;
        break;
      case '<':
        result = text.sign + text.digits;
        append_fill(result, spec.fill, room);
        break;
      case '^':
        // An odd space goes to the right: a room of 5 is split into 2 before and 3 after.
        append_fill(result, spec.fill, room / 2);
        result += text.sign;
        result += text.digits;
        append_fill(result, spec.fill, room - room / 2);
        break;
      default:
        append_fill(result, spec.fill, room);
        result += text.sign;
        result += text.digits;
        break;
    }
  }
  *out = std::move(result);
}

bool unknown_code(const Value& value, char type, std::string* error) {
  *error = std::string("Unknown format code '") + type + "' for object of type '" + detail::type_name(value) + "'";
  return false;
}

// Stops at the terminator, so a type of 0 never matches; callers test for an absent type
// separately.
bool one_of(char c, const char* letters) {
  for (const char* p = letters; *p; ++p) {
    if (*p == c) return true;
  }
  return false;
}

}  // namespace

// Works out the text by kind of value: ints and bools, then floats, then everything else as its
// str() text. On false `error` holds the message and `out` has not been written.
bool VM::format_spec(const Value& value, std::string_view spec_text, std::string* out, std::string* error) const {
  // A bool with no specification prints as itself, as str() would show it.
  if (spec_text.empty()) {
    *out = to_string(value);
    return true;
  }
  Spec spec;
  if (!parse_spec(spec_text, &spec, error)) return false;
  const char type = spec.type;
  NumberText text;

  // Used for all kinds of value under type 's'. Inside this method the name hides the free
  // function as_string.
  auto as_string = [&] {
    std::string whole = to_string(value);
    if (spec.precision >= 0) {
      const std::uint32_t count = detail::utf8_count(whole);
      // The precision is clamped to the text's own length, so a larger one keeps the whole text.
      whole.resize(detail::utf8_offset(whole, count, spec.precision < count ? spec.precision : count));
    }
    text.digits = std::move(whole);
    Spec string_spec = spec;
    // A leading zero asks for zero fill; a string keeps its left alignment.
    if (spec.align_from_zero) string_spec.align = '<';
    pad(text, string_spec, true, out);
    return true;
  };

  // With any specification a bool counts as 0 or 1: True under ">3" prints "  1".
  if (value.is_int() || value.is_bool()) {
    const std::int64_t v = value.is_bool() ? (value.b ? 1 : 0) : value.i;
    if (type == 0 || one_of(type, "bcdoxXn")) {
      if (!format_integer(v, spec, &text, error)) return false;
      // A 'c' result is a character, so it aligns left by default, unlike the other integer types.
      pad(text, spec, type == 'c', out);
      return true;
    }
    if (one_of(type, "eEfFgG%")) {
      // Integers beyond 2^53 may be rounded by this conversion.
      format_float(static_cast<double>(v), spec, &text);
      pad(text, spec, false, out);
      return true;
    }
    if (type == 's') return as_string();
    return unknown_code(value, type, error);
  }
  if (value.is_float()) {
    const double x = value.f;
    if (type == 'd') {
      // Converting a double outside the int64 range is undefined. Both limits are exact powers of
      // two, the upper one excluded, and the negated form also refuses a NaN.
      if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) {
        *error = "cannot format this float as an integer";
        return false;
      }
      // The cast drops the fraction towards zero: -2.7 prints as "-2".
      if (!format_integer(static_cast<std::int64_t>(x), spec, &text, error)) return false;
      pad(text, spec, false, out);
      return true;
    }
    if (type == 0 || one_of(type, "eEfFgGn%")) {
      format_float(x, spec, &text);
      pad(text, spec, false, out);
      return true;
    }
    if (type == 's') return as_string();
    return unknown_code(value, type, error);
  }
  if (type == 0 || type == 's') return as_string();
  return unknown_code(value, type, error);
}

detail::NumberFieldSpec detail::parse_number_field_spec(std::string_view spec_text) {
  NumberFieldSpec field;
  // Set even when the specification turns out unusable, so that a cached field is not parsed
  // again.
  field.made = true;
  Spec spec;
  std::string ignored;
  // The message is dropped because an unusable field only declines the short path; the general
  // path parses the text again and reports the error.
  if (spec_text.empty() || !parse_spec(spec_text, &spec, &ignored)) return field;
  // The short path fills with memset, which needs a one-byte ASCII fill, and it knows neither
  // separators nor '#'.
  if (spec.grouping || spec.alternate || spec.fill.size() != 1 || static_cast<unsigned char>(spec.fill[0]) >= 0x80) {
    return field;
  }
  field.width = spec.width;
  field.precision = spec.precision;
  field.fill = spec.fill[0];
  field.align = spec.align;
  field.sign = spec.sign;
  field.type = spec.type;
  field.usable = true;
  return field;
}

// False means that nothing was written to `out` and the caller must take the general path. This
// entry parses the text on every call and takes only ints and floats.
bool detail::format_number_in_place(Heap& heap, const Value& value, std::string_view spec_text, Value* out) {
  if (spec_text.empty() || !(value.is_int() || value.is_float())) return false;
  return format_number_with(heap, value, parse_number_field_spec(spec_text), out);
}

namespace {

// A string field ("{name:<10}", "{kind:>4}") padded straight into a frame
// string, as pad lays out a string; a precision (which cuts the text), '=' and
// other types are left to the general path.
bool format_text_with(Heap& heap, const StringObj* s, const detail::NumberFieldSpec& spec, Value* out) {
  // A leading zero also arrives as '=', since the field does not record where the alignment came
  // from.
  if ((spec.type != 0 && spec.type != 's') || spec.precision >= 0 || spec.align == '=') return false;
  const std::uint64_t length = s->code_points;
  const std::uint64_t room = spec.width > length ? spec.width - length : 0;
  const char align = spec.align ? spec.align : '<';
  const std::uint64_t before = align == '<' ? 0 : align == '^' ? room / 2 : room;
  // Takes the byte length and then the code point count. The ASCII fill adds equally to both: "é"
  // at width 4 has a room of 3, giving 5 bytes and 4 code points.
  StringObj* text = heap.new_frame_string(s->length + room, static_cast<std::uint32_t>(length + room), [&](char* data) {
    std::memset(data, spec.fill, before);
    data += before;
    std::memcpy(data, s->data(), s->length);
    data += s->length;
    std::memset(data, spec.fill, room - before);
  });
  if (!text) return false;
  *out = Value::object(text);
  return true;
}

}  // namespace

// Writes the result straight into a frame string, without a std::string in between. Whatever it
// does not cover returns false with `out` untouched, so it can be tried first for any value.
bool detail::format_number_with(Heap& heap, const Value& value, const NumberFieldSpec& spec, Value* out) {
  if (!spec.usable) return false;
  if (const StringObj* s = as_string(value)) return format_text_with(heap, s, spec, out);
  if (!(value.is_int() || value.is_float())) return false;
  // Room for every int and for the fixed digits of most floats; the rest take
  // the general path.
  char digits[kShortNumber];
  std::to_chars_result done{};
  bool negative = false;
  if (value.is_int()) {
    if (spec.type != 0 && spec.type != 'd') return false;
    // A precision on an integer is left to the general path.
    if (spec.precision >= 0) return false;
    negative = value.i < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.i) : static_cast<std::uint64_t>(value.i);
    done = std::to_chars(digits, digits + sizeof digits, magnitude);
  } else {
    // Infinities and NaN need words and their own sign rule, so they are declined here.
    if ((spec.type != 'f' && spec.type != 'F') || !std::isfinite(value.f)) return false;
    negative = std::signbit(value.f);
    const int precision = spec.precision < 0 ? 6 : static_cast<int>(spec.precision);
    char* end = short_fixed_digits(std::fabs(value.f), precision, digits, digits + sizeof digits);
    // When the short method declines, to_chars tries the same buffer; a text longer than that sets
    // the error code, and the field goes to the general path.
    done = end ? std::to_chars_result{end, std::errc()}
               : std::to_chars(digits, digits + sizeof digits, std::fabs(value.f), std::chars_format::fixed, precision);
  }
  if (done.ec != std::errc()) return false;
  const auto digit_count = static_cast<std::uint64_t>(done.ptr - digits);
  char sign = negative ? '-' : spec.sign == '+' ? '+' : spec.sign == ' ' ? ' ' : 0;
  const std::uint64_t length = digit_count + (sign ? 1 : 0);
  const std::uint64_t room = spec.width > length ? spec.width - length : 0;
  const char fill = spec.fill;
  const char align = spec.align ? spec.align : '>';
  // For '>' and '=' the whole room comes ahead of the digits; they differ only in which side of
  // the sign it falls. -42 with "06" has a room of 3 and gives "-00042".
  const std::uint64_t before = align == '<' ? 0 : align == '^' ? room / 2 : room;
  // Everything written is ASCII, so the byte and code point counts are the same number.
  StringObj* text = heap.new_frame_string(length + room, static_cast<std::uint32_t>(length + room), [&](char* data) {
    auto put_fill = [&](std::uint64_t count) {
      std::memset(data, fill, count);
      data += count;
    };
    // '=' puts the fill between the sign and the digits.
    if (align != '=') put_fill(before);
    if (sign) *data++ = sign;
    if (align == '=') put_fill(before);
    std::memcpy(data, digits, digit_count);
    data += digit_count;
    // The remainder is nonzero only for '<' and '^'.
    put_fill(room - before);
  });
  if (!text) return false;
  *out = Value::object(text);
  return true;
}

// Caches the parsed form under the constant's index, which must name a string. The reference
// points into a vector that a later call may grow, so use it before asking for another constant's
// field.
const detail::NumberFieldSpec& VM::parse_number_field_spec_of(std::uint16_t constant) {
  if (constant >= number_field_specs_.size()) number_field_specs_.resize(std::size_t{constant} + 1);
  detail::NumberFieldSpec& field = number_field_specs_[constant];
  if (!field.made) field = detail::parse_number_field_spec(string_of(constants_[constant]));
  return field;
}

// For callers with no way to report an error: a bad specification falls back to the plain text,
// and the message is lost.
std::string VM::format_value(const Value& value, std::string_view spec) const {
  std::string out;
  std::string error;
  if (!format_spec(value, spec, &out, &error)) return to_string(value);
  return out;
}

}  // namespace tavlo_script
