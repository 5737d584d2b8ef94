// The font view's frame: the atlas on black with the selected glyph unveiled,
// the pixel grid and line metrics over it, the left column (try field, try-out
// rows, note and glyph grid), the tool strip, the side panel and the pane bar,
// each a retained layer keyed by exactly what it shows.
#include <cmath>
#include <cstdio>

#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/pixel/font_view.h"
#include "editor/pixel/view_words.h"

namespace tvu::font {
namespace {

constexpr uint32_t kBlack = 0x000000FFu;
constexpr uint32_t kRowLabelColour = 0xFFFFFF80u;
constexpr uint32_t kVeilAlpha = 200;
constexpr uint32_t kAtlasOutlineAlpha = 0x80;
constexpr uint32_t kGridAlpha = 0x4D;
constexpr float kGridLine = 0.5f;
constexpr uint32_t kFaintAccentAlpha = 0x60;
constexpr uint32_t kHoverAlpha = 0x60;
// Below four screen units per picture pixel the grid lines would crowd out the pixels, so
// drawGuides then leaves out both the grid and the line metrics.
constexpr int32_t kLeastGridZoom = 4;
constexpr float kTryRadius = 8;
constexpr float kGridRadius = 4;
constexpr float kCellRadius = 2;
constexpr float kRowLabelInset = 8;
// The label starts 8 in and the picture 36 in, which leaves 28 units for words such as "2×" before
// they run under the picture.
constexpr float kTryPictureInset = 36;
constexpr float kLineReach = 12;
constexpr float kBaselineReach = 16;
constexpr float kOriginReach = 8;
constexpr float kBoldLine = 1.5f;
constexpr float kCheckInset = 16;
constexpr float kCheckSize = 10;
// Goes with the chip widths in layoutSide: 34 - 23 and 22 - 11 both leave 11 after the words, so a
// chip's right padding is the same checked or not. Change the pairs together.
constexpr float kCheckedWords = 23;
constexpr float kUncheckedWords = 11;

// Colours hold their alpha in the low byte, and fading scales that byte alone: 0xFF becomes 102,
// and 0x80 becomes 51.
uint32_t fadedColour(uint32_t colour) {
  const auto alpha = static_cast<uint32_t>(std::lround((colour & 0xFF) * 0.4));
  return pixel::withAlpha(colour, alpha);
}

using pixel::mix;

}  // namespace

// Layout runs first, because every layer drawn below reads the rectangles, targets or text items
// it leaves, and several of them mix laidOutKey into their own key.
void FontView::build(double) {
  if (needsLayout || layoutKey() != laidOutKey) {
    // A changed key does not raise the flag by itself, so it is raised here before ensureLayout is
    // asked to work.
    needsLayout = 1;
    ensureLayout();
  }
  syncCanvas();
  placeCanvas();
  background = theme->surface;
  drawAtlas();
  drawGuides();
  drawLeft();
  drawTools();
  drawSide();
  if (!inPane) {
    uint64_t key = interactionKey(pixel::kLayerBar);
    mix(&key, laidOutKey);
    const std::string note = caption();
    // The caption is hashed by its text, so a new caption repaints the bar even when the
    // arrangement has not changed.
    hashText(&key, note.c_str());
    bool fresh = false;
    CommandBuffer& cb = retained(pixel::kLayerBar, key, 0, nullptr, &fresh);
    if (fresh) drawBarBase(cb, "Font", kit::Icon::Help, note.c_str());
  }
  drawDamaged(pixel::localised(kFontDamagedWords));
  drawHover(1, 1);
}

// The commands are recorded again only when the key changes, so a new value that affects this
// picture must also be mixed into the key, or the layer will go on showing the old one.
void FontView::drawAtlas() {
  float clip[4];
  canvasClip(clip);
  uint64_t key = kFnvOffsetBasis;
  mix(&key, origin);
  mix(&key, zoom);
  mix(&key, pictureWidth);
  mix(&key, pictureHeight);
  mix(&key, fitRect);
  mix(&key, selected);
  mix(&key, document.generation);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerAtlas, key, 0, clip, &fresh);
  if (!fresh) return;
  cb.rect(canvasArea[0], canvasArea[1], canvasArea[2], canvasArea[3], 0, theme->ground);
  float a[4];
  imageRect(a);
  // The black lies under the atlas picture alone, so its transparent pixels show black while the
  // canvas around it keeps the ground colour.
  cb.rect(a[0], a[1], a[2], a[3], 0, kBlack);
  cb.pixels(a[0], a[1], a[2], a[3], pixel::kPictureMain);
  int32_t box[4];
  // Without a box for the selected glyph there is nothing to single out, and the whole atlas stays
  // unveiled.
  if (!glyphBox(box)) return;
  // Picture pixels become view units as origin + pixel * zoom. With an origin of 100 and a zoom of
  // 4, a box from 10 to 18 runs from 140 to 172.
  const float gx0 = origin[0] + box[0] * zoom;
  const float gy0 = origin[1] + box[1] * zoom;
  const float gx1 = origin[0] + box[2] * zoom;
  const float gy1 = origin[1] + box[3] * zoom;
  const uint32_t veil = pixel::withAlpha(theme->ground, kVeilAlpha);
  // Four strips surround the glyph: full width above and below, then left and right only between
  // gy0 and gy1. They must not overlap, since the veil is translucent and would look darker where
  // two strips met.
  cb.rect(a[0], a[1], a[2], gy0, 0, veil);
  cb.rect(a[0], gy1, a[2], a[3], 0, veil);
  cb.rect(a[0], gy0, gx0, gy1, 0, veil);
  cb.rect(gx1, gy0, a[2], gy1, 0, veil);
}

