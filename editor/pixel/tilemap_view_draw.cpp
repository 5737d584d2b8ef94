// The tilemap view's frame: the empty state, the pane bar, the tool strip or
// tray cells, the map (tiles sorted by tile, floating cells), its marks (tags,
// grid, border, selection, rectangle preview), the side panel with the picker
// and the tag chips, the status line, the hover outline and the resize sheet,
// each in a retained layer with its own key.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/pixel/palette_words.h"
#include "editor/pixel/pixel_glyphs.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

// Records the tilemap pane's frame as drawing commands. build() first brings the tileset, palette,
// picture size and layout up to date, because the draw methods read the rectangles and targets
// that the layout leaves behind. Each draw method then hashes the state it depends on into a key
// and records its layer again only when retained() reports it fresh, so a newly drawn piece of
// state must also reach that layer's key. The map and its marks are recorded from a zero corner
// and placed by a layer offset, while the bar, side panel and status line use pane coordinates.
constexpr uint32_t kFloatBackdropAlpha = 0x59;
constexpr uint32_t kTagAlpha = 0x73;
constexpr uint32_t kTileGridAlpha = 0x14;
constexpr uint32_t kBorderAlpha = 0x80;
constexpr uint32_t kSelectionHaloAlpha = 0xB3;
constexpr uint32_t kPreviewAlpha = 0x38;
constexpr uint32_t kPickerLineAlpha = 0x40;
// A tag digit's size is a share of the smaller cell side, raised to kMinLabel; below kLabelFrom
// the digit is left out and only the tint shows.
constexpr float kMinLabel = 8;
constexpr float kLabelShare = 0.6f;
constexpr float kLabelFrom = 9;
constexpr float kLabelDrop = 0.35f;
constexpr float kMapDash = 4;
constexpr float kDashPitch = 8;
constexpr float kMapStatusInset = 12;
// The status line's band, measured upwards from the bottom of the canvas area: its top is 22 above
// that edge and its bottom 6 above.
constexpr float kStatusFrom = 22;
constexpr float kStatusTo = 6;
constexpr float kStatusLinePitch = 16;
constexpr float kChipRadius = 4;
constexpr float kUnderPicker = 6;
constexpr float kUnderChips = 10;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr int kMouse = 0;

// Mixes all four edges, so a selection, preview or marquee that moves or changes size gives the
// marks layer another key.
void mixRect(uint64_t* h, const CellRect& r) {
  mix(h, r.row0);
  mix(h, r.column0);
  mix(h, r.row1);
  mix(h, r.column1);
}

kit::Icon tileToolIcon(uint32_t tool) {
  switch (tool) {
    case kToolPencil: return kit::Icon::Pencil;
    case kToolEraser: return kit::Icon::Eraser;
    case kToolFill: return kit::Icon::Fill;
    case kToolRectangle: return kit::Icon::Rectangle;
    case kToolEyedropper: return kit::Icon::Eyedropper;
    case kToolSelect: return kit::Icon::Select;
    default: return kit::Icon::None;
  }
}

// Glyphs for the strip cells that are toggles rather than tools; a tag kind without its own case
// gets the eye.
uint32_t rowGlyph(uint32_t tagKind) {
  switch (tagKind) {
    case tilemap::kTagPaintTags: return kGlyphTag;
    case tilemap::kTagShowNames: return kGlyphToggleBar;
    default: return kGlyphToggleEye;
  }
}

// Dashes along one edge, from (x0, y0) towards (x1, y1).
void ants(CommandBuffer& cb, float x0, float y0, float x1, float y1, uint32_t colour) {
  // Only straight edges work: equal y values mean a horizontal edge, and otherwise x0 serves both
  // ends. The sign of the direction lets an edge run backwards, and an edge of no length draws
  // nothing.
  const bool across = y0 == y1;
  const float from = across ? x0 : y0;
  const float to = across ? x1 : y1;
  const float direction = to >= from ? 1.0f : -1.0f;
  const float length = to >= from ? to - from : from - to;
  // Each step draws 4 and skips 4, with the last dash cut at the end. A length of 18 gives dashes
  // at 0 to 4, 8 to 12 and 16 to 18.
  for (float done = 0; done < length; done += kDashPitch) {
    const float a = from + direction * done;
    const float b = from + direction * std::min(done + kMapDash, length);
    if (across) cb.line(a, y0, b, y0, 1, colour);
    else cb.line(x0, a, x0, b, 1, colour);
  }
}

