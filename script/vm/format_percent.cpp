// The string % operator: printf-style conversions of the right operand, as
// Python's % formats them. Each conversion is parsed here and its text padded
// here; only the digits of a float come from the C library. Widths and
// precisions count code points, and every length is bounded before it is used.

#include <cctype>
#include <charconv>
#include <cmath>

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/utf8.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

namespace {

// Room reserved beside the format's own text for what its conversions add, so
// that a line of a few fields is written without growing.
constexpr std::size_t kUsualConversionRoom = 48;

// Hands back the result of detail::fail, so a caller reports and leaves in one return; throughout
// the formatter false means that the failure has been recorded.
bool format_error(VM::Failure* failure, std::string message) {
  return detail::fail(failure, RuntimeErrorKind::value_error, std::move(message));
}

// The type's name is added at the very end, so `message` has to stop where the name belongs,
// trailing space included.
bool wrong_type(VM::Failure* failure, std::string message, const Value& value) {
  return detail::fail(failure, RuntimeErrorKind::type_error, message + detail::type_name(value));
}

// What conversion() reads between a '%' and its letter. Precision -1 differs from 0: "%s" prints a
// whole string, "%.0s" none of it.
struct Conversion {
  bool left = false;       // '-'
  bool zero = false;       // '0'
  bool plus = false;       // '+'
  bool space = false;      // ' '
  bool alternate = false;  // '#'
  std::uint64_t width = 0;
  std::int64_t precision = -1;  // none
  char type = 0;
};

void append_repeated(std::string& out, char c, std::uint64_t count) { out.append(count, c); }

// A number as sign, base prefix and digits, padded to the width: zeros go
// between the prefix and the digits, spaces outside.
void append_number(std::string& out, const Conversion& c, bool negative, std::string_view prefix,
                   std::string_view digits) {
  // A minus wins over '+', and '+' over ' ': "%+d" prints -5 as "-5" and 5 as "+5".
  const char* sign = negative ? "-" : c.plus ? "+" : c.space ? " " : "";
  // Counted in bytes, which equals code points here because sign, prefix and digits are all ASCII.
  const std::uint64_t length = std::char_traits<char>::length(sign) + prefix.size() + digits.size();
  // The width is a minimum. The test comes before the subtraction because unsigned lengths would
  // wrap for a text already wider.
  const std::uint64_t room = c.width > length ? c.width - length : 0;
  // At most one of the three pads is written. "%06d" with -42 has length 3 and room 3, so it gives
  // "-", "000", "42"; "%6d" puts three spaces before the sign.
  if (!c.left && !c.zero) append_repeated(out, ' ', room);
  out += sign;
  out += prefix;
  if (!c.left && c.zero) append_repeated(out, '0', room);
  out += digits;
  if (c.left) append_repeated(out, ' ', room);
}

// A text padded to the width in code points; '0', '+' and ' ' do not apply.
void append_text(std::string& out, const Conversion& c, std::string_view text, std::uint64_t length) {
  // The caller passes `length` in code points, since text.size() counts bytes: "é" at width 3
  // needs two spaces, while its two bytes would leave only one.
  const std::uint64_t room = c.width > length ? c.width - length : 0;
  if (!c.left) append_repeated(out, ' ', room);
  out += text;
  if (c.left) append_repeated(out, ' ', room);
}

void append_integer(std::string& out, const Conversion& c, std::int64_t v) {
  // Negated as unsigned, because -v overflows for INT64_MIN; this way its magnitude comes out as
  // 2^63.
  const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  // Octal gives the longest text, 22 digits for 2^63, so to_chars cannot run out of room and its
  // error code is not looked at.
  char buffer[72];
  const int base = c.type == 'o' ? 8 : c.type == 'x' || c.type == 'X' ? 16 : 10;
  const int length = static_cast<int>(std::to_chars(buffer, buffer + sizeof buffer, magnitude, base).ptr - buffer);
  if (c.type == 'X') {
    for (int k = 0; k < length; ++k) buffer[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(buffer[k])));
  }
  std::string_view digits(buffer, static_cast<std::size_t>(length));
  // A precision is the least number of digits.
  std::string widened;
  // "%.5d" with 42 lacks three digits and becomes "00042". The -1 of an absent precision is never
  // above the length. `digits` then views `widened`, which is declared outside the block so that
  // it lives until append_number has run.
  if (c.precision > length) {
    widened.assign(static_cast<std::size_t>(c.precision) - digits.size(), '0');
    widened += digits;
    digits = widened;
  }
  std::string_view prefix;
  // The prefix does not depend on the value: "%#x" prints 0 as "0x0". Decimal letters get none.
  if (c.alternate) prefix = c.type == 'o' ? "0o" : c.type == 'x' ? "0x" : c.type == 'X' ? "0X" : "";
  append_number(out, c, v < 0, prefix, digits);
}

