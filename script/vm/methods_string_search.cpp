// String methods that look for a substring: index, count, find, rfind, rindex,
// startswith, endswith, replace, partition and rpartition.

#include <algorithm>
#include <string>

#include "script/vm/argument_checks.h"
#include "script/vm/ascii_text_answers.h"
#include "script/vm/library.h"
#include "script/vm/method_ids.h"
#include "script/vm/string_methods.h"
#include "script/vm/text_search.h"
#include "script/vm/utf8.h"

namespace tavlo_script::detail {

namespace {

// The part of the text that start and end select, in bytes. Negative bounds count
// from the end and the end is cut at the text's end; a start that still lies past
// the end selects nothing, so not even the empty text is found there.
struct SearchRange {
  // Both offsets count from the start of the whole text, not from the range, so a match found
  // inside the range needs no shifting.
  std::size_t begin = 0;
  std::size_t end = 0;
  // When this is set, begin and end keep their zeros and must not be read as a range: the empty
  // text would then be found at 0.
  bool empty_past_end = false;

  std::size_t size() const { return end - begin; }
};

// An absent or None bound takes the fallback; a value with no integer form fails with a type
// error. The result is a code point position, not yet a byte offset.
bool bound_argument(const Value* value, std::int64_t length, std::int64_t fallback, std::int64_t* out,
                    VM::Failure* failure) {
  if (!value || value->is_nil()) {
    *out = fallback;
    return true;
  }
  std::int64_t x = 0;
  if (!integer_of(*value, &x)) {
    return fail(failure, RuntimeErrorKind::type_error,
                "slice indices must be integers or None or have an __index__ method");
  }
  *out = search_bound(x, length);
  return true;
}

// Argument 0 is the searched text, so the bounds are arguments 1 and 2. They are compared as code
// points and turned into bytes last. With 5 code points, a start of 5 gives an empty range in
// which the empty text is still found, while a start of 6 is past the end and finds nothing.
bool read_range(const StringCall& call, SearchRange* range) {
  const std::int64_t length = call.string.code_points;
  std::int64_t start = 0;
  std::int64_t end = length;
  if (!bound_argument(call.arg(1), length, 0, &start, call.failure) ||
      !bound_argument(call.arg(2), length, length, &end, call.failure)) {
    return false;
  }
  if (end > length) end = length;
  if (start > end) {
    range->empty_past_end = true;
    return true;
  }
  range->begin = utf8_offset(call.text, call.string.code_points, start);
  range->end = utf8_offset(call.text, call.string.code_points, end);
  return true;
}

// The first (or last) occurrence of sub inside the range, as a byte offset of the whole text.
std::size_t find_in_range(const StringCall& call, const SearchRange& range, std::string_view sub, bool last) {
  if (range.empty_past_end) return kTextNotFound;
  // Cutting the window at the end keeps a match from running over it. The front stays on, so that
  // offsets remain those of the whole text.
  const std::string_view window = call.text.substr(0, range.end);
  if (!last) return find_text(window, sub, range.begin);
  const std::size_t at = rfind_text(window, sub, range.end);
  // The backward search knows nothing of the range's begin. It returns the rightmost match, so if
  // that one starts too early there is no other inside the range.
  return at == kTextNotFound || at < range.begin ? kTextNotFound : at;
}

// Carries out find, rfind, index and rindex, which differ in direction and in what a miss does:
// the find pair answers -1, the index pair raises a value error.
bool search(const StringCall& call) {
  std::string_view sub;
  SearchRange range;
  if (!string_argument(call.args.positional[0], &sub, call.failure) || !read_range(call, &range)) return false;
  const bool last = call.id == kRfind || call.id == kRindex;
  const std::size_t at = find_in_range(call, range, sub, last);
  // Scripts count code points, the search counts bytes. In a text of one two-byte letter followed
  // by "a", the "a" is at byte 2 but its index is 1.
  if (at != kTextNotFound) return call.result_int(code_point_index(call, at));
  if (call.id == kFind || call.id == kRfind) return call.result_int(-1);
  return fail(call.failure, RuntimeErrorKind::value_error, "substring not found");
}

bool count(const StringCall& call) {
  std::string_view sub;
  SearchRange range;
  if (!string_argument(call.args.positional[0], &sub, call.failure) || !read_range(call, &range)) return false;
  if (range.empty_past_end) return call.result_int(0);
  const std::string_view window = call.text.substr(0, range.end);
  // The empty text fits before each code point and at the end, so three code points give 4. It
  // also has to be answered here because the loop below steps by the length of sub and would not
  // move on.
  if (sub.empty()) return call.result_int(utf8_count(window.substr(range.begin)) + 1);
  std::int64_t n = 0;
  // Each search resumes after the previous match, so overlaps are not counted: "aa" in "aaa"
  // matches at 0, the next search starts at 2, and the count is 1.
  for (std::size_t at = find_text(window, sub, range.begin); at != kTextNotFound;
       at = find_text(window, sub, at + sub.size())) {
    ++n;
  }
  return call.result_int(n);
}

bool starts_or_ends(const StringCall& call) {
  const bool starts = call.id == kStartswith;
  const Value& first = call.args.positional[0];
  // A single string is handled as a list of one candidate, so both argument forms share the loop
  // below. An empty tuple leaves the answer false.
  const Value* candidates = &first;
  std::uint32_t count = 1;
  if (const TupleObj* tuple = as_tuple(first)) {
    candidates = tuple->items();
    count = tuple->count;
  } else if (!as_string(first)) {
    return fail(call.failure, RuntimeErrorKind::type_error,
                std::string(call.name) + " first arg must be str or a tuple of str, not " + type_name(first));
  }
  SearchRange range;
  if (!read_range(call, &range)) return false;
  bool matched = false;
  // The loop runs on after a match so that a later candidate of the wrong type still raises its
  // error.
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string_view candidate;
    if (!string_argument(candidates[i], &candidate, call.failure)) return false;
    // The size check must come before the offset is computed: for endswith, a candidate longer
    // than the range could make the unsigned subtraction wrap or reach back before begin.
    if (matched || range.empty_past_end || candidate.size() > range.size()) continue;
    const std::size_t at = starts ? range.begin : range.end - candidate.size();
    matched = call.text.compare(at, candidate.size(), candidate) == 0;
  }
  return call.result(matched);
}

// The count argument limits the replacements when it is not negative.
bool replace(const StringCall& call) {
  std::string_view old_text;
  std::string_view new_text;
  if (!string_argument(call.args.positional[0], &old_text, call.failure) ||
      !string_argument(call.args.positional[1], &new_text, call.failure)) {
    return false;
  }
  std::int64_t limit = -1;
  const Value* count_value = call.arg(2);
  // A missing or None count leaves the limit at -1, which the next step turns into the largest
  // integer, as it does any other negative count.
  if (count_value && !count_value->is_nil() && !integer_argument(*count_value, &limit, call.failure)) return false;
  if (limit < 0) limit = INT64_MAX;
  const std::string_view text = call.text;
  const std::uint64_t budget = call.vm.heap().frame_budget();
  std::string out;
  std::size_t copied = 0;  // bytes of the text already in out
  std::int64_t done = 0;
  if (old_text.empty()) {
    // The new text goes before every code point and once more at the end.
    while (done < limit) {
      // The budget is tested before the text is appended, so a small input with a long replacement
      // is stopped before it takes the memory.
      if (out.size() + new_text.size() > budget) return fail_frame_budget(call.failure);
      out += new_text;
      ++done;
      // The end is tested after the insertion, which gives the closing copy: "ab" with "-" becomes
      // "-a-b-". With a limit of 1 the loop stops earlier and the tail is added below, giving
      // "-ab".
      if (copied == text.size()) break;
      const std::uint64_t width = utf8_width(text, copied);
      out += text.substr(copied, width);
      copied += width;
    }
  } else {
    while (done < limit) {
      // The search goes over the original text from the end of the last match, so replacements are
      // not searched again.
      const std::size_t at = find_text(text, old_text, copied);
      if (at == kTextNotFound) break;
      if (out.size() + (at - copied) + new_text.size() > budget) return fail_frame_budget(call.failure);
      out += text.substr(copied, at - copied);
      out += new_text;
      copied = at + old_text.size();
      ++done;
    }
  }
  // Reached with no match or a limit of 0; out is still empty and no new string has to be built.
  if (done == 0) return call.same();
  // The loops do not count the text after the last replacement, so the full size is checked before
  // that tail is added.
  if (!result_fits(call, out.size() + (text.size() - copied))) return false;
  out += text.substr(copied);
  return call.result(out);
}

// Cuts the text once around the separator. For "a.b.c" and ".", partition gives "a", ".", "b.c"
// and rpartition gives "a.b", ".", "c". The out value is set only once the three items are in
// place.
bool partition(const StringCall& call) {
  std::string_view sep;
  if (!string_argument(call.args.positional[0], &sep, call.failure)) return false;
  if (sep.empty()) return fail(call.failure, RuntimeErrorKind::value_error, "empty separator");
  TupleObj* tuple = call.vm.heap().new_tuple(3, false);
  if (!tuple) return fail_frame_budget(call.failure);
  const bool last = call.id == kRpartition;
  const std::size_t at = last ? rfind_text(call.text, sep, call.text.size()) : find_text(call.text, sep);
  Value* items = tuple->items();
  if (at == kTextNotFound) {
    Value empty;
    if (!call.vm.make_string("", &empty, call.failure)) return false;
    // Without a match the whole text stays on the side from which the search would have ended:
    // first for partition, last for rpartition.
    items[0] = last ? empty : call.receiver;
    items[1] = empty;
    items[2] = last ? call.receiver : empty;
  } else {
    items[1] = call.args.positional[0];
    if (!call.vm.make_string(call.text.substr(0, at), &items[0], call.failure) ||
        !call.vm.make_string(call.text.substr(at + sep.size()), &items[2], call.failure)) {
      return false;
    }
  }
  *call.out = Value::object(tuple);
  return true;
}

}  // namespace

// The number of arguments must have been checked before this call, as VM::applicable_string_method
// does: the handlers read positional[0], and replace also positional[1], without looking at the
// count.
bool string_search_method(const StringCall& call) {
  switch (call.id) {
    case kIndex:
    case kFind:
    case kRfind:
    case kRindex: return search(call);
    case kCount: return count(call);
    case kStartswith:
    case kEndswith: return starts_or_ends(call);
    case kReplace: return replace(call);
    case kPartition:
    case kRpartition: return partition(call);
    default: return fail_not_implemented(call.failure, call.name);
  }
}

}  // namespace tavlo_script::detail
