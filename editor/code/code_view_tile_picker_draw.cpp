// The tile picker's floating card: its size from the sheet's zoom, the sheet,
// the open link and Done, the cell under a point, its hit targets and its
// drawing (header, sheet with grid and selection, notes, footer). The dock
// reuses the header, the sheet and the targets.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/window/pane_kinds.h"
#include "editor/code/asset_refs.h"
#include "editor/code/code_view.h"
#include "editor/code/picker_card_targets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/l10n.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

// Lays out and draws the card around the sheet, and turns points on it back into cells. The card's
// box comes first: the dock's when docked, otherwise a place chosen for the tuple. The zoom is
// derived from that box, and the sheet's box from both. Hit testing, targets and drawing share
// these methods, so a cell is pressed where it is drawn. The selection and hover come from `tile`,
// which the drawing reads and does not change.
struct TileSizes {
  float header;
  float footer;
  float margin;  // around the sheet, half on each side
  float note;    // a note's line
  float min_width;
  float widest;   // sheet area
  float tallest;  // sheet area
  float open_height;
  float inset;  // of the header's and footer's texts
};
constexpr TileSizes kTilePointer{28, 30, 16, 20, 260, 440, 300, 24, 8};
constexpr TileSizes kTileTouch{44, 44, 20, 26, 320, 560, 360, 40, 10};

// Cells smaller than this on touch make the picker cover the signature card.
constexpr float kTouchCell = 44;
constexpr float kSmallestTargetCell = 4;
// A sheet of 32 by 16 cells just fits; one cell more and no cell gets a target.
constexpr int32_t kMostCellTargets = 512;
constexpr uint32_t kSpritePaneKind = 5;
constexpr uint32_t kOpenBytes = 160;
constexpr uint32_t kGridBytes = 64;
constexpr float kDash = 4;
// Counted from start to start, so dashes of 4 leave gaps of 4.
constexpr float kDashPitch = 8;

L10nLiteral tiles_title = l10nLiteral("Tiles");
L10nLiteral grid_words = l10nLiteral("grid {size}");
// Measured in place of the current value, so the value's share of the card's width does not change
// while picking.
constexpr const char* kWidestTileValue = "(000, 000, 00, 00)";

const TileSizes& tile_sizes_of(bool touch) { return touch ? kTileTouch : kTilePointer; }

std::string open_words() {
  const char* editor_name = paneKindName(kSpritePaneKind);
  const L10nArg arg{"editor", 0, editor_name != nullptr ? editor_name : "", 0};
  char out[kOpenBytes];
  l10nFormat(out, sizeof out, open_in.text(), &arg, 1);
  return out;
}

// A dashed edge from (x0, y0) to (x1, y1), horizontal or vertical.
void dashes(CommandBuffer& out, float x0, float y0, float x1, float y1, uint32_t colour) {
  const float length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  // Also keeps the divisions below from dividing by zero.
  if (length <= 0) return;
  const float ux = (x1 - x0) / length;
  const float uy = (y1 - y0) / length;
  for (float t = 0; t < length; t += kDashPitch) {
    // The last dash is cut at the end of the edge: a length of 10 gives dashes from 0 to 4 and
    // from 8 to 10.
    const float e = std::min(t + kDash, length);
    out.line(x0 + ux * t, y0 + uy * t, x0 + ux * e, y0 + uy * e, 2, colour);
  }
}

}  // namespace

// draw_tile_picker skips the same empty notes, so the lines reserved in the card's height and the
// lines drawn agree.
static size_t note_count(const CodeView& view) {
  return (view.tile.note.empty() ? 0 : 1) + (view.tile.conflict.empty() ? 0 : 1);
}

Box CodeView::tile_picker_place(bool avoid_card) const {
  if (!tile.open || tile.sheet_width <= 0) return {};
  const TileSizes& k = tile_sizes_of(touch);
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  // Has no command buffer, as it serves for measuring alone.
  const kit::Painter p{nullptr, theme, platform, density};
  const auto sw = static_cast<float>(tile.sheet_width);
  const auto sh = static_cast<float>(tile.sheet_height);
  // The sheet gets the view's width less 8, up to k.widest, with the margin taken off. With
  // pointer sizes, a view 300 wide leaves min(292, 440) - 16 = 276.
  const float zoom = tile_zoom(sw, sh, std::min(std::max(width - 8, 0.0f), k.widest) - k.margin, k.tallest);
  const float hint = picker_footer_right_part();
  const float value = editor.layout.measure(kWidestTileValue) + k.margin + 12;
  const std::string words = tile_words_now();
  const float label = p.measure(kit::type(kit::TypeRole::Caption, density), words.c_str()).width;
  // The widest of three needs decides: the footer's texts side by side, the set minimum, and the
  // sheet with its margin.
  const float w = std::max({std::ceil(hint + value + label + 12), k.min_width, k.margin + zoom * sw});
  const float h = k.header + k.footer + k.margin + static_cast<float>(note_count(*this)) * k.note + zoom * sh;
  return picker_place(w, h, tile.start, avoid_card ? signature_card_rect() : Box{});
}

