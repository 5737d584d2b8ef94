// The tilemap view's arrangement: the pane bar with the map settings, grid and
// layer controls, the tool strip or the tray's tool cells, the canvas area,
// the side panel's tileset picker and tag chips, and the empty state.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

// Mouse then touch.
constexpr float kMapSideNarrow[2] = {170, 200};
// Used once the view is at least kMapNarrowView wide; a 559 wide view with a mouse gets a 170 wide
// side panel, a 560 wide one gets 220.
constexpr float kSideWide[2] = {220, 260};
constexpr float kMapNarrowView = 560;
constexpr float kMapMargin[2] = {6, 8};
constexpr float kPickerFoot[2] = {46, 56};   // room under the picker for its words
constexpr float kNoPickerRoom[2] = {48, 64};  // room the missing-tileset words take
constexpr float kChipSize[2] = {24, 36};
constexpr float kChipGap[2] = {6, 8};
constexpr uint32_t kChipCount = 16;
// A floor, not a fit: four columns are kept even where the room is narrower, so chips may then run
// past the panel's right inset.
constexpr float kMinChipColumns = 4;
constexpr float kMapBarGap = 2;
constexpr float kLayerGap = 8;
constexpr float kMapGroupGap = 5;
constexpr uint32_t kMapTrayColumnsMax = 9;
constexpr float kTrayPickerShare = 0.55f;
constexpr float kTrayChipsAfter = 24;
constexpr float kTrayPickerHeight = 0.6f;
// The picker is shrunk to fit its height only when that height is more than this.
constexpr float kPickerMinHeight = 40;
// Tried largest first, so the order matters. Whole scales keep each tileset pixel the same size on
// screen.
constexpr float kPickerScales[] = {4, 3, 2, 1};
constexpr uint32_t kStateToggle = kTargetTogglePresses;
constexpr uint32_t kMapTargetOpensMenu = 8;
// The least canvas worth painting on, each way: what the window keeps for it.
constexpr float kMapCanvasLeast[2] = {120, 160};
// The tool rows that start a new group, a little further down.
constexpr bool startsGroup(uint32_t row) { return row == 3 || row == 4 || row == 6; }

// The tool strip's height, every tool in one column.
float toolsHeight(kit::Density density) {
  // Must add up the same way layoutTools steps down the column, because leastHeight relies on it.
  // N cells have N - 1 spaces between them, hence the single s taken off, and the padding counts
  // at both ends.
  const float s = kit::toolStripSpacing(density);
  const float b = kit::sizes(density).toolCellSize;
  float h = 2 * kit::toolStripPadding(density) + static_cast<float>(tilemap::kToolRowCount) * (b + s) - s;
  for (uint32_t i = 0; i < tilemap::kToolRowCount; ++i) {
    if (startsGroup(i)) h += kMapGroupGap + s;
  }
  return h;
}

}  // namespace

// Adds up what stands side by side when there is no tray: margin, strip, margin, least canvas,
// narrow side panel. With a mouse that is 6 + 6 + 120 + 170 = 302 plus the strip. The strip's
// width here has to match the one layoutTools gives stripRect.
float TilemapView::leastWidth() const {
  const int t = touch ? 1 : 0;
  const kit::Density d = density();
  const float strip = kit::sizes(d).toolCellSize + 2 * kit::toolStripPadding(d);
  return kMapMargin[t] + strip + kMapMargin[t] + kMapCanvasLeast[t] + kMapSideNarrow[t];
}

// The canvas and the tool strip share the space under the bar side by side, so the taller of the
// two decides, not their sum.
float TilemapView::leastHeight() const {
  const int t = touch ? 1 : 0;
  const kit::Density d = density();
  return kit::sizes(d).barHeight + std::max(kMapCanvasLeast[t], kMapMargin[t] + toolsHeight(d) + kMapMargin[t]);
}

