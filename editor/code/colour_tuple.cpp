// Reading, writing and counting colour literals.
#include "editor/code/colour_tuple.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "editor/base/l10n.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

// Turns colour literals into levels and packed 0xRRGGBBAA values and back, and finds them in a
// script's text to count their uses. Counting goes from a "(" in a fitting place to the nearest
// ")", parses what lies between and merges it with an equal colour already in the list. The parser
// is strict and reports failure through the result's ok flag, so callers check that before they
// read the levels.
constexpr float kByteScale = 255;
constexpr size_t kCallWordLength = 5;  // "Color"
constexpr size_t kMostComponents = 4;
constexpr size_t kLevelDigits = 3;

// Digits with at most one point and at least one digit, read in the C locale.
bool read_level(std::string_view piece, float* out) {
  // The length limit comes first, so an overlong run of digits is refused before it is copied or
  // converted.
  if (piece.empty() || piece.size() > kMaxLevelText) return false;
  int points = 0;
  int digits = 0;
  for (const char c : piece) {
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      // Signs and exponents end up here, so "-0.5" and "1e-1" are not levels.
      return false;
    }
  }
  if (points > 1 || digits == 0) return false;
  // from_chars takes neither a leading nor a trailing point alone: pad them.
  std::string text(piece);
  // ".5" becomes "0.5" and "1." becomes "1.0". A lone "." never gets this far, as it has no digit.
  if (text.front() == '.') text.insert(text.begin(), '0');
  if (text.back() == '.') text.push_back('0');
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !(value >= 0 && value <= 1)) {
    return false;
  }
  *out = static_cast<float>(value);
  return true;
}

// Whether the "(" at `at` opens a colour: the arguments of Color, or the value
// given to fill, stroke or color.
bool opens_colour(std::string_view text, size_t at) {
  if (at >= kCallWordLength && text.substr(at - kCallWordLength, kCallWordLength) == "Color") {
    const size_t word = at - kCallWordLength;
    // Color has to be a whole word with no owner: "MyColor(" and "x.Color(" do not match.
    if (word == 0 || (!word_char(text[word - 1]) && text[word - 1] != '.')) return true;
  }
  size_t i = at;
  while (i > 0 && blank(text[i - 1])) --i;
  if (i == 0 || text[i - 1] != '=') return false;
  --i;
  // The character before the "=" rules out comparisons and compound assignments, so "color == ("
  // and "fill += (" are not colours.
  if (i > 0 && std::string_view("=!<>+-*/").find(text[i - 1]) != std::string_view::npos) return false;
  while (i > 0 && blank(text[i - 1])) --i;
  const size_t end = i;
  while (i > 0 && word_char(text[i - 1])) --i;
  const std::string_view name = text.substr(i, end - i);
  const bool dotted = i > 0 && text[i - 1] == '.';
  if (name == "color") return true;
  // Here color counts with or without an owner, but fill and stroke only as bare names:
  // "self.color = (" opens a colour, "self.fill = (" does not.
  return (name == "fill" || name == "stroke") && !dotted;
}

}  // namespace

uint8_t level_byte(float level) {
  // NaN has to go first, because clamp would pass it through and lround has no defined result for
  // it. Values round to the nearest byte: 0.5 gives 127.5 and so 128.
  const float clamped = std::clamp(std::isnan(level) ? 0.0f : level, 0.0f, 1.0f);
  return static_cast<uint8_t>(std::lround(clamped * kByteScale));
}

uint32_t ColourTuple::rgba() const {
  // Each byte is widened before the shift; left as a byte it would become a signed int, and a high
  // red would run into the sign bit.
  return uint32_t{level_byte(r)} << 24 | uint32_t{level_byte(g)} << 16 | uint32_t{level_byte(b)} << 8 |
         level_byte(a);
}

ColourTuple parse_colour_tuple(std::string_view text) {
  ColourTuple t;
  text = trim(text);
  if (text.empty() || text.front() != '(') return t;
  const bool closed = text.size() > 1 && text.back() == ')';
  const std::string_view inside = text.substr(1, text.size() - 1 - (closed ? 1 : 0));
  // This test precedes the one for the closing bracket, so a lone "(" also counts as an empty
  // colour, as it stands while someone is typing.
  if (trim(inside).empty()) {
    t.ok = true;
    t.empty = true;
    return t;
  }
  if (!closed) return t;
  std::vector<std::string_view> pieces;
  size_t from = 0;
  // Runs one step past the end so that the last piece, which no comma follows, is stored too.
  for (size_t i = 0; i <= inside.size(); ++i) {
    if (i == inside.size() || inside[i] == ',') {
      pieces.push_back(inside.substr(from, i - from));
      from = i + 1;
    }
  }
  // Allows a comma after the fourth level: the extra piece is dropped if it is blank, and anything
  // else there is an error.
  if (pieces.size() == kMostComponents + 1) {
    if (!trim(pieces.back()).empty()) return t;
    pieces.pop_back();
  }
  if (pieces.size() != 3 && pieces.size() != kMostComponents) return t;
  std::array<float*, kMostComponents> levels = {&t.r, &t.g, &t.b, &t.a};
  for (size_t i = 0; i < pieces.size(); ++i) {
    // A failure leaves the levels read so far in the result, with ok still false. With three
    // pieces alpha is not touched and stays 1.
    if (!read_level(trim(pieces[i]), levels[i])) return t;
  }
  t.count = static_cast<uint32_t>(pieces.size());
  if (t.count == kMostComponents) t.alpha_text = std::string(trim(pieces[3]));
  t.ok = true;
  return t;
}

