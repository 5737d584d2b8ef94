// The tile picker's state: opening it at a tile argument, following the tuple
// as the text changes, writing picked cells over it as one undo step, taking
// them all back on cancel, and the keys and pointer over its sheet.
#include <algorithm>

#include "editor/code/code_view.h"
#include "editor/base/l10n.h"
#include "editor/prefs/prefs.h"

namespace tvu::code {
namespace {

// Keeps a selection on an image's grid and the tile tuple in the code in step, in both directions.
// Opening finds the tuple at the caret and fills `tile`; refresh_tile reads it again after edits
// and closes the picker once the place no longer fits. Arrow keys, presses and drags go through
// pick_tiles to write_tile, which formats the rectangle over the tuple. tile.call ties these steps
// to one call, and tile.writes holds what cancel needs to restore the opening text.
constexpr uint32_t kNoteBytes = 256;
constexpr uint32_t kConflictBytes = 160;
constexpr uint32_t kOpenPicture = 4;
constexpr uint32_t kNotShift = TVU_MOD_CONTROL | TVU_MOD_OPTION | TVU_MOD_COMMAND;

L10nLiteral computed_note = l10nLiteral("{part} is worked out in code: {expr}. Picking writes numbers over it.");
L10nLiteral together_note = l10nLiteral("{first} and {second} can\u2019t be used together.");
L10nLiteral pick_tile_hint = l10nLiteral("Pick a tile");

const char* part_name(TileUnit unit, int32_t index) {
  static const char* const pixel_parts[] = {"x", "y", "w", "h"};
  if (unit == TileUnit::cells) return index == 0 ? "column" : "row";
  return pixel_parts[std::clamp(index, 0, 3)];
}

}  // namespace

bool CodeView::tile_picker_open() const { return tile.open; }

const assets::Asset* CodeView::tile_sheet() const {
  if (!tile.open) return nullptr;
  return assets.find(assets::Kind::Image, tile.image);
}

bool CodeView::open_tile_chip(int32_t line) {
  sync_inlays();
  const auto chip = std::find_if(tile_chips.begin(), tile_chips.end(),
                                 [&](const TileChip& c) { return c.line == line; });
  if (chip == tile_chips.end()) return false;
  // One column past the chip's, because open_tile_picker looks the tuple up at the caret.
  editor.set_caret({chip->line, chip->column + 1}, false);
  return open_tile_picker(false);
}

// Returns false, leaving a picker that is already open as it is, when the caret is at no tile
// argument or the image is not found or has no size.
bool CodeView::open_tile_picker(bool keyboard) {
  ensure_metrics();
  TilePlace place;
  if (!tile_place(editor.caret, &place) || place.image.empty()) return false;
  const assets::Asset* sheet = assets.find(assets::Kind::Image, place.image);
  if (sheet == nullptr || sheet->width <= 0 || sheet->height <= 0) return false;
  // At the same call the picker keeps its cursor and its record of writes. Keyboard mode can be
  // switched on this way but not off.
  if (tile.open && place.call == tile.call) {
    tile.keyboard = tile.keyboard || keyboard;
    dirty = 1;
    return true;
  }
  // A picker open at another call ends here with its picked values left in the text.
  tile.open = false;
  close_colour_picker(true);
  dismiss_completions();
  tile = TilePicker{};
  tile.open = true;
  tile.keyboard = keyboard;
  tile.unit = place.unit;
  tile.image = place.image;
  tile.caret = editor.caret;
  tile.call = place.call;
  // Cancel goes back to this text, so it has to be taken before the first write.
  tile.writes.opening_text = place.text;
  tile.writes.generation_at_open = editor.generation;
  tile.sheet_width = sheet->width;
  tile.sheet_height = sheet->height;
  // Fills the grid and the rectangle, and may close the picker again, hence the test of tile.open
  // that follows.
  refresh_tile();
  if (tile.open && tile.has_rect) {
    // At least 1, so the divisions below cannot be by zero. A rectangle at x 32 on a grid of 16
    // puts the cursor in column 2.
    const int32_t cell = std::max(tile.grid, 1);
    tile.anchor_column = tile.cursor_column = tile.rect.x / cell;
    tile.anchor_row = tile.cursor_row = tile.rect.y / cell;
  }
  dirty = 1;
  markLayout();
  return tile.open;
}

void CodeView::refresh_tile() {
  if (!tile.open) return;
  dirty = 1;
  markLayout();
  TilePlace place;
  // The caret leaving the call, another image name or an image no longer found each close the
  // picker without touching the text.
  if (!tile_place(editor.caret, &place) || place.call != tile.call || place.image != tile.image ||
      assets.find(assets::Kind::Image, place.image) == nullptr) {
    tile.open = false;
    return;
  }
  tile.caret = editor.caret;
  tile.start = place.start;
  const TileTuple tuple = parse_tile_tuple(place.text, place.unit, module_constants(editor.buffer));
  const assets::Asset* sheet = assets.find(assets::Kind::Image, place.image);
  // In cells, a grid given at the place wins. Otherwise tile_grid chooses from the image's grid
  // size and, for pixels, the rectangle already written.
  if (place.unit == TileUnit::cells && place.grid > 0) {
    tile.grid = place.grid;
  } else {
    TileRect own;
    const bool known = place.unit == TileUnit::pixels && tuple.ok && !tuple.empty && tuple.known();
    if (known) own = tile_rect(tuple, TileUnit::pixels, 1);
    tile.grid = tile_grid(sheet->gridSize, known ? &own : nullptr);
  }
  tile.note.clear();
  tile.computed = false;
  // A known tuple sets the rectangle and an empty one clears it. One that cannot be read keeps the
  // last rectangle and marks it stale, so the selection does not vanish while a number is half
  // typed.
  if (tuple.ok && !tuple.empty && tuple.known()) {
    tile.rect = tile_rect(tuple, place.unit, tile.grid);
    tile.has_rect = true;
    tile.stale = false;
    const int32_t i = tuple.computed();
    if (i >= 0) {
      tile.computed = true;
      const L10nArg args[] = {{"part", 0, part_name(place.unit, i), 0},
                              {"expr", 0, tuple.parts[static_cast<size_t>(i)].text.c_str(), 0}};
      char out[kNoteBytes];
      l10nFormat(out, sizeof out, computed_note.text(), args, 2);
      tile.note = out;
    }
  } else if (tuple.ok && tuple.empty) {
    tile.has_rect = false;
    tile.stale = false;
  } else {
    tile.stale = tile.has_rect;
  }
  tile.conflict.clear();
  if (place.animation) {
    const L10nArg args[] = {{"first", 0, "tile", 0}, {"second", 0, "animation", 0}};
    char out[kConflictBytes];
    l10nFormat(out, sizeof out, together_note.text(), args, 2);
    tile.conflict = out;
  }
}

bool CodeView::write_tile(const TileRect& rect) {
  if (!tile.open) return false;
  TilePlace place;
  // Looked up afresh from tile.caret, because an earlier write may have changed where the tuple
  // ends.
  if (!tile_place(tile.caret, &place) || place.call != tile.call) return false;
  pick_write(tile.writes, {place.start, place.end}, place.text, format_tile(rect, tile.unit, tile.grid));
  // The new value may be shorter than the old one; a caret just inside the start finds the tuple
  // again whatever its length.
  editor.set_caret({place.start.line, place.start.column + 1}, false);
  tile.caret = editor.caret;
  tile.rect = rect;
  tile.has_rect = true;
  after_edit(false);
  return true;
}

bool CodeView::pick_tiles(int32_t column0, int32_t row0, int32_t column1, int32_t row1) {
  if (!tile.open) return false;
  if (tile.unit == TileUnit::cells) {
    // A value in cells names a single cell, so the start of a drag is dropped and the cell reached
    // last counts.
    column0 = column1;
    row0 = row1;
  }
  return write_tile(tile_span(column0, row0, column1, row1, tile.grid, tile.sheet_width, tile.sheet_height));
}

// With `keep` the picked values stay. Otherwise pick_undo is tried first; if it cannot take the
// writes back, the opening text is written over the tuple, provided the same call is still there.
void CodeView::close_tile_picker(bool keep) {
  if (!tile.open) return;
  dirty = 1;
  markLayout();
  if (keep || !tile.writes.wrote) {
    tile.open = false;
    return;
  }
  if (!pick_undo(tile.writes)) {
    TilePlace place;
    if (tile_place(tile.caret, &place) && place.call == tile.call && place.text != tile.writes.opening_text) {
      editor.pick_range({place.start, place.end}, tile.writes.opening_text, true);
    }
  }
  // Closed before after_edit, so that a refresh_tile reached from there returns at once.
  tile.open = false;
  after_edit(false);
}

bool CodeView::open_tile_sheet() {
  if (!tile.open) return false;
  const assets::Asset* sheet = assets.find(assets::Kind::Image, tile.image);
  if (sheet == nullptr || sheet->file.empty()) return false;
  // Copied, so the name stays valid whatever the calls below do to the asset.
  const std::string file = sheet->file;
  close_tile_picker(true);
  requestOpen(kOpenPicture, file.c_str(), nullptr);
  markLayout();
  return true;
}

std::string CodeView::tile_value() const {
  return tile.has_rect ? format_tile(tile.rect, tile.unit, tile.grid) : std::string("( \u2026 )");
}

std::string CodeView::tile_words_now() const {
  return tile.has_rect ? tile_words(tile.rect, tile.grid) : std::string(pick_tile_hint.text());
}

// Returns whether the key was used. Arrows are left to the caller unless the picker is in keyboard
// mode, and Escape cancels whatever the modifiers.
bool CodeView::tile_key(const TVUEvent& e) {
  if (!tile.open) return false;
  const bool plain = (e.modifiers & kNotShift) == 0;
  switch (e.key) {
    case TVU_KEY_ESCAPE:
      close_tile_picker(false);
      return true;
    case TVU_KEY_RETURN:
      if (!plain) return false;
      close_tile_picker(true);
      return true;
    case TVU_KEY_LEFT:
    case TVU_KEY_RIGHT:
    case TVU_KEY_UP:
    case TVU_KEY_DOWN: {
      if (!plain || !tile.keyboard) return false;
      const int32_t cell = std::max(tile.grid, 1);
      // Whole cells count: a sheet 70 wide with cells of 16 has four, so the last column is 3.
      const int32_t last_column = std::max(tile.sheet_width / cell - 1, 0);
      const int32_t last_row = std::max(tile.sheet_height / cell - 1, 0);
      const int32_t dx = e.key == TVU_KEY_LEFT ? -1 : e.key == TVU_KEY_RIGHT ? 1 : 0;
      const int32_t dy = e.key == TVU_KEY_UP ? -1 : e.key == TVU_KEY_DOWN ? 1 : 0;
      tile.cursor_column = std::clamp(tile.cursor_column + dx, 0, last_column);
      tile.cursor_row = std::clamp(tile.cursor_row + dy, 0, last_row);
      // Shift leaves the anchor in place, which widens the selection; in cells there is no span to
      // widen.
      const bool grow = (e.modifiers & TVU_MOD_SHIFT) && tile.unit == TileUnit::pixels;
      if (!grow) {
        tile.anchor_column = tile.cursor_column;
        tile.anchor_row = tile.cursor_row;
      }
      pick_tiles(tile.anchor_column, tile.anchor_row, tile.cursor_column, tile.cursor_row);
      return true;
    }
    default:
      return false;
  }
}

bool CodeView::tile_pointer(const TVUEvent& e) {
  if (!tile.open) return false;
  const Box r = tile_picker_rect();
  const bool in_picker = e.x >= r.x && e.y >= r.y && e.x < r.x + r.w && e.y < r.y + r.h;
  int32_t column = 0;
  int32_t row = 0;
  switch (e.kind) {
    case TVU_EVENT_PRESS:
      // A press outside keeps the picked values, and false lets the caller use the same press for
      // what lies there.
      if (!in_picker) {
        close_tile_picker(true);
        return false;
      }
      if (!tile_cell_at(e.x, e.y, &column, &row)) return false;
      if (!((e.modifiers & TVU_MOD_SHIFT) && tile.has_rect && tile.unit == TileUnit::pixels)) {
        tile.anchor_column = column;
        tile.anchor_row = row;
      }
      tile.cursor_column = column;
      tile.cursor_row = row;
      tile.dragging = true;
      pick_tiles(tile.anchor_column, tile.anchor_row, column, row);
      return true;
    case TVU_EVENT_DRAG: {
      if (!tile.dragging) return false;
      const Box h = tile_hit_rect();
      // A drag past the edge still selects the outermost cells. The inner max keeps the bounds in
      // order for an area narrower than one unit, as clamp requires.
      const float x = std::clamp(e.x, h.x, std::max(h.x, h.x + h.w - 1));
      const float y = std::clamp(e.y, h.y, std::max(h.y, h.y + h.h - 1));
      // Writes when the cell changes, so movement within one cell makes no edits.
      if (tile_cell_at(x, y, &column, &row) && (column != tile.cursor_column || row != tile.cursor_row)) {
        tile.cursor_column = column;
        tile.cursor_row = row;
        pick_tiles(tile.anchor_column, tile.anchor_row, column, row);
      }
      return true;
    }
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT:
      if (!tile.dragging) return false;
      tile.dragging = false;
      return true;
    case TVU_EVENT_MOVE: {
      // -1 stands for no cell, so leaving the sheet removes the highlight.
      if (!tile_cell_at(e.x, e.y, &column, &row)) column = row = -1;
      if (column != tile.hover_column || row != tile.hover_row) dirty = 1;
      tile.hover_column = column;
      tile.hover_row = row;
      return in_picker;
    }
    default:
      return false;
  }
}

void CodeView::tile_after_edit(bool typed_paren) {
  if (tile.open) {
    refresh_tile();
    return;
  }
  if (!typed_paren || !prefs::on(prefs::kRowAutocomplete)) return;
  TilePlace place;
  if (!tile_place(editor.caret, &place)) return;
  // Needs no constants, since only an empty tuple opens the picker by itself; one that already
  // holds values is left alone.
  const TileTuple tuple = parse_tile_tuple(place.text, place.unit, Constants{});
  if (tuple.ok && tuple.empty) open_tile_picker(false);
}

}  // namespace tvu::code