// Tells whether the picker should ignore the signature card, which pays off when avoiding it
// leaves cells under 44 units and ignoring it makes them larger. With a grid of 16, zooms of 2 and
// 3 give cells of 32 and 48, so the card is covered.
bool CodeView::tile_crowds_card() const {
  if (!touch || !tile.open) return false;
  if (signature_card_rect().w == 0) return false;
  const auto cell = static_cast<float>(std::max(tile.grid, 1));
  // Works on tile_picker_place directly, because tile_picker_rect calls this method and the two
  // would recurse without end.
  const float avoiding = tile_zoom_in(tile_picker_place(true)) * cell;
  const float ignoring = tile_zoom_in(tile_picker_place(false)) * cell;
  return avoiding < kTouchCell && ignoring > avoiding;
}

Box CodeView::tile_picker_rect() const {
  if (tile.open && picker_docked()) return dock_box();
  return tile_picker_place(!tile_crowds_card());
}

// Works the zoom out again from a finished box, since picker_place may have returned one smaller
// than asked for. When docked, the dock's zoom holds whatever box is passed.
float CodeView::tile_zoom_in(const Box& rect) const {
  if (rect.w <= 0) return 0;
  if (picker_docked()) return dock_tile_zoom();
  const TileSizes& k = tile_sizes_of(touch);
  // These are the heights that tile_picker_place added around the sheet; a part added there has to
  // be taken off here too, or the sheet would overlap it.
  const float chrome = k.header + k.footer + k.margin + static_cast<float>(note_count(*this)) * k.note;
  return tile_zoom(static_cast<float>(tile.sheet_width), static_cast<float>(tile.sheet_height),
                   std::min(rect.w, k.widest) - k.margin, std::min(rect.h - chrome, k.tallest));
}

float CodeView::tile_zoom_now() const { return tile_zoom_in(tile_picker_rect()); }

Box CodeView::tile_sheet_rect() const {
  const Box r = tile_picker_rect();
  if (r.h <= 0) return {};
  if (picker_docked()) {
    // Scrolling moves the sheet's origin, so its box can reach outside the room; tile_hit_rect
    // gives the part that takes presses.
    const Box room = dock_room();
    const float zoom = dock_tile_zoom();
    return {room.x - dock_scroll_x, room.y - dock_scroll_y, zoom * static_cast<float>(tile.sheet_width),
            zoom * static_cast<float>(tile.sheet_height)};
  }
  const TileSizes& k = tile_sizes_of(touch);
  const float zoom = tile_zoom_in(r);
  const float w = zoom * static_cast<float>(tile.sheet_width);
  const float h = zoom * static_cast<float>(tile.sheet_height);
  // Centred across the card, with half the margin above it; the other half lies below, before the
  // notes.
  return {r.x + (r.w - w) / 2, r.y + k.header + k.margin / 2, w, h};
}

Box CodeView::tile_hit_rect() const { return picker_docked() ? dock_room() : tile_sheet_rect(); }

Box CodeView::tile_open_rect() const {
  const Box r = tile_picker_rect();
  if (r.h <= 0) return {};
  const TileSizes& k = tile_sizes_of(touch);
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p{nullptr, theme, platform, density};
  const std::string words = open_words();
  // At most half the card's width, so that a long label leaves room for the sheet's name.
  const float w = std::min(p.measure(kit::type(kit::TypeRole::Label, density), words.c_str()).width + 12, r.w / 2);
  return {r.x + r.w - w - 4, r.y + 2, w, k.open_height};
}

Box CodeView::tile_done_rect() const {
  // Without touch the box is empty; Return, Escape or a press outside closes the picker there.
  if (!touch) return {};
  if (picker_docked()) return dock_done_rect();
  return picker_done_rect(tile_picker_rect());
}

