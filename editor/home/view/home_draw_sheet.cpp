// The drawing of the sheets' own controls: text fields, the screen and palette
// pickers, the keep-as choice, art style tiles, include rows and the buttons
// of alerts and sheet feet.
#include <algorithm>
#include <cmath>

#include "editor/home/view/home_controls.h"
#include "editor/home/view/home_view.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/picture/palette.h"

namespace tvu::home {

// Reached from the default case of `drawControl`, for codes it doesn't draw itself. Codes unknown
// here too are drawn as plain buttons.
void HomeView::drawSheetControl(const kit::Painter& p, const Target& t) {
  kit::State state = stateOf(t);
  const char* label = targets.text(t.label);
  const uint32_t type = t.data[0];
  switch (type) {
    case kSearchField:
    case kNameField:
    case kWidthField:
    case kHeightField:
      // For a text field, selected means that it is being edited: `editing` holds the control code
      // of the field in use.
      state.selected = editing == type ? 1 : 0;
      kit::textField(p, t.x0, t.y0, t.x1, targets.text(t.value), label, nullptr, state);
      break;
    case kScreenPicker:
    case kPalettePicker: {
      state.selected = 0;
      // The button gives only the frame and the press states. Its label is empty because the
      // swatches, value and menu icon are laid over it below.
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, "", kit::Icon::None, state, false);
      const float padding = kit::buttonPadding(kit::ButtonKind::Secondary, p.density, false);
      float x = t.x0 + padding;
      if (type == kPalettePicker) {
        const pixel::Palette& palette = pixel::paletteNamed(setup.palette.c_str());
        const float side = touch ? 12 : 10;
        const float top = std::round((t.y0 + t.y1 - side) / 2);
        // Limits the row to what the palette has and to kMostSwatches, which also keeps the index
        // inside the palette.
        const uint32_t shown = std::min(palette.count, kMostSwatches);
        for (uint32_t i = 0; i < shown; ++i) {
          p.buffer->rect(x, top, x + side, top + side, 2, palette.colours[i]);
          x += side + 1;
        }
        // The loop leaves a gap of 1 after the last swatch, so 7 more makes 8 before the text.
        // Three swatches of 10 move x by 33, then to 40. With no swatches the text starts at the
        // padding.
        if (shown > 0) x += 8 - 1;
      }
      const float size = touch ? 12 : 10;
      const float iconX = t.x1 - padding / 2 - size / 2 - 2;
      const kit::Type bold = kit::labelBold(p.density);
      // The value is cut 2 short of the icon's left edge, so a long name can't run under it.
      p.wordsTo(x, p.baseline(bold, t.y0, t.y1), bold, targets.text(t.value), iconX - size / 2 - 2, theme->text);
      kit::drawIcon(*p.buffer, kit::Icon::ShowMenu, iconX, (t.y0 + t.y1) / 2, size, theme->textSecondary);
      break;
    }
    case kKeepAs: {
      if (t.data[1] != 0) break;  // the pair is one control, drawn with its first segment
      // Each segment is a target of its own, but both are drawn in one call, so their states are
      // gathered first. An index of -1 means neither segment is in that state.
      int hovered = -1;
      int pressed = -1;
      int focused = -1;
      for (uint32_t i = 0; i < targets.count; ++i) {
        const Target& segment = targets.targets[i];
        if (segment.data[0] != kKeepAs) continue;
        const kit::State s = stateOf(segment);
        const int index = static_cast<int>(segment.data[1]);
        if (s.hovered) hovered = index;
        if (s.pressed) pressed = index;
        if (s.focused) focused = index;
      }
      const std::string file = tr(".tavlo File");
      const std::string folder = tr("Folder");
      const char* labels[] = {file.c_str(), folder.c_str()};
      // The targets cover the segments only, and the control's track is taller. Half the
      // difference moves the origin out to the track's corner: heights of 32 and 28 would give 2.
      const float inset = (kit::sizes(p.density).segmentedHeight - kit::sizes(p.density).segmentHeight) / 2;
      // The last argument is the width left between the control's start and the sheet's inner
      // right edge.
      kit::segmented(p, t.x0 - inset, t.y0 - inset, labels, 2, saveAsFolder ? 1 : 0, hovered, pressed, false, focused,
                     sheetRect[2] - metrics().sheetInset - (t.x0 - inset));
      break;
    }
    case kArtStyle: {
      const Card* card = nullptr;
      for (const Card& c : cards) {
        if (c.target == t.id) card = &c;
      }
      // The picture and title come from the Card, so a target without one draws nothing.
      if (!card) break;
      const bool chosen = (t.flags & kTargetSelected) != 0;
      // The highlight, outline and focus ring stop at the picture's bottom edge; the title sits
      // between there and the target's bottom.
      const float coverBottom = t.y0 + card->coverHeight;
      if (chosen) {
        kit::selected(p, t.x0 - 4, t.y0 - 4, t.x1 + 4, coverBottom + 4, 12, false, state);
      } else if (state.hovered || state.pressed) {
        p.buffer->rect(t.x0 - 4, t.y0 - 4, t.x1 + 4, coverBottom + 4, 12, state.pressed ? theme->fillHover : theme->fill);
      }
      TVUCommand* c = p.buffer->pixels(t.x0, t.y0, t.x1, coverBottom, card->cover);
      c->radius = 8;
      c->color = 0xFFFFFFFFu;
      p.buffer->stroke(t.x0, t.y0, t.x1, coverBottom, 8, theme->hairline);
      const kit::Type caption = kit::type(kit::TypeRole::Caption, p.density);
      p.words((t.x0 + t.x1) / 2, p.baseline(caption, coverBottom + 6, t.y1), caption, 2, card->title.c_str(),
              chosen ? theme->accentInk : theme->text);
      if (state.focused) kit::focusRing(p, t.x0, t.y0, t.x1, coverBottom, 8);
      break;
    }
    case kAnotherSeed:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, label, kit::Icon::Restart, state, false);
      break;
    case kIncludeOption:
    case kIncludedAlready: {
      const float r = (t.y1 - t.y0) / 2;
      // A row that is already included never shows as chosen or pressed, whatever its target's
      // state, because it isn't a choice.
      const bool chosen = type == kIncludeOption && (t.flags & kTargetSelected) != 0;
      const kit::Type labelType = kit::type(kit::TypeRole::Label, p.density);
      const float baseline = p.baseline(labelType, t.y0, t.y1);
      float x = t.x0 + 14;
      if (chosen) {
        kit::selected(p, t.x0, t.y0, t.x1, t.y1, r, false, state);
        const float size = touch ? 14 : 12;
        kit::drawIcon(*p.buffer, kit::Icon::Done, t.x0 + 14 + size / 2, (t.y0 + t.y1) / 2, size, theme->accentInk);
        // Moves the label past the tick: at size 12 the tick spans 14 to 26 from the left edge and
        // the label starts at 32.
        x += size + 6;
      } else {
        const bool pressedRow = type == kIncludeOption && state.pressed;
        p.buffer->rect(t.x0, t.y0, t.x1, t.y1, r, pressedRow ? theme->fillHover : theme->fill);
      }
      uint32_t ink = chosen ? theme->accentInk : theme->text;
      // The fill is laid over the sheet's colour before the ink is chosen, since the contrast of
      // 4.5 has to hold against what is actually seen.
      if (type == kIncludedAlready) ink = inkOn(theme->textSecondary, over(theme->fill, theme->overlay), 4.5f);
      p.words(x, baseline, labelType, 0, label, ink);
      if (type == kIncludedAlready) {
        const kit::Type caption = kit::type(kit::TypeRole::Caption, p.density);
        p.words(x + p.measure(labelType, label).width + 6, baseline, caption, 0, targets.text(t.value), ink);
      }
      if (state.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, r);
      break;
    }
    default:
      // Only the low byte of the value names the button kind; higher bits are ignored, so 0x102
      // draws kind 2.
      kit::button(p, t.x0, t.y0, t.x1, t.y1, static_cast<kit::ButtonKind>(t.data[1] & 0xFF), label, kit::Icon::None,
                  state, false);
      break;
  }
}

}  // namespace tvu::home