// Digits are made from the absolute value on either path, and the sign goes to append_number
// separately, so that zero padding lands after the sign and not before it.
void append_float(std::string& out, const Conversion& c, double x) {
  if ((c.type == 'f' || c.type == 'F') && std::isfinite(x)) {
    // The usual labels' digits straight into a buffer, without a string made.
    char buffer[48];
    const int precision = c.precision < 0 ? 6 : static_cast<int>(c.precision);
    // The end given is one short of the buffer, which keeps a byte for the point that '#' adds at
    // precision 0. Null means the value is outside the short method's range, for example 2^53 or
    // more, or a precision above 17; the general path below then prints it.
    if (char* end = detail::short_fixed_digits(std::fabs(x), precision, buffer, buffer + sizeof buffer - 1)) {
      if (c.alternate && precision == 0) *end++ = '.';
      // signbit rather than x < 0, so that -0.0 keeps its minus.
      append_number(out, c, std::signbit(x), "", std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
      return;
    }
  }
  const bool upper = c.type == 'E' || c.type == 'F' || c.type == 'G';
  std::string digits;
  if (std::isnan(x)) {
    digits = upper ? "NAN" : "nan";
  } else if (std::isinf(x)) {
    digits = upper ? "INF" : "inf";
  } else {
    // print_double has no default precision of its own, so the usual six digits are filled in
    // here.
    const int precision = c.precision < 0 ? 6 : static_cast<int>(c.precision);
    digits = detail::print_double(c.type == 'F' ? 'f' : c.type, c.alternate, precision, std::fabs(x));
  }
  // A NaN may carry a sign bit, but it prints without a sign.
  append_number(out, c, std::signbit(x) && !std::isnan(x), "", digits);
}

// Keep these letters in step with the cases of convert(): a letter accepted here without a case
// there reaches its default, which returns false with no message recorded.
bool is_conversion(char c) {
  for (char known : std::string_view("diuoxXeEfFgGsrac")) {
    if (c == known) return true;
  }
  return false;
}

// Reads digits into a width or precision no larger than `most`.
bool read_number(std::string_view format, std::size_t* at, std::uint64_t most, std::uint64_t* out) {
  // Having no digits is a success with value 0, so an absent width is 0 and "%.f" has precision 0.
  std::uint64_t value = 0;
  while (*at < format.size() && format[*at] >= '0' && format[*at] <= '9') {
    value = value * 10 + static_cast<std::uint64_t>(format[*at] - '0');
    // Tested after each digit, so that a long run of digits is refused before the value can
    // overflow.
    if (value > most) return false;
    ++*at;
  }
  *out = value;
  return true;
}

// run() copies plain text and hands each '%' to conversion(), which parses it, fetches its
// argument and passes both to convert(). Arguments are pointed to and not copied when they are a
// tuple, so the tuple must outlive the formatter; otherwise args_ points into the object's own
// pair_, and a copied formatter would still refer to the first one's array.
class PercentFormatter {
 public:
  PercentFormatter(VM& vm, const Value& arguments, VM::Failure* failure) : vm_(vm), failure_(failure) {
    if (TupleObj* tuple = as_tuple(arguments)) {
      args_ = tuple->items();
      count_ = tuple->count;
    } else if (arguments.is_vec2()) {
      // A Vector2 acts as a tuple of two floats, so "%f, %f" takes its x and then its y.
      pair_[0] = Value::from_float32(arguments.v.x);
      pair_[1] = Value::from_float32(arguments.v.y);
      args_ = pair_;
      count_ = 2;
    } else {
      // Anything else is one single argument, a dict included, so "%s" can print the dict whole.
      pair_[0] = arguments;
      args_ = pair_;
      count_ = 1;
    }
    DictObj* dict = as_dict(arguments);
    // Sets are DictObj too but hold no values to look up by key, so they do not count as a
    // mapping.
    mapping_ = dict && !dict->is_set() ? dict : nullptr;
  }

  bool run(std::string_view format, std::string* out) {
    out_ = out;
    for (std::size_t at = 0; at < format.size();) {
      std::size_t percent = format.find('%', at);
      // Without a further '%' the rest of the format counts as plain text, and the loop ends after
      // copying it.
      if (percent == std::string_view::npos) percent = format.size();
      out_->append(format.substr(at, percent - at));
      at = percent;
      if (at == format.size()) break;
      if (!conversion(format, &at)) return false;
    }
    // Leftover arguments are an error: "%d" with (1, 2) uses only the first. Keyed lookups do not
    // advance index_, so after one of them this test would refuse a dict that was used properly.
    if (!keyed_ && index_ < count_) {
      return format_error(failure_, "not all arguments converted during string formatting");
    }
    return true;
  }

 private:
  bool ends_early() { return format_error(failure_, "format ends in the middle of a conversion"); }

  bool next_argument(Value* out) {
    if (index_ >= count_) return format_error(failure_, "not enough arguments for format string");
    *out = args_[index_++];
    return true;
  }

  // A '*' width or precision: the next argument, which must be an integer.
  bool star(std::int64_t* out) {
    Value v;
    if (!next_argument(&v)) return false;
    // Bools pass as the integers 0 and 1.
    if (!v.is_int() && !v.is_bool()) return detail::fail(failure_, RuntimeErrorKind::type_error, "* wants int");
    *out = v.is_bool() ? (v.b ? 1 : 0) : v.i;
    return true;
  }

  // One conversion, `*at` on its '%'.
  bool conversion(std::string_view format, std::size_t* at) {
    // Parsing runs on a local index; `*at` moves past the conversion only once its letter has been
    // read.
    std::size_t i = *at + 1;
    if (i == format.size()) return ends_early();
    if (format[i] == '%') {
      out_->push_back('%');
      *at = i + 1;
      return true;
    }
    Value argument;
    bool has_key = false;
    if (format[i] == '(') {
      std::size_t close = format.find(')', i + 1);
      if (close == std::string_view::npos) return format_error(failure_, "incomplete format key");
      std::string_view key = format.substr(i + 1, close - i - 1);
      if (!mapping_) return format_error(failure_, "format requires a mapping");
      // The lookup compares script values, so the key's text first has to become a script string,
      // and making it can fail.
      Value text_key;
      if (!vm_.make_string(key, &text_key, failure_)) return false;
      if (!Heap::dict_get(mapping_, text_key, &argument)) {
        return format_error(failure_, "format key '" + std::string(key) + "' not found");
      }
      has_key = true;
      keyed_ = true;
      i = close + 1;
    }

    Conversion c;
    // Flags come in any order and may repeat. Leading zeros end here, so "%005d" is the zero flag
    // twice and then width 5.
    for (; i < format.size(); ++i) {
      const char flag = format[i];
      if (flag == '-') c.left = true;
      else if (flag == '0') c.zero = true;
      else if (flag == '+') c.plus = true;
      else if (flag == ' ') c.space = true;
      else if (flag == '#') c.alternate = true;
      else break;
    }
    if (i < format.size() && format[i] == '*') {
      std::int64_t width = 0;
      if (!star(&width)) return false;
      // A negative '*' width asks for left alignment at its absolute value: -8 acts like "%-8d".
      if (width < 0) {
        c.left = true;
        // INT64_MIN has no positive counterpart, and negating it would overflow.
        width = width == INT64_MIN ? INT64_MAX : -width;
      }
      if (static_cast<std::uint64_t>(width) > detail::kMaxFormatWidth) return format_error(failure_, "width too big");
      c.width = static_cast<std::uint64_t>(width);
      ++i;
    } else if (!read_number(format, &i, detail::kMaxFormatWidth, &c.width)) {
      return format_error(failure_, "width too big");
    }
    if (i < format.size() && format[i] == '.') {
      ++i;
      std::int64_t precision = 0;
      if (i < format.size() && format[i] == '*') {
        if (!star(&precision)) return false;
        // A negative '*' precision counts as 0, not as an absent one.
        if (precision < 0) precision = 0;
        ++i;
      } else {
        std::uint64_t digits;
        if (!read_number(format, &i, detail::kMaxFormatPrecision, &digits)) {
          return format_error(failure_, "precision too big");
        }
        precision = static_cast<std::int64_t>(digits);
      }
      // Written digits were bounded by read_number; this catches a precision that came from '*'.
      if (precision > detail::kMaxFormatPrecision) return format_error(failure_, "precision too big");
      c.precision = precision;
    }
    // Length modifiers are accepted and mean nothing.
    while (i < format.size() && (format[i] == 'h' || format[i] == 'l' || format[i] == 'L')) ++i;
    if (i == format.size()) return ends_early();
    c.type = format[i];
    *at = i + 1;
    if (c.left) c.zero = false;

    // Taken after the stars, which fixes the argument order: "%*.*f" with (8, 2, 3.14159) reads
    // the width, the precision and then the value, and prints "    3.14".
    if (!has_key && !next_argument(&argument)) return false;
    if (!is_conversion(c.type)) {
      // Shows the whole UTF-8 character, since its first byte alone would make the message invalid
      // text.
      std::string_view shown = format.substr(i, detail::utf8_width(format, i));
      return format_error(failure_, "unsupported format character '" + std::string(shown) + "'");
    }
    return convert(c, argument);
  }

  bool convert(const Conversion& c, const Value& v) {
    switch (c.type) {
      case 'd':
      case 'i':
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        Value whole = v;
        if (v.is_bool()) {
          whole = Value::integer(v.b ? 1 : 0);
        } else if (v.is_float()) {
          // Floats are accepted by all the integer letters, 'x' and 'o' included, as long as they
          // fit 64 bits.
          if (!detail::float_to_int(v.f, "this float is beyond a 64-bit integer", &whole, failure_)) return false;
        } else if (!v.is_int()) {
          const bool decimal = c.type == 'd' || c.type == 'i' || c.type == 'u';
          return wrong_type(failure_,
                            std::string("%") + c.type +
                                (decimal ? " format: a real number is required, not " : " format: an integer is required, not "),
                            v);
        }
        append_integer(*out_, c, whole.i);
        return true;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
        if (!v.is_numeric()) return wrong_type(failure_, "must be real number, not ", v);
        append_float(*out_, c, v.as_number());
        return true;
      case 's':
      case 'r':
      case 'a': {
        // A string as it stands is copied once, its code points already counted.
        const StringObj* string = as_string(v);
        if (c.type == 's' && string && c.precision < 0) {
          append_text(*out_, c, string_of(v), string->code_points);
          return true;
        }
        std::string text = c.type == 's' ? vm_.to_string(v) : vm_.to_repr(v);
        if (c.type == 'a') text = detail::ascii_escaped(text);
        if (c.precision >= 0) {
          const std::uint32_t count = detail::utf8_count(text);
          // The precision counts code points and is turned into a byte offset, so no character is
          // split: "%.2s" of "été" keeps three bytes.
          text.resize(detail::utf8_offset(text, count, c.precision));
        }
        append_text(*out_, c, text, detail::utf8_count(text));
        return true;
      }
      case 'c': {
        std::string text;
        if (v.is_int() || v.is_bool()) {
          detail::utf8_append(text, v.is_bool() ? (v.b ? 1 : 0) : v.i);  // outside the code points: nothing
        } else {
          text = vm_.to_string(v);
        }
        append_text(*out_, c, text, detail::utf8_count(text));
        return true;
      }
      default: return false;  // is_conversion refused it already
    }
  }

  VM& vm_;
  VM::Failure* failure_;
  std::string* out_ = nullptr;
  const Value* args_ = nullptr;
  std::uint32_t count_ = 0;
  std::uint32_t index_ = 0;
  // Backing store for args_ when the right operand is not a tuple.
  Value pair_[2];
  const DictObj* mapping_ = nullptr;
  // Set by the first "(key)" and never cleared; it switches off the leftover check in run().
  bool keyed_ = false;
};

}  // namespace

// The text is built outside the script heap and becomes a script string only when the whole format
// succeeded, so a failure halfway leaves no partial result in `out`.
bool VM::format_percent(const Value& format, const Value& arguments, Value* out, Failure* failure) {
  std::string text;
  text.reserve(string_of(format).size() + kUsualConversionRoom);
  PercentFormatter formatter(*this, arguments, failure);
  if (!formatter.run(string_of(format), &text)) return false;
  return make_string(text, out, failure);
}

}  // namespace tavlo_script
