// The sprite view's frame: the empty state, the pane bar, the tool strip, the
// canvas (checkerboard, picture, onion skins, floating paste, isolation mask,
// grids, frame outline, selection outline and selected cells), the status line
// and the touch edit capsule, each in a retained layer with its own key.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/pixel/palette_words.h"
#include "editor/pixel/pixel_glyphs.h"
#include "editor/pixel/picture_refusal.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

// Draws a sprite view's frame from its document and from the targets the layout placed. build
// brings the state up to date, lays out again if the layout key has changed, then draws layer
// after layer and ends with at most one sheet. For a retained layer, the drawing runs only when
// its key differs from the last one, so whatever a drawing depends on has to be mixed into that
// key. The picture layer is recorded at its place on screen, while grids and selection are
// recorded from the picture's corner and then shifted, so panning doesn't record them again.
constexpr uint32_t kFloatingAlpha = 0xD9;
// Strength of the cover over everything outside the current frame: 0xA0 lets about a third show
// through, 0xFF hides it when isolating.
constexpr uint32_t kDimAlpha = 0xA0;
constexpr uint32_t kHideAlpha = 0xFF;
constexpr uint32_t kMinorGridAlpha = 0x66;
constexpr uint32_t kMajorGridAlpha = 0xCC;
constexpr uint32_t kPictureOutlineAlpha = 0x80;
constexpr uint32_t kCellFillAlpha = 0x40;
// Cell side used for selected cells when the document's grid size is below 1, so the division into
// columns never divides by zero.
constexpr int32_t kFallbackCell = 8;
constexpr float kDash = 4;
// Colours keep alpha in the low byte. This white has none, so an alpha can be OR-ed in to fade a
// picture without tinting it.
constexpr uint32_t kWhite = 0xFFFFFF00u;
constexpr float kStatusLine = 16;
constexpr float kStatusAbove = 6;
constexpr float kStatusInset = 12;
constexpr float kStatusKeep = 16;
constexpr float kCapsuleGlyph = 18;
constexpr float kCapsuleRadius = 8;
constexpr float kCapsuleInsetX = 2;
constexpr float kCapsuleInsetY = 4;
// Measured from the capsule's left edge. Redo ends at 2 + 2 * 44 = 90 and Cut starts 8 later at
// 98, so a line centred on 94 sits in the middle of the gap. It has to move with the layout's
// button sizes.
constexpr float kCapsuleSeparatorFrom = 93.5f;
constexpr float kCapsuleSeparatorTo = 94.5f;
constexpr float kCapsuleSeparatorInset = 12;
constexpr float kCapsuleGap = 8;

struct GridColour {
  const char* name;
  uint32_t colour;
};
constexpr GridColour kGridColours[] = {
    {"red", 0xFF3333FF}, {"green", 0x33FF33FF}, {"blue", 0x4D80FFFF}, {"yellow", 0xFFE633FF}, {"cyan", 0x33E6E6FF}};
constexpr uint32_t kGridDefault = 0xFFFFFFFF;

// The match is exact, including case. A name not in the table, the empty one included, gives
// opaque white.
uint32_t gridColour(const std::string& name) {
  for (const GridColour& g : kGridColours) {
    if (name == g.name) return g.colour;
  }
  return kGridDefault;
}

kit::Icon toolIcon(Tool t) {
  switch (t) {
    case Tool::kPencil: return kit::Icon::Pencil;
    case Tool::kEraser: return kit::Icon::Eraser;
    case Tool::kFill: return kit::Icon::Fill;
    case Tool::kLine: return kit::Icon::Line;
    case Tool::kRectangle: return kit::Icon::Rectangle;
    case Tool::kCircle: return kit::Icon::Circle;
    case Tool::kEyedropper: return kit::Icon::Eyedropper;
    case Tool::kSelect: return kit::Icon::Select;
    case Tool::kMove: return kit::Icon::Move;
    case Tool::kTileSelect: return kit::Icon::Grid;
    // The magic wand ends up here too: it has no kit icon, and toolLook gives it a glyph instead.
    default: return kit::Icon::None;
  }
}

}  // namespace

