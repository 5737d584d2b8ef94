// The sprite view's arrangement: pane bar buttons, the regions of canvas, side
// panel and animation strip, the tool strip (or the tray's tools panel), the
// canvas target and the touch edit capsule, and the no-file empty state.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_rows.h"
#include "editor/base/l10n.h"
#include "editor/pixel/picture_refusal.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

// Room under the canvas for the animation strip: its margins, tab row and frame row.
constexpr float kFootMargin = 8;
constexpr float kFootRow = 36;
constexpr float kFootRowTouch = 52;
constexpr float kFootBottom = 16;
constexpr float kSideWidth = 176;
constexpr float kSideWidthTouch = 236;
constexpr float kSideNarrow = 150;
constexpr float kSideNarrowTouch = 196;
// Below this width the side panel takes its narrower size.
constexpr float kNarrowView = 520;
constexpr float kBarGap = 2;
constexpr float kStripMargin = 6;
constexpr float kStripMarginTouch = 8;
constexpr float kStripFoot = 4;    // kept free above the animation strip
constexpr float kGroupGap = 5;     // added to the spacing between tool groups
// layoutStrip accepts up to this many columns if the tools then fit; past it, one more column is
// used and tools that still don't fit are left out.
constexpr uint32_t kMaxStripColumns = 3;
// At the view's least height the tools stand in at most two columns, which its least width leaves room for.
constexpr uint32_t kLeastStripColumns = 2;
// The least canvas worth drawing on, each way: what the window keeps for it.
constexpr float kCanvasLeast = 120;
constexpr float kCanvasLeastTouch = 160;
// The tray's tools panel has room for every tool in one row.
constexpr uint32_t kTrayColumnsMax = 11;
// The touch edit capsule.
constexpr float kCapsuleWide = 232;
// Undo and Redo alone: 2 + 2 * 44 + 2 = 92. The wide form adds three buttons and the group gap: 2
// + 5 * 44 + 8 + 2 = 232. Changing a button, pad or gap means changing both widths.
constexpr float kCapsuleNarrow = 92;
constexpr float kCapsuleInset = 8;
constexpr float kCapsuleAboveBottom = 30;
constexpr float kCapsuleHeight = 44;
constexpr float kCapsuleButton = 44;
constexpr float kCapsulePad = 2;
constexpr float kCapsuleGroupGap = 8;

// The tools in strip order, in their three groups.
constexpr Tool kToolOrder[] = {Tool::kPencil,     Tool::kEraser, Tool::kFill,      Tool::kLine,
                               Tool::kRectangle,  Tool::kCircle, Tool::kEyedropper, Tool::kSelect,
                               Tool::kMagicWand,  Tool::kMove,   Tool::kTileSelect};
// Has to add up to the number of entries in kToolOrder, since layoutStrip steps through that list
// by these counts.
constexpr uint32_t kGroupSizes[] = {3, 3, 5};

// The tool strip's height with the tools in that many columns.
float stripHeight(kit::Density density, uint32_t columns) {
  const float p = kit::toolStripPadding(density);
  const float s = kit::toolStripSpacing(density);
  const float b = kit::sizes(density).toolCellSize;
  uint32_t rows = 0;
  // Rounds up per group, as a group never shares a row with the next. One column needs 11 rows,
  // two need 2 + 2 + 3 = 7, three need 1 + 1 + 2 = 4.
  for (uint32_t g : kGroupSizes) rows += (g + columns - 1) / columns;
  // Must agree with how layoutStrip advances its rows: the last row has no spacing after it, and
  // each of the two group breaks adds the gap and one more spacing.
  return 2 * p + static_cast<float>(rows) * (b + s) - s + 2 * (kGroupGap + s);
}

const char* symmetryLabel(uint8_t symmetry) {
  switch (symmetry) {
    case 1: return localised("Symmetry: Horizontal");
    case 2: return localised("Symmetry: Vertical");
    case 3: return localised("Symmetry: Both");
    default: return localised("Symmetry: Off");
  }
}

}  // namespace

// Adds up what stands side by side: a two-column strip with a margin on both sides, the least
// canvas and the narrow side panel.
float SpriteView::leastWidth() const {
  const kit::Density d = density();
  const float m = touch ? kStripMarginTouch : kStripMargin;
  const float b = kit::sizes(d).toolCellSize;
  const float strip = kLeastStripColumns * b + (kLeastStripColumns - 1) * kit::toolStripSpacing(d) +
                      2 * kit::toolStripPadding(d);
  return m + strip + m + (touch ? kCanvasLeastTouch : kCanvasLeast) + (touch ? kSideNarrowTouch : kSideNarrow);
}