// Tells whether a tool row shows as on. Painting tags also shows them, so the show-tags row reads
// as on even when showTags itself is false. Tag painting counts only on the tile layer and names
// only on the things layer, whatever the stored flags say.
bool TilemapView::rowOn(const tilemap::ToolRow& row) const {
  const TilemapDoc& d = document;
  switch (row.tagKind) {
    case tilemap::kTagTool: return d.tool == row.tool;
    case tilemap::kTagPaintTags: return d.paintTags && !d.thingsLayer;
    case tilemap::kTagShowTags: return d.showTags || d.paintTags;
    case tilemap::kTagShowNames: return d.showNames && d.thingsLayer;
    default: return false;
  }
}

// On the things layer fill, rectangle and tag painting are off. On the tile layer the names row is
// off, and so is show-tags while tags are being painted, since rowOn holds it on then.
bool TilemapView::rowDisabled(const tilemap::ToolRow& row) const {
  const TilemapDoc& d = document;
  if (d.thingsLayer) {
    return row.tagKind == tilemap::kTagPaintTags ||
           (row.tagKind == tilemap::kTagTool && (row.tool == kToolFill || row.tool == kToolRectangle));
  }
  return row.tagKind == tilemap::kTagShowNames || (row.tagKind == tilemap::kTagShowTags && d.paintTags);
}