// Draws a horizontal or vertical line in dashes of 4 that alternate two colours, so it shows on
// light and dark pixels alike. A line that isn't horizontal is taken as vertical at x0, so callers
// must pass axis-aligned ends. It may run in either direction, and the last dash is cut short: a
// length of 10 gives 0-4 first, 4-8 second, 8-10 first.
void dashLine(CommandBuffer& cb, uint32_t first, uint32_t second, float x0, float y0, float x1, float y1) {
  const bool horizontal = y0 == y1;
  const float from = horizontal ? x0 : y0;
  const float to = horizontal ? x1 : y1;
  const float direction = to >= from ? 1.0f : -1.0f;
  const float length = std::fabs(to - from);
  bool odd = false;
  for (float done = 0; done < length; done += kDash, odd = !odd) {
    const float a = from + direction * done;
    const float b = from + direction * std::min(done + kDash, length);
    const uint32_t colour = odd ? second : first;
    if (horizontal) cb.line(a, y0, b, y0, 1, colour);
    else cb.line(x0, a, x0, b, 1, colour);
  }
}

void cellChecker(CommandBuffer& cb, const Theme& theme, float x0, float y0, float x1, float y1, float cell) {
  uint32_t first = 0;
  uint32_t second = 0;
  checkColors(theme, &first, &second);
  cb.rect(x0, y0, x1, y1, 0, first);
  // A cell of zero or less would never advance the loops below. Written as a negation, the test
  // also catches NaN.
  if (!(cell > 0)) return;
  int row = 0;
  for (float y = y0; y < y1; y += cell, ++row) {
    // Only the second colour is painted, over a full ground of the first. Odd rows start one cell
    // in: with cells of 8 from 0, row 0 paints at 0 and 16, row 1 at 8 and 24. Cells at the right
    // and bottom edges are cut to the area.
    for (float x = x0 + ((row & 1) ? cell : 0); x < x1; x += 2 * cell) {
      cb.rect(x, y, std::min(x + cell, x1), std::min(y + cell, y1), 0, second);
    }
  }
}

void SpriteView::build(double time) {
  now = time;
  readPack();
  readPlaceholder();
  doc.tick(time);
  syncCanvas();
  // Must come before the drawing, which finds its buttons and areas in what the layout left
  // behind.
  if (needsLayout || layoutKey() != laidOutKey) relayout();
  // layout places no canvas, strip or panels for an empty pane, so the frame ends after the bar
  // and the message.
  if (emptyPane) {
    drawBar();
    drawEmpty(kEmptySprite);
    return;
  }
  placeCanvas();
  drawCanvas();
  drawBar();
  drawToolCells(stripArea, trayTools);
  drawSide();
  drawFoot();
  drawStatus();
  if (touch) {
    // The interaction key covers the state of the buttons and laidOutKey their places; a change in
    // either records the capsule again.
    uint64_t key = interactionKey(kLayerCapsule);
    mix(&key, laidOutKey);
    bool fresh = false;
    CommandBuffer& cb = retained(kLayerCapsule, key, 0, nullptr, &fresh);
    if (fresh) drawCapsule(cb);
  }
  if (placeholderBarShown()) {
    drawPlaceholderBar();
  } else if (damaged && !pack.fromPack) {
    drawDamaged(pictureRefusalWords(loadedPng.data(), loadedPng.size()));
  } else {
    drawBanner();
  }
  drawSwapNote();
  // The first open sheet in this chain is the one drawn, and the hover is drawn only when none is
  // open.
  if (resizeSheet.open) {
    drawResize();
  } else if (copySheet.open) {
    drawCopy();
  } else if (exportSheet.open) {
    drawExport();
  } else if (replaceSheet.open) {
    drawReplace();
  } else if (styleSheet.open) {
    drawStyle();
  } else {
    drawHover(1, 1);
  }
}

