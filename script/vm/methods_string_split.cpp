// String methods that cut a text into pieces or put pieces together: split,
// rsplit, splitlines and join.

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/method_ids.h"
#include "script/vm/string_methods.h"
#include "script/vm/text_search.h"
#include "script/vm/utf8.h"

namespace tavlo_script::detail {

namespace {

// A half-open byte range of the split text: end is the first byte after the piece, and begin ==
// end is an empty piece.
struct Piece {
  std::size_t begin;
  std::size_t end;
};

// The pieces of a split, kept on the stack up to the words of a long line and
// only past them in a vector: a line split into words would otherwise pay for
// a vector's memory, and grow it, at every call.
class PieceList {
 public:
  // The 33rd piece moves the 32 local ones into the vector. From then on count_ stays at or above
  // kLocal, so later pieces go to the vector, which holds the complete list.
  void push_back(Piece piece) {
    if (count_ < kLocal) {
      local_[count_++] = piece;
      return;
    }
    if (more_.empty()) more_.assign(local_, local_ + count_);
    more_.push_back(piece);
    ++count_;
  }
  // The span points into this object or its vector, so it must not be used after another push_back
  // or after the list is gone.
  std::span<Piece> pieces() { return more_.empty() ? std::span<Piece>(local_, count_) : std::span<Piece>(more_); }

