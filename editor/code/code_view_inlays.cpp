// Tile chips and colour swatches in the lines of code: finding the tile
// argument or colour literal around a position, the inlays that make room for
// them before their "(", and their drawing and buttons.
#include <algorithm>
#include <cstdio>

#include "editor/code/api_table.h"
#include "editor/code/call_analysis.h"
#include "editor/code/code_view.h"
#include "editor/code/colour_tuple.h"
#include "editor/code/completion.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/text_hash.h"
#include "editor/project/asset_index.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

// Finds tile tuples and colour literals in the code, reserves room before them and fills it with
// small pictures that can be pressed. sync_inlays scans each line, asks tile_place or colour_place
// what a "(" belongs to, and records chips, swatches and the inlays that widen the line. Lines are
// cached by their text, which is sound only for results that depend on nothing else;
// place_read_other_lines carries that news back from the two place methods. Drawing and target
// layout then read the recorded lists, so sync_inlays must have run first.
constexpr std::string_view kGridMapCall = "GridMap(";
constexpr float kChipSide = 14;
constexpr float kChipSideTouch = 16;
constexpr float kSwatchSide = 11;
constexpr float kSwatchSideTouch = 12;
// The room is counted in character widths, so it grows with the font while the chip inside keeps
// its size.
constexpr float kInlayAdvances = 2;
// Line and column are packed into one 32-bit value with this as the base, so each must stay below
// it.
constexpr uint32_t kSwatchColumnLimit = 65536;

// Skips blanks, then "=" that is no "==", then blanks; npos when the text has no plain "=" there.
size_t after_assignment(std::string_view line, size_t at) {
  while (at < line.size() && blank(line[at])) ++at;
  // A comparison such as "tile == (0, 0)" is turned away here by looking one character past the
  // first "=".
  if (at >= line.size() || line[at] != '=' || (at + 1 < line.size() && line[at + 1] == '=')) {
    return std::string_view::npos;
  }
  ++at;
  while (at < line.size() && blank(line[at])) ++at;
  return at;
}

// The "GridMap(" call that `receiver` is assigned from, searched from the top.
bool grid_map_of(const Editor& editor, std::string_view receiver, Pos* paren) {
  // The first assignment from the top of the file wins, whatever the position of the call being
  // looked at.
  for (int32_t l = 0; l < editor.buffer.line_count(); ++l) {
    const std::string_view line = editor.buffer.lines[static_cast<size_t>(l)];
    size_t at = 0;
    while (at < line.size() && blank(line[at])) ++at;
    if (line.substr(at, receiver.size()) != receiver) continue;
    at += receiver.size();
    // The name must end here, so "map" does not match a line that begins with "mapper".
    if (at < line.size() && word_char(line[at])) continue;
    const size_t value = after_assignment(line, at);
    if (value == std::string_view::npos || line.substr(value, kGridMapCall.size()) != kGridMapCall) continue;
    *paren = {l, static_cast<int32_t>(value + kGridMapCall.size() - 1)};
    return true;
  }
  return false;
}

// Reads digits only: an empty text, a sign, a point or a blank gives 0. Large numbers stop at
// INT32_MAX, and the 64-bit running value cannot overflow on the way there.
int32_t decimal_of(std::string_view text) {
  int64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    v = std::min<int64_t>(v * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<int32_t>(v);
}

// The tuple end from a "(" of the line.
int32_t tuple_end_at(const std::string& line, int32_t c) {
  // The end is exclusive: the character before it is the ")" when the tuple is closed, which the
  // callers test for.
  return tile_tuple_end(line, static_cast<int32_t>(line.size()), c);
}

}  // namespace

