// The pixel pane's drawing: the cached checkerboard picture and its layer, the
// pixel grid, the hovered cell's outline, the pictures handed to the renderer,
// and the pane bar with its buttons, name pill, note, paragraphs and more menu.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/pixel/palette_words.h"
#include "editor/pixel/pixel_pane.h"
#include "editor/pixel/view_words.h"
#include "editor/prefs/prefs.h"

namespace tvu::pixel {
namespace {

// The checker cell is at least this many points, half a zoomed pixel, and big
// enough that the checker picture stays within kMaxCheckerSide cells a side.
constexpr float kMinCheckerCell = 4;
constexpr float kMaxCheckerSide = 2048;
// 77 of 255, about 30 percent opacity.
constexpr uint32_t kGridAlpha = 0x4D;
constexpr float kGridWidth = 0.5f;
constexpr uint32_t kTargetOpensMenu = 8;
// The pane bar's kind button: inner padding, gap to the title, chevron room.
constexpr float kBarInset = 6;
constexpr float kKindPad = 8;
constexpr float kKindGap = 6;
constexpr float kChevronRoom = 9;
constexpr float kChevronSize = 9;
// Measured to the chevron's centre: kKindGap plus half of kChevronSize, 6 + 4.5.
constexpr float kChevronFromRight = 10.5f;
constexpr float kBarEdge = 4;
constexpr float kBarRadius = 8;
constexpr float kPillRadiusTouch = 15;
constexpr float kPillRadius = 11;
// Twice kPillText, one share for each end of the pill; change them together.
constexpr float kPillPad = 20;
constexpr float kPillText = 10;
constexpr float kPillAfter = 8;
constexpr uint32_t kParagraphLines = 12;
constexpr float kParagraphLead = 3;
constexpr uint32_t kEllipsisBuffer = 512;

}  // namespace

kit::Painter PixelPane::painterFor(CommandBuffer& cb) const { return kit::painter(cb, *theme, platform, density()); }

// Rebuilds the cell colours just when zoom, picture size or light and dark change. Scrolling
// leaves the key alone, so it reuses the picture.
void PixelPane::ensureChecker() {
  uint64_t key = kFnvOffsetBasis;
  hashBytes(&key, &zoom, sizeof zoom);
  hashBytes(&key, &pictureWidth, sizeof pictureWidth);
  hashBytes(&key, &pictureHeight, sizeof pictureHeight);
  hashBytes(&key, &dark, 1);
  if (key == checkerKey && !checker.empty()) return;
  checkerKey = key;
  const float side = static_cast<float>(std::max(pictureWidth, pictureHeight));
  // The third term wins over the first once the longer side passes 1024 pixels. At zoom 8 a 4096
  // pixel side gives max(4, 4, 16) = 16 points, so 32768 points take 2048 cells. At zoom 16 a 64
  // pixel side gives 8 points and 128 cells.
  checkerCell = std::max({0.5f * zoom, kMinCheckerCell, zoom * side / kMaxCheckerSide});
  // Rounding up covers a partial last cell, and the floor of 1 keeps the picture from having no
  // cells.
  checkerWidth = std::max(1, static_cast<int32_t>(std::ceil(zoom * pictureWidth / checkerCell)));
  checkerHeight = std::max(1, static_cast<int32_t>(std::ceil(zoom * pictureHeight / checkerCell)));
  uint32_t first = 0;
  uint32_t second = 0;
  checkColors(*theme, &first, &second);
  checker.assign(static_cast<size_t>(checkerWidth) * static_cast<size_t>(checkerHeight), first);
  for (int32_t j = 0; j < checkerHeight; ++j) {
    // Even rows start at cell 1 and odd rows at cell 0, which staggers the second colour over the
    // first.
    for (int32_t i = (j & 1) ? 0 : 1; i < checkerWidth; i += 2) {
      checker[static_cast<size_t>(j) * static_cast<size_t>(checkerWidth) + static_cast<size_t>(i)] = second;
    }
  }
  // checkerPixels hands this out beside a fixed picture id, so the number is what tells a rebuilt
  // checker from the previous one.
  checkerGeneration += 1;
}

// Draws the checker as one picture at the document's origin, clipped to the part of the document
// that lies inside the canvas area. A caller can force a redraw by changing `salt`.
void PixelPane::drawChecker(uint64_t salt) {
  ensureChecker();
  const float x0 = std::max(canvasArea[0], origin[0]);
  const float y0 = std::max(canvasArea[1], origin[1]);
  const float x1 = std::min(canvasArea[2], origin[0] + zoom * pictureWidth);
  const float y1 = std::min(canvasArea[3], origin[1] + zoom * pictureHeight);
  // The clip is position and size, not two corners; a document scrolled fully out of the canvas
  // gets size 0 instead of a negative one.
  const float clip[4] = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  uint64_t key = kFnvOffsetBasis;
  hashBytes(&key, &origin[0], sizeof origin[0]);
  hashBytes(&key, &origin[1], sizeof origin[1]);
  // Stands in for zoom, picture size and theme, which ensureChecker has already hashed into it.
  hashBytes(&key, &checkerKey, sizeof checkerKey);
  hashBytes(&key, &salt, sizeof salt);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerChecker, key, 0, clip, &fresh);
  if (!fresh) return;
  // Whole cells can reach past the document's right and bottom edges; the clip cuts off the
  // excess.
  cb.pixels(origin[0], origin[1], origin[0] + checkerWidth * checkerCell, origin[1] + checkerHeight * checkerCell,
            kPictureChecker);
}

