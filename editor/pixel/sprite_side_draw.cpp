// The sprite view's side panel and animation strip drawn from their targets:
// colour wells over the small checkerboard, swap button, hex text, palette
// heading and button, swatches, layer rows with eye, lock and thumbnail; the
// animation tabs, playback controls, frame cells and the frame row's text.
#include <algorithm>
#include <cmath>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/picture/palette.h"
#include "editor/pixel/pixel_glyphs.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

constexpr float kWellRadius = 4;
constexpr float kHoverRing = 2;
constexpr float kHoverRingRadius = 6;
constexpr float kRowRadius = 8;
// Multiplied by the side of the cell to give cellChecker its size, so the board scales with the
// cell: 6.5 for a well of 26, 10 for one of 40.
constexpr float kCheckerShare = 0.25f;
constexpr float kThumb = 20;
constexpr float kThumbTouch = 28;
constexpr float kThumbGap = 4;
constexpr float kThumbGapTight = 2;
constexpr float kNameGap = 8;
constexpr float kNameGapTight = 4;
constexpr float kNoteGap = 6;
constexpr float kEyeShare = 0.9f;
constexpr float kLockShare = 0.8f;
constexpr float kCheckInset = 2;
constexpr float kPaletteTextInset = 8;
// Must equal the side inset in the layout. The Palette and Layers headings have no targets of
// their own and are placed with this value, so a difference would set them out of line with the
// wells and swatches.
constexpr float kPanelSideInset = 12;
constexpr float kPanelSideInsetTouch = 14;
constexpr float kTabInset = 2;
constexpr float kPillInset = 3;
// The selected frame's ring grows outward by 2 and 1, so it does not cover the picture. The 6
// between frame cells leaves room for it.
constexpr float kCellOutside = 2;
constexpr float kCellOutsideRadius = 6;
constexpr float kCellInside = 1;
constexpr float kCellInsideRadius = 5;
constexpr float kCellRadius = 4;
constexpr float kIsolateInner = 0.45f;
// This and the next two repeat the strip's edge, top and row gap from the layout. drawFoot uses
// them for text that has no target, so both sets have to change together.
constexpr float kPanelFootEdge = 12;
constexpr float kPanelFootTop = 4;
constexpr float kPanelFootRowsGap = 8;
constexpr float kFrameTextTop = 12;
constexpr float kFrameTextBottom = 6;
// Starts the hint clear of the Add Frame cell, which stands first when there are no frames: 12 +
// 36 + 12 is 60, and with touch 12 + 52 + 12 is 76.
constexpr float kNoFramesText = 60;
constexpr float kNoFramesTextTouch = 76;
constexpr float kSnippetGap = 10;
// Colours keep their alpha in the lowest byte, where 0xFF is fully opaque.
constexpr uint32_t kAlphaByte = 0xFF;

// Lets the hover ring disappear while the well is held down.
bool hoveredOnly(const kit::State& s) { return s.hovered && !s.pressed; }

}  // namespace