void SpriteView::drawBar() {
  CommandBuffer* bar = freshBar(kLayerBar);
  if (bar == nullptr) return;
  CommandBuffer& cb = *bar;
  std::string note;
  if (!emptyPane) {
    char text[96];
    std::snprintf(text, sizeof text, localised("%d \u00D7 %d \u00B7 %s"), doc.image.width, doc.image.height,
                  zoomWords(zoom).c_str());
    note = text;
  }
  drawBarBase(cb, "Sprite", kit::Icon::Pencil, note.empty() ? nullptr : note.c_str());
  const kit::Painter p = painterFor(cb);
  const float icon = kit::sizes(density()).iconSize;
  for (const auto& [tag, glyphIcon] :
       {std::pair{kTagSettings, kit::Icon::Settings}, std::pair{kTagGrid, kit::Icon::Grid},
        std::pair{kTagSymmetry, kit::Icon::None}}) {
    // The rectangle comes from the target, so what is drawn and what can be pressed are the same
    // area. A button the layout didn't place is skipped.
    const Target* t = findTag(tag, 0);
    if (t == nullptr) continue;
    const kit::State st = stateOf(*t);
    kit::button(p, t->x0, t->y0, t->x1, t->y1, kit::ButtonKind::IconOnly, nullptr, glyphIcon, st, false);
    if (tag == kTagSymmetry) {
      const bool checked = doc.symmetry != 0;
      // The four mirror glyphs must stay next to each other in the order off, horizontal,
      // vertical, both. Capping at 3 keeps a larger value from reaching the glyph after them.
      drawGlyph(cb, kGlyphMirrorOff + std::min<uint32_t>(doc.symmetry, 3), (t->x0 + t->x1) / 2, (t->y0 + t->y1) / 2,
                icon, kit::faded(checked ? theme->accentInk : theme->text, st));
    }
  }
}

ToolLook SpriteView::toolLook(const Target& target) const {
  // The tool number that the layout passed as the last argument of addTarget.
  const auto tool = static_cast<Tool>(target.data[1]);
  ToolLook look;
  look.icon = toolIcon(tool);
  if (tool == Tool::kMagicWand) look.glyph = kGlyphWand;
  look.on = (target.flags & kTargetSelected) != 0;
  return look;
}