void FontView::drawGuides() {
  float clip[4];
  canvasClip(clip);
  const FontState& s = document.state;
  uint64_t key = kFnvOffsetBasis;
  mix(&key, origin);
  mix(&key, zoom);
  mix(&key, pictureWidth);
  mix(&key, pictureHeight);
  mix(&key, document.generation);
  mix(&key, selected);
  mix(&key, s.lineHeight);
  mix(&key, s.baseline);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerGuides, key, 0, clip, &fresh);
  if (!fresh) return;
  float a[4];
  imageRect(a);
  // The outline sits one unit outside the atlas, so it does not cover the pixels at the edge.
  cb.stroke(a[0] - 1, a[1] - 1, a[2] + 1, a[3] + 1, 0, pixel::withAlpha(theme->textTertiary, kAtlasOutlineAlpha));
  const GlyphInfo* g = glyph();
  int32_t box[4];
  if (g == nullptr || !glyphBox(box)) return;
  const float z = zoom;
  if (z >= kLeastGridZoom) {
    const uint32_t grid = pixel::withAlpha(theme->textTertiary, kGridAlpha);
    const float top = origin[1] + fitRect[1] * z;
    const float bottom = origin[1] + fitRect[3] * z;
    const float left = origin[0] + fitRect[0] * z;
    const float right = origin[0] + fitRect[2] * z;
    // The upper bound is included to draw the closing edge: a fitRect from 0 to 8 takes nine lines
    // for eight pixels.
    for (int32_t x = fitRect[0]; x <= fitRect[2]; ++x) {
      cb.line(origin[0] + x * z, top, origin[0] + x * z, bottom, kGridLine, grid);
    }
    for (int32_t y = fitRect[1]; y <= fitRect[3]; ++y) {
      cb.line(left, origin[1] + y * z, right, origin[1] + y * z, kGridLine, grid);
    }
    // The offsets say how far the glyph's box lies from the pen and the line top, so subtracting
    // them leads back to both. A glyph at x 20 with xoff 2 has its pen at 18, and with xoff -1 at
    // 21. With y 40, yoff 3, line height 12 and baseline 9, the line runs from 37 to 49 and its
    // baseline is at 46, all in picture pixels before zoom and origin.
    const float penX = origin[0] + (static_cast<float>(g->x) - static_cast<float>(g->xoff)) * z;
    const float lineTop = origin[1] + (static_cast<float>(g->y) - static_cast<float>(g->yoff)) * z;
    const float lineBottom = lineTop + static_cast<float>(s.lineHeight) * z;
    const float advanceEnd = penX + static_cast<float>(g->advance) * z;
    const float baseline = lineTop + static_cast<float>(s.baseline) * z;
    const uint32_t faint = pixel::withAlpha(theme->accent, kFaintAccentAlpha);
    // The lines reach past the pen and the advance by different lengths, the baseline furthest, so
    // they stay visible where a glyph fills its whole advance.
    cb.line(penX - kLineReach, lineTop, advanceEnd + kLineReach, lineTop, 1, faint);
    cb.line(penX - kLineReach, lineBottom, advanceEnd + kLineReach, lineBottom, 1, faint);
    cb.line(penX - kBaselineReach, baseline, advanceEnd + kBaselineReach, baseline, kBoldLine, theme->accent);
    cb.line(penX, lineTop - kOriginReach, penX, lineBottom + kOriginReach, 1, faint);
    cb.line(advanceEnd, lineTop - kOriginReach, advanceEnd, lineBottom + kOriginReach, kBoldLine, theme->accent);
  }
  // The box is outlined at every zoom, one unit outside the glyph's pixels, and comes last so that
  // the guides do not cross it.
  cb.stroke(origin[0] + box[0] * z - 1, origin[1] + box[1] * z - 1, origin[0] + box[2] * z + 1,
            origin[1] + box[3] * z + 1, 0, theme->text);
}