// Works from the call around the position to its signature, then to the parameter being filled,
// and succeeds only when that parameter takes a tile rectangle or cell. An empty argument also
// succeeds, with an empty range and text.
bool CodeView::tile_place(Pos pos, TilePlace* place) {
  const CallContext call = call_context(editor, pos);
  // Set even when the search goes on to fail, because a failure that rested on other lines must
  // not be cached either. Only sync_inlays clears the flag.
  if (call.found && call.paren.line != pos.line) place_read_other_lines = true;
  if (!call.found) return false;
  std::string type;
  Pos map_paren;
  bool has_map = false;
  if (!call.receiver.empty()) {
    has_map = grid_map_of(editor, call.receiver, &map_paren);
    // A map that was found needs no flag, since its constructor line is part of the cache's
    // context hash. Without one the type is inferred from the rest of the code, which that hash
    // does not cover.
    if (!has_map) place_read_other_lines = true;
    type = has_map ? "GridMap" : infer_type(editor, call.receiver, call.paren);
  }
  Signature signature;
  if (!api_signature(type, call.name, signature, false)) return false;
  const int32_t parameter = signature.current(call.positional, call.keyword);
  if (parameter < 0 || static_cast<size_t>(parameter) >= signature.params.size()) return false;
  const ValueSource source = signature.params[static_cast<size_t>(parameter)].source;
  if (source != ValueSource::tile_rect && source != ValueSource::tile_cell) return false;
  // Filled in locally and handed over at the end, so the caller's place is untouched when the
  // answer is false.
  TilePlace p;
  p.unit = source == ValueSource::tile_cell ? TileUnit::cells : TileUnit::pixels;
  p.call = call.paren;
  const std::vector<CallArgument> arguments = call_arguments(editor, call.paren);
  if (const CallArgument* a = argument_for(arguments, signature, parameter)) {
    const std::string& line = editor.buffer.lines[static_cast<size_t>(a->start.line)];
    p.start = p.end = a->start;
    if (!a->text.empty()) {
      // Only a tuple written out in place counts; a variable or another expression is turned down.
      if (line[static_cast<size_t>(a->start.column)] != '(') return false;
      p.end = {a->start.line, tuple_end_at(line, a->start.column)};
      p.text = line.substr(static_cast<size_t>(p.start.column), static_cast<size_t>(p.end.column - p.start.column));
    }
  }
  if (session != nullptr) assets.sync(session);
  if (p.unit == TileUnit::pixels) {
    // A pixel rectangle refers to the sheet named in the same call, so its image is taken from the
    // sibling argument when that is a plain string.
    for (size_t j = 0; j < signature.params.size(); ++j) {
      if (signature.params[j].source != ValueSource::image) continue;
      const CallArgument* a = argument_for(arguments, signature, static_cast<int32_t>(j));
      if (a != nullptr && a->is_string) p.image = a->string_value;
    }
    p.animation = std::any_of(arguments.begin(), arguments.end(),
                              [](const CallArgument& a) { return a.keyword == "animation"; });
  } else if (has_map) {
    // Cells depend on how the map was made, so image and cell size come from the constructor.
    // Arguments are applied in the order written, so a tilemap after a size replaces the size.
    for (const CallArgument& a : call_arguments(editor, map_paren)) {
      if (a.keyword == "size" && !a.is_string) {
        p.grid = std::max(decimal_of(a.text), 0);
      } else if (a.keyword == "image" && a.is_string) {
        p.image = a.string_value;
      } else if (a.keyword == "tilemap" && a.is_string) {
        if (const assets::Asset* map = assets.find(assets::Kind::Tilemap, a.string_value)) {
          // The index names a tilemap's tileset by its file.
          const assets::Asset* sheet = assets.find(assets::Kind::Image, map->image);
          // The name is tried first, then the file. If neither matches, the tilemap's own text for
          // the image is kept.
          if (sheet == nullptr) {
            for (const assets::Asset* image : assets.of(assets::Kind::Image)) {
              if (image->file == map->image) sheet = image;
            }
          }
          p.image = sheet != nullptr ? sheet->name : map->image;
          p.grid = map->cellWidth;
        }
      }
    }
  }
  *place = std::move(p);
  return true;
}