void SpriteView::drawCanvas() {
  const float z = zoom;
  const float ox = origin[0];
  const float oy = origin[1];
  const IRect f = doc.frameRect();
  uint64_t salt = kFnvOffsetBasis;
  mix(&salt, f);
  drawChecker(salt);
  float clip[4];
  canvasClip(clip);

  // An index outside the clip list counts as no clip, which turns the onion skins off and keeps
  // the lookup in range.
  const bool hasClip = doc.currentClip >= 0 && doc.currentClip < static_cast<int32_t>(doc.clips.size());
  const Clip* clipNow = hasClip ? &doc.clips[static_cast<size_t>(doc.currentClip)] : nullptr;
  // The origin is part of this key, unlike those of the next two layers, because the commands
  // below hold positions on screen.
  uint64_t key = kFnvOffsetBasis;
  mix(&key, ox);
  mix(&key, oy);
  mix(&key, z);
  mix(&key, doc.image.width);
  mix(&key, doc.image.height);
  mix(&key, f);
  mix(&key, doc.currentClip);
  mix(&key, doc.currentFrame);
  mix(&key, doc.onionSkin);
  mix(&key, doc.onionOpacity);
  mix(&key, doc.floating);
  mix(&key, isolate);
  if (clipNow) {
    for (int32_t cell : clipNow->frames) mix(&key, cell);
    mix(&key, clipNow->frames.size());
  }
  bool fresh = false;
  CommandBuffer& picture = retained(kLayerPicture, key, 0, clip, &fresh);
  if (fresh) {
    picture.pixels(ox, oy, ox + z * doc.image.width, oy + z * doc.image.height, kPictureMain);
    const float fx0 = ox + z * f.x0;
    const float fy0 = oy + z * f.y0;
    const float fx1 = ox + z * f.x1;
    const float fy1 = oy + z * f.y1;
    if (clipNow && doc.onionSkin && !f.empty()) {
      // Held to 0..1 before scaling, so the result fits the alpha byte: 0.5 gives 127.5, rounded
      // to 128.
      const auto alpha = static_cast<uint32_t>(std::lround(std::clamp(doc.onionOpacity, 0.0f, 1.0f) * 255));
      // Previous and next position in the clip, with no wrap: the first frame shows only its
      // follower and the last only its forerunner.
      for (int32_t at : {doc.currentFrame - 1, doc.currentFrame + 1}) {
        if (at < 0 || at >= static_cast<int32_t>(clipNow->frames.size())) continue;
        const auto cell = static_cast<uint32_t>(clipNow->frames[static_cast<size_t>(at)]);
        // Both neighbours are drawn over the current frame's rectangle, not where their cells lie
        // in the sheet, so poses can be compared in place.
        picture.pixels(fx0, fy0, fx1, fy1, kPictureCellBase + cell)->color = kWhite | alpha;
      }
    }
    if (const Floating& fl = doc.floating; fl.pixels) {
      // The floating paste is placed in picture pixels and scaled here. At 0xD9, about 85 percent,
      // what lies under it still shows.
      picture
          .pixels(ox + z * fl.x, oy + z * fl.y, ox + z * (fl.x + fl.width), oy + z * (fl.y + fl.height),
                  kPictureFloating)
          ->color = kWhite | kFloatingAlpha;
    }
    if (!f.empty()) {
      // Four rectangles surround the frame: full-width bands above and below, then the pieces left
      // and right between them. They don't overlap, since a see-through cover laid twice would
      // leave darker corners.
      const uint32_t mask = withAlpha(theme->ground, isolate ? kHideAlpha : kDimAlpha);
      const float right = ox + z * doc.image.width;
      const float bottom = oy + z * doc.image.height;
      picture.rect(ox, oy, right, fy0, 0, mask);
      picture.rect(ox, fy1, right, bottom, 0, mask);
      picture.rect(ox, fy0, fx0, fy1, 0, mask);
      picture.rect(fx1, fy0, right, fy1, 0, mask);
    }
  }

  // The origin is left out on purpose: these lines are recorded from 0, 0 and setLayerOffset moves
  // them.
  key = kFnvOffsetBasis;
  mix(&key, z);
  mix(&key, doc.image.width);
  mix(&key, doc.image.height);
  mix(&key, doc.gridEnabled);
  mix(&key, doc.gridSize);
  mix(&key, doc.gridSubdivisions);
  hashText(&key, doc.gridColor.c_str());
  mix(&key, f);
  CommandBuffer& grids = retained(kLayerGrids, key, 0, clip, &fresh);
  if (fresh) {
    drawPixelGrid(grids, z, doc.image.width, doc.image.height);
    const int32_t g = doc.gridSize;
    if (doc.gridEnabled && g > 0) {
      const uint32_t base = gridColour(doc.gridColor);
      const int32_t sub = doc.gridSubdivisions;
      const auto line = [&](int32_t index, float x0, float y0, float x1, float y1) {
        const bool major = sub >= 2 && index % sub == 0;
        grids.line(x0, y0, x1, y1, major ? 2.0f : 1.0f, withAlpha(base, major ? kMajorGridAlpha : kMinorGridAlpha));
      };
      // Counts whole cells, so a picture 20 wide with a grid of 8 gets lines at 0, 8 and 16. The
      // right edge has its own line only when the width is a multiple of the grid.
      for (int32_t i = 0; i <= doc.image.width / g; ++i) {
        const float x = static_cast<float>(i * g) * z;
        line(i, x, 0, x, doc.image.height * z);
      }
      for (int32_t j = 0; j <= doc.image.height / g; ++j) {
        const float y = static_cast<float>(j * g) * z;
        line(j, 0, y, doc.image.width * z, y);
      }
    }
    if (!f.empty()) {
      // Drawn after the grid so it lies on top, and one unit outside the frame at any zoom, to
      // stay clear of the frame's own edge pixels.
      grids.stroke(f.x0 * z - 1, f.y0 * z - 1, f.x1 * z + 1, f.y1 * z + 1, 0, theme->accent);
    } else {
      grids.stroke(-1, -1, doc.image.width * z + 1, doc.image.height * z + 1, 0,
                   withAlpha(theme->textTertiary, kPictureOutlineAlpha));
    }
  }
  // Set on each frame, outside the fresh test, since a pan changes the origin but not the key.
  setLayerOffset(kLayerGrids, ox, oy);

  key = kFnvOffsetBasis;
  mix(&key, z);
  mix(&key, doc.selection.box);
  mix(&key, doc.selection.mask.get());
  // The address alone would miss a mask changed in place, so its contents are hashed as well.
  if (doc.selection.mask) hashBytes(&key, doc.selection.mask->data(), doc.selection.mask->size());
  // Grid size and picture width decide where a cell number lands, so either one changing moves the
  // marked cells.
  mix(&key, doc.gridSize);
  mix(&key, doc.image.width);
  for (int32_t c : selectedCells) mix(&key, c);
  mix(&key, selectedCells.size());
  CommandBuffer& selection = retained(kLayerSelection, key, 0, clip, &fresh);
  if (fresh) {
    drawSelection(selection);
    const int32_t g = doc.gridSize < 1 ? kFallbackCell : doc.gridSize;
    const int32_t columns = doc.image.width / g;
    // A picture narrower than one cell has no columns, and the remainder below would divide by
    // zero.
    if (columns > 0) {
      for (int32_t n : selectedCells) {
        // Cells are numbered row by row. With a width of 64 and cells of 16 there are 4 columns,
        // so cell 6 is column 2, row 1, at 32, 16 in picture pixels.
        const float x0 = static_cast<float>(g * (n % columns)) * z;
        const float y0 = static_cast<float>(g * (n / columns)) * z;
        const float side = static_cast<float>(g) * z;
        selection.rect(x0, y0, x0 + side, y0 + side, 0, withAlpha(theme->accent, kCellFillAlpha));
        selection.stroke(x0, y0, x0 + side, y0 + side, 0, theme->accent);
      }
    }
  }
  setLayerOffset(kLayerSelection, ox, oy);
}

