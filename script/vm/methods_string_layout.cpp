// String methods that trim or pad a text: strip, lstrip, rstrip, zfill, center,
// ljust and rjust.

#include <string>
#include <vector>

#include "script/vm/argument_checks.h"
#include "script/vm/ascii_text_answers.h"
#include "script/vm/library.h"
#include "script/vm/method_ids.h"
#include "script/vm/string_methods.h"
#include "script/vm/utf8.h"

namespace tavlo_script::detail {

namespace {

// The code points strip removes: those of the argument, or whitespace. ASCII
// code points are answered from a bit set, whitespace's included.
class StripSet {
 public:
  StripSet(std::string_view chars, bool whitespace) : whitespace_(whitespace) {
    if (whitespace) {
      // Whitespace in ASCII lies entirely below 64, so the first word is enough. Wider whitespace
      // is left to is_space in contains.
      ascii_[0] = kAsciiWhitespaceBits;
      return;
    }
    for (std::size_t i = 0; i < chars.size();) {
      // An ASCII byte is its own code point: the usual punctuation set is read without decoding.
      const auto byte = static_cast<unsigned char>(chars[i]);
      const std::uint32_t c = byte < 128 ? byte : utf8_decode(chars, i);
      i += byte < 128 ? 1 : utf8_width(chars, i);
      if (c < 128) {
        // One bit for each code point over two words: '.' is 46 and sets bit 46 of word 0, '_' is
        // 95 and sets bit 31 of word 1.
        ascii_[c / 64] |= std::uint64_t{1} << (c % 64);
      } else if (c != kUtf8Invalid) {
        // Unreadable bytes in the argument are not added, so with given characters an unreadable
        // byte in the text never matches and ends the stripping on that side.
        others_.push_back(c);
      }
    }
  }

  // The argument must be below 128, as a larger one would index past the two words.
  bool contains_ascii(unsigned char c) const { return (ascii_[c / 64] >> (c % 64)) & 1; }

  bool contains(std::uint32_t c) const {
    if (c < 128) return contains_ascii(static_cast<unsigned char>(c));
    if (whitespace_) return is_space(c);
    for (std::uint32_t other : others_) {
      if (other == c) return true;
    }
    return false;
  }

