// Parsing signature texts and reading them back.
#include "editor/code/signature.h"

#include <array>

namespace tvu::code {
namespace {

// Returns a view into the same text, empty when the text is all blanks. A carriage return does not
// count as blank.
std::string_view trim_blanks_and_newlines(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Bytes from 0x80 up are accepted, so UTF-8 names pass without decoding. The parameter is unsigned
// because such bytes would be negative where char is signed. A dot is refused.
bool name_byte(unsigned char c) {
  return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Follows quoted text: true when the byte at `i` belongs to a quote (opening,
// inside or closing it), after which `i` may have skipped an escaped byte.
bool in_quotes(std::string_view s, size_t& i, char& quote) {
  const char c = s[i];
  if (quote) {
    if (c == '\\') {
      // Moves onto the escaped byte and the caller's ++i moves past it, so \" does not close the
      // quote. After a final backslash `i` ends beyond the text, so callers must compare with <.
      ++i;
    } else if (c == quote) {
      quote = 0;
    }
    return true;
  }
  if (c == '"' || c == '\'') {
    quote = c;
    return true;
  }
  return false;
}

// The index of the ")" closing the "(" at `open`, or npos.
size_t closing_paren(std::string_view s, size_t open) {
  int depth = 0;
  char quote = 0;
  for (size_t i = open; i < s.size(); ++i) {
    // Keeps a default such as sep=")" from ending the list early.
    if (in_quotes(s, i, quote)) continue;
    const char c = s[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      // Tested before lowering the depth: in "f(a=(1, 2))" the inner ")" is met at depth 2 and the
      // last one at depth 1.
      if (depth == 1) return i;
      --depth;
    }
  }
  return std::string_view::npos;
}

// The pieces between top-level commas, each trimmed; none for a blank text.
std::vector<std::string_view> split_params(std::string_view s) {
  std::vector<std::string_view> pieces;
  // Without this, "f()" would yield one empty piece, which parse_signature refuses.
  if (trim_blanks_and_newlines(s).empty()) return pieces;
  int depth = 0;
  char quote = 0;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (in_quotes(s, i, quote)) continue;
    const char c = s[i];
    // Commas inside brackets don't split: "pos=(0, 0), size" gives "pos=(0, 0)" and "size".
    if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      --depth;
    } else if (c == ',' && depth == 0) {
      pieces.push_back(trim_blanks_and_newlines(s.substr(start, i - start)));
      start = i + 1;
    }
  }
  // After a trailing comma `start` equals the size and this adds an empty piece.
  pieces.push_back(trim_blanks_and_newlines(s.substr(std::min(start, s.size()))));
  return pieces;
}

// The position is the ValueSource number, which value_source_named casts back, so the order must
// follow the enum.
constexpr std::array<std::string_view, 16> kSourceNames = {
    "none",      "entity",    "ease",   "properties", "components", "bool",  "image",   "animation",
    "tile_rect", "tile_cell", "colour", "sound",      "music",      "font",  "tilemap", "align",
};

}  // namespace

// Whatever follows the closing parenthesis is ignored. `out` is cleared first, but after a false
// result it may hold the name and some parameters.
bool parse_signature(std::string_view text, Signature& out) {
  out = Signature{};
  text = trim_blanks_and_newlines(text);
  if (text.starts_with("def ")) text = trim_blanks_and_newlines(text.substr(4));
  const size_t open = text.find('(');
  if (open == std::string_view::npos || open == 0) return false;
  const size_t close = closing_paren(text, open);
  if (close == std::string_view::npos) return false;
  const std::string_view name = trim_blanks_and_newlines(text.substr(0, open));
  for (char c : name) {
    if (!name_byte(static_cast<unsigned char>(c))) return false;
  }
  out.name = name;
  bool keyword_only = false;
  for (std::string_view piece : split_params(text.substr(open + 1, close - open - 1))) {
    // A bare star is no parameter itself; it makes the plain ones after it keyword-only.
    if (piece == "*") {
      keyword_only = true;
      continue;
    }
    if (piece == "/") continue;
    // Refuses "f(a,,b)" as well as a trailing comma.
    if (piece.empty()) return false;
    Param param;
    // Must be tested before "*", which "**kw" also starts with.
    if (piece.starts_with("**")) {
      param.kind = ParamKind::var_keyword;
      piece.remove_prefix(2);
    } else if (piece.starts_with("*")) {
      param.kind = ParamKind::var_positional;
      piece.remove_prefix(1);
      keyword_only = true;
    } else {
      param.kind = keyword_only ? ParamKind::keyword_only : ParamKind::positional;
    }
    std::string_view name_part = piece;
    // The default is cut off before the colon is looked for, so the colon in sep=":" isn't taken
    // for an annotation. "a: int = 3" gives the name "a" and the default "3".
    if (const size_t eq = piece.find('='); eq != std::string_view::npos) {
      param.default_text = trim_blanks_and_newlines(piece.substr(eq + 1));
      name_part = piece.substr(0, eq);
    }
    if (const size_t colon = name_part.find(':'); colon != std::string_view::npos) {
      name_part = name_part.substr(0, colon);
    }
    name_part = trim_blanks_and_newlines(name_part);
    if (name_part.empty()) return false;
    param.name = name_part;
    out.params.push_back(std::move(param));
  }
  return true;
}

std::string Signature::param_text(size_t i) const {
  if (i >= params.size()) return {};
  const Param& p = params[i];
  // One initialisation: GCC 12 at -O2 wrongly warns that a short string assigned
  // after construction may be read uninitialised.
  std::string out = p.kind == ParamKind::var_positional ? "*" : p.kind == ParamKind::var_keyword ? "**" : "";
  out += p.name;
  if (!p.default_text.empty()) out += "=" + p.default_text;
  return out;
}

// Offsets are in bytes: for f(a, b=2) with parameter 1 marked, start is 5 and end is 8. Both stay
// untouched when no parameter matches.
std::string Signature::text(int32_t current_param, int32_t* start, int32_t* end) const {
  std::string out = name + "(";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i > 0) out += ", ";
    const auto begin = static_cast<int32_t>(out.size());
    out += param_text(i);
    if (static_cast<int64_t>(i) == current_param && start && end) {
      *start = begin;
      *end = static_cast<int32_t>(out.size());
    }
  }
  return out + ")";
}