// Traces the selection's edge in picture coordinates times zoom; the layer offset adds the origin.
// A plain rectangle takes four lines, while a mask is walked boundary by boundary, first the
// horizontal ones and then the vertical.
void SpriteView::drawSelection(CommandBuffer& cb) {
  const Selection& sel = doc.selection;
  if (sel.empty()) return;
  const float z = zoom;
  const uint32_t a = theme->text;
  const uint32_t b = theme->ground;
  const IRect& r = sel.box;
  if (sel.isRect()) {
    dashLine(cb, a, b, r.x0 * z, r.y0 * z, r.x1 * z, r.y0 * z);
    dashLine(cb, a, b, r.x1 * z, r.y0 * z, r.x1 * z, r.y1 * z);
    dashLine(cb, a, b, r.x1 * z, r.y1 * z, r.x0 * z, r.y1 * z);
    dashLine(cb, a, b, r.x0 * z, r.y1 * z, r.x0 * z, r.y0 * z);
    return;
  }
  // Goes up to and including y1, because n rows have n + 1 boundaries. The first and last pass
  // compare with a row outside the box, so contains is asked about pixels beyond it.
  for (int32_t y = r.y0; y <= r.y1; ++y) {
    int32_t start = -1;
    for (int32_t x = r.x0; x <= r.x1; ++x) {
      // A boundary is an edge where the pixel below it and the one above differ. At x == r.x1 it
      // is forced false, which closes a run that reaches the right side. If pixels 3 to 5 are
      // selected under an empty row, the run starts at 3 and ends at 6 as one line.
      const bool edge = x < r.x1 && sel.contains(x, y) != sel.contains(x, y - 1);
      if (edge && start < 0) start = x;
      if (!edge && start >= 0) {
        dashLine(cb, a, b, start * z, y * z, x * z, y * z);
        start = -1;
      }
    }
  }
  for (int32_t x = r.x0; x <= r.x1; ++x) {
    int32_t start = -1;
    for (int32_t y = r.y0; y <= r.y1; ++y) {
      // The same walk turned on its side: each pixel is compared with its left neighbour, and
      // neighbouring edges join into one vertical line so the dashes run on unbroken.
      const bool edge = y < r.y1 && sel.contains(x, y) != sel.contains(x - 1, y);
      if (edge && start < 0) start = y;
      if (!edge && start >= 0) {
        dashLine(cb, a, b, x * z, start * z, x * z, y * z);
        start = -1;
      }
    }
  }
}