 private:
  bool whitespace_;
  std::uint64_t ascii_[2] = {0, 0};
  std::vector<std::uint32_t> others_;
};

// Moves two byte offsets inward and returns the text between them. The method number decides the
// sides: rstrip skips the front loop and lstrip the back loop.
bool strip(const StringCall& call) {
  const Value* chars_value = call.arg(0);
  std::string_view chars;
  // A nil argument means the same as none: strip whitespace.
  const bool whitespace = !chars_value || chars_value->is_nil();
  if (!whitespace && !string_argument(*chars_value, &chars, call.failure)) return false;
  AsciiStripSet ascii_set;
  // The quick way for ASCII texts; when ascii_strip_set cannot express the characters, the general
  // loops below do the work.
  if (call.ascii() && ascii_strip_set(whitespace ? nullptr : as_string(*chars_value), &ascii_set)) {
    const std::string_view kept = ascii_stripped(call.text, ascii_set, call.id != kRstrip, call.id != kLstrip);
    return kept.size() == call.text.size() ? call.same() : call.piece(kept);
  }
  const StripSet set(chars, whitespace);
  const std::string_view text = call.text;
  std::size_t begin = 0;
  std::size_t end = text.size();
  // An ASCII byte is a whole code point, so it is tested without decoding.
  if (call.id != kRstrip) {
    while (begin < end) {
      const auto byte = static_cast<unsigned char>(text[begin]);
      if (byte < 128) {
        if (!set.contains_ascii(byte)) break;
        begin += 1;
        continue;
      }
      const std::uint64_t width = utf8_width(text, begin);
      if (!set.contains(utf8_decode(text, begin))) break;
      begin += width;
    }
  }
  if (call.id != kLstrip) {
    // Stops at begin, so a text made up only of stripped characters ends as an empty piece and the
    // offsets never cross.
    while (end > begin) {
      const auto byte = static_cast<unsigned char>(text[end - 1]);
      if (byte < 128) {
        if (!set.contains_ascii(byte)) break;
        end -= 1;
        continue;
      }
      std::size_t start = end - 1;
      while (start > begin && is_utf8_continuation(static_cast<unsigned char>(text[start]))) --start;
      // The text is cut at end before decoding, so bytes already stripped cannot be read as part
      // of this code point.
      if (!set.contains(utf8_decode(text.substr(0, end), start))) break;
      end = start;
    }
  }
  if (begin == 0 && end == text.size()) return call.same();
  return call.piece(text.substr(begin, end - begin));
}

bool zfill(const StringCall& call) {
  // A width that is no integer leaves the text as it is.
  std::int64_t width = 0;
  if (!integer_of(call.args.positional[0], &width)) return call.same();
  // Widths count code points, not bytes. Negative widths leave here too, so the unsigned
  // subtraction below cannot wrap.
  if (width <= static_cast<std::int64_t>(call.string.code_points)) return call.same();
  const std::uint64_t zeros = static_cast<std::uint64_t>(width) - call.string.code_points;
  if (!result_fits(call, zeros + call.text.size())) return false;
  const std::string_view text = call.text;
  // Zeros go between a sign and the rest: "-42" at width 5 needs two and becomes "-0042".
  const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  std::string out(text.substr(0, sign));
  out.append(static_cast<std::size_t>(zeros), '0');
  out += text.substr(sign);
  return call.result(out);
}

// Reads the first argument without checking the count, so that must be done before the call. The
// fill is checked ahead of the width, so a bad fill fails even when no padding is needed.
bool justify(const StringCall& call) {
  std::int64_t width = 0;
  if (!integer_argument(call.args.positional[0], &width, call.failure)) return false;
  std::string_view fill = " ";
  if (const Value* fill_value = call.arg(1)) {
    const StringObj* fill_string = as_string(*fill_value);
    if (!fill_string || fill_string->code_points != 1) {
      return fail(call.failure, RuntimeErrorKind::type_error, "The fill character must be exactly one character long");
    }
    fill = string_of(*fill_value);
  }
  if (width <= static_cast<std::int64_t>(call.string.code_points)) return call.same();
  const std::uint64_t pad = static_cast<std::uint64_t>(width) - call.string.code_points;
  // The pad is compared with the budget before it is multiplied: 2^62 times a fill of four bytes
  // would wrap to 0 and seem to fit.
  if (pad > call.vm.heap().frame_budget() || !result_fits(call, pad * fill.size() + call.text.size())) {
    return fail_frame_budget(call.failure);
  }
  std::uint64_t before = 0;
  switch (call.id) {
    case kRjust: before = pad; break;
    // An odd pad puts its spare fill in front only when the width is odd too. "ab" at width 5 has
    // pad 3 and gets 2 before and 1 after; "abc" at width 6 also has pad 3 but gets 1 before and 2
    // after.
    case kCenter: before = pad / 2 + (pad & static_cast<std::uint64_t>(width) & 1); break;
    // ljust keeps before at 0, so its whole pad follows the text.
    default: break;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(pad * fill.size() + call.text.size()));
  for (std::uint64_t i = 0; i < before; ++i) out += fill;
  out += call.text;
  for (std::uint64_t i = before; i < pad; ++i) out += fill;
  return call.result(out);
}

}  // namespace

bool string_layout_method(const StringCall& call) {
  switch (call.id) {
    case kStrip:
    case kLstrip:
    case kRstrip: return strip(call);
    case kZfill: return zfill(call);
    case kCenter:
    case kLjust:
    case kRjust: return justify(call);
    default: return fail_not_implemented(call.failure, call.name);
  }
}

}  // namespace tavlo_script::detail