// One picture to draw: the tile's number in the tileset and its place on the map, with a floating
// block's offset already added.
struct TileEntry {
  uint32_t tile;
  int32_t row;
  int32_t column;
};

}  // namespace

void TilemapView::build(double) {
  // Both syncs run before the layout key is compared, so a change they make can still reach this
  // frame's layout instead of waiting for the next.
  syncTileset();
  if (!emptyPane) syncPalette();
  // The size is in unzoomed pixels: 20 columns of 16-pixel cells give a width of 320.
  pictureWidth = document.cellWidth * document.columns;
  pictureHeight = document.cellHeight * document.rows;
  if (needsLayout || layoutKey() != laidOutKey) relayout();
  // Without a map, only the bar and the empty state are drawn; everything below relies on a canvas
  // and is skipped.
  if (emptyPane) {
    drawBar();
    drawEmpty(tilemap::kEmptyTilemap);
    return;
  }
  placeCanvas();
  drawChecker(0);
  drawCanvas();
  drawBar();
  drawDamaged(localised(kTilemapDamagedWords));
  drawToolCells(stripRect, toolsInTray);
  drawSide();
  drawStatus();
  const TilemapDoc& d = document;
  // The hover outline follows what a click would touch. The pencil shows the whole stamp, so a
  // brush of 2 by 3 tiles with 16-pixel cells outlines 32 by 48; the other tile tools, and tag
  // painting, outline one cell.
  if (d.thingsLayer) {
    drawThingsHover();
  } else if (d.tool == kToolPencil && !d.paintTags) {
    drawHover(d.cellWidth * d.brush[2], d.cellHeight * d.brush[3], d.cellWidth, d.cellHeight);
  } else {
    drawHover(d.cellWidth, d.cellHeight);
  }
  // A capsule rectangle without height means that there is no capsule to draw in this layout.
  if (capsuleRect[3] > capsuleRect[1]) {
    uint64_t key = interactionKey(tilemap::kLayerCapsule);
    mix(&key, laidOutKey);
    bool fresh = false;
    CommandBuffer& cb = retained(tilemap::kLayerCapsule, key, 0, nullptr, &fresh);
    if (fresh) drawCapsule(cb);
  }
  // The New Kind card and the resize sheet record into the same layer, so the card gives way while
  // the resize sheet is open; otherwise both would claim the layer in one frame under different
  // keys.
  if (d.thingsLayer && kindCardOpen && !resize.open) {
    uint64_t key = interactionKey(tilemap::kLayerSheet);
    mix(&key, laidOutKey);
    // An open text field changes without a new layout, so its serial is mixed in to have the card
    // follow it.
    mix(&key, fieldSerial);
    mix(&key, looksGeneration);
    bool fresh = false;
    CommandBuffer& cb = retained(tilemap::kLayerSheet, key, 0, nullptr, &fresh);
    if (fresh) drawKindCard(cb);
  }
  if (resize.open) {
    uint64_t key = interactionKey(tilemap::kLayerSheet);
    mix(&key, laidOutKey);
    mix(&key, fieldSerial);
    bool fresh = false;
    CommandBuffer& cb = retained(tilemap::kLayerSheet, key, 0, nullptr, &fresh);
    if (fresh) drawResize(cb);
  }
}