float SpriteView::leastHeight() const {
  const kit::Density d = density();
  const float m = touch ? kStripMarginTouch : kStripMargin;
  const float foot = kFootMargin + kit::sizes(d).buttonHeight + (touch ? kFootRowTouch : kFootRow) + kFootBottom;
  const float tools = m + stripHeight(d, kLeastStripColumns) + kStripFoot;
  // Canvas and strip share the same height, so the taller one counts, while the bar and the foot
  // are added to it.
  return kit::sizes(d).barHeight + std::max(touch ? kCanvasLeastTouch : kCanvasLeast, tools) + foot;
}

float SpriteView::footTop() const {
  const float ctl = kit::sizes(density()).buttonHeight;
  // The same sum as foot in leastHeight; the two have to change together, or the least height no
  // longer leaves the room it promises.
  return height - (kFootMargin + ctl + (touch ? kFootRowTouch : kFootRow) + kFootBottom);
}

// Places the whole pane from top to bottom: bar, an optional notice under it, then either strip,
// canvas and panels or the tray's single panel, and last the capsule and any open sheets. The
// order matters, because later steps read the areas that earlier ones filled.
void SpriteView::layout() {
  readPack();
  readPlaceholder();
  const kit::Sizes& s = kit::sizes(density());
  const float ctl = s.buttonHeight;
  barHeight = s.barHeight;
  float right = 0;
  float left = 0;
  // Areas outlive a layout, and one that is all zero means the part isn't there. Without the
  // reset, a capsule or panel no longer placed would keep its old rectangle, and drawStatus would
  // still make room for it.
  for (float* area : {sideArea, footArea, stripArea, capsuleArea, layerListArea}) std::fill(area, area + 4, 0.0f);
  trayTools = false;
  if (emptyPane) {
    layoutEmpty("Sprite", kEmptySprite);
    // Stored on this early way out too, or build would find a different key and lay the empty pane
    // out again on each frame.
    laidOutKey = layoutKey();
    return;
  }

  const float foot = footTop();
  footArea[0] = 0;
  footArea[1] = foot;
  footArea[2] = width;
  footArea[3] = height;
  const float sideWidth =
      width < kNarrowView ? (touch ? kSideNarrowTouch : kSideNarrow) : (touch ? kSideWidthTouch : kSideWidth);
  sideArea[0] = width - sideWidth;
  sideArea[1] = barHeight;
  sideArea[2] = width;
  sideArea[3] = foot;

  layoutBarBase("Sprite", &right, &left);
  // The buttons run from right to left. With right at 400 and buttons 24 wide, Settings takes
  // 376-400, Symmetry 350-374 and Grid 324-348, which leaves the bar's text ending at 322.
  const int32_t settings = barButton(kTagSettings, 0, "sprite.settings", localised("Image Settings"), right - ctl,
                                     right, 0, kLayerBar);
  // Adds the menu to the actions barButton set; for the grid button below, toggle replaces them
  // instead.
  targets.targets[settings].actions |= kActionShowMenu;
  const float symmetryRight = right - ctl - kBarGap;
  const int32_t symmetry = barButton(kTagSymmetry, 0, "sprite.symmetry", symmetryLabel(doc.symmetry),
                                     symmetryRight - ctl, symmetryRight, kTargetTogglePresses, kLayerBar);
  // Checked for any symmetry that isn't off; the label tells which one.
  if (doc.symmetry != 0) targets.targets[symmetry].flags |= kTargetChecked;
  const float gridRight = symmetryRight - ctl - kBarGap;
  const int32_t grid = barButton(kTagGrid, 0, "sprite.grid", localised("Grid"), gridRight - ctl, gridRight,
                                 kTargetTogglePresses, kLayerBar);
  targets.targets[grid].actions = kActionToggle;
  if (doc.gridEnabled) targets.targets[grid].flags |= kTargetChecked;
  barTextRight = gridRight - ctl - kBarGap;

  // At most one notice goes under the bar. Its layout call returns the new top, and the side panel
  // and canvas start from there.
  float top = barHeight;
  if (pack.fromPack) {
    top = layoutBanner(top);
  } else if (damaged) {
    top = layoutDamaged(top, "sprite", pictureRefusalWords(loadedPng.data(), loadedPng.size()));
  } else if (placeholderBarShown()) {
    top = layoutPlaceholderBar(top);
  }
  sideArea[1] = top;
  if (tray.shown) {
    layoutTray(top);
  } else {
    const float m = touch ? kStripMarginTouch : kStripMargin;
    // Has to run first: the canvas and the side panel take their left limits from stripArea.
    layoutStrip(m, top + m);
    // In a pane narrower than the view asks for, the side panel gives way to the strip.
    sideArea[0] = std::max(sideArea[0], stripArea[2] + m);
    canvasArea[0] = stripArea[2] + m;
    canvasArea[1] = top;
    canvasArea[2] = sideArea[0];
    canvasArea[3] = foot;
  }

  // The name set by the host labels the canvas, with the word Sprite in its place while the name
  // is empty.
  const char* canvasLabel = assetName.empty() ? localised("Sprite") : assetName.c_str();
  const int32_t canvas = addTarget(-1, kRoleDocument, "sprite.canvas", canvasLabel, canvasArea[0], canvasArea[1],
                                   canvasArea[2], canvasArea[3], 0, 0, kTagCanvas, 0);
  const std::string value =
      filled("{width} \u00D7 {height} pixels, {tool}", {numberArg("width", doc.image.width),
                                                         numberArg("height", doc.image.height),
                                                         textArg("tool", localised(toolName(tool)))});
  targets.setValue(canvas, value.c_str());

  if (!tray.shown) {
    layoutSide(true, true);
    layoutFoot();
  } else if (height > tray.bottom) {
    switch (tray.words[0]) {
      case 3: layoutFoot(); break;
      case 2: layoutSide(false, true); break;
      case 1: layoutSide(true, false); break;
      default: break;
    }
  }
  // Reads canvasArea, which both the strip and the tray branch have set by now.
  if (touch) layoutCapsule();
  layoutSwapNote();
  if (resizeSheet.open) layoutResize();
  if (copySheet.open) layoutCopy();
  if (exportSheet.open) layoutExport();
  if (replaceSheet.open) layoutReplace();
  if (styleSheet.open) layoutStyle();
  // Comes last, so the stored key matches the state this layout has just used.
  laidOutKey = layoutKey();
}