std::string SpriteView::statusRight() const {
  if (doc.currentClip < 0 || doc.currentClip >= static_cast<int32_t>(doc.clips.size())) return {};
  const Clip& clip = doc.clips[static_cast<size_t>(doc.currentClip)];
  if (clip.frames.empty()) return filled("No frames \u00B7 {animation}", {textArg("animation", clip.name.c_str())});
  // Frames count from 0 in the document and from 1 for the reader.
  return filled("Frame {frame} of {count} \u00B7 {animation}",
                {numberArg("frame", doc.currentFrame + 1), numberArg("count", static_cast<int64_t>(clip.frames.size())),
                 textArg("animation", clip.name.c_str())});
}

std::string SpriteView::statusCells() const {
  if (selectedCells.empty()) return {};
  if (selectedCells.size() == 1) return filled("Tile {number}", {numberArg("number", selectedCells[0])});
  return filled("{count} tiles selected", {numberArg("count", static_cast<int64_t>(selectedCells.size()))});
}

std::string SpriteView::statusLeft() const {
  char hover[64] = "";
  char selected[96] = "";
  if (hovering) std::snprintf(hover, sizeof hover, localised("x %d \u00B7 y %d"), hoverPixel[0], hoverPixel[1]);
  if (!doc.selection.empty()) {
    const IRect& r = doc.selection.box;
    // The box's far corner is exclusive, so a box from 4, 4 to 12, 10 reads as 8 × 6.
    std::snprintf(selected, sizeof selected, localised("%d, %d \u00B7 %d \u00D7 %d"), r.x0, r.y0, r.x1 - r.x0,
                  r.y1 - r.y0);
  }
  if (!*hover) return selected;
  if (!*selected) return hover;
  // Large enough for both parts at their longest: 63 + 4 + 95 characters and the ending zero.
  char both[192];
  std::snprintf(both, sizeof both, "%s    %s", hover, selected);
  return both;
}