// Tries three forms in turn: a tuple assigned to an attribute named color, a direct Color call,
// and an argument whose parameter takes a colour. On false the place may already be partly filled,
// so it is to be read only after true.
bool CodeView::colour_place(Pos pos, ColourPlace* place) {
  if (pos.line < 0 || pos.line >= editor.buffer.line_count()) return false;
  const std::string& line = editor.buffer.lines[static_cast<size_t>(pos.line)];
  for (const Token& t : editor.lexer.lines[static_cast<size_t>(pos.line)].tokens) {
    // A position at either edge of a string is outside it, but the end of a comment still belongs
    // to the comment, since text typed there would join it.
    if (t.kind == TokenKind::string && t.start < pos.column && pos.column < t.end) return false;
    if (t.kind == TokenKind::comment && t.start < pos.column && pos.column <= t.end) return false;
  }
  // An attribute named color given a tuple: "sprite.color = (1, 0, 0)".
  for (int32_t c = std::min<int32_t>(pos.column, static_cast<int32_t>(line.size())) - 1; c >= 0; --c) {
    if (line[static_cast<size_t>(c)] != '(') continue;
    const int32_t e = tuple_end_at(line, c);
    const bool closed = e > c && line[static_cast<size_t>(e - 1)] == ')';
    // Skips a tuple that ends before the position and looks further left. In "s.color = (1, 0, 0)"
    // the tuple runs from 10 to 19, so columns 11 to 18 are inside and 19 is past the ")".
    if (closed ? pos.column > e - 1 : pos.column > e) continue;
    size_t i = static_cast<size_t>(c);
    while (i > 0 && blank(line[i - 1])) --i;
    // The character before "=" must not make it an operator such as "==", "<=" or "+=".
    bool attribute = i > 1 && line[i - 1] == '=' && std::string_view("=!<>+-*/").find(line[i - 2]) == std::string::npos;
    if (attribute) {
      --i;
      while (i > 0 && blank(line[i - 1])) --i;
      const size_t word_end = i;
      while (i > 0 && word_char(line[i - 1])) --i;
      attribute = line.compare(i, word_end - i, "color") == 0 && word_end - i == 5 && i > 0 && line[i - 1] == '.';
    }
    if (attribute) {
      place->open = place->range.start = place->anchor = {pos.line, c};
      place->range.end = {pos.line, e};
      place->text = line.substr(static_cast<size_t>(c), static_cast<size_t>(e - c));
      place->name = "color";
      place->named = true;
      return true;
    }
    // Only the nearest tuple around the position is tried as an attribute's value; further out it
    // is a matter for the call analysis below.
    break;
  }
  const CallContext call = call_context(editor, pos);
  // A receiver's type is worked out from other lines, so such a result counts as dependent on them
  // even when the call stands on this line.
  if (call.found && (call.paren.line != pos.line || !call.receiver.empty())) place_read_other_lines = true;
  if (!call.found || call.in_string) return false;
  const std::string& call_line = editor.buffer.lines[static_cast<size_t>(call.paren.line)];
  if (call.receiver.empty() && call.name == "Color") {
    const int32_t c = call.paren.column;
    const int32_t e = tuple_end_at(call_line, c);
    place->open = place->range.start = call.paren;
    place->range.end = {call.paren.line, e};
    place->text = call_line.substr(static_cast<size_t>(c), static_cast<size_t>(e - c));
    // The swatch goes before the word "Color", while the range still begins at the "(".
    place->anchor = call.callee_start;
    place->name = "Color";
    place->named = false;
    return true;
  }
  const std::string type = call.receiver.empty() ? std::string() : infer_type(editor, call.receiver, call.paren);
  Signature signature;
  if (!api_signature(type, call.name, signature, false)) return false;
  const int32_t parameter = signature.current(call.positional, call.keyword);
  if (parameter < 0 || static_cast<size_t>(parameter) >= signature.params.size() ||
      signature.params[static_cast<size_t>(parameter)].source != ValueSource::colour) {
    return false;
  }
  const std::vector<CallArgument> arguments = call_arguments(editor, call.paren);
  const CallArgument* a = argument_for(arguments, signature, parameter);
  if (a == nullptr) return false;
  place->named = !a->keyword.empty();
  place->open = call.paren;
  place->name = signature.params[static_cast<size_t>(parameter)].name;
  // An argument not yet written gives an empty range at its place, so a colour can be put in
  // there.
  if (a->start == a->end) {
    place->range = {a->start, a->start};
    place->anchor = a->start;
    place->text.clear();
    return true;
  }
  const std::string& arg_line = editor.buffer.lines[static_cast<size_t>(a->start.line)];
  if (arg_line[static_cast<size_t>(a->start.column)] != '(') return false;
  const int32_t e = tuple_end_at(arg_line, a->start.column);
  place->range = {a->start, {a->start.line, e}};
  place->anchor = a->start;
  place->text = arg_line.substr(static_cast<size_t>(a->start.column), static_cast<size_t>(e - a->start.column));
  return true;
}