void TilemapView::drawBar() {
  CommandBuffer* bar = freshBar(tilemap::kLayerBarGroup);
  if (bar == nullptr) return;
  CommandBuffer& cb = *bar;
  std::string note;
  if (!emptyPane) {
    note = filled("{columns} \u00D7 {rows} \u00B7 {size} px tiles \u00B7 {zoom}",
                  {numberArg("columns", document.columns), numberArg("rows", document.rows),
                   numberArg("size", document.cellWidth), textArg("zoom", zoomWords(zoom).c_str())});
  }
  drawBarBase(cb, "Tilemap", kit::Icon::Grid, note.empty() ? nullptr : note.c_str());
  const kit::Painter p = painterFor(cb);
  // The layer switch is one control made of several targets. The loop only gathers its first
  // target and the hovered, pressed and focused indices, and the control is drawn once afterwards.
  const Target* firstSegment = nullptr;
  int hovered = -1;
  int pressed = -1;
  int focused = -1;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != tilemap::kLayerBarGroup || t.role == kRoleGroup) continue;
    const kit::State st = stateOf(t);
    if (t.data[0] == tilemap::kTagLayer) {
      if (firstSegment == nullptr) firstSegment = &t;
      const auto index = static_cast<int>(t.data[1]);
      if (st.hovered) hovered = index;
      if (st.pressed) pressed = index;
      if (st.focused) focused = index;
      continue;
    }
    // This view's own tag kinds start at 10; targets with lower kinds are not drawn by this loop.
    if (t.data[0] <= 9) continue;
    // Every remaining bar target except the grid button gets the settings icon, so a further bar
    // button needs its own case here.
    kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr,
                t.data[0] == tilemap::kTagGrid ? kit::Icon::Grid : kit::Icon::Settings, st, false);
  }
  // The control starts 2 left of its first target and is centred in the bar's height, rounded down
  // to a whole coordinate. Index 0 is Tiles and 1 is Things, matching the targets' data[1].
  if (firstSegment != nullptr) {
    const char* labels[2] = {localised("Tiles"), localised("Things")};
    const float y = std::floor((barHeight - kit::sizes(density()).segmentedHeight) / 2);
    kit::segmented(p, firstSegment->x0 - 2, y, labels, 2, document.thingsLayer ? 1 : 0, hovered, pressed, false,
                   focused, 0);
  }
}

// Tool cells take an icon by tool number and the toggles a glyph by tag kind. The on state comes
// from the target's checked flag, so it is as current as the layout that made the target.
ToolLook TilemapView::toolLook(const Target& target) const {
  ToolLook look;
  if (target.data[0] == tilemap::kTagTool) look.icon = tileToolIcon(target.data[1]);
  else look.glyph = rowGlyph(target.data[0]);
  look.on = (target.flags & kTargetChecked) != 0;
  return look;
}