bool CodeView::tile_cell_at(float x, float y, int32_t* column, int32_t* row) const {
  const Box s = tile_sheet_rect();
  // In the dock both tests are needed: a scrolled sheet reaches past the room, and a small one
  // does not fill it. On false, column and row keep the caller's values.
  if (!inside(s, x, y) || !inside(tile_hit_rect(), x, y)) return false;
  const int32_t grid = std::max(tile.grid, 1);
  // A strip too narrow for a whole cell falls to the last one: 70 pixels with a grid of 16 leave 6
  // over, which the clamp below gives to column 3.
  const float cell = tile_zoom_in(tile_picker_rect()) * static_cast<float>(grid);
  // Written as a negation so that a NaN is refused along with zero.
  if (!(cell > 0)) return false;
  *column = std::clamp(static_cast<int32_t>((x - s.x) / cell), 0, std::max(tile.sheet_width / grid, 1) - 1);
  *row = std::clamp(static_cast<int32_t>((y - s.y) / cell), 0, std::max(tile.sheet_height / grid, 1) - 1);
  return true;
}

void CodeView::layout_tile_picker_targets(Targets& into) {
  const Box r = tile_picker_rect();
  if (r.h <= 0) return;
  const PickerCardTargets card = pickerCardTargets(into, kLayerTilePicker, "code.tile", tiles_title.text(), r,
                                                   tile_value() + kDot + tile_words_now(), kActionTilePicker);
  card.button(kRoleLink, "code.tile.open", open_words().c_str(), tile_open_rect(), kActionTileOpen);
  card.button(kRoleButton, "code.tile.done", done_label.text(), tile_done_rect(), kActionTileDone);
  const int32_t grid = std::max(tile.grid, 1);
  const int32_t columns = tile.sheet_width / grid;
  const int32_t rows = tile.sheet_height / grid;
  const float cell = tile_zoom_in(r) * static_cast<float>(grid);
  // Cells too many or too small get no targets of their own, though tile_cell_at still finds them
  // under the pointer. The product is made in 64 bits so that it cannot overflow.
  if (columns <= 0 || rows <= 0 || int64_t{columns} * rows > kMostCellTargets || cell < kSmallestTargetCell) return;
  const Box s = tile_sheet_rect();
  const Box hit = tile_hit_rect();
  char id[48];
  char value[16];
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      const float x0 = s.x + static_cast<float>(column) * cell;
      const float y0 = s.y + static_cast<float>(row) * cell;
      // Judged by the centre, so a cell scrolled more than half out of the dock's room gets no
      // target.
      if (!inside(hit, x0 + cell / 2, y0 + cell / 2)) continue;
      const TileRect one{column * grid, row * grid, grid, grid};
      std::snprintf(id, sizeof id, "code.tile.cell.%d.%d", column, row);
      const std::string label = tile_words(one, grid);
      // The column takes the low 16 bits and the row the high ones: column 3 in row 2 gives
      // 131075. Both fit, because the limit above allows 512 cells at most.
      const auto packed = static_cast<uint32_t>(column) + 65536u * static_cast<uint32_t>(row);
      const int32_t t = card.add(kRoleButton, id, label.c_str(), Box{x0, y0, cell, cell}, kActionPress,
                                 kActionTileCell, packed);
      std::snprintf(value, sizeof value, "%u", packed);
      into.setValue(t, value);
      // Marks a cell when the selection is exactly that cell; a span over several marks none of
      // them.
      if (tile.has_rect && tile.rect == one) into.targets[t].flags = kTargetSelected;
    }
  }
}

void CodeView::draw_tile_header(CommandBuffer& out, const Box& rect, float height) {
  const assets::Asset* sheet = tile_sheet();
  if (sheet == nullptr) return;
  const TileSizes& k = tile_sizes_of(touch);
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const kit::Type label = kit::type(kit::TypeRole::Label, density);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  const float baseline = p.baseline(label, rect.y, rect.y + height);
  const float x = rect.x + k.inset + 2;
  const Box open = tile_open_rect();
  // Without a link, the name and the detail may run to the card's inset.
  const float link_left = open.w > 0 ? open.x : rect.x + rect.w - k.inset;
  const float name_width = p.measure(label, sheet->name.c_str()).width;
  // The name gets at most 60 percent of the space before the link, so that the detail keeps some:
  // of 200 units, a long name stops at 120.
  const float name_right = x + std::min(name_width + 4, 0.6f * (link_left - x));
  p.wordsTo(x, baseline, label, sheet->name.c_str(), name_right, theme->text);
  std::string detail = asset_detail(*sheet);
  // A sheet without a grid size of its own shows the grid that refresh_tile settled on.
  if (sheet->gridSize <= 0) {
    char grid[kGridBytes];
    const L10nArg arg{"size", 1, nullptr, tile.grid};
    l10nFormat(grid, sizeof grid, grid_words.text(), &arg, 1);
    detail += kDot;
    detail += grid;
  }
  // Follows the name as drawn, whether whole or cut short.
  const float detail_x = x + std::min(name_width, name_right - x) + 8;
  if (detail_x < link_left - 4) p.wordsTo(detail_x, baseline, caption, detail.c_str(), link_left - 4, theme->textSecondary);
  if (open.w > 0) {
    const std::string words = open_words();
    p.words(open.x + open.w - 6, baseline, caption, TVU_TEXT_END, words.c_str(), theme->accent);
  }
}