// Rebuilds every rectangle and target from the document, the view's size and the tray. The order
// counts: the bar sets what the layer switch must avoid, the damaged notice sets the top of the
// content, and the tool strip must be placed before the canvas, which starts at its right edge.
void TilemapView::layout() {
  const TilemapDoc& d = document;
  const kit::Sizes& k = kit::sizes(density());
  const int t = touch ? 1 : 0;
  const float ctl = k.buttonHeight;
  barHeight = k.barHeight;
  pictureWidth = d.cellWidth * d.columns;
  pictureHeight = d.cellHeight * d.rows;
  // Cleared first because later steps and the early return may not set them; an empty rectangle is
  // how a hidden panel is told from a shown one.
  for (float* r : {sideRect, stripRect, pickerRect}) std::fill(r, r + 4, 0.0f);
  toolsInTray = false;
  float right = 0;
  float left = 0;
  if (emptyPane) {
    layoutEmpty("Tilemap", tilemap::kEmptyTilemap);
    // The key is stored on this path too, so it matches the empty layout just made.
    laidOutKey = layoutKey();
    return;
  }

  const float sideWidth = width < kMapNarrowView ? kMapSideNarrow[t] : kSideWide[t];
  sideRect[0] = width - sideWidth;
  sideRect[1] = barHeight;
  sideRect[2] = width;
  sideRect[3] = height;
  const float contentTop = tray.bottom;
  // With the tray shown there is no side column. The area below the tray holds either the tools
  // (first word 0) or the side panel at full width (first word 1), its left edge staying at the 0
  // just filled in. If the tray reaches the bottom of the view, neither is placed.
  if (tray.shown) {
    std::fill(sideRect, sideRect + 4, 0.0f);
    if (height > contentTop) {
      toolsInTray = tray.words[0] == 0;
      if (tray.words[0] == 1) {
        sideRect[1] = contentTop;
        sideRect[2] = width;
        sideRect[3] = height;
      }
    }
  }

  // The bar, right to left.
  layoutBarBase("Tilemap", &right, &left);
  const int32_t settings = barButton(tilemap::kTagSettings, 0, "tilemap.settings", localised("Map Settings"), right - ctl, right,
                                     0, tilemap::kLayerBarGroup);
  // Added to the actions barButton gave it, while the grid button below has its actions replaced.
  targets.targets[settings].actions |= kActionShowMenu;
  const float gridRight = right - ctl - kMapBarGap;
  const int32_t grid = barButton(tilemap::kTagGrid, 0, "tilemap.grid", localised("Grid"), gridRight - ctl, gridRight,
                                 showGrid ? (kStateToggle | kTargetChecked) : kStateToggle, tilemap::kLayerBarGroup);
  targets.targets[grid].actions = kActionToggle;
  {
    // The segmented control is laid out at x = 0 only to learn its width and segment rectangles.
    // The painter needs a buffer to work with, and whatever lands in it is thrown away.
    CommandBuffer scratch;
    scratch.init(allocator);
    const char* labels[2] = {localised("Tiles"), localised("Things")};
    float rects[8] = {};
    const float segmentTop = std::floor((barHeight - k.segmentedHeight) / 2);
    const float w = kit::segmentedLayout(painterFor(scratch), 0, segmentTop, labels, 2, rects, 0);
    scratch.destroy();
    const float layerRight = gridRight - ctl - kLayerGap;
    // The limit for when the switch doesn't fit; it is moved further left below when it does.
    barTextRight = gridRight - ctl - kMapBarGap;
    // The switch never covers the map's chip; the note gives way to it.
    if (layerRight - w > std::max(left, barChipRight()) + kLayerGap) {
      barTextRight = layerRight - w - kLayerGap;
      const float x = layerRight - w;
      const int32_t group = addTarget(-1, kRoleGroup, "tilemap.layer", localised("Layer"), x, segmentTop,
                                      layerRight, segmentTop + k.segmentedHeight, 0, tilemap::kLayerBarGroup, 0, 0);
      const char* ids[2] = {"tilemap.layer.tiles", "tilemap.layer.things"};
      for (uint32_t i = 0; i < 2; ++i) {
        // The measured x values start from 0 and need x added. The y values already include
        // segmentTop, so they are used as they are.
        const int32_t s = addTarget(group, kRoleRadio, ids[i], labels[i], x + rects[4 * i], rects[4 * i + 1],
                                    x + rects[4 * i + 2], rects[4 * i + 3], kActionPress, tilemap::kLayerBarGroup, tilemap::kTagLayer, i);
        // True for exactly one of the two segments: the second on the things layer, the first
        // otherwise.
        const bool shown = (i == 1) == d.thingsLayer;
        targets.targets[s].flags = shown ? (kTargetSelected | kTargetChecked | kStateToggle) : kStateToggle;
      }
    }
  }

  const float top = layoutDamaged(barHeight, "tilemap", localised(kTilemapDamagedWords));
  // Moves the side panel below the damaged notice as well. In the tray its top was already set
  // from the tray's bottom edge.
  if (!tray.shown) sideRect[1] = top;
  const float m = kMapMargin[t];
  layoutTools(top + m);

  if (tray.shown) {
    canvasArea[0] = 0;
    canvasArea[1] = top;
    canvasArea[2] = width;
    canvasArea[3] = tray.top;
  } else {
    // In a pane narrower than the view asks for, the side panel gives way to the strip.
    if (sideRect[2] > sideRect[0]) sideRect[0] = std::min(sideRect[2], std::max(sideRect[0], stripRect[2] + m));
    canvasArea[0] = stripRect[2] + m;
    canvasArea[1] = top;
    // Keeps the canvas width from going negative when the strip takes up all the room.
    canvasArea[2] = std::max(sideRect[0], canvasArea[0]);
    canvasArea[3] = height;
  }
  const int32_t canvas = addTarget(-1, kRoleDocument, "tilemap.canvas",
                                   assetName.empty() ? localised("Tilemap") : assetName.c_str(), canvasArea[0],
                                   canvasArea[1], canvasArea[2], canvasArea[3], 0, 0, tilemap::kTagCanvas, 0);
  const std::string value =
      filled("{columns} \u00D7 {rows} cells of {size} px",
             {numberArg("columns", d.columns), numberArg("rows", d.rows), numberArg("size", d.cellWidth)});
  targets.setValue(canvas, value.c_str());

  if (sideRect[2] > sideRect[0]) {
    if (d.thingsLayer) {
      const float i = tilemap::kInset[t];
      layoutThingsSide(sideRect[0] + i, sideRect[2] - i, sideRect[1] + i + tilemap::kTitleRow[t] + 4);
    } else {
      layoutSide();
    }
  }
  layoutCapsule();
  if (resize.open) layoutResize();
  if (d.thingsLayer && kindCardOpen) layoutKindCard();
  laidOutKey = layoutKey();
}