void TilemapView::drawCanvas() {
  const TilemapDoc& d = document;
  const float z = zoom;
  const float cw = static_cast<float>(d.cellWidth) * z;
  const float ch = static_cast<float>(d.cellHeight) * z;
  float clip[4];
  canvasClip(clip);

  // The drag fields and the looks' generation belong to the view, not the document, so they are
  // mixed in beside the document's generations. The origin is left out on purpose: panning only
  // moves the layer.
  uint64_t key = kFnvOffsetBasis;
  mix(&key, d.viewGeneration);
  mix(&key, z);
  mix(&key, d.tilesetGeneration);
  mix(&key, d.cellWidth);
  mix(&key, d.cellHeight);
  mix(&key, dark);
  mix(&key, d.thingsLayer);
  mix(&key, looksGeneration);
  mix(&key, moveDelta);
  mix(&key, thingDrag);
  bool fresh = false;
  CommandBuffer& map = retained(tilemap::kLayerMap, key, 0, clip, &fresh);
  // Both counts are 0 without a decoded tileset; then no tile pictures are drawn, though a
  // floating block still gets its backdrop and the things are still drawn.
  const int32_t c = tileColumns();
  const int32_t r = tileRows();
  if (fresh && c > 0) {
    // Draws one block of cells at a given map position, so the map itself (at 0, 0) and the
    // floating cells share the same filtering and sorting.
    const auto emit = [&](const std::vector<TileCell>& cells, int32_t rows, int32_t columns, int32_t atRow,
                          int32_t atColumn) {
      std::vector<TileEntry> entries;
      entries.reserve(cells.size() / 2);
      for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
          const TileCell& cell = cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + column];
          // A filled cell can hold a tag without a tile, marked by a negative tileX, and a map can
          // name tiles that the current tileset is too small to have. Both are skipped, which
          // keeps the tile number below within the tileset.
          if (!cell.filled || cell.tileX < 0 || cell.tileY < 0 || cell.tileX >= c || cell.tileY >= r) continue;
          // Tiles are numbered row by row: with 8 tiles across, tile (3, 2) becomes 3 + 8 x 2 =
          // 19, drawn as picture kPictureTileBase + 19.
          entries.push_back({static_cast<uint32_t>(cell.tileX + c * cell.tileY), row + atRow, column + atColumn});
        }
      }
      // One run per tile picture for the renderer; row-major within a tile.
      std::stable_sort(entries.begin(), entries.end(),
                       [](const TileEntry& a, const TileEntry& b) { return a.tile < b.tile; });
      for (const TileEntry& e : entries) {
        const auto x = static_cast<float>(e.column);
        const auto y = static_cast<float>(e.row);
        map.pixels(x * cw, y * ch, (x + 1) * cw, (y + 1) * ch, tilemap::kPictureTileBase + e.tile);
      }
    };
    emit(d.cells, d.rows, d.columns, 0, 0);
    if (d.floating) {
      const auto fx = static_cast<float>(d.floatColumn);
      const auto fy = static_cast<float>(d.floatRow);
      // The backdrop goes down after the map's tiles and before the floating ones, so it dims what
      // lies under the block without dimming the block. It reaches one pixel past each side.
      map.rect(fx * cw - 1, fy * ch - 1, (fx + static_cast<float>(d.floatColumns)) * cw + 1,
               (fy + static_cast<float>(d.floatRows)) * ch + 1, 0, withAlpha(theme->ground, kFloatBackdropAlpha));
      emit(d.floatCells, d.floatRows, d.floatColumns, d.floatRow, d.floatColumn);
    }
  } else if (fresh && d.floating) {
    const auto fx = static_cast<float>(d.floatColumn);
    const auto fy = static_cast<float>(d.floatRow);
    map.rect(fx * cw - 1, fy * ch - 1, (fx + static_cast<float>(d.floatColumns)) * cw + 1,
             (fy + static_cast<float>(d.floatRows)) * ch + 1, 0, withAlpha(theme->ground, kFloatBackdropAlpha));
  }
  if (fresh) drawThings(map, cw, ch);
  // Set on each call, fresh or not, since a pan changes the origin without changing the key.
  setLayerOffset(tilemap::kLayerMap, origin[0], origin[1]);

  uint64_t marksKey = kFnvOffsetBasis;
  mix(&marksKey, d.viewGeneration);
  mix(&marksKey, z);
  mix(&marksKey, d.paintTags);
  mix(&marksKey, d.showTags);
  mix(&marksKey, showGrid);
  mixRect(&marksKey, d.selection);
  mixRect(&marksKey, rectPreview);
  mix(&marksKey, dark);
  mix(&marksKey, d.rows);
  mix(&marksKey, d.columns);
  mix(&marksKey, d.thingsLayer);
  mix(&marksKey, d.showNames);
  mix(&marksKey, thingDrag);
  mix(&marksKey, moveDelta);
  mixRect(&marksKey, marquee);
  mix(&marksKey, refusedCell);
  mix(&marksKey, picking);
  CommandBuffer& marks = retained(tilemap::kLayerMarks, marksKey, 0, clip, &fresh);
  if (fresh) {
    if (d.paintTags || d.showTags) {
      // With a smaller side of 16 the digit is 9.6 high and is drawn; with 10 the share is 6,
      // raised to 8, which is still under 9, so only the tint remains.
      const float s = std::max(kMinLabel, kLabelShare * std::min(cw, ch));
      const kit::Type body = kit::type(kit::TypeRole::Body, density());
      for (int32_t row = 0; row < d.rows; ++row) {
        for (int32_t column = 0; column < d.columns; ++column) {
          const TileCell& cell = d.cellAt(row, column);
          if (!cell.filled || cell.tag == 0) continue;
          const float x0 = static_cast<float>(column) * cw;
          const float y0 = static_cast<float>(row) * ch;
          marks.rect(x0, y0, x0 + cw, y0 + ch, 0, withAlpha(tagColor(cell.tag), kTagAlpha));
          if (s < kLabelFrom) continue;
          // The mask keeps the index inside the sixteen digits: tag 10 shows A, and a tag of 17
          // would show 1.
          const char digit[2] = {"0123456789ABCDEF"[cell.tag & 15], 0};
          marks.textAt(x0 + cw / 2, y0 + ch / 2 + kLabelDrop * s, body.font, s, TVU_TEXT_CENTER, digit, theme->text);
        }
      }
    }
    const float w = static_cast<float>(d.columns) * cw;
    const float h = static_cast<float>(d.rows) * ch;
    if (showGrid) {
      const uint32_t line = withAlpha(theme->text, kTileGridAlpha);
      // One line more than there are columns, so the far edge is closed as well: 3 columns take 4
      // lines. The rows below work the same way.
      for (int32_t k = 0; k <= d.columns; ++k) marks.line(static_cast<float>(k) * cw, 0, static_cast<float>(k) * cw, h, 1, line);
      for (int32_t k = 0; k <= d.rows; ++k) marks.line(0, static_cast<float>(k) * ch, w, static_cast<float>(k) * ch, 1, line);
    }
    marks.stroke(-1, -1, w + 1, h + 1, 0, withAlpha(theme->textTertiary, kBorderAlpha));
    if (!d.selection.empty()) {
      const CellRect& s = d.selection;
      const float x0 = static_cast<float>(s.column0) * cw;
      const float y0 = static_cast<float>(s.row0) * ch;
      // A CellRect includes its last row and column, hence the + 1: columns 2 to 4 at 16 per cell
      // run from 32 to 80.
      const float x1 = static_cast<float>(s.column1 + 1) * cw;
      const float y1 = static_cast<float>(s.row1 + 1) * ch;
      marks.stroke(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 0, withAlpha(theme->ground, kSelectionHaloAlpha));
      // The four edges are walked in one turn around the selection, so the bottom and left ones
      // run backwards. The halo beneath, in the ground colour, sets the dashes off from the tiles.
      ants(marks, x0, y0, x1, y0, theme->text);
      ants(marks, x1, y0, x1, y1, theme->text);
      ants(marks, x1, y1, x0, y1, theme->text);
      ants(marks, x0, y1, x0, y0, theme->text);
    }
    if (!rectPreview.empty()) {
      const CellRect& p = rectPreview;
      const float x0 = static_cast<float>(p.column0) * cw;
      const float y0 = static_cast<float>(p.row0) * ch;
      const float x1 = static_cast<float>(p.column1 + 1) * cw;
      const float y1 = static_cast<float>(p.row1 + 1) * ch;
      marks.rect(x0, y0, x1, y1, 0, withAlpha(theme->accent, kPreviewAlpha));
      marks.stroke(x0, y0, x1, y1, 0, theme->accent);
    }
    drawThingMarks(marks, cw, ch);
  }
  setLayerOffset(tilemap::kLayerMarks, origin[0], origin[1]);
}