// Tests each "(" cheaply by the characters before it and parses the tuple before the costly call
// analysis, which runs only for likely colours.
void CodeView::colour_swatches_on_line(int32_t l, std::vector<Layout::Inlay>* inlays) {
  const std::string& line = editor.buffer.lines[static_cast<size_t>(l)];
  for (size_t c = line.find('('); c != std::string::npos; c = line.find('(', c + 1)) {
    bool may = false;
    if (c >= 5 && line.compare(c - 5, 5, "Color") == 0) {
      const size_t word = c - 5;
      // "Color" must stand as a whole word with no dot before it, so "MyColor(" and "kit.Color("
      // do not pass this test.
      may = word == 0 || (!word_char(line[word - 1]) && line[word - 1] != '.');
    }
    if (!may) {
      size_t i = c;
      while (i > 0 && blank(line[i - 1])) --i;
      const char before = i > 0 ? line[i - 1] : '\0';
      // After a name, a closing bracket or a quote the "(" is taken for a call, not a tuple.
      may = i == 0 || !(word_char(before) || before == ')' || before == ']' || before == '"' || before == '\'');
    }
    if (!may) continue;
    const auto column = static_cast<int32_t>(c);
    const int32_t end = tuple_end_at(line, column);
    const ColourTuple tuple = parse_colour_tuple(std::string_view(line).substr(c, static_cast<size_t>(end) - c));
    if (!tuple.ok || tuple.empty) continue;
    ColourPlace place;
    // Asks one column inside the "(" and accepts the answer only if the place starts at this very
    // "(", so a parenthesis within some other value gets no swatch of its own.
    if (!colour_place({l, column + 1}, &place) || place.range.start != Pos{l, column}) continue;
    colour_swatch_list.push_back({l, place.anchor.column, tuple.rgba()});
    inlays->push_back({place.anchor.column, kInlayAdvances * editor.layout.advance});
  }
}

// What the places of a line read beyond the line itself: the grid-map
// constructors, the assets and the metrics.
static uint64_t inlay_context_of(const CodeView& view) {
  uint64_t h = kFnvOffsetBasis;
  // Each line with a map constructor joins the hash, so changing one drops the whole cache,
  // including chips on distant lines that use that map.
  for (const std::string& line : view.editor.buffer.lines) {
    if (line.find(kGridMapCall) != std::string::npos) hashText(&h, line.c_str());
  }
  // Scaling the advance by 64 keeps fractions apart: 8.25 becomes 528 and 8.5 becomes 544, where a
  // plain cast would make both 8.
  const uint64_t numbers[] = {view.assets.revision, static_cast<uint64_t>(view.editor.layout.generation),
                              static_cast<uint64_t>(view.editor.layout.advance * 64)};
  hashBytes(&h, numbers, sizeof numbers);
  return h;
}