void PixelPane::drawPixelGrid(CommandBuffer& cb, float cell, int32_t columns, int32_t rows) {
  const int32_t v = prefs::value(prefs::kRowPixelGrid);
  // The setting doubles the smallest cell that gets a grid: 1 needs 4 points, 2 needs 8, 3 needs
  // 16. Zero or less turns the grid off.
  if (v <= 0 || cell < static_cast<float>(2 << v)) return;
  const uint32_t colour = withAlpha(theme->textTertiary, kGridAlpha);
  // Both loops include the end value, so the far edges are closed too. Coordinates start at 0, not
  // at `origin`, so the buffer must already be placed over the picture.
  for (int32_t i = 0; i <= columns; ++i) cb.line(i * cell, 0, i * cell, rows * cell, kGridWidth, colour);
  for (int32_t j = 0; j <= rows; ++j) cb.line(0, j * cell, columns * cell, j * cell, kGridWidth, colour);
}

// Outlines the cell under a mouse or pen; touch has no hover. The snap step can differ from the
// cell size, and a step of 0 or less falls back to the cell size.
void PixelPane::drawHover(int32_t cellWidth, int32_t cellHeight, int32_t snapWidth, int32_t snapHeight) {
  if (!hovering || pointerKind == TVU_POINTER_TOUCH) return;
  float clip[4];
  canvasClip(clip);
  CommandBuffer& cb = volatileLayer(kLayerHover, 0, clip);
  if (zoom < 2 || cellWidth < 1 || cellHeight < 1) return;
  const int32_t sw = snapWidth > 0 ? snapWidth : cellWidth;
  const int32_t sh = snapHeight > 0 ? snapHeight : cellHeight;
  // Rounds down to a multiple of the step: pixel 37 with a step of 16 gives 37 - 5 = 32.
  const int32_t cx = hoverPixel[0] - hoverPixel[0] % sw;
  const int32_t cy = hoverPixel[1] - hoverPixel[1] % sh;
  const float x0 = cx * zoom + origin[0];
  const float y0 = cy * zoom + origin[1];
  const float x1 = x0 + cellWidth * zoom;
  const float y1 = y0 + cellHeight * zoom;
  // A second outline in the ground colour, one point further out, keeps the inner one visible over
  // artwork of a similar colour.
  cb.stroke(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 0, theme->ground);
  cb.stroke(x0, y0, x1, y1, 0, theme->text);
}

// The result points at one record held by the pane, so the next call overwrites it. The pixels are
// referenced, not copied, and must stay alive as long as the record is used. Null means there is
// no picture.
const TVUPixels* PixelPane::pixelsOf(uint32_t id, uint32_t generation, int32_t w, int32_t h, const uint32_t* rgba) {
  if (w <= 0 || h <= 0 || rgba == nullptr) return nullptr;
  pixelsRecord = TVUPixels{id, generation, static_cast<uint32_t>(w), static_cast<uint32_t>(h), rgba};
  return &pixelsRecord;
}

const TVUPixels* PixelPane::checkerPixels() {
  ensureChecker();
  return pixelsOf(kPictureChecker, checkerGeneration, checkerWidth, checkerHeight, checker.data());
}

// Adds a target and then fills in the pane's own fields. The two tags are what findTag and
// drawBand search by, so they must identify the target within the pane.
int32_t PixelPane::addTarget(int32_t parent, uint32_t role, const char* name, const char* label, float x0, float y0,
                             float x1, float y1, uint32_t actions, uint32_t layer, uint32_t tagKind, uint32_t tag,
                             bool scrolls) {
  const int32_t index = targets.add(parent, role, name, label, x0, y0, x1, y1, actions);
  Target& t = targets.targets[index];
  t.scrolls = scrolls ? 1 : 0;
  t.layer = layer;
  t.data[0] = tagKind;
  t.data[1] = tag;
  return index;
}