void SpriteView::drawStatus() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, hovering);
  // The position counts only while hovering, so a stale one can't cause a redraw.
  if (hovering) mix(&key, hoverPixel);
  mix(&key, doc.selection.box);
  mix(&key, doc.floating.pixels != nullptr);
  mix(&key, doc.currentClip);
  mix(&key, doc.currentFrame);
  mix(&key, laidOutKey);
  mix(&key, canvasArea[3]);
  for (int32_t c : selectedCells) mix(&key, c);
  mix(&key, selectedCells.size());
  float clip[4];
  canvasClip(clip);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerStatus, key, 0, clip, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const kit::Type t = kit::type(kit::TypeRole::Caption, density());
  const float bottom = canvasArea[3] - kStatusAbove;
  const float baseline = p.baseline(t, bottom - kStatusLine, bottom);
  const uint32_t ink = theme->textSecondary;
  const std::string right = statusRight();
  float rightWidth = 0;
  if (!right.empty()) {
    rightWidth = p.measure(t, right.c_str()).width;
    p.words(canvasArea[2] - kStatusInset, baseline, t, TVU_TEXT_END, right.c_str(), ink);
  }
  // The right-hand text is placed first and wins the room. With the canvas ending at 800 and that
  // text 100 wide, the left text must end by 800 - 12 - 100 - 16 = 672.
  const float limit = canvasArea[2] - kStatusInset - (right.empty() ? 0 : rightWidth + kStatusKeep);
  const float plain = canvasArea[0] + kStatusInset;
  // Start to the right of the touch capsule. A capsule 232 wide adds 240, so a canvas starting at
  // 0 gives 252 instead of 12.
  const float moved = plain + (capsuleArea[2] > capsuleArea[0] ? capsuleArea[2] - capsuleArea[0] + kCapsuleGap : 0);
  std::string left = statusLeft();
  const auto fits = [&](float x, const std::string& text) { return x + p.measure(t, text.c_str()).width <= limit; };
  if (!left.empty()) {
    float x = moved;
    // The left text gives way in steps: beside the capsule, then at the plain margin, then with
    // the hover position alone, and if even that doesn't fit, nothing.
    if (!fits(x, left)) x = plain;
    if (!fits(x, left) && hovering && !doc.selection.empty()) {
      char hover[64];
      std::snprintf(hover, sizeof hover, localised("x %d \u00B7 y %d"), hoverPixel[0], hoverPixel[1]);
      left = hover;
    }
    if (fits(x, left)) p.words(x, baseline, t, 0, left.c_str(), ink);
  }
  const std::string cells = statusCells();
  if (!cells.empty()) p.words((canvasArea[0] + canvasArea[2]) / 2, baseline, t, TVU_TEXT_CENTER, cells.c_str(), ink);
}

void SpriteView::drawCapsule(CommandBuffer& cb) {
  // The layout leaves this area all zero when the canvas is too narrow for a capsule.
  if (capsuleArea[2] <= capsuleArea[0]) return;
  const kit::Painter p = painterFor(cb);
  kit::capsule(p, capsuleArea[0], capsuleArea[1], capsuleArea[2], capsuleArea[3]);
  const std::pair<uint32_t, uint32_t> buttons[] = {{kTagUndo, kGlyphUndo},
                                                   {kTagRedo, kGlyphRedo},
                                                   {kTagCut, kGlyphCut},
                                                   {kTagCopy, kGlyphCopy},
                                                   {kTagPaste, kGlyphPaste}};
  for (const auto& [tag, glyph] : buttons) {
    const Target* t = findTag(tag, 0);
    // The narrow capsule has only Undo and Redo, so the other three find no target.
    if (t == nullptr) continue;
    const kit::State st = stateOf(*t);
    const float x0 = t->x0 + kCapsuleInsetX;
    const float y0 = t->y0 + kCapsuleInsetY;
    const float x1 = t->x1 - kCapsuleInsetX;
    const float y1 = t->y1 - kCapsuleInsetY;
    if (st.pressed) cb.rect(x0, y0, x1, y1, kCapsuleRadius, theme->fillPressed);
    drawGlyph(cb, glyph, (t->x0 + t->x1) / 2, (t->y0 + t->y1) / 2, kCapsuleGlyph, kit::faded(theme->text, st));
    if (st.focused) kit::focusRing(p, x0, y0, x1, y1, kCapsuleRadius);
  }
  // Cut exists only in the wide capsule, the one form with two groups to separate.
  if (findTag(kTagCut, 0) != nullptr) {
    cb.rect(capsuleArea[0] + kCapsuleSeparatorFrom, capsuleArea[1] + kCapsuleSeparatorInset,
            capsuleArea[0] + kCapsuleSeparatorTo, capsuleArea[3] - kCapsuleSeparatorInset, 0, theme->separator);
  }
}

}  // namespace tvu::pixel