// Rebuilds the chips, swatches and inlays for the whole buffer, and returns at once when neither
// the text nor the layout metrics have moved on since the last pass.
void CodeView::sync_inlays() {
  Layout& layout = editor.layout;
  if (inlays_generation == editor.generation && inlays_metrics == layout.generation) return;
  inlays_generation = editor.generation;
  tile_chips.clear();
  colour_swatch_list.clear();
  if (session != nullptr) assets.sync(session);
  const uint64_t context = inlay_context_of(*this);
  // Edited lines leave their old entries behind, so the cache is also emptied when it outgrows the
  // buffer: at 100 lines that is above 464 entries.
  if (context != inlay_context || inlay_cache.size() > 4 * static_cast<size_t>(editor.buffer.line_count()) + 64) {
    inlay_cache.clear();
    inlay_context = context;
  }
  // Only tuples of plain numbers get chips, and those read the same under any constants.
  const Constants no_constants;
  std::vector<Layout::Inlay> inlays;
  for (int32_t l = 0; l < editor.buffer.line_count(); ++l) {
    const std::string& line = editor.buffer.lines[static_cast<size_t>(l)];
    // Without a "(" there can be no tuple, but inlays from the line's earlier text must still be
    // cleared.
    if (line.find('(') == std::string::npos) {
      layout.set_inlays(l, {});
      continue;
    }
    // The state the line is lexed from joins its text in the key: a string opened
    // lines above changes its tokens.
    uint64_t key = kFnvOffsetBasis;
    const auto state = static_cast<uint8_t>(l > 0 ? editor.lexer.lines[static_cast<size_t>(l - 1)].end_state
                                                  : LexState::normal);
    hashBytes(&key, &state, 1);
    hashText(&key, line.c_str());
    if (const auto cached = inlay_cache.find(key); cached != inlay_cache.end()) {
      // Entries are found by text, so one may come from another line or from before lines were
      // moved; columns still hold, but the line number has to be set again.
      for (TileChip chip : cached->second.chips) {
        chip.line = l;
        tile_chips.push_back(std::move(chip));
      }
      for (ColourSwatch swatch : cached->second.swatches) {
        swatch.line = l;
        colour_swatch_list.push_back(swatch);
      }
      layout.set_inlays(l, cached->second.inlays);
      continue;
    }
    // Cleared for each line, so after both scans it speaks for this line alone.
    place_read_other_lines = false;
    // The lists run on over the whole buffer; these starting sizes mark off the part that belongs
    // to this line when it is cached.
    const size_t first_chip = tile_chips.size();
    const size_t first_swatch = colour_swatch_list.size();
    inlays.clear();
    for (size_t w = line.find("tile"); w != std::string::npos; w = line.find("tile", w + 1)) {
      const size_t after = w + 4;
      // "tile" must be a whole word, so "tiles" and "subtile" are passed over.
      if ((w > 0 && word_char(line[w - 1])) || (after < line.size() && word_char(line[after]))) continue;
      const size_t open = after_assignment(line, after);
      if (open == std::string::npos || open >= line.size() || line[open] != '(') continue;
      const auto c = static_cast<int32_t>(open);
      const int32_t end = tuple_end_at(line, c);
      if (end <= c || line[static_cast<size_t>(end - 1)] != ')') continue;
      TilePlace place;
      // The place must start at this very "(", which ties the chip to the tuple just found.
      if (!tile_place({l, c + 1}, &place) || place.start != Pos{l, c}) continue;
      const TileTuple tuple = parse_tile_tuple(place.text, place.unit, no_constants);
      if (!tuple.literal()) continue;
      int32_t grid = 0;
      // The map's own cell size comes first for cells; otherwise the grid comes from the sheet's
      // settings, with 0 passed when the sheet is unknown.
      if (place.unit == TileUnit::cells && place.grid > 0) {
        grid = place.grid;
      } else {
        const assets::Asset* sheet = assets.find(assets::Kind::Image, place.image);
        grid = tile_grid(sheet != nullptr ? sheet->gridSize : 0, nullptr);
      }
      tile_chips.push_back({l, c, place.unit, tile_rect(tuple, place.unit, grid), place.image});
      inlays.push_back({c, kInlayAdvances * layout.advance});
    }
    colour_swatches_on_line(l, &inlays);
    // Swatches are found after the tile chips, so the columns are out of order until sorted; being
    // stable, the sort keeps the chip's inlay first where both share a column.
    std::stable_sort(inlays.begin(), inlays.end(),
                     [](const Layout::Inlay& a, const Layout::Inlay& b) { return a.col < b.col; });
    layout.set_inlays(l, inlays);
    // A call left open runs on into the lines below, whose arguments it reads.
    const auto opened = std::count(line.begin(), line.end(), '(');
    const auto closed = std::count(line.begin(), line.end(), ')');
    // For example "draw(tile=(0, 0)," opens two and closes one, so it is worked out afresh on each
    // pass.
    if (!place_read_other_lines && opened == closed) {
      LineInlays& entry = inlay_cache[key];
      entry.chips.assign(tile_chips.begin() + static_cast<std::ptrdiff_t>(first_chip), tile_chips.end());
      entry.swatches.assign(colour_swatch_list.begin() + static_cast<std::ptrdiff_t>(first_swatch),
                            colour_swatch_list.end());
      entry.inlays = inlays;
    }
  }
  // Taken after the loop, so any change that setting the inlays makes to the layout's generation
  // does not by itself start another pass.
  inlays_metrics = layout.generation;
}