int32_t PixelPane::barButton(uint32_t tagKind, uint32_t tag, const char* name, const char* label, float x0, float x1,
                             uint32_t flags, uint32_t layer) {
  const float control = kit::sizes(density()).buttonHeight;
  // Rounded down so that the button starts on a whole point: a bar of 45 and a control of 28 give
  // 8, not 8.5.
  const float y0 = std::floor((barHeight - control) / 2);
  const int32_t index = addTarget(-1, kRoleButton, name, label, x0, y0, x1, y0 + control, kActionPress, layer, tagKind,
                                  tag);
  targets.targets[index].flags = flags;
  return index;
}

// Returns the first match, or null when that target was not laid out, which the drawing code uses
// to leave the part out.
const Target* PixelPane::findTag(uint32_t tagKind, uint32_t tag) const {
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] == tagKind && t.data[1] == tag) return &t;
  }
  return nullptr;
}

// Reports through `left` and `right` the stretch of the bar still free for the caller's own
// controls. With inPane set, the kind and more buttons are not added and nearly the whole width is
// free.
void PixelPane::layoutBarBase(const char* title, float* right, float* left) {
  if (inPane) {
    *right = width - kBarEdge;
    *left = kBarInset;
    barTextRight = *right;
    return;
  }
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const kit::Sizes& s = kit::sizes(density());
  const char* shown = localised(title);
  const float t = p.measure(kit::labelBold(density()), shown).width;
  // The same offsets are used to draw the icon, title and chevron in drawBarBase, so change both
  // together. An icon of 16 and a title of 40 give 6 + 8 + 16 + 6 + 40 + 6 + 9 + 6 = 97.
  const float kindRight = kBarInset + kKindPad + s.iconSize + kKindGap + t + kKindGap + kChevronRoom + kKindGap;
  const int32_t kind =
      barButton(kTagPaneKind, 0, "pane.kind", shown, kBarInset, kindRight, kTargetOpensMenu, kLayerBar);
  targets.targets[kind].actions |= kActionShowMenu;
  const float moreRight = width - kBarEdge;
  const int32_t more = barButton(kTagPaneMore, 0, "pane.more", localised("More"), moreRight - s.buttonHeight, moreRight,
                                 kTargetOpensMenu, kLayerBar);
  targets.targets[more].actions |= kActionShowMenu;
  scratch.destroy();
  *right = width - kBarEdge - s.buttonHeight - kBarEdge;
  *left = kindRight + kBarInset;
  // drawBarBase ends the name pill and the note here, clear of the more button.
  barTextRight = *right;
}

// Repeats the pill measurement of drawBarBase but without its right limit, so with a long name the
// result can lie beyond the pill as drawn.
float PixelPane::barChipRight() const {
  float x = kBarInset;
  if (const Target* kind = findTag(kTagPaneKind, 0)) x = kind->x1;
  if (assetName.empty()) return x;
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const float w = p.measure(kit::type(kit::TypeRole::Label, density()), assetName.c_str()).width + kPillPad;
  scratch.destroy();
  return x + kBarInset + w;
}

// Null means the retained bar is still good and the caller should draw nothing. `keyLayer` affects
// the key alone; the drawing itself goes to kLayerBar.
CommandBuffer* PixelPane::freshBar(uint32_t keyLayer) {
  uint64_t key = interactionKey(keyLayer);
  hashBytes(&key, &laidOutKey, sizeof laidOutKey);
  hashBytes(&key, &zoom, sizeof zoom);
  hashBytes(&key, &emptyPane, sizeof emptyPane);
  hashText(&key, assetName.c_str());
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerBar, key, 0, nullptr, &fresh);
  return fresh ? &cb : nullptr;
}

