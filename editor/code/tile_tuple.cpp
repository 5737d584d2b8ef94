// The constant folder, the module-constant scan, tile tuples read and written,
// the words for a tile, the picker's zoom and a floating picker's place.
#include "editor/code/tile_tuple.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "editor/base/l10n.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

// Tuple text becomes numbers, then a rectangle, then words or tuple text again. module_constants
// gathers names a script sets once at top level, and parse_tile_tuple hands each element that is
// not a plain integer to fold_int with those names. tile_rect turns a fully known tuple into
// pixels, and tile_span does the same for two picked cells; format_tile writes a rectangle back.
// Nothing is kept between calls except the static localised patterns, so callers pass in the
// constants and the grid each time.
constexpr size_t kTileWordsBytes = 128;
constexpr size_t kChipWordsBytes = 192;
constexpr float kPickerInset = 4;
constexpr float kPickerLead = 14;  // the box starts this far left of the tuple
constexpr float kLineGap = 2;
constexpr float kCardGap = 4;

bool digit(char c) { return c >= '0' && c <= '9'; }
bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// Saturates instead of wrapping, so a huge cell number stays at the far edge.
int32_t clamp32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A recursive-descent reader of + - * // over integers, names and parentheses.
struct Folder {
  // Folder borrows the text and the constants; both must outlive it.
  std::string_view s;
  const Constants& constants;
  size_t at = 0;
  int32_t depth = 0;
  // Once false it stays false and the returned values mean nothing, so it is tested before a
  // result is used.
  bool ok = true;

  void skip() {
    while (at < s.size() && blank(s[at])) ++at;
  }
  // The limit itself passes. A value beyond it is still returned, with `ok` cleared.
  int64_t checked(int64_t v) {
    if (v > kFoldLimit || v < -kFoldLimit) ok = false;
    return v;
  }
  // Reads NUL past the end, which matches no operator, digit or letter, so lookahead needs no
  // bounds test.
  char peek(size_t ahead = 0) const { return at + ahead < s.size() ? s[at + ahead] : '\0'; }

  // Folds from the left: "10 - 4 - 3" gives 6, then 3. Whatever it cannot use, such as a closing
  // parenthesis, stays unread for the caller.
  int64_t expression() {
    int64_t v = term();
    while (ok) {
      skip();
      const char c = peek();
      if (c != '+' && c != '-') break;
      ++at;
      const int64_t t = term();
      v = checked(c == '+' ? v + t : v - t);
    }
    return v;
  }
  int64_t term() {
    int64_t v = factor();
    while (ok) {
      skip();
      // "**" and a single "/" are left unread, so fold_int finds text remaining and refuses the
      // whole expression.
      if (peek() == '*' && peek(1) != '*') {
        ++at;
        v = checked(v * factor());
      } else if (peek() == '/' && peek(1) == '/') {
        at += 2;
        const int64_t d = factor();
        // A failed read also returns 0, so the failure is told apart before the divisor is tested.
        if (!ok) break;
        if (d == 0) {
          ok = false;
          break;
        }
        // Python's // rounds down where C++ division truncates: -7 // 2 is -3.5, hence -4. Both
        // operands are small enough for a double to hold exactly.
        v = checked(static_cast<int64_t>(std::floor(static_cast<double>(v) / static_cast<double>(d))));
      } else {
        break;
      }
    }
    return v;
  }
  // Parentheses and signs share one depth count, because each adds stack frames. The 65th level
  // fails; `depth` is not restored then, as a failed fold never resumes.
  int64_t nested(int64_t (Folder::*read)()) {
    if (++depth > kFoldDepth) {
      ok = false;
      return 0;
    }
    const int64_t v = (this->*read)();
    --depth;
    return v;
  }
  int64_t factor() {
    if (!ok) return 0;
    skip();
    const char c = peek();
    if (c == '(') {
      ++at;
      const int64_t v = nested(&Folder::expression);
      skip();
      if (peek() != ')') {
        ok = false;
        return 0;
      }
      ++at;
      return v;
    }
    if (c == '+' || c == '-') {
      ++at;
      // Reading a factor, not a term, binds the sign tighter than * and //, and allows repeated
      // signs.
      const int64_t v = nested(&Folder::factor);
      return c == '-' ? -v : v;
    }
    if (digit(c)) return literal();
    if (letter(c)) return name();
    ok = false;
    return 0;
  }
  int64_t literal() {
    int64_t v = 0;
    while (ok && at < s.size()) {
      if (digit(s[at])) {
        v = v * 10 + (s[at] - '0');
        // Tested at every digit, so a very long run of digits stops before it can overflow 64
        // bits.
        if (v > kFoldLimit) ok = false;
        ++at;
      } else if (s[at] == '_' && digit(peek(1))) {
        ++at;
      } else {
        break;
      }
    }
    // Refuses "1.5" rather than folding the 1 and leaving the rest.
    if (peek() == '.' || word_char(peek())) ok = false;
    return v;
  }
  int64_t name() {
    const size_t start = at;
    while (at < s.size() && word_char(s[at])) ++at;
    // An unknown name fails the fold; it does not count as 0. After a known name, a call or
    // attribute is left unread and so refused too.
    const auto found = constants.find(s.substr(start, at - start));
    if (found == constants.end()) {
      ok = false;
      return 0;
    }
    return found->second;
  }
};