// Both columns share textItems, and each layer picks its own by the side flag. The type chosen for
// a style must match the one layout measured with, or wrapped lines and baselines no longer fit.
// Body and value items keep the defaults set before the switch.
void FontView::drawItems(CommandBuffer& cb, bool side) {
  const kit::Painter p = painterFor(cb);
  for (const TextItem& item : textItems) {
    if (item.side != side) continue;
    kit::Type type = kit::type(kit::TypeRole::Body, density());
    uint32_t colour = theme->text;
    switch (item.style) {
      case TextItem::kHeading:
        type = kit::labelBold(density());
        colour = side ? theme->textSecondary : theme->text;
        break;
      case TextItem::kNote:
        type = kit::type(kit::TypeRole::Caption, density());
        colour = theme->textSecondary;
        break;
      case TextItem::kCode: type = kit::type(kit::TypeRole::MonoSmall, density()); break;
      default: break;
    }
    if (item.faded) colour = fadedColour(colour);
    float x = item.x;
    // A centred item stores its middle in x, so half the measured width is taken off: words 20
    // wide at 741 start at 731.
    if (item.centred) x -= p.measure(type, item.text.c_str()).width / 2;
    // A right edge of zero means the words are unbounded. Only the smooth edges label sets one, to
    // stop short of its switch.
    if (item.right > 0) p.wordsTo(x, item.baseline, type, item.text.c_str(), item.right, colour);
    else p.words(x, item.baseline, type, 0, item.text.c_str(), colour);
  }
}

void FontView::drawLeft() {
  // Both calls come before the key test, so they run each frame, even when the layer itself is
  // kept.
  ensureTry();
  ensureGrid();
  float clip[4];
  pixel::clipOf(leftArea, clip);
  uint64_t key = interactionKey(kLayerLeft);
  mix(&key, laidOutKey);
  mix(&key, document.generation);
  mix(&key, document.atlasGeneration);
  // While the text field is open, the drawn field below is left empty, so its old words do not
  // show behind those being typed. The flag is part of the key so that opening and closing the
  // field both repaint the layer.
  const uint8_t fieldOpen = fieldSerial != 0 ? 1 : 0;
  mix(&key, fieldOpen);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerLeft, key, 0, clip, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  cb.rect(leftArea[0], leftArea[1], leftArea[2], leftArea[3], 0, theme->surface);
  drawItems(cb, false);
  cb.rect(tryArea[0], tryArea[1], tryArea[2], tryArea[3], kTryRadius, kBlack);
  // The fallback of 8 must equal kFallbackLineHeight in the layout, which placed the rows with it.
  const auto lh = static_cast<float>(document.state.lineHeight > 0 ? document.state.lineHeight : 8);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  for (int k = 0; k < 3; ++k) {
    // Layout stores -1 for a row that has no room.
    if (previewRows[k] < 0) continue;
    const float scale = previewScales[k];
    const float top = previewRows[k];
    char label[16];
    std::snprintf(label, sizeof label, "%g\u00D7", static_cast<double>(scale));
    p.words(tryArea[0] + kRowLabelInset, p.baseline(caption, top, top + scale * lh), caption, 0, label,
            kRowLabelColour);
    // One try-out picture serves all the rows, merely stretched by each row's scale.
    const float x = tryArea[0] + kTryPictureInset;
    const float w = scale * static_cast<float>(tryPicture.width);
    const float h = scale * static_cast<float>(tryPicture.height);
    cb.pixels(x, top, x + w, top + h, kPictureTry);
  }
  if (!gridCodepoints.empty()) {
    cb.rect(gridArea[0], gridArea[1], gridArea[2], gridArea[3], kGridRadius, kBlack);
    const auto z = static_cast<float>(gridZoom);
    cb.pixels(gridArea[0], gridArea[1], gridArea[0] + z * static_cast<float>(gridPicture.width),
              gridArea[1] + z * static_cast<float>(gridPicture.height), kPictureGrid);
  }
  // The target table holds the controls of the whole view, so each layer filters it by the tag in
  // data[0]. For a glyph cell, data[1] is its codepoint.
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] == kTagGlyph) {
      const kit::State st = stateOf(t);
      // Selection wins over hover, so a cell gets one outline at most, while the focus ring is
      // added on top of either.
      if (t.data[1] == selected) cb.stroke(t.x0, t.y0, t.x1, t.y1, kCellRadius, theme->accent);
      else if (st.hovered) cb.stroke(t.x0, t.y0, t.x1, t.y1, kCellRadius, pixel::withAlpha(theme->text, kHoverAlpha));
      if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kCellRadius);
    } else if (t.data[0] == kTagTry) {
      kit::State st = stateOf(t);
      kit::textField(p, t.x0, t.y0, t.x1, fieldOpen ? "" : tryText.c_str(), nullptr, nullptr, st);
    }
  }
}