// Works from left to right with `x` as the cursor: kind button, name pill, then note. The
// background goes first because everything else lies on it.
void PixelPane::drawBarBase(CommandBuffer& cb, const char* title, kit::Icon icon, const char* note) {
  const kit::Painter p = painterFor(cb);
  const kit::Sizes& s = kit::sizes(density());
  cb.rect(0, 0, width, barHeight, 0, theme->surface);
  cb.rect(0, barHeight - 1, width, barHeight, 0, theme->separator);
  float x = kBarInset;
  if (const Target* kind = findTag(kTagPaneKind, 0)) {
    const kit::State st = stateOf(*kind);
    if (st.pressed) cb.rect(kind->x0, kind->y0, kind->x1, kind->y1, kBarRadius, theme->fillPressed);
    else if (st.hovered) cb.rect(kind->x0, kind->y0, kind->x1, kind->y1, kBarRadius, theme->fill);
    if (st.focused) kit::focusRing(p, kind->x0, kind->y0, kind->x1, kind->y1, kBarRadius);
    const float mid = (kind->y0 + kind->y1) / 2;
    kit::drawIcon(cb, icon, kind->x0 + kKindPad + s.iconSize / 2, mid, s.iconSize, theme->textSecondary);
    const kit::Type bold = kit::labelBold(density());
    p.words(kind->x0 + kKindPad + s.iconSize + kKindGap, p.baseline(bold, kind->y0, kind->y1), bold, 0,
            localised(title), theme->textSecondary);
    kit::drawIcon(cb, kit::Icon::ShowMenu, kind->x1 - kChevronFromRight, mid, kChevronSize, theme->textSecondary);
    x = kind->x1;
  }
  const float mid = barHeight / 2;
  // The chip and the note give way to the bar's buttons: cut short, or left out.
  const float limit = barTextRight > 0 ? barTextRight : width;
  if (!assetName.empty()) {
    const kit::Type chip = kit::type(kit::TypeRole::Label, density());
    const float radius = touch ? kPillRadiusTouch : kPillRadius;
    const float px = x + kBarInset;
    const float w = std::min(p.measure(chip, assetName.c_str()).width + kPillPad, limit - px);
    // Below two radii the rounded ends no longer fit, so the pill is left out.
    if (w >= 2 * radius) {
      cb.rect(px, mid - radius, px + w, mid + radius, radius, theme->fill);
      p.wordsTo(px + kPillText, p.baseline(chip, mid - radius, mid + radius), chip, assetName.c_str(),
                px + w - kPillText, theme->text);
    }
    // When the limit cut the pill, this puts x at limit + 8, and the test below then drops the
    // note as well.
    x = px + w + kPillAfter;
  }
  if (note && *note && x < limit) {
    const kit::Type t = kit::type(kit::TypeRole::Caption, density());
    p.wordsTo(x, p.baseline(t, 0, barHeight), t, note, limit, theme->textSecondary);
  }
  if (const Target* more = findTag(kTagPaneMore, 0)) {
    kit::button(p, more->x0, more->y0, more->x1, more->y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::More,
                stateOf(*more), false);
  }
}

// Wraps to at most kParagraphLines lines and draws those that fit in maxHeight; 0 or less means no
// height limit. Returns the height used and the number of lines drawn.
ParagraphSize PixelPane::paragraph(CommandBuffer& cb, float x, float y, float w, kit::TypeRole role, const char* text,
                                   uint32_t colour, float maxHeight) {
  const kit::Painter p = painterFor(cb);
  const kit::Type t = kit::type(role, density());
  uint32_t starts[kParagraphLines];
  uint32_t lengths[kParagraphLines];
  const uint32_t wrapped = kit::wrap(p, t, text, w, starts, lengths, kParagraphLines);
  const TVUTextMetrics ag = p.measure(t, "Ag");
  const float pitch = ag.ascent + ag.descent + kParagraphLead;
  uint32_t allowed = wrapped;
  // The last line needs no lead below it, so one lead is added before dividing: a height of 40 and
  // a pitch of 15 give floor(43 / 15) = 2 lines.
  if (maxHeight > 0) allowed = static_cast<uint32_t>(std::max(0.0f, std::floor((maxHeight + kParagraphLead) / pitch)));
  // One line is drawn even when the height is too small for it.
  allowed = std::max<uint32_t>(1, std::min(allowed, std::max<uint32_t>(wrapped, 1)));
  if (wrapped == 0) return {0, 0};
  for (uint32_t i = 0; i < allowed; ++i) {
    const float baseline = y + ag.ascent + static_cast<float>(i) * pitch;
    if (i + 1 == allowed && allowed < wrapped) {
      char buffer[kEllipsisBuffer];
      // The ellipsis text runs from this line's start through all the remaining words, so the cut
      // shows at the width limit.
      p.words(x, baseline, t, 0, kit::ellipsized(p, t, text + starts[i], w, buffer, sizeof buffer), colour);
    } else {
      cb.textAt(x, baseline, t.font, t.size, 0, text + starts[i], lengths[i], colour);
    }
  }
  // The height includes a lead after the last line, so a following paragraph can start at y plus
  // this height.
  return {pitch * static_cast<float>(allowed), allowed};
}

void PixelPane::openPaneMenu(const Target& target) {
  const TVUMenuItem rows[] = {
      {kMenuSplitRight, 0, TVU_MENU_ENABLED, localised("Split Right")},
      {kMenuSplitBelow, 0, TVU_MENU_ENABLED, localised("Split Below")},
      {kMenuChangeView, 0, TVU_MENU_ENABLED, localised("Change View")},
      {0, 0, TVU_MENU_SEPARATOR, ""},
      {kMenuClose, 0, TVU_MENU_ENABLED, localised("Close Pane")},
  };
  // Anchored at the target's lower left corner, so the menu opens beneath the button.
  requestMenu(rows, static_cast<uint32_t>(std::size(rows)), target.x0, target.y1);
}

}  // namespace tvu::pixel