bool never_constant(std::string_view name) {
  return name == "def" || name == "if" || name == "for" || name == "while" || name == "return";
}

std::string format_words(const char* pattern, std::initializer_list<L10nArg> args, size_t capacity) {
  // Starts zeroed and is read back as a C string, so the words end at the first NUL.
  std::vector<char> out(capacity);
  l10nFormat(out.data(), static_cast<uint32_t>(capacity), pattern, args.begin(), static_cast<uint32_t>(args.size()));
  return out.data();
}
L10nArg integer(const char* name, int64_t value) { return {name, 1, nullptr, value}; }

}  // namespace

bool TileTuple::literal() const {
  // all_of is true for no parts at all, hence the separate test of `empty`.
  return ok && !empty && std::all_of(parts.begin(), parts.end(), [](const TilePart& p) { return p.literal; });
}

bool TileTuple::known() const {
  return ok && !empty && std::all_of(parts.begin(), parts.end(), [](const TilePart& p) { return p.known; });
}

int32_t TileTuple::computed() const {
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i].literal) return static_cast<int32_t>(i);
  }
  return -1;
}

// Succeeds only when the whole trimmed text was read; on failure `out` is left untouched.
bool fold_int(std::string_view text, const Constants& constants, int32_t* out) {
  text = trim(text);
  if (text.empty()) return false;
  Folder f{text, constants};
  const int64_t v = f.expression();
  f.skip();
  // Literals and operator results have passed the kFoldLimit check by now, and 1000000000 fits in
  // an int32_t.
  if (!f.ok || f.at != text.size()) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// One pass from the top, so a value can use only constants set above it. A name assigned twice is
// dropped at the end, but until then its latest value serves: after A = 1, A = 2, B = A, the
// result holds B as 2 and no A.
Constants module_constants(const TextBuffer& buffer) {
  Constants constants;
  std::map<std::string, int32_t, std::less<>> assigned;
  for (const std::string& line : buffer.lines) {
    // Only a name at column zero counts; indented lines belong to some block.
    if (line.empty() || !letter(line[0])) continue;
    size_t i = 0;
    while (i < line.size() && word_char(line[i])) ++i;
    const std::string name = line.substr(0, i);
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size() || line[i] != '=' || (i + 1 < line.size() && line[i + 1] == '=')) continue;
    if (never_constant(name)) continue;
    // Counted before folding, so an assignment whose value cannot be folded still marks the name
    // as set again.
    assigned[name] += 1;
    std::string_view value = std::string_view(line).substr(i + 1);
    value = value.substr(0, value.find('#'));
    int32_t folded = 0;
    if (fold_int(value, constants, &folded)) {
      constants[name] = folded;
    } else {
      // Drops the earlier value, or the lines below would fold with a stale one.
      constants.erase(name);
    }
  }
  for (const auto& [name, count] : assigned) {
    if (count > 1) constants.erase(name);
  }
  return constants;
}