// Gives the room kept by an inlay in view coordinates, for swatches as well as chips. It is an
// empty box when the layout has no inlay there, which callers detect by a zero width or height.
Box CodeView::tile_chip_rect(int32_t line, int32_t column) const {
  const Layout& layout = editor.layout;
  const float x = layout.inlay_x(editor.buffer, line, column);
  if (x < 0) return {};
  return {x + text_left() - scroll_x, line_top_in_view(line), kInlayAdvances * layout.advance, layout.line_height};
}

void CodeView::draw_tile_chips(CommandBuffer& out, int32_t first, int32_t last) {
  const float side = touch ? kChipSideTouch : kChipSide;
  for (const TileChip& chip : tile_chips) {
    if (chip.line < first || chip.line > last) continue;
    const Box b = tile_chip_rect(chip.line, chip.column);
    if (b.h <= 0) continue;
    // Centres the square in the reserved room: with an advance of 8 the room is 16 wide, so a chip
    // of 14 has 1 free on each side.
    const float x0 = b.x + (b.w - side) / 2, y0 = b.y + (b.h - side) / 2;
    // The checker is laid down first, so it shows through clear parts of the tile and stands alone
    // when there is no picture.
    out.pixels(x0, y0, x0 + side, y0 + side, asset_checker(side, side));
    const assets::Asset* sheet = assets.find(assets::Kind::Image, chip.image);
    if (sheet != nullptr && chip.rect.width > 0 && chip.rect.height > 0) {
      const uint32_t id =
          asset_tile_picture(*sheet, chip.rect.x, chip.rect.y, chip.rect.width, chip.rect.height);
      if (id != 0) {
        // The longer side fills the chip and the shape is kept: a 32 by 16 tile in a chip of 14 is
        // drawn 14 by 7, with 3.5 free above and below.
        const float scale = side / static_cast<float>(std::max(chip.rect.width, chip.rect.height));
        const float w = chip.rect.width * scale, h = chip.rect.height * scale;
        const float px = x0 + (side - w) / 2, py = y0 + (side - h) / 2;
        out.pixels(px, py, px + w, py + h, id);
      }
    }
    out.stroke(x0 - 0.5f, y0 - 0.5f, x0 + side + 0.5f, y0 + side + 0.5f, 2, theme->separator);
  }
}