void FontView::drawTools() {
  float clip[4];
  canvasClip(clip);
  uint64_t key = interactionKey(pixel::kLayerTools);
  mix(&key, laidOutKey);
  // Switching tools moves no rectangle, so the tool is mixed in to have the marked cell repainted.
  mix(&key, eraser);
  bool fresh = false;
  CommandBuffer& cb = retained(pixel::kLayerTools, key, 0, clip, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  kit::toolStrip(p, toolArea[0], toolArea[1], toolArea[2], toolArea[3]);
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] != kTagTool) continue;
    kit::toolCell(p, t.x0, t.y0, t.x1, t.y1, t.data[1] == 0 ? kit::Icon::Pencil : kit::Icon::Eraser, stateOf(t));
  }
}

void FontView::drawSide() {
  const float top = barHeight + bandHeight;
  // Bar and band can be taller than a very low view, so the clip's size is held at zero rather
  // than going negative.
  const float clip[4] = {split, top, std::max(0.0f, width - split), std::max(0.0f, height - top)};
  uint64_t key = interactionKey(kLayerSide);
  mix(&key, laidOutKey);
  mix(&key, document.generation);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerSide, key, TVU_LAYER_SCROLL_Y, clip, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const FontState& s = document.state;
  // The fill runs to the end of the content, not just of the view, so the panel still has a
  // background when scrolled down.
  cb.rect(split, top, width, std::max(contentHeight, height), 0, theme->surface);
  cb.line(split + 0.5f, top, split + 0.5f, std::max(contentHeight, height), 1, theme->separator);
  drawItems(cb, true);
  const kit::Type label = kit::type(kit::TypeRole::Label, density());
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    const kit::State st = stateOf(t);
    switch (t.data[0]) {
      case kTagChoose:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, targets.text(t.label), kit::Icon::None, st,
                    false);
        break;
      case kTagSize: form::drawMenuButton(p, t.x0, t.y0, t.x1, t.y1, targets.text(t.value), st); break;
      case kTagCharacters: {
        // Half the height as radius gives the chip fully round ends.
        const float radius = (t.y1 - t.y0) / 2;
        const bool on = (t.flags & kTargetChecked) != 0;
        const float baseline = p.baseline(label, t.y0, t.y1);
        if (on) {
          kit::selected(p, t.x0, t.y0, t.x1, t.y1, radius, false, st);
          kit::drawIcon(cb, kit::Icon::Done, t.x0 + kCheckInset, (t.y0 + t.y1) / 2, kCheckSize,
                        kit::faded(theme->accentInk, st));
          p.words(t.x0 + kCheckedWords, baseline, label, 0, targets.text(t.label), kit::faded(theme->accentInk, st));
        } else {
          cb.rect(t.x0, t.y0, t.x1, t.y1, radius, kit::faded(st.hovered ? theme->fillHover : theme->fill, st));
          p.words(t.x0 + kUncheckedWords, baseline, label, 0, targets.text(t.label), kit::faded(theme->text, st));
        }
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, radius);
        break;
      }
      case kTagSmooth: {
        float w = 0;
        float h = 0;
        form::switchSize(density(), &w, &h);
        // The target spans the whole row, so a press on the words counts too, but the switch is
        // drawn only at its right end, centred in height.
        form::drawSwitch(p, t.x1 - w, (t.y0 + t.y1 - h) / 2, s.antialiasing, st);
        break;
      }
      case kTagStepper:
        // An odd data[1] is the plus button, as stepperRow numbers them.
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, (t.data[1] & 1) ? "+" : "\u2212",
                    kit::Icon::None, st, false);
        break;
      default: break;
    }
  }
}

}  // namespace tvu::font
