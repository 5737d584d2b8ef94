// Drawing the new-asset sheet into three retained layers: the backdrop (the
// dimmed view and the floating card, or the whole view), the scrolling content
// (kind tiles, fields, segmented controls, presets, thumbnails and the note)
// and the header with its title and buttons.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/assets/new_asset/new_asset_metrics.h"
#include "editor/assets/new_asset/new_asset_view.h"
#include "editor/kit/form_widgets.h"
#include "editor/kit/glyph_icons.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"

namespace tvu {
namespace {

using newasset::kCaptionAbove;
using newasset::kCaptionBetween;
using newasset::kNoteIcon;
using newasset::kNotePad;
using newasset::lineHeight;
using newasset::localised;
using newasset::mix;

using kit::TypeRole;

// Paints the sheet from what layout left behind: items for loose text, targets for controls, and
// the note and sheet rectangles. build() brings the layout up to date first, then calls the three
// draw methods. Each of them hashes the state it shows into a key and records commands again only
// when retained() reports a fresh buffer, so state missing from a key does not cause a redraw.
// Control codes and values in a target's data decide how it is drawn, which ties this code to the
// codes addTarget() stores.
enum Layer : uint32_t { kLayerBackdrop = 1, kLayerContent = 2, kLayerHeader = 3 };

constexpr float kCardRadius = 16;
constexpr float kTileRadius = 12;
constexpr float kPresetRadius = 8;
constexpr float kNoteRadius = 8;
constexpr float kThumbRadius = 10;
constexpr float kPictureRadius = 8;
// Black with the alpha in the lowest byte: 0x80 covers about half of what lies behind, 0x59 about
// a third. The dark theme takes the stronger one.
constexpr uint32_t kScrimDark = 0x00000080;
constexpr uint32_t kScrimLight = 0x00000059;
constexpr float kShadowRadius = 16;
constexpr float kGlyphAt = 0.3f;
// Indexed by touch: the first size is for pointer use, the second for fingers.
constexpr float kGlyphSize[2] = {26, 30};
// One glyph per kind, in the order of the kind values; a new kind needs its entry at the same
// position.
constexpr uint32_t kKindGlyphs[newasset::kKindCount] = {3, 4, 8, 6, 10, 7};
constexpr uint32_t kHouseGlyph = 26;
constexpr uint32_t kCheckGlyph = 35;
constexpr float kTitleClip = 12;
constexpr float kChecker = 6;
constexpr uint32_t kCheckerDark[2] = {0x1A201AFF, 0x141A14FF};
constexpr uint32_t kCheckerLight[2] = {0xFFFFFFFF, 0xEEF1E6FF};
constexpr float kPictureInset = 6;
constexpr float kBadgeRadius = 9;
constexpr float kBadgeInset = 4;
constexpr float kCaptionSide = 4;
constexpr float kTitleGap = 4;
// The segmented control's track around its segments.
constexpr float kSegmentMargin = 2;
// Size of the label array in drawContent(), whose loop stops collecting there.
constexpr uint32_t kMostSegments = 8;

// Pressed is tested before hovered, as a control under the pointer can be both.
uint32_t fillFor(const Theme& t, const kit::State& state) {
  return state.pressed ? t.fillPressed : state.hovered ? t.fillHover : t.fill;
}

}  // namespace

// check() runs before the key comparison, so anything it changes among the hashed members, such as
// problem, leads to a new layout in this same build.
void NewAssetView::build(double) {
  if (session != nullptr && fileGeneration() != seenGeneration) check();
  if (needsLayout || layoutKey() != laidOutKey) {
    markLayout();
    ensureLayout();
  }
  drawBackdrop();
  drawContent();
  drawHeader();
}

void NewAssetView::drawBackdrop() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, laidOutKey);
  mix(&key, card);
  mix(&key, width);
  mix(&key, height);
  // The theme goes in as well, so switching to another theme object repaints the layer although
  // the layout is unchanged.
  mix(&key, theme);
  bool fresh = false;
  CommandBuffer& buffer = retained(kLayerBackdrop, key, 0, nullptr, &fresh);
  // An unchanged key means the commands recorded earlier still stand, and nothing may be added to
  // them.
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  const Theme& t = *theme;
  if (!card) {
    buffer.rect(0, 0, width, height, 0, t.surface);
    return;
  }
  buffer.rect(0, 0, width, height, 0, themeIsDark(t) ? kScrimDark : kScrimLight);
  kit::floatingShadow(p, sheet[0], sheet[1], sheet[2], sheet[3], kShadowRadius);
  buffer.rect(sheet[0], sheet[1], sheet[2], sheet[3], kCardRadius, t.surface);
  buffer.stroke(sheet[0], sheet[1], sheet[2], sheet[3], kCardRadius, t.hairline);
}