// Places one target per tool row, either down a column from the given top or in the tray's cells,
// and sets stripRect to the area they take. The top matters only for the column.
void TilemapView::layoutTools(float top) {
  const kit::Density dn = density();
  const float p = kit::toolStripPadding(dn);
  const float s = kit::toolStripSpacing(dn);
  const float b = kit::sizes(dn).toolCellSize;
  const float m = kMapMargin[touch ? 1 : 0];
  // Added before its tools so they can name it as their parent. Its far corner isn't known yet and
  // is filled in at the end.
  const int32_t group = addTarget(-1, kRoleGroup, "tilemap.tools", localised("Tools"), m, top, m, top, 0, 0, 0, 0);
  // The tray is showing something other than the tools, so the group stays empty and the strip
  // takes no room.
  if (tray.shown && !toolsInTray) {
    std::fill(stripRect, stripRect + 4, 0.0f);
    return;
  }
  const tilemap::ToolRow* rows = tilemap::toolRows();
  const TrayGrid grid = trayGrid(tray.bottom, kMapTrayColumnsMax);
  float y = top + p;
  float lastBottom = top;
  for (uint32_t i = 0; i < tilemap::kToolRowCount; ++i) {
    const tilemap::ToolRow& row = rows[i];
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    if (toolsInTray) {
      float cell[4];
      // The grid has run out of cells, so the remaining rows get no target.
      if (!trayCell(grid, i, cell)) break;
      x0 = cell[0];
      y0 = cell[1];
      x1 = cell[2];
      y1 = cell[3];
    } else {
      // Comes on top of the usual space after the cell above, so a new group starts 5 + 2s below
      // it; toolsHeight counts the same.
      if (startsGroup(i)) y += kMapGroupGap + s;
      x0 = m + p;
      y0 = y;
      x1 = x0 + b;
      y1 = y0 + b;
      y = y1 + s;
    }
    char label[96];
    // The shortcut goes in brackets after the name. A row with key 0 must skip this form, as the
    // zero character would end the text inside the bracket.
    if (row.key != 0) std::snprintf(label, sizeof label, "%s (%c)", localised(row.label), row.key);
    else std::snprintf(label, sizeof label, "%s", localised(row.label));
    const bool tool = row.tagKind == tilemap::kTagTool;
    const int32_t index = addTarget(group, tool ? kRoleRadio : kRoleCheckbox, row.id, label, x0, y0, x1, y1,
                                    tool ? kActionPress : kActionToggle, kLayerTools, row.tagKind, row.tool);
    uint32_t flags = tool ? 0 : kStateToggle;
    if (rowOn(row)) flags |= kTargetSelected | kTargetChecked;
    if (rowDisabled(row)) flags |= kTargetDisabled;
    targets.targets[index].flags = flags;
    lastBottom = y1;
  }
  if (toolsInTray) {
    stripRect[0] = 0;
    stripRect[1] = tray.bottom;
    stripRect[2] = width;
    stripRect[3] = height;
  } else {
    stripRect[0] = m;
    stripRect[1] = top;
    stripRect[2] = m + b + 2 * p;
    stripRect[3] = lastBottom + p;
  }
  targets.targets[group].x1 = stripRect[2];
  targets.targets[group].y1 = stripRect[3];
}