// Early returns leave `ok` false, and `parts` may then already hold some elements, so `ok` has to
// be tested first. A tuple can be ok while some of its parts have no known value.
TileTuple parse_tile_tuple(std::string_view text, TileUnit unit, const Constants& constants) {
  TileTuple t;
  text = trim(text);
  if (text.empty() || text.front() != '(') return t;
  std::string_view inside = text.substr(1);
  // The closing parenthesis is optional: "(3, 4" reads like "(3, 4)".
  if (!inside.empty() && inside.back() == ')') inside.remove_suffix(1);
  if (trim(inside).empty()) {
    t.ok = true;
    t.empty = true;
    return t;
  }
  std::vector<std::string_view> pieces;
  int depth = 0;
  size_t from = 0;
  for (size_t i = 0; i <= inside.size(); ++i) {
    // A made-up comma past the end closes the last piece, even when a bracket inside it is still
    // open.
    const char c = i < inside.size() ? inside[i] : ',';
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
    // Commas inside nested brackets do not split, so "(max(1, 2), 3)" has two pieces.
    if (c == ',' && (depth == 0 || i == inside.size())) {
      pieces.push_back(trim(inside.substr(from, i - from)));
      from = i + 1;
    }
  }
  // A trailing comma, as in "(3, 4,)", leaves one empty last piece, which Python also ignores. An
  // empty piece elsewhere refuses the tuple.
  if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  if (pieces.size() != (unit == TileUnit::cells ? 2u : 4u)) return t;
  for (const std::string_view piece : pieces) {
    if (piece.empty()) return t;
    TilePart part;
    part.text = std::string(piece);
    // "-5" is a literal, but "- 5" and "+5" are not: they go to the folder and come back known yet
    // not literal.
    const std::string_view digits = piece.front() == '-' ? piece.substr(1) : piece;
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), digit)) {
      part.literal = true;
      const auto read = std::from_chars(piece.data(), piece.data() + piece.size(), part.value);
      // A literal too large for the tile's numbers has no value here.
      part.known = read.ec == std::errc();
      if (!part.known) part.value = 0;
    } else {
      part.known = fold_int(piece, constants, &part.value);
      if (!part.known) part.value = 0;
    }
    t.parts.push_back(std::move(part));
  }
  t.ok = true;
  return t;
}

// Returns the index just past the matching parenthesis, or `start` when no tuple opens there. For
// an unclosed tuple it takes the run of characters that could still belong to it, without trailing
// blanks: "(16, 2  # x" from 0 ends at 6.
int32_t tile_tuple_end(std::string_view line, int32_t end, int32_t start) {
  end = std::min<int32_t>(end, static_cast<int32_t>(line.size()));
  if (start < 0 || start >= end || line[static_cast<size_t>(start)] != '(') return start;
  int depth = 0;
  for (int32_t i = start; i < end; ++i) {
    const char c = line[static_cast<size_t>(i)];
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) return i + 1;
  }
  int32_t last = start + 1;
  for (int32_t i = start + 1; i < end; ++i) {
    const char c = line[static_cast<size_t>(i)];
    const bool runs = word_char(c) || blank(c) || c == '*' || c == '+' || c == ',' || c == '-' || c == '/';
    if (!runs) break;
    if (!blank(c)) last = i + 1;
  }
  return last;
}

// A square tile suggests its own side as the cell size; otherwise the default applies.
int32_t tile_grid(int32_t grid, const TileRect* rect) {
  if (grid > 0) return grid;
  if (rect != nullptr && rect->width > 0 && rect->width == rect->height) return rect->width;
  return kDefaultTileGrid;
}

TileRect tile_rect(const TileTuple& tuple, TileUnit unit, int32_t grid) {
  // An all-zero rectangle stands for a tuple without a full set of values.
  if (!tuple.known()) return {};
  const auto& p = tuple.parts;
  if (unit == TileUnit::cells) {
    // Multiplied in 64 bits before saturating; cell (3, 2) on a grid of 16 gives x 48, y 32.
    return {clamp32(int64_t{grid} * p[0].value), clamp32(int64_t{grid} * p[1].value), grid, grid};
  }
  return {p[0].value, p[1].value, p[2].value, p[3].value};
}

// The two cells may be given in either order and both are included. A sheet size of 0 or less
// means unknown and turns clamping off on that axis.
TileRect tile_span(int32_t c0, int32_t r0, int32_t c1, int32_t r1, int32_t grid, int32_t sheet_width,
                   int32_t sheet_height) {
  const int32_t cell = std::max(grid, 1);
  if (sheet_width > 0) {
    // Only whole cells count: a width of 70 with cells of 16 ends at column 3. A sheet narrower
    // than one cell still offers column 0.
    const int32_t last = std::max(sheet_width / cell - 1, 0);
    c0 = std::clamp(c0, 0, last);
    c1 = std::clamp(c1, 0, last);
  }
  if (sheet_height > 0) {
    const int32_t last = std::max(sheet_height / cell - 1, 0);
    r0 = std::clamp(r0, 0, last);
    r1 = std::clamp(r1, 0, last);
  }
  // Columns 3 and 1 on a grid of 16 span 3 columns, so x is 16 and the width 48. Widening first
  // keeps the subtraction from overflowing.
  const int64_t columns = std::abs(int64_t{c1} - c0) + 1;
  const int64_t rows = std::abs(int64_t{r1} - r0) + 1;
  return {clamp32(int64_t{cell} * std::min(c0, c1)), clamp32(int64_t{cell} * std::min(r0, r1)),
          clamp32(cell * columns), clamp32(cell * rows)};
}