// Draws in three passes: the note's box and the text items, then the segmented controls, then the
// remaining controls. The text items come first because they need no hover or press state.
void NewAssetView::drawContent() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, laidOutKey);
  // Hovering or pressing in the content zone changes this key and leaves the header's alone, as
  // each layer mixes the interaction of its own zone.
  mix(&key, interactionKey(kZoneContent));
  mix(&key, theme);
  mix(&key, fieldSerial);
  bool fresh = false;
  // sheet holds edges, while the clip wants a position and a size. In a 1000 by 700 view the
  // regular card spans 260,80 to 740,620 and its header ends at 132, which gives the clip
  // 260,132,480,488.
  const float clip[4] = {sheet[0], headerBottom, sheet[2] - sheet[0], sheet[3] - headerBottom};
  CommandBuffer& buffer = retained(kLayerContent, key, TVU_LAYER_SCROLL_Y, clip, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  const Theme& th = *theme;
  const kit::Type label = kit::type(TypeRole::Label, density());
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  const kit::Type heading = kit::labelBold(density());

  if (noteShown) {
    buffer.rect(noteBox[0], noteBox[1], noteBox[2], noteBox[3], kNoteRadius, th.fill);
    const float icon = kNoteIcon[touch ? 1 : 0];
    const float cx = noteBox[0] + kNotePad + icon / 2;
    // Centred on the note's first text line, so the icon stays at the top when the note wraps.
    const float cy = noteBox[1] + kNotePad + lineHeight(p, caption) / 2;
    if (noteHouse) {
      drawGlyph(buffer, kHouseGlyph, cx, cy, icon, th.accentInk);
    } else {
      // The tick is drawn on a grid of 12 units across the icon: from (-4, 0) down to (-1, 3) and
      // up to (5, -4) around the centre.
      const float u = icon / 12;
      buffer.line(cx - 4 * u, cy, cx - u, cy + 3 * u, 1.5f, th.textSecondary);
      buffer.line(cx - u, cy + 3 * u, cx + 5 * u, cy - 4 * u, 1.5f, th.textSecondary);
    }
  }
  for (const Item& item : items) {
    switch (item.type) {
      case kItemLabel:
      case kItemSign:
        // A right edge of 0 means no limit, which layoutPair() uses for the sign between its two
        // fields.
        p.wordsTo(item.x, item.baseline, label, item.text.c_str(), item.right > 0 ? item.right : 1e9f,
                  th.textSecondary);
        break;
      case kItemHeading:
        p.wordsTo(item.x, item.baseline, heading, item.text.c_str(), item.right, th.textSecondary);
        break;
      case kItemGroupHeading:
        p.wordsTo(item.x, item.baseline, caption, item.text.c_str(), item.right, th.textSecondary);
        break;
      case kItemSecondary:
      case kItemDanger:
        p.wordsTo(item.x, item.baseline, caption, item.text.c_str(), item.right,
                  item.type == kItemDanger ? th.danger : th.textSecondary);
        break;
      case kItemNote: {
        // The file name stands out of the note in the primary text colour.
        const size_t at = noteFile.empty() ? std::string::npos : item.text.find(noteFile);
        // Each wrapped line is its own item, so most notes have the name in one line and not in
        // the others. Lines without it, or with the name broken by wrapping, are drawn whole in
        // the secondary colour.
        if (at == std::string::npos) {
          p.wordsTo(item.x, item.baseline, caption, item.text.c_str(), item.right, th.textSecondary);
          break;
        }
        float x = item.x;
        // With noteFile "a.png", the line "The map uses a.png as it is." splits into "The map uses
        // ", "a.png" and " as it is."; each part starts where the measured width of the one before
        // ends.
        const std::string parts[3] = {item.text.substr(0, at), noteFile, item.text.substr(at + noteFile.size())};
        for (int i = 0; i < 3; ++i) {
          p.wordsTo(x, item.baseline, caption, parts[i].c_str(), item.right, i == 1 ? th.text : th.textSecondary);
          x += p.measure(caption, parts[i].c_str()).width;
        }
        break;
      }
      default:
        break;
    }
  }

  // Segmented controls, one per code, from their segment targets.
  const kit::Sizes& s = kit::sizes(density());
  for (const uint32_t code : {kCodeBackground, kCodeCell, kCodeFont}) {
    const char* labels[kMostSegments];
    uint32_t count = 0;
    int chosen = -1, hovered = -1, pressed = -1, focusedSegment = -1;
    float x = 0;
    float top = 0;
    for (uint32_t i = 0; i < targets.count && count < kMostSegments; ++i) {
      const Target& t = targets.targets[i];
      // Segments were added left to right, so count runs in step with their index and can serve as
      // the chosen, hovered, pressed or focused position.
      if (t.layer != kZoneContent || t.data[0] != code) continue;
      if (count == 0) {
        // The track itself is not a target. Its origin is worked back from the first segment: the
        // margin to the left, and half the difference in height above.
        x = t.x0 - kSegmentMargin;
        top = t.y0 - (s.segmentedHeight - s.segmentHeight) / 2;
      }
      // layoutSegmented() stores labels such as "Background: Black", with the row's name in front;
      // the segment shows just "Black".
      const char* words = targets.text(t.label);
      const char* colon = std::strstr(words, ": ");
      labels[count] = colon != nullptr ? colon + 2 : words;
      const kit::State state = stateOf(t);
      if (t.flags & kTargetSelected) chosen = static_cast<int>(count);
      if (state.hovered) hovered = static_cast<int>(count);
      if (state.pressed) pressed = static_cast<int>(count);
      if (state.focused) focusedSegment = static_cast<int>(count);
      ++count;
    }
    // No target carries the code when the current kind lacks that control, and then nothing is
    // drawn. The width limit is measured from x, since a wide control may have been moved to the
    // left margin.
    if (count > 0) kit::segmented(p, x, top, labels, count, chosen, hovered, pressed, false, focusedSegment, right - x);
  }

  const float glyphSize = kGlyphSize[touch ? 1 : 0];
  const kit::Type body = kit::type(TypeRole::Body, density());
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kZoneContent) continue;
    kit::State state = stateOf(t);
    const bool on = (t.flags & kTargetSelected) != 0;
    // Segments and the tileset list fall through to the default: the former are already drawn and
    // the latter has code 0 and nothing of its own to show.
    switch (t.data[0]) {
      case kCodeKind: {
        if (on) {
          kit::selected(p, t.x0, t.y0, t.x1, t.y1, kTileRadius, false, state);
        } else {
          buffer.rect(t.x0, t.y0, t.x1, t.y1, kTileRadius, fillFor(th, state));
        }
        const float cx = (t.x0 + t.x1) / 2;
        // The glyph's centre sits at 0.3 of the tile's height, 28.8 below the top of a 96 high
        // tile, which leaves the lower part for the title and subtitle.
        const float gy = t.y0 + kGlyphAt * (t.y1 - t.y0);
        // The remainder keeps the table lookup in range whatever value the target carries.
        drawGlyph(buffer, kKindGlyphs[t.data[1] % newasset::kKindCount], cx, gy, glyphSize,
                  on ? th.accentInk : th.text);
        const float titleY = gy + glyphSize / 2 + kTitleGap + p.measure(body, "Ag").ascent;
        p.words(cx, titleY, body, TVU_TEXT_CENTER, targets.text(t.label), th.text);
        p.words(cx, titleY + lineHeight(p, caption), caption, TVU_TEXT_CENTER, targets.text(t.value),
                th.textSecondary);
        if (state.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kTileRadius);
        break;
      }
      case kCodeField: {
        // While an editor is open over this field its text is drawn empty, so the stored value
        // does not show through beneath the one being typed.
        const bool covered = fieldSerial != 0 && editingField == t.data[1];
        state.selected = covered ? 1 : 0;
        // An empty name field shows the kind's own name as a hint; the number fields have no
        // placeholder.
        const std::string placeholder = t.data[1] == kFieldName ? newasset::kindName(options.kind) : "";
        kit::textField(p, t.x0, t.y0, t.x1, covered ? "" : targets.text(t.value), placeholder.c_str(), nullptr,
                       state);
        break;
      }
      case kCodeSize: {
        if (on) {
          kit::selected(p, t.x0, t.y0, t.x1, t.y1, kPresetRadius, false, state);
        } else {
          buffer.rect(t.x0, t.y0, t.x1, t.y1, kPresetRadius, fillFor(th, state));
        }
        const char* words = targets.text(t.label);
        const std::string number(words, std::strcspn(words, " "));
        p.words((t.x0 + t.x1) / 2, p.baseline(caption, t.y0, t.y1), caption, TVU_TEXT_CENTER, number.c_str(),
                on ? th.accentInk : th.text);
        break;
      }
      case kCodePalette:
        form::drawMenuButton(p, t.x0, t.y0, t.x1, t.y1, targets.text(t.value), state);
        break;
      case kCodeChooseFile:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, targets.text(t.label), kit::Icon::None,
                    state, false);
        break;
      case kCodeTileset:
        drawThumb(p, t);
        break;
      default:
        break;
    }
  }
}