void CodeView::draw_colour_swatches(CommandBuffer& out, int32_t first, int32_t last) {
  const float side = touch ? kSwatchSideTouch : kSwatchSide;
  for (const ColourSwatch& s : colour_swatch_list) {
    if (s.line < first || s.line > last) continue;
    const Box b = tile_chip_rect(s.line, s.column);
    if (b.w <= 0) continue;
    const float x0 = b.x + (b.w - side) / 2, y0 = b.y + (b.h - side) / 2;
    // The lowest byte of the colour is its alpha, so only a colour that is not fully opaque gets
    // the checker beneath it.
    if ((s.colour & 0xFFu) != 0xFFu) out.pixels(x0, y0, x0 + side, y0 + side, asset_checker(side, side));
    out.rect(x0, y0, x0 + side, y0 + side, 2, s.colour);
    out.stroke(x0 - 0.5f, y0 - 0.5f, x0 + side + 0.5f, y0 + side + 0.5f, 2.5f, theme->separator);
  }
}

// Makes the chips in sight pressable, skipping those above or below the code area or wholly behind
// the gutter.
void CodeView::layout_tile_targets() {
  const float top = code_top();
  const float bottom = visible_height();
  char id[32];
  char value[16];
  for (const TileChip& chip : tile_chips) {
    const Box b = tile_chip_rect(chip.line, chip.column);
    if (b.h <= 0 || b.y + b.h <= top || b.y >= bottom || b.x + b.w < gutter_width()) continue;
    std::snprintf(id, sizeof id, "code.tile.%d", chip.line);
    // The id holds only the line number, so the first visible chip of a line gets the target and
    // further chips on it are drawn without one.
    if (targets.find(targetId(id)) >= 0) continue;
    const assets::Asset* sheet = assets.find(assets::Kind::Image, chip.image);
    // A cell chip's rectangle was built from the grid, so its width gives the cell size back.
    const int32_t grid =
        chip.unit == TileUnit::cells ? chip.rect.width : tile_grid(sheet != nullptr ? sheet->gridSize : 0, nullptr);
    const std::string label = tile_chip_words(chip.image, chip.rect, grid);
    const int32_t t = targets.add(-1, kRoleButton, id, label.c_str(), b.x, b.y, b.x + b.w, b.y + b.h,
                                  kActionPress | kActionFocus);
    std::snprintf(value, sizeof value, "%d", chip.line);
    targets.setValue(t, value);
    Target& target = targets.targets[t];
    target.scrolls = 0;
    target.layer = kLayerDecor;
    target.data[0] = kActionTileChip;
    target.data[1] = static_cast<uint32_t>(chip.line);
  }
  if (tile.open && !picker_docked()) layout_tile_picker_targets(targets);
}

// Swatches carry both line and column in their id, so several on one line can each be pressed.
void CodeView::layout_colour_targets() {
  const float top = code_top();
  const float bottom = visible_height();
  char id[48];
  char value[24];
  for (const ColourSwatch& s : colour_swatch_list) {
    // Beyond these the packed value line × 65536 + column would not hold them.
    if (s.line < 0 || s.column < 0 || static_cast<uint32_t>(s.line) >= kSwatchColumnLimit ||
        static_cast<uint32_t>(s.column) >= kSwatchColumnLimit) {
      continue;
    }
    const Box b = tile_chip_rect(s.line, s.column);
    if (b.w <= 0 || b.y + b.h < top || b.y > bottom || b.x + b.w < gutter_width()) continue;
    std::snprintf(id, sizeof id, "code.colour.%d.%d", s.line, s.column);
    const std::string label = colour_hex(s.colour);
    const int32_t t = targets.add(-1, kRoleButton, id, label.c_str(), b.x, b.y, b.x + b.w, b.y + b.h,
                                  kActionPress | kActionFocus);
    const uint32_t packed = static_cast<uint32_t>(s.line) * kSwatchColumnLimit + static_cast<uint32_t>(s.column);
    std::snprintf(value, sizeof value, "%u", packed);
    targets.setValue(t, value);
    Target& target = targets.targets[t];
    target.scrolls = 0;
    target.layer = kLayerDecor;
    target.data[0] = kActionColourSwatch;
    target.data[1] = packed;
  }
  if (colour.open && !picker_docked()) layout_colour_picker_targets(targets);
}

}  // namespace tvu::code