// Lays out the tileset picker, or the button to choose a tileset, and then the tag chips. In a
// side column the chips go below the picker; in the tray they go to its right.
void TilemapView::layoutSide() {
  const TilemapDoc& d = document;
  const int t = touch ? 1 : 0;
  const float i = tilemap::kInset[t];
  const bool inTray = tray.shown;
  const float left = sideRect[0] + i;
  const float top = sideRect[1] + i + tilemap::kTitleRow[t];
  const float right = sideRect[2] - i;
  pickerRight = inTray ? std::round(width * kTrayPickerShare) : right;
  float tagsTop = 0;
  if (d.tileset && d.tilesetWidth > 0) {
    const auto tw = static_cast<float>(d.tilesetWidth);
    const auto th = static_cast<float>(d.tilesetHeight);
    const float room = pickerRight - left;
    // The fallback for a tileset wider than the room at scale 1, where no whole scale fits. With
    // 200 of room, a 64 wide tileset gets 3 (192 fits, 256 does not), and a 400 wide one gets 0.5.
    pickerScale = room / tw;
    for (float s : kPickerScales) {
      if (s * tw <= room) {
        pickerScale = s;
        break;
      }
    }
    const float limit = inTray ? (sideRect[3] - top) * kTrayPickerHeight : (sideRect[3] - top) - kPickerFoot[t];
    float shown = pickerScale * th;
    // Too tall, so the height decides the scale and the picker ends up narrower than the room.
    // With a limit of 40 or less the width's scale stays and the picker runs past the limit.
    if (shown > limit && limit > kPickerMinHeight) {
      pickerScale = limit / th;
      shown = limit;
    }
    pickerRect[0] = left;
    pickerRect[1] = top;
    pickerRect[2] = left + pickerScale * tw;
    pickerRect[3] = top + shown;
    const int32_t picker = addTarget(-1, kRoleGroup, "tilemap.tiles", localised("Tiles"), pickerRect[0], pickerRect[1],
                                     pickerRect[2], pickerRect[3], kActionPress, tilemap::kLayerSide, tilemap::kTagPicker, 0);
    const std::string value = filled("tile ({x}, {y}), {columns} \u00D7 {rows}",
                                     {numberArg("x", d.brush[0]), numberArg("y", d.brush[1]),
                                      numberArg("columns", d.brush[2]), numberArg("rows", d.brush[3])});
    targets.setValue(picker, value.c_str());
    tagsTop = pickerRect[3] + kPickerFoot[t];
  } else {
    CommandBuffer scratch;
    scratch.init(allocator);
    // Measured with the same words the button shows, so it fits them in any language; the panel's
    // room still caps it below.
    const float w = std::ceil(kit::buttonWidth(painterFor(scratch), kit::ButtonKind::Secondary,
                                               localised("Choose a Tileset\u2026"), kit::Icon::None, false));
    scratch.destroy();
    const float ctl = kit::sizes(density()).buttonHeight;
    const float y0 = top + kNoPickerRoom[t] - 8;
    const int32_t button = addTarget(-1, kRoleButton, "tilemap.chooseTileset", localised("Choose a Tileset\u2026"),
                                     left, y0, left + std::min(w, right - left), y0 + ctl, kActionPress, tilemap::kLayerSide,
                                     tilemap::kTagChooseTileset, 0);
    targets.targets[button].flags = kMapTargetOpensMenu;
    // The button starts 8 above the end of the words' room, so this leaves 12 between it and the
    // tags.
    tagsTop = top + kNoPickerRoom[t] + ctl + 4;
  }
  chipLeft = left;
  if (inTray) {
    // Replaces the value worked out above, since the chips here stand beside the picker and start
    // level with the panel's top inset. In a 400 wide view the picker's room ends at 220 and the
    // chips start at 244.
    tagsTop = sideRect[1] + i;
    chipLeft = pickerRight + kTrayChipsAfter;
  }
  chipTop = tagsTop + tilemap::kTagsTitle[t];
  const float size = kChipSize[t];
  const float step = size + kChipGap[t];
  // One gap is added to the room because the last chip in a row needs none after it. With a mouse
  // and 200 of room, 206 / 30 gives 6 columns, so the 16 chips take three rows.
  const auto columns = static_cast<uint32_t>(std::max(kMinChipColumns, std::floor((right - chipLeft + kChipGap[t]) / step)));
  chipBottom = chipTop;
  for (uint32_t n = 0; n < kChipCount; ++n) {
    const float x = chipLeft + static_cast<float>(n % columns) * step;
    const float y = chipTop + static_cast<float>(n / columns) * step;
    char id[32];
    std::snprintf(id, sizeof id, "tilemap.tag.%u", n);
    const std::string label = n == 0 ? std::string(localised("No Tag")) : filled("Tag {number}", {numberArg("number", n)});
    const int32_t chip = addTarget(-1, kRoleRadio, id, label.c_str(), x, y, x + size, y + size, kActionPress,
                                   tilemap::kLayerSide, tilemap::kTagChip, n);
    // Chip 0 stands for no tag and can be the brush like the others. No chip is marked unless tags
    // are being painted.
    if (d.paintTags && d.tagBrush == static_cast<int32_t>(n)) targets.targets[chip].flags = kTargetSelected;
    chipBottom = std::max(chipBottom, y + size);
  }
}

}  // namespace tvu::pixel