 private:
  static constexpr std::size_t kLocal = 32;
  // Only the first count_ entries have been given values.
  Piece local_[kLocal];
  std::size_t count_ = 0;
  std::vector<Piece> more_;
};

// A new list of new strings, one per piece of the text.
bool pieces_result(const StringCall& call, std::span<const Piece> pieces) {
  Heap& heap = call.vm.heap();
  // The list's length is a 32-bit number, so a larger count is refused before the cast could cut
  // it.
  if (pieces.size() >= UINT32_MAX) return fail_frame_budget(call.failure);
  const auto count = static_cast<std::uint32_t>(pieces.size());
  // Room for each piece is asked for at once, and for at least four, so the loop below can store
  // without growing the list.
  ListObj* list = heap.new_list(count > 4 ? count : 4, false);
  if (!list) return fail_frame_budget(call.failure);
  // The pieces of an ASCII text are ASCII: their code points need no counting.
  const bool ascii = call.ascii();
  for (const Piece& piece : pieces) {
    const std::string_view text = call.text.substr(piece.begin, piece.end - piece.begin);
    // Short pieces go through new_piece_text whatever they contain. A longer ASCII piece is copied
    // with its byte size given as its code point count as well, and other long pieces are left to
    // new_frame_text.
    StringObj* s = text.size() <= Heap::kSharedTextLength ? heap.new_piece_text(text)
                   : ascii ? heap.new_frame_string(text.size(), static_cast<std::uint32_t>(text.size()),
                                                 [&](char* data) { std::memcpy(data, text.data(), text.size()); })
                         : heap.new_frame_text(text);
    if (!s) return fail_frame_budget(call.failure);
    // The length grows only after a string exists, so it covers only filled items even if a later
    // allocation fails.
    list->items[list->length++] = Value::object(s);
  }
  *call.out = Value::object(list);
  return true;
}

// The whitespace code point that starts at byte i, and its width.
bool space_at(std::string_view text, std::size_t i, std::uint64_t* width) {
  // The width is set for other code points too, because the caller steps over words with it as
  // well as over whitespace. Byte i must exist and start a code point.
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x80) {
    *width = 1;
    return is_ascii_space(byte);
  }
  *width = utf8_width(text, i);
  return is_space(utf8_decode(text, i));
}

// The runs of code points that are not whitespace.
void words_of(std::string_view text, bool ascii, PieceList& words) {
  std::size_t i = 0;
  if (ascii) {
    // Every byte is a whole code point: no widths to read.
    const auto space = [&](std::size_t at) { return is_ascii_space(static_cast<unsigned char>(text[at])); };
    while (i < text.size()) {
      while (i < text.size() && space(i)) ++i;
      // Whitespace at the end makes no word, so an empty or blank text yields no pieces at all.
      if (i == text.size()) break;
      const std::size_t begin = i;
      while (i < text.size() && !space(i)) ++i;
      words.push_back(Piece{begin, i});
    }
    return;
  }
  std::uint64_t width = 0;
  // space_at sets the width before either inner loop adds it to i, so the index stays on code
  // point boundaries.
  while (i < text.size()) {
    while (i < text.size() && space_at(text, i, &width)) i += width;
    if (i == text.size()) break;
    const std::size_t begin = i;
    while (i < text.size() && !space_at(text, i, &width)) i += width;
    words.push_back(Piece{begin, i});
  }
}

// There are two modes. Without a separator, or with None, runs of whitespace separate words and no
// empty pieces arise. With a separator, each occurrence cuts, so neighbouring ones leave empty
// pieces between them.
bool split(const StringCall& call) {
  const bool from_right = call.id == kRsplit;
  if (!check_keywords(call.name, call.args, {"sep", "maxsplit"}, call.failure)) return false;
  const Value* sep_value = call.arg(0) ? call.arg(0) : find_keyword(call.args, "sep");
  // The limit is positional only when both positional arguments are given; otherwise the keyword
  // is looked up.
  const Value* limit_value = call.args.positional_count == 2 ? call.arg(1) : find_keyword(call.args, "maxsplit");
  std::int64_t limit = -1;
  if (limit_value && !limit_value->is_nil() && !integer_argument(*limit_value, &limit, call.failure)) return false;
  const std::string_view text = call.text;

  if (!sep_value || sep_value->is_nil()) {
    PieceList found;
    words_of(text, call.ascii(), found);
    // This span refers to found, which therefore has to live until the result is built.
    const std::span<const Piece> words = found.pieces();
    // Past this line the limit is below the number of words, so there is at least one word and
    // words[kept], front and back exist.
    if (limit < 0 || static_cast<std::uint64_t>(limit) >= words.size()) return pieces_result(call, words);
    std::vector<Piece> pieces;
    // The words beyond the limit stay together as one piece, without the
    // whitespace around them.
    const auto kept = static_cast<std::size_t>(limit);
    // For "a b c d" with a limit of 1, kept is 1. From the right, rest is 3 and the pieces are "a
    // b c" and "d"; from the left they are "a" and "b c d".
    if (from_right) {
      const std::size_t rest = words.size() - kept;
      pieces.push_back(Piece{words.front().begin, words[rest - 1].end});
      pieces.insert(pieces.end(), words.begin() + static_cast<std::ptrdiff_t>(rest), words.end());
    } else {
      pieces.assign(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(kept));
      pieces.push_back(Piece{words[kept].begin, words.back().end});
    }
    return pieces_result(call, pieces);
  }

  PieceList pieces;
  std::string_view sep;
  if (!string_argument(*sep_value, &sep, call.failure)) return false;
  if (sep.empty()) return fail(call.failure, RuntimeErrorKind::value_error, "empty separator");
  // A negative limit becomes the largest unsigned count, so the loops stop when no separator is
  // left.
  std::uint64_t cuts = limit < 0 ? UINT64_MAX : static_cast<std::uint64_t>(limit);
  if (from_right) {
    std::size_t end = text.size();
    // Searching backwards collects the pieces last to first, which is why they are reversed
    // afterwards. "a,b,c" with a limit of 1 first gives "c", then the rest "a,b".
    for (; cuts > 0; --cuts) {
      const std::size_t at = rfind_text(text, sep, end);
      if (at == kTextNotFound) break;
      pieces.push_back(Piece{at + sep.size(), end});
      end = at;
    }
    pieces.push_back(Piece{0, end});
    const std::span<Piece> cut = pieces.pieces();
    std::reverse(cut.begin(), cut.end());
  } else {
    std::size_t begin = 0;
    for (; cuts > 0; --cuts) {
      const std::size_t at = find_text(text, sep, begin);
      if (at == kTextNotFound) break;
      pieces.push_back(Piece{begin, at});
      begin = at + sep.size();
    }
    // The remainder is added even when it is empty: "a," gives "a" and "", and an empty text gives
    // one empty piece.
    pieces.push_back(Piece{begin, text.size()});
  }
  return pieces_result(call, pieces.pieces());
}

// Lines end at "\n", "\r" or "\r\n" and nothing else.
bool splitlines(const StringCall& call) {
  bool keep_ends = false;
  // A positional argument is used before the keyword is looked at; with neither, the line ends are
  // dropped.
  if (call.args.positional_count == 1) {
    keep_ends = call.vm.truthy(call.args.positional[0]);
  } else if (const Value* keyword = find_keyword(call.args, "keepends")) {
    keep_ends = call.vm.truthy(*keyword);
  }
  const std::string_view text = call.text;
  std::vector<Piece> lines;
  std::size_t begin = 0;
  // Comparing single bytes is enough in UTF-8, since the bytes of longer code points are all 0x80
  // or above and cannot look like a line end.
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      ++i;
      continue;
    }
    // "\r\n" has to be taken as one break, or it would add an empty line. In "a\r\nb" the break at
    // 1 has length 2 and the next line begins at 3.
    const std::size_t break_length = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    lines.push_back(Piece{begin, keep_ends ? i + break_length : i});
    i += break_length;
    begin = i;
  }
  // Only text after the last break makes a final line, so "a\n" is one line and an empty text
  // gives an empty list.
  if (begin < text.size()) lines.push_back(Piece{begin, text.size()});
  return pieces_result(call, lines);
}