void CodeView::draw_tile_sheet(CommandBuffer& out) {
  const assets::Asset* sheet = tile_sheet();
  const Box s = tile_sheet_rect();
  if (sheet == nullptr || s.w <= 0 || s.h <= 0) return;
  const float right = s.x + s.w;
  const float bottom = s.y + s.h;
  // Painted before the picture, so it shows through transparent parts and stands alone when there
  // is no picture.
  out.pixels(s.x, s.y, right, bottom, asset_checker(s.w, s.h));
  const uint32_t picture = asset_tile_picture(*sheet, 0, 0, tile.sheet_width, tile.sheet_height);
  if (picture != 0) out.pixels(s.x, s.y, right, bottom, picture);
  const float zoom = tile_zoom_in(tile_picker_rect());
  const float cell = zoom * static_cast<float>(std::max(tile.grid, 1));
  // On smaller cells the lines would crowd out the picture, so the grid and the hover outline are
  // both left out.
  if (cell >= kSmallestTargetCell) {
    const uint32_t line = with_alpha(theme->separator, 0.9f);
    // Starts one cell in and stops half a unit before the edge, so the sheet's border gets no
    // line, even when the repeated sum is slightly off.
    for (float x = s.x + cell; x < right - 0.5f; x += cell) out.line(x, s.y, x, bottom, 1, line);
    for (float y = s.y + cell; y < bottom - 0.5f; y += cell) out.line(s.x, y, right, y, 1, line);
    if (tile.hover_column >= 0 && tile.hover_row >= 0) {
      const float hx = s.x + static_cast<float>(tile.hover_column) * cell;
      const float hy = s.y + static_cast<float>(tile.hover_row) * cell;
      out.stroke(hx, hy, hx + cell, hy + cell, 0, with_alpha(theme->text, 0.7f));
    }
  }
  if (!tile.has_rect) return;
  const uint32_t ink = tile.stale ? theme->textSecondary : theme->accent;
  // tile.rect is in sheet pixels for both units, so it scales by the zoom and not by the cell: x
  // 32 at a zoom of 1.5 lies 48 units in.
  const float x0 = s.x + static_cast<float>(tile.rect.x) * zoom;
  const float y0 = s.y + static_cast<float>(tile.rect.y) * zoom;
  const float x1 = x0 + static_cast<float>(tile.rect.width) * zoom;
  const float y1 = y0 + static_cast<float>(tile.rect.height) * zoom;
  out.rect(x0, y0, x1, y1, 0, with_alpha(ink, 0.25f));
  // A solid outline stands for plain numbers that sit on the grid; dashes show a part worked out
  // in code or a rectangle off the grid. Staleness changes the colour alone.
  if (!tile.computed && on_grid(tile.rect, tile.grid)) {
    out.stroke(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 0, ink);
  } else {
    dashes(out, x0 - 1, y0 - 1, x1 + 1, y0 - 1, ink);
    dashes(out, x1 + 1, y0 - 1, x1 + 1, y1 + 1, ink);
    dashes(out, x1 + 1, y1 + 1, x0 - 1, y1 + 1, ink);
    dashes(out, x0 - 1, y1 + 1, x0 - 1, y0 - 1, ink);
  }
}

void CodeView::draw_tile_picker(CommandBuffer& out) {
  const Box r = tile_picker_rect();
  if (r.h <= 0 || tile_sheet() == nullptr) return;
  const TileSizes& k = tile_sizes_of(touch);
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  const float inner = r.x + r.w - k.inset;
  draw_picker_frame(out, r);
  draw_tile_header(out, r, k.header);
  draw_tile_sheet(out);

  const Box s = tile_sheet_rect();
  // Begins below the lower half of the margin, which tile_picker_place has counted into the card's
  // height.
  float note_top = s.y + s.h + k.margin / 2;
  // An empty note takes no line, so the conflict moves up when it stands alone.
  for (const std::string* note : {&tile.note, &tile.conflict}) {
    if (note->empty()) continue;
    p.wordsTo(r.x + k.inset + 2, p.baseline(caption, note_top, note_top + k.note), caption, note->c_str(), inner,
              theme->warning);
    note_top += k.note;
  }

  draw_picker_footer(out, r, k.footer, k.inset, tile_value(), tile.has_rect, tile_words_now(), tile_done_rect());
}

}  // namespace tvu::code