std::string format_tile(const TileRect& rect, TileUnit unit, int32_t grid) {
  if (unit == TileUnit::cells) {
    // Keeps the division defined for a grid of 0. A position off the grid goes to the cell holding
    // it: x 40 with cells of 16 is column 2.
    const int32_t cell = std::max(grid, 1);
    return "(" + std::to_string(rect.x / cell) + ", " + std::to_string(rect.y / cell) + ")";
  }
  return "(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " + std::to_string(rect.width) + ", " +
         std::to_string(rect.height) + ")";
}

bool on_grid(const TileRect& rect, int32_t grid) {
  // Testing the grid first keeps the remainders from dividing by zero.
  return grid > 0 && rect.width > 0 && rect.height > 0 && rect.x % grid == 0 && rect.y % grid == 0 &&
         rect.width % grid == 0 && rect.height % grid == 0;
}

std::string tile_words(const TileRect& rect, int32_t grid) {
  static L10nLiteral cell = l10nLiteral("Column {column}, row {row}");
  static L10nLiteral cells = l10nLiteral("{columns} \u00D7 {rows} tiles");
  static L10nLiteral pixels = l10nLiteral("{width} \u00D7 {height}");
  // On the grid, one cell is named by its zero-based place and a larger block by its size in
  // cells; anything else is given in pixels.
  if (on_grid(rect, grid)) {
    if (rect.width == grid && rect.height == grid) {
      return format_words(cell.text(), {integer("column", rect.x / grid), integer("row", rect.y / grid)},
                          kTileWordsBytes);
    }
    return format_words(cells.text(), {integer("columns", rect.width / grid), integer("rows", rect.height / grid)},
                        kTileWordsBytes);
  }
  return format_words(pixels.text(), {integer("width", rect.width), integer("height", rect.height)}, kTileWordsBytes);
}

std::string tile_chip_words(std::string_view sprite, const TileRect& rect, int32_t grid) {
  static L10nLiteral named_cell = l10nLiteral("{sprite}, column {column}, row {row}");
  static L10nLiteral named_tile = l10nLiteral("{sprite}, {tile}");
  if (sprite.empty()) return tile_words(rect, grid);
  // L10nArg takes a C string, and a string_view need not end in NUL; the copy must live until the
  // formatting is done.
  const std::string name(sprite);
  const L10nArg sprite_arg{"sprite", 0, name.c_str(), 0};
  if (on_grid(rect, grid) && rect.width == grid && rect.height == grid) {
    return format_words(named_cell.text(),
                        {sprite_arg, integer("column", rect.x / grid), integer("row", rect.y / grid)},
                        kChipWordsBytes);
  }
  const std::string tile = tile_words(rect, grid);
  return format_words(named_tile.text(), {sprite_arg, L10nArg{"tile", 0, tile.c_str(), 0}}, kChipWordsBytes);
}

float tile_zoom(float width, float height, float available_width, float available_height) {
  // Written as negated comparisons so that NaN also falls back to 1.
  if (!(width > 0) || !(height > 0) || !(available_width > 0) || !(available_height > 0)) return 1;
  const float z = std::min(available_width / width, available_height / height);
  // Shrinking may use any fraction, while enlarging uses whole steps: 16 x 16 in 100 x 60 could
  // grow 3.75 times and gets 3.
  if (z < 1) return z;
  return std::min(std::floor(z), kMaxTileZoom);
}

PickerBox place_picker(float width, float height, const PickerRoom& room) {
  PickerBox box;
  box.w = std::max(std::min(width, room.view_width - 2 * kPickerInset), 0.0f);
  const float right_most = std::max(room.view_width - box.w - kPickerInset, kPickerInset);
  // The left inset is applied last, so it wins when the view is too narrow for both edges.
  box.x = std::max(std::min(room.anchor_x - kPickerLead, right_most), kPickerInset);
  float below = room.anchor_top + room.line_height + kLineGap;
  float above = room.anchor_top - kLineGap;
  // A signature card above the line pushes the upper spot higher; otherwise a card pushes the
  // lower spot further down.
  if (room.card_height > 0 && room.card_top < room.anchor_top) {
    above = room.card_top - kCardGap;
  } else if (room.card_height > 0) {
    below = room.card_top + room.card_height + kCardGap;
  }
  const float room_below = room.bottom_limit - kPickerInset - below;
  const float room_above = above - (room.top_limit + kPickerInset);
  // Below is preferred when the full height fits or when above offers no more room; the height
  // then shrinks to what there is.
  if (room_below >= height || room_below >= room_above) {
    box.y = below;
    box.h = std::max(std::min(height, room_below), 0.0f);
  } else {
    box.h = std::min(height, room_above);
    // Measured from the bottom edge, so a shortened picker still sits right above the line or
    // card.
    box.y = above - box.h;
  }
  return box;
}

}  // namespace tvu::code