int32_t Signature::current(int32_t argument, std::string_view keyword) const {
  if (!keyword.empty()) {
    for (size_t i = 0; i < params.size(); ++i) {
      const Param& p = params[i];
      // Starred parameters can't be named in a call, so a keyword equal to their name falls
      // through to the "**" search.
      if (p.name == keyword && (p.kind == ParamKind::positional || p.kind == ParamKind::keyword_only)) {
        return static_cast<int32_t>(i);
      }
    }
    for (size_t i = 0; i < params.size(); ++i) {
      if (params[i].kind == ParamKind::var_keyword) return static_cast<int32_t>(i);
    }
    return -1;
  }
  for (size_t i = 0; i < params.size(); ++i) {
    switch (params[i].kind) {
      case ParamKind::positional:
        if (static_cast<int64_t>(i) == argument) return static_cast<int32_t>(i);
        break;
      // Takes each argument from here on: in f(a, *args), arguments 1 and 5 both give index 1.
      case ParamKind::var_positional:
        return static_cast<int32_t>(i);
      case ParamKind::keyword_only:
      case ParamKind::var_keyword:
        // Positional parameters come before these, so the argument has no place left.
        return -1;
    }
  }
  return -1;
}

ValueSource value_source_named(std::string_view name) {
  for (size_t i = 0; i < kSourceNames.size(); ++i) {
    if (kSourceNames[i] == name) return static_cast<ValueSource>(i);
  }
  // An unknown name can't be told from the name "none".
  return ValueSource::none;
}

bool string_values(ValueSource source) {
  switch (source) {
    case ValueSource::entity:
    case ValueSource::ease:
    case ValueSource::properties:
    case ValueSource::components:
    case ValueSource::image:
    case ValueSource::animation:
    case ValueSource::sound:
    case ValueSource::music:
    case ValueSource::font:
    case ValueSource::tilemap:
    case ValueSource::align:
      return true;
    default:
      return false;
  }
}

}  // namespace tvu::code