// Paints the panel from the targets laid out before, so places and hit areas agree. The commands
// are kept between frames and recorded again only when the key changes.
void SpriteView::drawSide() {
  if (sideArea[2] <= sideArea[0] || sideArea[3] <= sideArea[1]) return;
  // Whatever the drawing depends on has to reach this key; a change that leaves the key alone
  // keeps the old picture on screen. The layers' uids go in as well, because the thumbnails are
  // drawn by uid.
  uint64_t key = interactionKey(kLayerSide);
  mix(&key, laidOutKey);
  for (const Layer& layer : doc.image.layers) mix(&key, layer.uid);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerSide, key, 0, nullptr, &fresh);
  // The buffer already holds the commands for this key, so adding to it now would be wrong as well
  // as wasteful.
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const kit::Density d = density();
  const kit::Sizes& sz = kit::sizes(d);
  const Theme& th = *theme;
  const float* S = sideArea;
  const float inset = touch ? kPanelSideInsetTouch : kPanelSideInset;
  const kit::Type caption = kit::type(kit::TypeRole::Caption, d);
  const kit::Type label = kit::type(kit::TypeRole::Label, d);
  const kit::Type bold = kit::labelBold(d);
  cb.rect(S[0], S[1], S[2], S[3], 0, th.ground);
  // In the tray the panel has no line at its left edge.
  if (!tray.shown) cb.rect(S[0], S[1], S[0] + 1, S[3], 0, th.separator);

  // Targets are painted in the order they were added, which puts a layer row under its own
  // checkboxes. The strip's targets share the same array and are passed over.
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kLayerSide) continue;
    const kit::State st = stateOf(t);
    const float mx = (t.x0 + t.x1) / 2;
    const float my = (t.y0 + t.y1) / 2;
    // The first data word is the kind of target and the second its index, as given to addTarget by
    // the layout.
    switch (t.data[0]) {
      case kTagColour:
      case kTagSecondColour: {
        const uint32_t colour = t.data[0] == kTagColour ? doc.colour : doc.secondColour;
        // The checkerboard is needed only where the colour lets it show through; an opaque colour
        // would cover it entirely.
        if ((colour & kAlphaByte) != kAlphaByte)
          cellChecker(cb, th, t.x0, t.y0, t.x1, t.y1, (t.x1 - t.x0) * kCheckerShare);
        cb.rect(t.x0, t.y0, t.x1, t.y1, kWellRadius, colour);
        cb.stroke(t.x0, t.y0, t.x1, t.y1, kWellRadius, th.hairline);
        if (hoveredOnly(st)) {
          cb.stroke(t.x0 - kHoverRing, t.y0 - kHoverRing, t.x1 + kHoverRing, t.y1 + kHoverRing, kHoverRingRadius,
                    th.textTertiary);
        }
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kWellRadius);
        break;
      }
      case kTagSwap:
        // The kit draws the button's background and states with no icon, and the glyph, which is
        // not one of the kit's icons, goes on top. It is faded by the same state so that the two
        // match.
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::None, st, false);
        drawGlyph(cb, kGlyphSwap, mx, my, sz.iconSize, kit::faded(th.textSecondary, st));
        break;
      case kTagHex:
        p.words(t.x0, p.baseline(caption, t.y0, t.y1), caption, 0, targets.text(t.label), th.textSecondary);
        break;
      case kTagPalette: {
        // The heading takes its baseline from the button's height, which keeps it level with the
        // button across the row.
        p.words(S[0] + inset, p.baseline(bold, t.y0, t.y1), bold, 0, localised("Palette"), th.textSecondary);
        // A press is filled even without hover, as can happen when the pointer is not over the
        // button or there is none.
        if (st.hovered) cb.rect(t.x0, t.y0, t.x1, t.y1, kRowRadius, st.pressed ? th.fillHover : th.fill);
        else if (st.pressed) cb.rect(t.x0, t.y0, t.x1, t.y1, kRowRadius, th.fillHover);
        p.words(t.x1 - kPaletteTextInset, p.baseline(caption, t.y0, t.y1), caption, TVU_TEXT_END, targets.text(t.value),
                th.textSecondary);
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kRowRadius);
        break;
      }
      case kTagSwatch: {
        const Palette& pal = paletteNamed(doc.palette.c_str());
        // The index comes from the last layout, so it is checked against the palette as it is now
        // before being used.
        if (t.data[1] < pal.count) kit::swatch(p, t.x0, t.y0, t.x1 - t.x0, pal.colours[t.data[1]], st);
        break;
      }
      case kTagRecent:
        if (t.data[1] < doc.recentColours.size())
          kit::swatch(p, t.x0, t.y0, t.x1 - t.x0, doc.recentColours[t.data[1]], st);
        break;
      case kTagClear:
        // The clear swatch is colour 0, whose alpha is zero, so the board drawn first remains
        // visible through it.
        cellChecker(cb, th, t.x0, t.y0, t.x1, t.y1, (t.x1 - t.x0) * kCheckerShare);
        kit::swatch(p, t.x0, t.y0, t.x1 - t.x0, 0, st);
        break;
      case kTagLayerAdd:
        // The Layers heading is drawn along with the add button because both share the header row;
        // when the header did not fit, neither appears.
        p.words(S[0] + inset, p.baseline(bold, t.y0, t.y1), bold, 0, localised("Layers"), th.textSecondary);
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::Add, st, false);
        break;
      case kTagLayerRow: {
        if (t.data[1] >= doc.image.layers.size()) break;
        const Layer& layer = doc.image.layers[t.data[1]];
        const bool active = (t.flags & kTargetSelected) != 0;
        if (active) kit::selected(p, t.x0, t.y0, t.x1, t.y1, kRowRadius, false, st);
        else if (st.pressed) cb.rect(t.x0, t.y0, t.x1, t.y1, kRowRadius, th.fillHover);
        else if (st.hovered) cb.rect(t.x0, t.y0, t.x1, t.y1, kRowRadius, th.fill);
        // The row height is also the width of the checkboxes at both ends, so it marks where the
        // space for thumbnail and name begins and ends.
        const float r = t.y1 - t.y0;
        const float from = t.x0 + r;  // after the visible checkbox
        float limit = t.x1 - r - kThumbGap;
        const float thumb = touch ? kThumbTouch : kThumb;
        const char* name = layer.name.c_str();
        const float nameWidth = p.measure(label, name).width;
        const float space = limit - from;
        float nameX = from + kNameGap;
        bool square = true;
        float thumbX = from + kThumbGap;
        // Three fits are tried, the name being worth more than the thumbnail. With 100 of space
        // and a thumbnail of 20, names up to 64 wide get the roomy gaps, names up to 74 the tight
        // ones, and longer names lose the thumbnail.
        if (nameWidth + thumb + kNameGap <= space - kNameGap) {
          nameX = thumbX + thumb + kNameGap;
        } else if (nameWidth + thumb + kNameGapTight + kThumbGapTight <= space) {
          thumbX = from + kThumbGapTight;
          nameX = thumbX + thumb + kNameGapTight;
        } else {
          // Without a thumbnail the name starts right after the eye and may run 2 further towards
          // the lock.
          square = false;
          limit = t.x1 - r - kThumbGapTight;
        }
        if (square) {
          const float ty = my - thumb / 2;
          cellChecker(cb, th, thumbX, ty, thumbX + thumb, ty + thumb, thumb * kCheckerShare);
          // The smaller of the two scales keeps the whole picture inside the square with its
          // proportions. A 32 by 16 picture in 20 is scaled by 0.625 to 20 by 10 and moved down 5
          // to sit in the middle.
          const float scale = std::min(thumb / doc.image.width, thumb / doc.image.height);
          const float w = doc.image.width * scale;
          const float h = doc.image.height * scale;
          const float px = thumbX + (thumb - w) / 2;
          const float py = ty + (thumb - h) / 2;
          cb.pixels(px, py, px + w, py + h, kPictureLayerBase + layer.uid);
          cb.stroke(thumbX, ty, thumbX + thumb, ty + thumb, 0, th.hairline);
        }
        // A reference id of 0 means there is none, so it must not match a layer.
        if (layer.uid == doc.referenceLayer && doc.referenceLayer != 0) {
          const char* note = localised("Not in the game");
          const float noteWidth = p.measure(caption, note).width;
          // The note appears only if the full name still fits before it. The limit then moves left
          // by the note and its gap, so the name's own cut-off stays clear of it.
          if (nameX + nameWidth + kNameGap + noteWidth <= limit) {
            p.words(limit, p.baseline(caption, t.y0, t.y1), caption, TVU_TEXT_END, note, th.textTertiary);
            limit -= noteWidth + kNoteGap;
          }
        }
        // Being hidden outweighs being active: a hidden active layer has a dimmed name, and its
        // row background alone shows that it is selected.
        const uint32_t ink = !layer.visible ? th.textTertiary : active ? th.accentInk : th.text;
        p.wordsTo(nameX, p.baseline(label, t.y0, t.y1), label, name, limit, ink);
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kRowRadius);
        break;
      }
      case kTagLayerVisible:
      case kTagLayerLocked: {
        if (st.hovered || st.pressed) {
          cb.rect(t.x0 + kCheckInset, t.y0 + kCheckInset, t.x1 - kCheckInset, t.y1 - kCheckInset, kRowRadius, th.fill);
        }
        const bool on = (t.flags & kTargetChecked) != 0;
        // The eye is drawn in both states, crossed out when the layer is hidden. The lock is drawn
        // when set; an unlocked layer shows an open lock only under hover or focus, which keeps
        // the rows quiet.
        if (t.data[0] == kTagLayerVisible) {
          drawGlyph(cb, on ? kGlyphEye : kGlyphEyeCrossed, mx, my, sz.iconSize * kEyeShare,
                    on ? th.textSecondary : th.textTertiary);
        } else if (on) {
          drawGlyph(cb, kGlyphLocked, mx, my, sz.iconSize * kLockShare, th.textSecondary);
        } else if (st.hovered || st.focused) {
          drawGlyph(cb, kGlyphUnlocked, mx, my, sz.iconSize * kLockShare, th.textTertiary);
        }
        if (st.focused) {
          kit::focusRing(p, t.x0 + kCheckInset, t.y0 + kCheckInset, t.x1 - kCheckInset, t.y1 - kCheckInset, kRowRadius);
        }
        break;
      }
      case kTagRemoveReference:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, localised("Remove Reference"),
                    kit::Icon::None, st, true);
        break;
      // The reference caption is recognised by its id rather than by a tag kind. Other targets
      // that arrive here, such as the groups, have nothing to paint.
      default:
        if (t.id == targetId("sprite.reference.caption")) {
          const char* text = targets.text(t.label);
          uint32_t starts[6];
          uint32_t lengths[6];
          // The last argument caps the text at 6 lines and must not exceed the size of the two
          // arrays that receive the line starts and lengths.
          const uint32_t lines = kit::wrap(p, caption, text, t.x1 - t.x0, starts, lengths, 6);
          // The sample has a tall letter and one that goes below the baseline, and its height plus
          // 4 is the line step, the same for every line whatever letters it holds.
          const TVUTextMetrics box = p.measure(caption, "Ag");
          for (uint32_t k = 0; k < lines; ++k) {
            p.wordsTo(t.x0, t.y0 + box.ascent + static_cast<float>(k) * (box.ascent + box.descent + 4), caption,
                      text + starts[k], lengths[k], t.x1, th.textSecondary);
          }
        }
        break;
    }
  }
}