// Finds the items, then takes one of three ways: a lone string is returned as it is, strings alone
// are copied into a result of known size, and a mixture is built up piece by piece.
bool join(const StringCall& call) {
  const Value& iterable = call.args.positional[0];
  const Value* items = nullptr;
  std::uint32_t count = 0;
  std::vector<Value> iterated;
  // A sequence is read in place. Anything else is iterated into a vector that must outlive the
  // items pointer.
  if (!as_sequence(iterable, &items, &count)) {
    if (!call.vm.iterate(iterable, iterated, call.failure)) return false;
    items = iterated.data();
    count = static_cast<std::uint32_t>(iterated.size());
  }
  if (count == 1 && as_string(items[0])) {
    *call.out = items[0];
    return true;
  }
  // With no items, count - 1 would wrap around, hence the test. The 64-bit factor keeps the
  // product from being computed in 32 bits.
  std::uint64_t size = count > 0 ? std::uint64_t{count - 1} * call.text.size() : 0;
  for (std::uint32_t i = 0; i < count; ++i) size += string_of(items[i]).size();
  if (!result_fits(call, size)) return false;
  // Items that are all strings are copied straight into the result.
  std::uint64_t code_points = count > 0 ? std::uint64_t{count - 1} * call.string.code_points : 0;
  bool all_strings = true;
  for (std::uint32_t i = 0; i < count && all_strings; ++i) {
    const StringObj* item = as_string(items[i]);
    all_strings = item != nullptr;
    if (item) code_points += item->code_points;
  }
  // An empty sequence also takes this path and gives an empty string. For "a" and "bc" joined by
  // ", " the size is 2 + 3 = 5 bytes, and the callback has to fill exactly that many.
  if (all_strings) {
    StringObj* s = call.vm.heap().new_frame_string(size, static_cast<std::uint32_t>(code_points), [&](char* data) {
      for (std::uint32_t i = 0; i < count; ++i) {
        if (i > 0) {
          std::memcpy(data, call.text.data(), call.text.size());
          data += call.text.size();
        }
        const StringObj* item = as_string(items[i]);
        std::memcpy(data, item->data(), item->length);
        data += item->length;
      }
    });
    if (!s) return fail_frame_budget(call.failure);
    *call.out = Value::object(s);
    return true;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(size));
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i > 0) out += call.text;
    // Items that are not strings join as their printed text.
    if (as_string(items[i])) {
      out += string_of(items[i]);
    } else {
      out += call.vm.to_string(items[i]);
    }
    // The length of an item's printed text is known only once it is made, so the budget is checked
    // again after each item.
    if (out.size() > call.vm.heap().frame_budget()) return fail_frame_budget(call.failure);
  }
  return call.result(out);
}

}  // namespace

// join reads positional[0] without a check and relies on the argument count having been verified
// by the caller.
bool string_split_method(const StringCall& call) {
  switch (call.id) {
    case kSplit:
    case kRsplit: return split(call);
    case kSplitlines: return splitlines(call);
    case kJoin: return join(call);
    default: return fail_not_implemented(call.failure, call.name);
  }
}

}  // namespace tavlo_script::detail