void TilemapView::drawSide() {
  // A side panel without area is not shown, so its layer isn't requested at all.
  if (sideRect[2] <= sideRect[0] || sideRect[3] <= sideRect[1]) return;
  const TilemapDoc& d = document;
  uint64_t key = interactionKey(tilemap::kLayerSide);
  mix(&key, laidOutKey);
  mix(&key, d.tilesetGeneration);
  mix(&key, looksGeneration);
  mix(&key, d.viewGeneration);
  mix(&key, fieldSerial);
  bool fresh = false;
  CommandBuffer& cb = retained(tilemap::kLayerSide, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const kit::Density dn = density();
  const int t = touch ? 1 : kMouse;
  const float i = tilemap::kInset[t];
  cb.rect(sideRect[0], sideRect[1], sideRect[2], sideRect[3], 0, theme->ground);
  if (!tray.shown) cb.rect(sideRect[0], sideRect[1], sideRect[0] + 1, sideRect[3], 0, theme->separator);
  // The things layer fills the same panel and retained layer, over the background just drawn, and
  // needs none of the tileset or chip drawing below.
  if (d.thingsLayer) {
    drawThingsSide(cb);
    return;
  }
  const kit::Type bold = kit::labelBold(dn);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, dn);
  const float titleTop = sideRect[1] + i;
  p.words(sideRect[0] + i, p.baseline(bold, titleTop, titleTop + tilemap::kTitleRow[t]), bold, 0, localised("Tiles"),
          theme->textSecondary);
  if (!d.image.empty()) {
    // The file name ends at the picker's right edge when there is a picker, and otherwise at the
    // panel's inset.
    p.words(pickerRect[2] > pickerRect[0] ? pickerRight : sideRect[2] - i,
            p.baseline(caption, titleTop, titleTop + tilemap::kTitleRow[t]), caption, TVU_TEXT_END, d.image.c_str(),
            theme->textSecondary);
  }
  const float textWidth = sideRect[2] - i - (sideRect[0] + i);
  if (pickerRect[2] > pickerRect[0]) {
    uint32_t first = 0;
    uint32_t second = 0;
    checkColors(*theme, &first, &second);
    // A plain checker colour lies under the tileset, so its transparent pixels don't show the
    // panel's ground.
    cb.rect(pickerRect[0], pickerRect[1], pickerRect[2], pickerRect[3], 0, first);
    cb.pixels(pickerRect[0], pickerRect[1], pickerRect[2], pickerRect[3], tilemap::kPictureTileset);
    const float tw = static_cast<float>(d.cellWidth) * pickerScale;
    const float th = static_cast<float>(d.cellHeight) * pickerScale;
    const uint32_t line = withAlpha(theme->text, kPickerLineAlpha);
    for (int32_t k = 0; k <= tileColumns(); ++k) {
      const float x = pickerRect[0] + static_cast<float>(k) * tw;
      cb.line(x, pickerRect[1], x, pickerRect[3], 1, line);
    }
    for (int32_t k = 0; k <= tileRows(); ++k) {
      const float y = pickerRect[1] + static_cast<float>(k) * th;
      cb.line(pickerRect[0], y, pickerRect[2], y, 1, line);
    }
    // The brush holds the first tile's column and row, then its width and height in tiles. With
    // tiles drawn 32 wide, a brush starting at column 1 and 2 wide spans 32 to 96 from the
    // picker's left. Two strokes one apart make the frame thicker.
    const float bx0 = pickerRect[0] + static_cast<float>(d.brush[0]) * tw;
    const float by0 = pickerRect[1] + static_cast<float>(d.brush[1]) * th;
    const float bx1 = bx0 + static_cast<float>(d.brush[2]) * tw;
    const float by1 = by0 + static_cast<float>(d.brush[3]) * th;
    cb.stroke(bx0, by0, bx1, by1, 0, theme->accent);
    cb.stroke(bx0 - 1, by0 - 1, bx1 + 1, by1 + 1, 0, theme->accent);
    // The words name the last tile included, hence the - 1: a brush at (1, 0) of 2 by 3 tiles
    // reads (1, 0) to (2, 2).
    const std::string picked =
        d.brush[2] == 1 && d.brush[3] == 1
            ? filled("Picked: tile ({x}, {y}). Drag across tiles to pick a stamp.",
                     {numberArg("x", d.brush[0]), numberArg("y", d.brush[1])})
            : filled("Picked: tiles ({x}, {y}) to ({x2}, {y2}), a stamp.",
                     {numberArg("x", d.brush[0]), numberArg("y", d.brush[1]),
                      numberArg("x2", d.brush[0] + d.brush[2] - 1), numberArg("y2", d.brush[1] + d.brush[3] - 1)});
    paragraph(cb, pickerRect[0], pickerRect[3] + kUnderPicker, pickerRight - pickerRect[0], kit::TypeRole::Caption,
              picked.c_str(), theme->textSecondary, 0);
  } else {
    // An empty picker has two causes that need different words: the map names no tileset, or it
    // names one whose picture isn't available.
    const char* words = d.image.empty() ? localised("No tileset linked: the map has tags only.")
                                        : localised("The tileset isn't loaded.");
    const float top = titleTop + tilemap::kTitleRow[t] + kUnderPicker;
    paragraph(cb, sideRect[0] + i, top, textWidth, kit::TypeRole::Caption, words, theme->textTertiary, 0);
    if (const Target* button = findTag(tilemap::kTagChooseTileset, 0)) {
      kit::button(p, button->x0, button->y0, button->x1, button->y1, kit::ButtonKind::Secondary,
                  localised("Choose a Tileset\u2026"), kit::Icon::None, stateOf(*button), false);
    }
  }
  p.words(chipLeft, p.baseline(bold, chipTop - tilemap::kTagsTitle[t], chipTop), bold, 0, localised("Tags"),
          theme->textSecondary);
  const uint32_t darkGround = themeFor(true)->ground;
  for (uint32_t k = 0; k < targets.count; ++k) {
    const Target& chip = targets.targets[k];
    if (chip.data[0] != tilemap::kTagChip) continue;
    const kit::State st = stateOf(chip);
    const uint32_t n = chip.data[1];
    const uint32_t colour = n == 0 ? theme->fill : tagColor(static_cast<int>(n));
    cb.rect(chip.x0, chip.y0, chip.x1, chip.y1, kChipRadius, colour);
    cb.stroke(chip.x0, chip.y0, chip.x1, chip.y1, kChipRadius, theme->hairline);
    // Ten digits and the terminator take 11 bytes, so the buffer holds the largest value.
    char label[12];  // any 32-bit number
    std::snprintf(label, sizeof label, "%u", n);
    uint32_t ink = theme->textSecondary;
    // The number takes whichever ink contrasts more with the chip's colour, and a tie goes to the
    // dark one. The dark theme's ground is used in both themes, as the chip's colour, not the
    // pane's, decides.
    if (n != 0) ink = contrastRatio(darkGround, colour) >= contrastRatio(kOpaqueWhite, colour) ? darkGround : kOpaqueWhite;
    p.words((chip.x0 + chip.x1) / 2, p.baseline(caption, chip.y0, chip.y1), caption, TVU_TEXT_CENTER,
            n == 0 ? "\u2013" : label, ink);
    const bool selected = (chip.flags & kTargetSelected) != 0;
    // A selected chip gets two rings, 4 and 3 outside its edge, which read as one thick ring; a
    // chip that is only hovered gets the inner ring in a weaker colour.
    if (selected) cb.stroke(chip.x0 - 4, chip.y0 - 4, chip.x1 + 4, chip.y1 + 4, 8, theme->text);
    if (selected || st.hovered) {
      cb.stroke(chip.x0 - 3, chip.y0 - 3, chip.x1 + 3, chip.y1 + 3, 7, selected ? theme->text : theme->textTertiary);
    }
    if (st.focused) kit::focusRing(p, chip.x0, chip.y0, chip.x1, chip.y1, kChipRadius);
  }
  paragraph(cb, chipLeft, chipBottom + kUnderChips, sideRect[2] - i - chipLeft, kit::TypeRole::Caption,
            localised("Code reads the number: map.hit(\u2026) returns it."), theme->textTertiary, 0);
}