// Draws one tileset choice. The target covers picture and caption together, so the selection or
// hover tint reaches behind both, while the frame, checkerboard and badge keep to the picture part
// above.
void NewAssetView::drawThumb(const kit::Painter& p, const Target& t) {
  CommandBuffer& buffer = *p.buffer;
  const Theme& th = *theme;
  const kit::State state = stateOf(t);
  const bool on = (t.flags & kTargetSelected) != 0;
  if (on) {
    buffer.rect(t.x0, t.y0, t.x1, t.y1, kThumbRadius, th.accentTint);
  } else if (state.pressed || state.hovered) {
    buffer.rect(t.x0, t.y0, t.x1, t.y1, kThumbRadius, state.pressed ? th.fillPressed : th.fillHover);
  }
  const float x0 = t.x0;
  const float y0 = t.y0;
  const float x1 = t.x1;
  // The same height layoutTilemapRows() reserved for the picture, so the captions land in the
  // space left under it.
  const float y1 = t.y0 + thumbPictureHeight;
  // The checkerboard, its four corner squares left out so the area looks rounded.
  const uint32_t* colours = themeIsDark(th) ? kCheckerDark : kCheckerLight;
  // Counts are rounded up and the last squares cut at the edge. A picture area 81 by 58 gets 14
  // columns and 10 rows, the last column 3 wide and the last row 4 high.
  const int columns = static_cast<int>(std::ceil((x1 - x0) / kChecker));
  const int rows = static_cast<int>(std::ceil((y1 - y0) / kChecker));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const bool corner = (r == 0 || r == rows - 1) && (c == 0 || c == columns - 1);
      if (corner) continue;
      const float sx = x0 + static_cast<float>(c) * kChecker;
      const float sy = y0 + static_cast<float>(r) * kChecker;
      buffer.rect(sx, sy, std::min(sx + kChecker, x1), std::min(sy + kChecker, y1), 0, colours[(r + c) % 2]);
    }
  }
  const uint32_t index = t.data[1];
  // A thumb without pixels keeps its bare checkerboard; the test also keeps a zero size out of the
  // divisions below for such a thumb.
  if (index < thumbs.size() && !thumbs[index].pixels.empty()) {
    const Thumb& thumb = thumbs[index];
    const float roomW = (x1 - x0) - 2 * kPictureInset;
    const float roomH = (y1 - y0) - 2 * kPictureInset;
    float scale = std::min(roomW / static_cast<float>(thumb.width), roomH / static_cast<float>(thumb.height));
    // Enlargement is rounded down to a whole factor so pixels stay even; shrinking keeps its
    // fraction. In a room of 69 by 46, a 16 by 16 picture scales by 2.875, drawn at 2 as 32 by 32,
    // while a 128 by 128 one shrinks to 46 by 46.
    if (scale >= 1) scale = std::floor(scale);
    const float w = static_cast<float>(thumb.width) * scale;
    const float h = static_cast<float>(thumb.height) * scale;
    const float px = std::floor((x0 + x1 - w) / 2);
    const float py = std::floor((y0 + y1 - h) / 2);
    buffer.pixels(px, py, px + w, py + h, 100 + index);
  }
  if (on) {
    buffer.stroke(x0, y0, x1, y1, kPictureRadius, th.accent);
    const float bx = x1 - kBadgeInset - kBadgeRadius;
    const float by = y0 + kBadgeInset + kBadgeRadius;
    // A square whose corner radius is half its side, which makes the badge a disc in the picture's
    // top right corner.
    buffer.rect(bx - kBadgeRadius, by - kBadgeRadius, bx + kBadgeRadius, by + kBadgeRadius, kBadgeRadius, th.accent);
    drawGlyph(buffer, kCheckGlyph, bx, by, kBadgeRadius * 1.2f, th.onAccent);
  } else {
    buffer.stroke(x0, y0, x1, y1, kPictureRadius, th.hairline);
  }
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  const float line = lineHeight(p, caption);
  const float ascent = p.measure(caption, "Ag").ascent;
  const float first = y1 + kCaptionAbove + ascent;
  p.wordsTo(t.x0 + kCaptionSide, first, caption, targets.text(t.label), t.x1 - kCaptionSide, th.text);
  p.wordsTo(t.x0 + kCaptionSide, first + line + kCaptionBetween, caption, targets.text(t.value), t.x1 - kCaptionSide,
            th.textSecondary);
}