void SpriteView::layoutStrip(float x, float y) {
  const float p = kit::toolStripPadding(density());
  const float s = kit::toolStripSpacing(density());
  const float b = kit::sizes(density()).toolCellSize;
  const float limit = footTop() - kStripFoot;
  // Takes the fewest columns whose height fits above the animation strip. Starting at 4 means that
  // when not even three columns fit, the tools are laid out four wide and cut off by the test
  // further down.
  uint32_t columns = kMaxStripColumns + 1;
  for (uint32_t c = 1; c <= kMaxStripColumns; ++c) {
    if (limit >= y + stripHeight(density(), c)) {
      columns = c;
      break;
    }
  }
  const float groupRight = x + columns * b + (columns - 1) * s + 2 * p;
  // The group is added before its tools because they need its index as parent. Its bottom isn't
  // known yet, so it starts with no height and is set at the end.
  const int32_t group =
      addTarget(-1, kRoleGroup, "sprite.tools", localised("Tools"), x, y, groupRight, y, 0, kLayerTools, 0, 0);
  float rowTop = y + p;
  float lastBottom = y;
  size_t at = 0;
  bool full = false;
  for (size_t gi = 0; gi < std::size(kGroupSizes) && !full; ++gi) {
    if (gi > 0) rowTop += kGroupGap + s;
    for (uint32_t k = 0; k < kGroupSizes[gi]; ++k, ++at) {
      // Counted within the group, so each group starts a new row. Five tools in two columns fill
      // rows of 2, 2 and 1.
      const uint32_t column = k % columns;
      if (k > 0 && column == 0) rowTop += b + s;
      const float bx = x + p + column * (b + s);
      // The first tool that would cross the limit ends the whole strip, later groups included, so
      // nothing is placed over the animation strip.
      if (rowTop + b > limit) {
        full = true;
        break;
      }
      const Tool t = kToolOrder[at];
      char name[64];
      std::snprintf(name, sizeof name, "sprite.tool.%s", toolName(t));
      char label[96];
      std::snprintf(label, sizeof label, "%s (%c)", localised(toolName(t)), toolKey(t));
      // The tool number travels with the target; toolLook reads it back to pick the icon.
      const int32_t index = addTarget(group, kRoleRadio, name, label, bx, rowTop, bx + b, rowTop + b, kActionPress,
                                      kLayerTools, kTagTool, static_cast<uint32_t>(t));
      if (t == tool) targets.targets[index].flags |= kTargetSelected | kTargetChecked;
      lastBottom = rowTop + b;
    }
    if (!full) rowTop += b + s;
  }
  stripArea[0] = x;
  stripArea[1] = y;
  stripArea[2] = groupRight;
  // Follows the last tool actually placed, so a strip that was cut short ends right below it.
  stripArea[3] = lastBottom + p;
  targets.targets[group].y1 = stripArea[3];
}