std::string TilemapView::statusText() const {
  if (!hovering) return std::string();
  const TilemapDoc& d = document;
  // Whole division turns the hovered pixel into a cell: pixel 37 with 16-pixel cells is column 2.
  // The test guards against dividing by zero.
  const int32_t column = d.cellWidth > 0 ? hoverPixel[0] / d.cellWidth : 0;
  const int32_t row = d.cellHeight > 0 ? hoverPixel[1] / d.cellHeight : 0;
  if (d.thingsLayer) return thingsStatusText(row, column);
  if (d.inside(row, column)) {
    const TileCell& cell = d.cellAt(row, column);
    if (cell.filled) {
      if (cell.tileX < 0) {
        return filled("column {column} \u00B7 row {row} \u00B7 no tile \u00B7 tag {tag}",
                      {numberArg("column", column), numberArg("row", row), numberArg("tag", cell.tag)});
      }
      return filled("column {column} \u00B7 row {row} \u00B7 tile ({x}, {y}) \u00B7 tag {tag}",
                    {numberArg("column", column), numberArg("row", row), numberArg("x", cell.tileX),
                     numberArg("y", cell.tileY), numberArg("tag", cell.tag)});
    }
  }
  // Reached both for an unfilled cell and for a position outside the map, so both read as empty.
  return filled("column {column} \u00B7 row {row} \u00B7 empty", {numberArg("column", column), numberArg("row", row)});
}

