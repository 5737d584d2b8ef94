/*
 * Turns doubles and strings into the text a script sees. A double is first written in scientific
 * form by std::to_chars, then split into digits and an exponent, from which the final layout is
 * built by hand. Strings are quoted in one pass after a scan that picks the quote mark. The
 * overloads returning std::string only wrap the ones that write into a caller's buffer or string.
 */
#include "script/values/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tavlo_script::detail {

std::size_t format_float(double x, char (&out)[kFloatTextCapacity]) {
  const char* special = nullptr;
  if (std::isnan(x)) special = "nan";
  else if (std::isinf(x)) special = x > 0 ? "inf" : "-inf";
  if (special) {
    std::size_t n = std::strlen(special);
    // Copies n + 1 bytes to bring the terminating zero along; the returned length leaves it out.
    std::memcpy(out, special, n + 1);
    return n;
  }

  // Shortest round-trip digits in scientific form: "-d.ddde+XX".
  char sci[kFloatTextCapacity];
  auto [end, ec] = std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific);
  (void)ec;
  *end = '\0';
  const char* p = sci;
  bool negative = *p == '-';
  if (negative) ++p;
  char digits[20] = {};
  int digit_count = 0;
  // Drops the point and keeps the digits, so 1234.5, written as 1.2345e+03, gives "12345" and
  // exponent 3. Shortest round-trip form needs at most 17 digits, so the limit of 19 cuts nothing.
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.' && digit_count < 19) digits[digit_count++] = *p;
  }
  int exponent = std::atoi(p + 1);

  std::size_t n = 0;
  if (negative) out[n++] = '-';
  // Positional form covers exponents -4 to 15: 1e15 is written out in full with ".0", while 1e16
  // becomes "1e+16".
  if (exponent >= -4 && exponent < 16) {
    if (exponent < 0) {
      out[n++] = '0';
      out[n++] = '.';
      // One zero fewer than the exponent's size: 0.00012 has exponent -4, so three zeros precede
      // "12".
      for (int i = -1; i > exponent; --i) out[n++] = '0';
      for (int i = 0; i < digit_count; ++i) out[n++] = digits[i];
    } else {
      // Digits that run out before the point are filled with zeros, so 100.0 with its single digit
      // "1" gives "100", and the branch below adds the "0" that marks it as a float.
      for (int i = 0; i <= exponent; ++i) out[n++] = i < digit_count ? digits[i] : '0';
      out[n++] = '.';
      if (digit_count > exponent + 1) {
        for (int i = exponent + 1; i < digit_count; ++i) out[n++] = digits[i];
      } else {
        out[n++] = '0';
      }
    }
  } else {
    out[n++] = digits[0];
    if (digit_count > 1) {
      out[n++] = '.';
      for (int i = 1; i < digit_count; ++i) out[n++] = digits[i];
    }
    out[n++] = 'e';
    out[n++] = exponent < 0 ? '-' : '+';
    int magnitude = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits, as in "1e-05"; three-digit ones need no padding.
    if (magnitude < 10) out[n++] = '0';
    auto [exp_end, exp_ec] = std::to_chars(out + n, out + kFloatTextCapacity - 1, magnitude);
    (void)exp_ec;
    n = static_cast<std::size_t>(exp_end - out);
  }
  out[n] = '\0';
  return n;
}

std::string format_float(double x) {
  char buffer[kFloatTextCapacity];
  std::size_t n = format_float(x, buffer);
  return std::string(buffer, n);
}

void append_quoted(std::string& out, std::string_view text) {
  bool has_single = text.find('\'') != std::string_view::npos;
  bool has_double = text.find('"') != std::string_view::npos;
  // Double quotes are used only when they avoid escaping: it's becomes "it's", but a text holding
  // both marks gets single quotes with the inner single ones escaped.
  char quote = (has_single && !has_double) ? '"' : '\'';
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back(quote);
  for (char ch : text) {
    // Plain char may be signed, so without this cast UTF-8 bytes from 0x80 up could compare as
    // negative and be escaped as control bytes.
    auto c = static_cast<unsigned char>(ch);
    if (ch == quote || ch == '\\') {
      out.push_back('\\');
      out.push_back(ch);
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
  out.push_back(quote);
}

std::string quote_text(std::string_view text) {
  std::string out;
  append_quoted(out, text);
  return out;
}

}  // namespace tavlo_script::detail
