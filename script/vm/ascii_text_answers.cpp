// The string methods the call instruction answers for an ASCII text, by the same
// rules the methods read (ascii_text_answers.h).

#include "script/vm/ascii_text_answers.h"

#include "script/vm/method_ids.h"

namespace tavlo_script::detail {

// Switches on the method id and lets the shared ascii_* helpers compute the result. Each refusal
// returns false before *out is written, so the same call can still go to the method itself. The
// length test comes first because the helpers use byte offsets as code-point indexes: "é", one
// code point in two UTF-8 bytes, stops there.
bool answer_ascii_text_call(Heap& heap, std::uint16_t id, const StringObj* text, const Value* args, std::uint32_t count,
                            Value* out) {
  if (text->code_points != text->length) return false;
  const std::string_view whole(text->data(), text->length);
  switch (id) {
    case kStartswith:
    case kFind: {
      const StringObj* sub = count >= 1 ? as_string(args[0]) : nullptr;
      // An end bound, or a start not tagged as an integer (None, for one), is left to the method.
      if (!sub || count > 2 || (count == 2 && args[1].tag != Tag::integer)) return false;
      const std::int64_t from = count == 2 ? args[1].i : 0;
      const std::string_view wanted(sub->data(), sub->length);
      *out = id == kFind ? Value::integer(ascii_find(text, wanted, from))
                         : Value::boolean(ascii_starts_with(text, wanted, from));
      return true;
    }
    case kStrip:
    case kLstrip:
    case kRstrip: {
      if (count > 1) return false;
      const StringObj* chars = count == 1 ? as_string(args[0]) : nullptr;
      AsciiStripSet set;
      // An explicit None leaves chars null, which ascii_strip_set reads as whitespace; another
      // non-string is refused.
      if ((count == 1 && !chars && !args[0].is_nil()) || !ascii_strip_set(chars, &set)) return false;
      // lstrip passes true, false and trims the left end alone; strip passes true, true.
      const std::string_view kept = ascii_stripped(whole, set, id != kRstrip, id != kLstrip);
      // Nothing stripped answers the receiver itself, as the method does.
      if (kept.size() == whole.size()) {
        *out = Value::object(const_cast<StringObj*>(text));
        return true;
      }
      StringObj* piece = heap.new_piece_text(kept);
      if (!piece) return false;
      *out = Value::object(piece);
      return true;
    }
    case kLower:
    case kUpper: {
      if (count != 0) return false;
      StringObj* folded = ascii_case_string(heap, text, id == kUpper);
      if (!folded) return false;
      *out = Value::object(folded);
      return true;
    }
    default: return false;
  }
}

}  // namespace tavlo_script::detail