// Paints the title bar and its two buttons. The kind tiles and rows are left to drawContent(),
// which is clipped to start where this band ends.
void NewAssetView::drawHeader() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, laidOutKey);
  mix(&key, interactionKey(kZoneHeader));
  mix(&key, theme);
  bool fresh = false;
  CommandBuffer& buffer = retained(kLayerHeader, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  const Theme& th = *theme;
  const float radius = card ? kCardRadius : 0;
  buffer.rect(sheet[0], sheet[1], sheet[2], headerBottom, radius, th.surface);
  // The first rectangle rounds all four corners. This square one starts a radius below the top and
  // fills in the lower two, so the header meets the content in a straight edge.
  if (card) buffer.rect(sheet[0], sheet[1] + kCardRadius, sheet[2], headerBottom, 0, th.surface);
  buffer.rect(sheet[0], headerBottom - 1, sheet[2], headerBottom, 0, th.separator);
  // Starts at the sheet's right edge and moves to the leftmost button's edge, which becomes the
  // limit for the title so that a long translation stops short of Cancel.
  float leftmost = sheet[2];
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kZoneHeader || (t.data[0] != kCodeCreate && t.data[0] != kCodeCancel)) continue;
    const bool createButton = t.data[0] == kCodeCreate;
    kit::button(p, t.x0, t.y0, t.x1, t.y1, createButton ? kit::ButtonKind::Primary : kit::ButtonKind::Plain,
                targets.text(t.label), kit::Icon::None, stateOf(t), false);
    leftmost = std::min(leftmost, t.x0);
  }
  const kit::Type title = kit::type(TypeRole::Title, density());
  const float margin = left - sheet[0];
  p.wordsTo(sheet[0] + margin, p.baseline(title, sheet[1], headerBottom), title, localised("New Asset"),
            leftmost - kTitleClip, th.text);
}

}  // namespace tvu