// Paints the strip from its targets and then adds text that has none. That text is fitted with the
// values layoutFoot left behind and with the play button's position picked up in the loop.
void SpriteView::drawFoot() {
  if (footArea[2] <= footArea[0] || footArea[3] <= footArea[1]) return;
  uint64_t key = interactionKey(kLayerFoot);
  mix(&key, laidOutKey);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerFoot, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const kit::Density d = density();
  const kit::Sizes& sz = kit::sizes(d);
  const Theme& th = *theme;
  const float* F = footArea;
  const kit::Type bold = kit::labelBold(d);
  const kit::Type label = kit::type(kit::TypeRole::Label, d);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, d);
  const float ctl = sz.buttonHeight;
  const float tabTop = F[1] + kPanelFootTop;
  const float frameTop = tabTop + ctl + kPanelFootRowsGap;
  cb.rect(F[0], F[1], F[2], F[3], 0, th.surface);
  cb.rect(F[0], F[1], F[2], F[1] + 1, 0, th.separator);
  if (footTitle)
    p.words(kPanelFootEdge, p.baseline(bold, tabTop, tabTop + ctl), bold, 0, localised("Animation"), th.textSecondary);
  const Clip* clip = doc.currentClip >= 0 && doc.currentClip < static_cast<int32_t>(doc.clips.size())
                         ? &doc.clips[static_cast<size_t>(doc.currentClip)]
                         : nullptr;
  // Stands in until the loop meets the play button; the clip's snippet after the loop ends to the
  // left of it.
  float playLeft = F[2] - kPanelFootEdge;

  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kLayerFoot) continue;
    const kit::State st = stateOf(t);
    const float mx = (t.x0 + t.x1) / 2;
    const float my = (t.y0 + t.y1) / 2;
    const bool checked = (t.flags & kTargetChecked) != 0;
    switch (t.data[0]) {
      case kTagSheetTab:
      case kTagClipTab: {
        const bool selected = (t.flags & kTargetSelected) != 0;
        // The painted tab is 2 shorter than its target at top and bottom, so the area that takes a
        // press is a little larger than what is seen.
        const float y0 = t.y0 + kTabInset;
        const float y1 = t.y1 - kTabInset;
        if (selected) {
          cb.rect(t.x0, y0, t.x1, y1, kRowRadius, th.segmentSelected);
          cb.stroke(t.x0, y0, t.x1, y1, kRowRadius, th.hairline);
        } else if (st.pressed) {
          cb.rect(t.x0, y0, t.x1, y1, kRowRadius, th.fillHover);
        } else if (st.hovered) {
          cb.rect(t.x0, y0, t.x1, y1, kRowRadius, th.fill);
        }
        // The sheet tab shows the short word "Sheet", the one layoutFoot measured, while its label
        // is the longer "Whole Sheet". Clip tabs show their label, the clip's name.
        const char* text = t.data[0] == kTagSheetTab ? localised("Sheet") : targets.text(t.label);
        // Tab widths were measured in the regular style, so the wider bold text of the selected
        // tab has to find its extra room in the tab's padding.
        const kit::Type type = selected ? bold : label;
        p.words(mx, p.baseline(type, y0, y1), type, TVU_TEXT_CENTER, text, selected ? th.text : th.textSecondary);
        if (st.focused) kit::focusRing(p, t.x0, y0, t.x1, y1, kRowRadius);
        break;
      }
      case kTagClipAdd:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::Add, st, false);
        break;
      case kTagPlay:
        playLeft = t.x0;
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr,
                    doc.playing ? kit::Icon::Pause : kit::Icon::Run, st, false);
        break;
      case kTagFps: {
        const float y0 = t.y0 + kPillInset;
        const float y1 = t.y1 - kPillInset;
        // Half the height as radius gives fully round ends.
        const float radius = (y1 - y0) / 2;
        cb.rect(t.x0, y0, t.x1, y1, radius, st.pressed ? th.fillPressed : st.hovered ? th.fillHover : th.fill);
        p.words(mx, p.baseline(caption, y0, y1), caption, TVU_TEXT_CENTER, targets.text(t.value),
                kit::faded(th.text, st));
        if (st.focused) kit::focusRing(p, t.x0, y0, t.x1, y1, radius);
        break;
      }
      case kTagOnion:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::None, st, false);
        drawGlyph(cb, kGlyphOnion, mx, my, sz.iconSize, kit::faded(checked ? th.accentInk : th.text, st));
        break;
      case kTagIsolate: {
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::None, st, false);
        const uint32_t ink = kit::faded(checked ? th.accentInk : th.text, st);
        // The sign is a frame around a smaller filled square. An icon size of 16 gives half 8 and
        // inner 3.6, so the filled square is 7.2 wide.
        const float half = 0.5f * sz.iconSize;
        const float inner = kIsolateInner * half;
        cb.stroke(mx - half, my - half, mx + half, my + half, 2, ink);
        cb.rect(mx - inner, my - inner, mx + inner, my + inner, 1, ink);
        break;
      }
      case kTagFrame: {
        const float side = t.x1 - t.x0;
        cellChecker(cb, th, t.x0, t.y0, t.x1, t.y1, side * kCheckerShare);
        // If the frame index no longer fits the current clip, the cell keeps just its
        // checkerboard. Otherwise the picture is chosen by the sheet cell that the frame refers
        // to, not by the frame's place in the clip.
        if (clip && t.data[1] < clip->frames.size()) {
          cb.pixels(t.x0, t.y0, t.x1, t.y1, kPictureCellBase + static_cast<uint32_t>(clip->frames[t.data[1]]));
        }
        // Two outlines, one just inside the other, make a heavier accent ring than a single
        // stroke.
        if ((t.flags & kTargetSelected) != 0) {
          cb.stroke(t.x0 - kCellOutside, t.y0 - kCellOutside, t.x1 + kCellOutside, t.y1 + kCellOutside,
                    kCellOutsideRadius, th.accent);
          cb.stroke(t.x0 - kCellInside, t.y0 - kCellInside, t.x1 + kCellInside, t.y1 + kCellInside, kCellInsideRadius,
                    th.accent);
        } else {
          cb.stroke(t.x0, t.y0, t.x1, t.y1, kCellRadius, st.hovered ? th.textTertiary : th.hairline);
        }
        break;
      }
      case kTagFrameAdd:
        cb.rect(t.x0, t.y0, t.x1, t.y1, kCellRadius, st.pressed ? th.fillPressed : st.hovered ? th.fillHover : th.fill);
        kit::drawIcon(cb, kit::Icon::Add, mx, my, sz.iconSize, th.textSecondary);
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kCellRadius);
        break;
      case kTagAddTiles:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, localised("Add to Animation"),
                    kit::Icon::Add, st, true);
        break;
      default: break;
    }
  }

  // The hints start 12 below the top of the frame row and may reach to 6 above the bottom of the
  // strip.
  const float textTop = frameTop + kFrameTextTop;
  const float textHeight = F[3] - kFrameTextBottom - textTop;
  // With the whole sheet shown there is no clip to name, so the method ends before the snippet.
  // framesEnd keeps the hint away from the controls when they are in this row.
  if (clip == nullptr) {
    paragraph(cb, kPanelFootEdge, textTop, framesEnd - kPanelFootEdge, kit::TypeRole::Caption,
              localised("The whole sheet. Pick an animation, or + to make one from the grid's tiles."), th.textTertiary,
              textHeight);
    return;
  }
  // An empty clip gets its hint beside the Add Frame cell and still goes on to the snippet, which
  // needs just the clip's name.
  if (clip->frames.empty()) {
    const float x = touch ? kNoFramesTextTouch : kNoFramesText;
    paragraph(cb, x, textTop, framesEnd - x, kit::TypeRole::Caption,
              localised("No frames yet: + adds the next tile of the grid."), th.textTertiary, textHeight);
  }
  // For a clip named walk this reads animation="walk".
  const std::string snippet = "animation=\"" + clip->name + "\"";
  const kit::Type mono = kit::type(kit::TypeRole::Mono, d);
  // With the controls moved down, the tab row is free up to its right edge; otherwise the text
  // stops 10 before the play button.
  const float end = footControlsBelow ? F[2] - kPanelFootEdge : playLeft - kSnippetGap;
  // The snippet is shown whole or not at all: it needs 10 of space after the last thing in the tab
  // row, which layoutFoot recorded in tabsEnd.
  if (end - p.measure(mono, snippet.c_str()).width >= tabsEnd + kSnippetGap) {
    p.words(end, p.baseline(mono, tabTop, tabTop + ctl), mono, TVU_TEXT_END, snippet.c_str(), th.textSecondary);
  }
}

}  // namespace tvu::pixel