void TilemapView::drawStatus() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, hovering);
  mix(&key, hoverPixel);
  mix(&key, document.viewGeneration);
  mix(&key, laidOutKey);
  mix(&key, zoom);
  mix(&key, document.thingsLayer);
  mix(&key, picking);
  // The pick prompt says tap or click by the pointer in use, so a change of pointer must record
  // the line again.
  mix(&key, pointerKind);
  float clip[4];
  canvasClip(clip);
  bool fresh = false;
  CommandBuffer& cb = retained(tilemap::kLayerStatus, key, 0, clip, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const kit::Type type = kit::type(kit::TypeRole::Caption, density());
  const float y1 = canvasArea[3];
  const float baseline = p.baseline(type, y1 - kStatusFrom, y1 - kStatusTo);
  const std::string zoomText = zoomWords(zoom);
  const float zoomWidth = p.measure(type, zoomText.c_str()).width;
  const float left = canvasArea[0] + kMapStatusInset;
  const float right = canvasArea[2] - kMapStatusInset;
  // While a target is being picked, the prompt takes the place of the cell's text, hovered or not.
  if (picking && document.thingsLayer) {
    const char* format = pointerKind == TVU_POINTER_TOUCH ? "Tap the thing or cell for {key} \u00B7 Cancel"
                                                          : "Click the thing or cell for {key} \u00B7 Esc cancels";
    const std::string words = filled(format, {textArg("key", pickKey.c_str())});
    p.words(right, baseline, type, TVU_TEXT_END, zoomText.c_str(), theme->textSecondary);
    p.words(left, baseline, type, 0, words.c_str(), theme->accentInk);
    return;
  }
  const std::string text = statusText();
  // The text and the zoom share one line only with a gap of 12 between them. In an area 400 wide
  // with a zoom text of 30, the cell's text may be up to 334 wide.
  if (text.empty() || left + p.measure(type, text.c_str()).width <= right - zoomWidth - kMapStatusInset) {
    p.words(right, baseline, type, TVU_TEXT_END, zoomText.c_str(), theme->textSecondary);
    if (!text.empty()) p.words(left, baseline, type, 0, text.c_str(), theme->textSecondary);
    return;
  }
  // Text too long for that is split into lines over the full width, and the zoom is left out to
  // make room.
  const std::vector<std::string> lines = kit::dotLines(p, type, text.c_str(), right - left);
  // The last line stays on the usual baseline and the others stack above it: three lines start 32
  // higher. The size is tested first because subtracting 1 from an unsigned 0 would wrap to a huge
  // number.
  float y = baseline - kStatusLinePitch * static_cast<float>(lines.size() > 0 ? lines.size() - 1 : 0);
  for (const std::string& line : lines) {
    p.words(left, y, type, 0, line.c_str(), theme->textSecondary);
    y += kStatusLinePitch;
  }
}

}  // namespace tvu::pixel
