// Painting the open kind picker into the overlay: the box, the find field with
// its key chords, the group headings, the tiles and the key hint line.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/chrome/chrome.h"
#include "editor/window/command_table.h"
#include "editor/window/pane_kinds.h"
#include "editor/kit/glyph_icons.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/base/l10n.h"

namespace tvu {
namespace {

// Paints the open picker from the targets already laid out in the kGroupPicker layer. drawPicker
// draws the shadow, box and outline first, then walks the targets and paints each by its role or
// part: find field, group heading or kind tile. Positions inside the box come from the targets,
// while the box and the hint line use the picker's anchor and size. It reads the picker's state
// and changes none of it.
constexpr float kPickerBoxRadius = 12;
constexpr float kTileRadius = 6;
constexpr float kTileInset = 8;
constexpr float kPickerCheckSize = 11;
constexpr float kCheckFromEnd = 12;
constexpr float kHintFromBottom = 32;
constexpr float kHintInset = 14;
constexpr float kKeysInset = 10;
constexpr float kFadedShare = 0.3f;

// Colours are RGBA with the alpha in the low byte.
uint32_t fadedTo(uint32_t colour, float share) {
  // Scales the alpha alone and keeps the other 24 bits: 0x11223380 at a share of 0.3 has alpha
  // 128, which becomes 38, giving 0x11223326. The minimum stops a share above 1 from spilling into
  // the colour bits.
  const uint32_t alpha = std::min(255u, static_cast<uint32_t>(std::lround(static_cast<float>(colour & 0xFFu) * share)));
  return (colour & 0xFFFFFF00u) | alpha;
}

}  // namespace

void Chrome::drawPicker(CommandBuffer& cb) {
  if (!picker.open) return;
  const Pane* pane = layout_.pane(picker.pane);
  // The pane is needed below to tell which tile is current, so without it nothing is painted.
  if (!pane) return;
  const kit::Painter p =
      kit::painter(cb, *theme, platform, touch ? kit::Density::Touch : kit::Density::Regular);
  const Theme& th = *theme;
  const kit::Density d = p.density;
  const float I = kit::sizes(d).iconSize;
  const float x = picker.anchor[0];
  const float y = picker.anchor[1];
  const float w = picker.size[0];
  const float h = picker.size[1];
  kit::floatingShadow(p, x, y, x + w, y + h, kPickerBoxRadius);
  cb.rect(x, y, x + w, y + h, kPickerBoxRadius, th.overlay);
  cb.stroke(x, y, x + w, y + h, kPickerBoxRadius, th.hairline);

  const kit::Type heading{kit::labelBold(d).font, kit::type(kit::TypeRole::Caption, d).size};
  const kit::Type caption = kit::type(kit::TypeRole::Caption, d);
  const kit::Type label = kit::type(kit::TypeRole::Label, d);
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kGroupPicker) continue;
    const kit::State st = stateOf(t);
    const char* text = targets.text(t.label);
    if (t.role == kRoleTextField) {
      kit::State active = st;
      active.selected = 1;
      kit::textField(p, t.x0, t.y0, t.x1, picker.query, text, nullptr, active);
      // The chord sits at the right end of the field, so it shows only while no query is typed.
      if (picker.query[0] == 0) {
        const int row = commandFind("pane.change-view");
        // An unknown platform reads entry 0, which keeps the index inside the platforms array.
        const uint32_t platformIndex = platformKind < kPlatformCount ? platformKind : 0;
        if (row >= 0) {
          Array<char> keys;
          keys.init(allocator);
          commandKeysText(commandAt(static_cast<uint32_t>(row)).platforms[platformIndex].keys, platformKind, false, keys);
          // The text is drawn without a length, so it ends in a terminator; a count of 1 leaves
          // nothing to draw.
          if (keys.count > 1) {
            p.words(t.x1 - kKeysInset, p.baseline(label, t.y0, t.y1), label, TVU_TEXT_END, keys.data,
                    th.textTertiary);
          }
          keys.destroy();
        }
      }
    } else if (t.role == kRoleGroup) {
      const float room = t.x1 - t.x0 - 12;
      const TVUTextMetrics m = p.measure(heading, text);
      // Measured on fixed letters, so the line height is the same whatever the heading says.
      const float line = p.measure(heading, "Ag").ascent + p.measure(heading, "Ag").descent;
      const char* space = std::strrchr(text, ' ');
      if (m.width > room && space) {
        // Two lines, broken at the last space, centred together with 2 between them.
        const uint32_t first = static_cast<uint32_t>(space - text);
        // With a target from 100 to 140 and a line of 14, the lines span 105 to 119 and 121 to
        // 135, centred on 120.
        const float top0 = (t.y0 + t.y1) / 2 - line - 1;
        p.wordsTo(t.x0 + 6, p.baseline(heading, top0, top0 + line), heading, text, first, t.x1 - 6, th.textSecondary);
        p.wordsTo(t.x0 + 6, p.baseline(heading, top0 + line + 2, top0 + 2 * line + 2), heading, space + 1, t.x1 - 6,
                  th.textSecondary);
      } else {
        p.wordsTo(t.x0 + 6, p.baseline(heading, t.y0, t.y1), heading, text, t.x1 - 6, th.textSecondary);
      }
    } else if (t.data[0] == kPartPickerTile) {
      const uint32_t kind = t.data[1];
      const bool current = kind == pane->kind;
      const bool highlighted = static_cast<int32_t>(kind) == picker.highlight;
      if (current) {
        kit::selected(p, t.x0, t.y0, t.x1, t.y1, kTileRadius, false, st);
      } else if (highlighted || st.hovered || st.pressed) {
        cb.rect(t.x0, t.y0, t.x1, t.y1, kTileRadius, st.pressed ? th.fillHover : th.fill);
      }
      uint32_t titleColour = current ? th.accentInk : th.text;
      uint32_t glyphColour = current ? th.accentInk : th.textSecondary;
      // This comes after the current tile's colours on purpose: a kind the query rules out is
      // faded even when it is current.
      if (!pickerMatches(kind)) titleColour = glyphColour = fadedTo(th.textSecondary, kFadedShare);
      const float cy = (t.y0 + t.y1) / 2;
      drawGlyph(cb, paneKindInfo(kind)->glyph, t.x0 + kTileInset + I / 2, cy, I, glyphColour);
      p.wordsTo(t.x0 + kTileInset + I + kTileInset, p.baseline(label, t.y0, t.y1), label, text, t.x1 - kTileInset,
                titleColour);
      if (current) {
        drawGlyph(cb, Glyph::Check, t.x1 - kCheckFromEnd, cy, kPickerCheckSize, th.accentInk);
      } else if (t.value != 0 && targets.text(t.value)[0]) {
        // A dot of 6 by 6, centred 10 from the right edge, marks a tile whose value text is not
        // empty. The current tile has its check there instead.
        cb.rect(t.x1 - 13, cy - 3, t.x1 - 7, cy + 3, 3, th.textSecondary);
      }
      if (highlighted && (picker.query[0] || st.focused)) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kTileRadius);
    }
  }

  if (picker.wide && !touch) {
    const float ly = y + h - kHintFromBottom;
    cb.rect(x + 1, ly, x + w - 1, ly + 1, 0, th.separator);
    const bool apple = platformKind == kPlatformMac || platformKind == kPlatformIpad;
    const char* hint = apple ? "\u21a9 Show here   \u2325\u21a9 Split Right with it   \u2190\u2191\u2192\u2193 Move   Esc Close"
                             : "Enter Show here   Alt+Enter Split Right with it   Arrows Move   Esc Close";
    // The hash of the English hint is the lookup key, so rewording the hint changes the key too.
    p.wordsTo(x + kHintInset, p.baseline(caption, ly + 1, y + h), caption, l10nLookup(l10nHash(hint), hint),
              x + w - kHintInset, th.textSecondary);
  }
}

}  // namespace tvu