std::string format_level(float level) {
  const double clamped = std::clamp(std::isnan(level) ? 0.0 : static_cast<double>(level), 0.0, 1.0);
  std::array<char, 16> buffer{};
  // Three digits are enough to get the same byte back: 128 is written as 0.502, and 0.502 * 255 =
  // 128.01 rounds to 128.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), clamped,
                                    std::chars_format::fixed, static_cast<int>(kLevelDigits));
  std::string out(buffer.data(), result.ptr);
  while (!out.empty() && out.back() == '0') out.pop_back();
  // The point stops the loop above from eating a whole number's zeros: "0.000" shrinks to "0." and
  // then to "0".
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

// The alpha byte is ignored; alpha is written only as the text handed in, unchanged. 0xFF8000FF
// with "0.5" gives "(1, 0.502, 0, 0.5)".
std::string format_colour(uint32_t rgba, std::string_view alpha_text) {
  const auto level = [](uint32_t byte) { return format_level(static_cast<float>(byte & 0xFFu) / kByteScale); };
  std::string out = "(" + level(rgba >> 24) + ", " + level(rgba >> 16) + ", " + level(rgba >> 8);
  if (!alpha_text.empty()) {
    out += ", ";
    out += alpha_text;
  }
  return out + ")";
}

std::string colour_hex(uint32_t rgba) {
  // Exactly "#", six digits and the terminating zero. Alpha is left out.
  char out[8];
  std::snprintf(out, sizeof out, "#%02X%02X%02X", (rgba >> 24) & 0xFFu, (rgba >> 16) & 0xFFu, (rgba >> 8) & 0xFFu);
  return out;
}

void count_colours(std::string_view text, std::vector<UsedColour>* used) {
  for (size_t at = text.find('('); at != std::string_view::npos; at = text.find('(', at + 1)) {
    if (!opens_colour(text, at)) continue;
    const size_t close = text.find(')', at);
    if (close == std::string_view::npos) continue;
    const std::string_view literal = text.substr(at, close - at + 1);
    // A literal has to be on one line.
    if (literal.find('\n') != std::string_view::npos || literal.find('\r') != std::string_view::npos) continue;
    const ColourTuple t = parse_colour_tuple(literal);
    if (!t.ok || t.empty) continue;
    const uint32_t colour = t.rgba();
    // Alpha plays no part in the match: 0xFF0000FF and 0xFF000080 share an entry, which keeps the
    // value met first.
    const auto found = std::find_if(used->begin(), used->end(),
                                    [&](const UsedColour& u) { return same_colour(u.colour, colour); });
    if (found != used->end()) {
      found->uses += 1;
    } else {
      used->push_back({colour, 1});
    }
  }
}

void sort_used(std::vector<UsedColour>* used) {
  std::stable_sort(used->begin(), used->end(), [](const UsedColour& a, const UsedColour& b) { return a.uses > b.uses; });
}

std::string palette_colour_name(std::string_view palette_id, int index) {
  static L10nLiteral names[] = {
      l10nLiteral("ink"),   l10nLiteral("shadow"), l10nLiteral("forest"), l10nLiteral("grass"),
      l10nLiteral("lime"),  l10nLiteral("bone"),   l10nLiteral("stone"),  l10nLiteral("slate"),
      l10nLiteral("night"), l10nLiteral("sky"),    l10nLiteral("tan"),    l10nLiteral("wood"),
      l10nLiteral("ember"), l10nLiteral("gold"),   l10nLiteral("skin"),   l10nLiteral("umber"),
  };
  constexpr int kNamed = static_cast<int>(sizeof names / sizeof names[0]);
  // The position in the list above is the palette index, so reordering the names would rename the
  // colours.
  if (palette_id != "tavlo16" || index < 0 || index >= kNamed) return {};
  return names[index].text();
}

}  // namespace tvu::code