// Gives the canvas the full width above the tray and the space below to the panel the tray's first
// word names.
void SpriteView::layoutTray(float top) {
  canvasArea[0] = 0;
  canvasArea[1] = top;
  canvasArea[2] = width;
  canvasArea[3] = tray.top;
  // No room below the tray: the panel areas stay zero and trayTools stays false.
  if (tray.bottom >= height) return;
  const float r[4] = {0, tray.bottom, width, height};
  switch (tray.words[0]) {
    case 1:
    // Choices 1 and 2 share the side area, as each shows one half of the side panel across the
    // full width.
    case 2: std::copy(r, r + 4, sideArea); break;
    case 3: std::copy(r, r + 4, footArea); break;
    case 0: layoutTrayTools(r); break;
    default: break;
  }
}

void SpriteView::layoutTrayTools(const float rect[4]) {
  const TrayGrid grid = trayGrid(rect[1], kTrayColumnsMax);
  const int32_t group = addTarget(-1, kRoleGroup, "sprite.tools", localised("Tools"), rect[0], rect[1], rect[2],
                                  rect[3], 0, kLayerTools, 0, 0);
  for (uint32_t at = 0; at < std::size(kToolOrder); ++at) {
    float cell[4];
    // Stops at the first tool without a cell, so those after it get no target.
    if (!trayCell(grid, at, cell)) break;
    const Tool t = kToolOrder[at];
    char name[64];
    std::snprintf(name, sizeof name, "sprite.tool.%s", toolName(t));
    char label[96];
    std::snprintf(label, sizeof label, "%s (%c)", localised(toolName(t)), toolKey(t));
    const int32_t index = addTarget(group, kRoleRadio, name, label, cell[0], cell[1], cell[2], cell[3], kActionPress,
                                    kLayerTools, kTagTool, static_cast<uint32_t>(t));
    if (t == tool) targets.targets[index].flags |= kTargetSelected | kTargetChecked;
  }
  // The whole panel rather than just the cells, since build hands stripArea to drawToolCells
  // together with trayTools.
  std::copy(rect, rect + 4, stripArea);
  trayTools = true;
}

void SpriteView::layoutCapsule() {
  const float room = canvasArea[2] - canvasArea[0] - 2 * kCapsuleInset;
  // A canvas 260 wide leaves 244 and gets the wide capsule, 240 leaves 224 and gets the narrow
  // one, and 100 leaves 84 and gets none.
  const float capsuleWidth = room >= kCapsuleWide ? kCapsuleWide : room >= kCapsuleNarrow ? kCapsuleNarrow : 0;
  if (capsuleWidth == 0) return;
  capsuleArea[0] = canvasArea[0] + kCapsuleInset;
  capsuleArea[3] = canvasArea[3] - kCapsuleAboveBottom;
  capsuleArea[1] = capsuleArea[3] - kCapsuleHeight;
  capsuleArea[2] = capsuleArea[0] + capsuleWidth;
  const int32_t group = addTarget(-1, kRoleGroup, "sprite.edit", localised("Edit"), capsuleArea[0], capsuleArea[1],
                                  capsuleArea[2], capsuleArea[3], 0, kLayerCapsule, 0, 0);
  float x = capsuleArea[0] + kCapsulePad;
  const float y0 = capsuleArea[1];
  // Each call moves x on by one button. A button that can't act is still placed, only marked
  // disabled, so the others keep their positions.
  const auto button = [&](const char* name, const char* label, uint32_t tagKind, bool enabled) {
    const int32_t i = addTarget(group, kRoleButton, name, localised(label), x, y0, x + kCapsuleButton,
                                y0 + kCapsuleButton, kActionPress, kLayerCapsule, tagKind, 0);
    if (!enabled) targets.targets[i].flags |= kTargetDisabled;
    x += kCapsuleButton;
  };
  button("sprite.undo", "Undo", kTagUndo, !doc.undo.undoSteps.empty());
  button("sprite.redo", "Redo", kTagRedo, !doc.undo.redoSteps.empty());
  if (capsuleWidth < kCapsuleWide) return;
  x += kCapsuleGroupGap;
  const bool selected = !doc.selection.empty();
  button("sprite.cut", "Cut", kTagCut, selected);
  button("sprite.copy", "Copy", kTagCopy, selected);
  // The clipboard is shared by the process, so Paste can be enabled by pixels copied in another
  // view or set by the host.
  button("sprite.paste", "Paste", kTagPaste, clipboard().pixels != nullptr);
}

}  // namespace tvu::pixel
