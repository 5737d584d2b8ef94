// The colour picker's floating card: its geometry (header, the palette and
// used-colour grids, the opacity and hex rows, the footer), its hit targets,
// its drawing and the pointer over it. The dock reuses the sets, the opacity
// row, the cells and the targets.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/code/code_view.h"
#include "editor/code/picker_card_targets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/l10n.h"
#include "editor/picture/palette.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

// One set of measures for each input kind, in view units. Header, label and footer are heights,
// inset is the margin inside the card's edge, and side is also the height of the opacity and hex
// rows, so changing it moves more than the swatches.
struct ColourSizes {
  float header;
  float inset;
  float label;
  float side;  // of a swatch
  float gap;
  float footer;
  float min_width;
};
// Eight swatches across need 7 * 6 + 8 * 26 + 2 * 8 = 266 here and 7 * 8 + 8 * 44 + 2 * 10 = 428
// for touch, so min_width is the wider of the two in both sets.
constexpr ColourSizes kColourPointer{28, 8, 20, 26, 6, 30, 300};
constexpr ColourSizes kColourTouch{44, 10, 24, 44, 8, 44, 440};

constexpr uint32_t kUsedLabelBytes = 128;
constexpr float kKnobRadius = 7;
constexpr float kKnobRadiusTouch = 11;
constexpr uint32_t kBlack = 0x000000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Luma on a 0 to 255 scale above which a count on a swatch is written in black instead of white.
constexpr float kLightLuma = 140;

L10nLiteral palette_label = l10nLiteral("Palette");
L10nLiteral used_label = l10nLiteral("In This Project");
L10nLiteral opacity_label = l10nLiteral("Opacity");
L10nLiteral hex_label = l10nLiteral("Hex");
L10nLiteral custom_label = l10nLiteral("Custom\u2026");
L10nLiteral pick_hint = l10nLiteral("Pick a colour");
constexpr const char* kUsedOne = "{colour}, used {count} time";
constexpr const char* kUsedMany = "{colour}, used {count} times";
// Measured in place of the current value, so the card and the opacity track keep their widths
// while the colour changes.
constexpr const char* kWidestValue = "(0.000, 0.000, 0.000, 0.000)";
constexpr const char* kWidestLevel = "0.000";

const ColourSizes& sizes_of(bool touch) { return touch ? kColourTouch : kColourPointer; }

// Division rounded up: with 8 swatches to a row, 9 colours give (9 + 7) / 8 = 2 rows, and an empty
// set gives 0, which is how a missing set is recognised.
int32_t swatch_rows(size_t count) {
  return static_cast<int32_t>((count + kColourSwatchesPerRow - 1) / kColourSwatchesPerRow);
}

// Builds the spoken label of a used colour. The plural lookup chooses between the two formats by
// the number of uses, and the result is copied into a string because the buffer ends with the
// call.
std::string used_words(const UsedColour& used) {
  const std::string hex = colour_hex(used.colour);
  const char* format = l10nLookupPlural(l10nHash(kUsedOne), kUsedOne, kUsedMany, used.uses);
  const L10nArg args[] = {{"colour", 0, hex.c_str(), 0}, {"count", 1, nullptr, used.uses}};
  char out[kUsedLabelBytes];
  l10nFormat(out, sizeof out, format, args, 2);
  return out;
}

}  // namespace

// Where the card's rows stand below its top, in the height the card got. A
// card shortened to the room beside the line drops the "In This Project" set
// first, then the hex row, then palette rows from the bottom, so that no row
// runs into the footer; the header, one palette row, the opacity row and the
// footer always stand (the card's minimum height).
struct ColourRows {
  // The float members are offsets from the card's top. A label offset is the top of the caption
  // line; the set's swatches start one label height lower.
  float palette_label = 0;
  int32_t palette_rows = 0;
  bool used = false;
  float used_label = 0;
  int32_t used_rows = 0;
  float opacity = 0;
  bool hex = true;
  float hex_row = 0;
};

// Adds up the heights of the rows that stand, reading only the counts and the two flags, so it
// works before any offset is filled in. With pointer sizes, two palette rows, one used row and the
// hex row: 28 + 8 + 20 + 64, then 20 + 32, then 26 + 26 + 8 + 30, which is 262.
static float rows_height(const ColourSizes& k, const ColourRows& rows) {
  const float pitch = k.side + k.gap;
  float h = k.header + k.inset + k.label + static_cast<float>(rows.palette_rows) * pitch;
  if (rows.used) h += k.label + static_cast<float>(rows.used_rows) * pitch;
  return h + k.side + (rows.hex ? k.side : 0) + k.inset + k.footer;
}

// Decides which rows fit in the given height, then places them. Drawing and hit testing both go
// through here with the same height, which keeps them in step.
static ColourRows colour_rows(const CodeView& view, const ColourSizes& k, float height) {
  ColourRows rows;
  rows.palette_rows = swatch_rows(view.colour.palette.size());
  rows.used_rows = swatch_rows(view.colour.used.size());
  rows.used = rows.used_rows > 0;
  // Each test measures again after the drop before it, so the order is the priority. A pointer
  // card that wants 262 but gets 200 loses the used set (210, still too tall), then the hex row
  // (184), and keeps both palette rows.
  if (rows_height(k, rows) > height) rows.used = false;
  if (rows_height(k, rows) > height) rows.hex = false;
  while (rows.palette_rows > 1 && rows_height(k, rows) > height) --rows.palette_rows;
  const float pitch = k.side + k.gap;
  rows.palette_label = k.header + k.inset;
  rows.used_label = rows.palette_label + k.label + static_cast<float>(rows.palette_rows) * pitch;
  // Without the used set its label offset and the opacity offset are the same, so the opacity row
  // moves up directly under the palette.
  rows.opacity = rows.used_label + (rows.used ? k.label + static_cast<float>(rows.used_rows) * pitch : 0);
  rows.hex_row = rows.opacity + k.side;
  return rows;
}

// The height with nothing dropped. The hex flag is true by default, so that row is counted too.
static float full_height(const CodeView& view, const ColourSizes& k) {
  ColourRows all;
  all.palette_rows = swatch_rows(view.colour.palette.size());
  all.used_rows = swatch_rows(view.colour.used.size());
  all.used = all.used_rows > 0;
  return rows_height(k, all);
}

// The height below which colour_rows has nothing left to drop; the used set is already off by
// default. It comes to 152 for pointer sizes and 228 for touch.
static float least_height(const ColourSizes& k) {
  ColourRows least;
  least.palette_rows = 1;
  least.hex = false;
  return rows_height(k, least);
}

// The box that the other rectangles start from: empty while the picker is closed, the dock's box
// when docked, otherwise a card placed beside the colour's line. It is worked out afresh at each
// call and not stored, so it follows the view's current state.
Box CodeView::colour_picker_rect() const {
  if (!colour.open) return {};
  if (picker_docked()) return dock_box();
  const ColourSizes& k = sizes_of(touch);
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  // This painter has no command buffer and serves only to measure text.
  const kit::Painter p{nullptr, theme, platform, density};
  const float h = full_height(*this, k);
  const float right_part = picker_footer_right_part();
  const float value = editor.layout.measure(kWidestValue);
  const float caption = p.measure(kit::type(kit::TypeRole::Caption, density), pick_hint.text()).width;
  // The width the footer needs: hint, widest value, the spaces between them and the part on the
  // right. The next line raises it to the minimum width or to eight swatches with their gaps,
  // whichever is larger.
  float w = std::ceil(caption + 2 * k.inset + value + 10 + 12 + right_part);
  w = std::max({w, k.min_width, 7 * k.gap + 8 * k.side + 2 * k.inset});
  Box box = picker_place(w, h, colour.range_start, signature_rect());
  const float least = least_height(k);
  // An empty box from the placement is left alone; only a card that was really placed is stretched
  // to the minimum.
  if (box.w > 0 && box.h < least) {
    // Too little room either side: the card keeps its minimum and grows away
    // from the line, as far as the view's top allows.
    const bool above = box.y + box.h <= line_top_in_view(colour.range_start.line);
    // A card above the line keeps its bottom edge and moves its top up: a box from 100 to 200 with
    // a minimum of 152 starts at 48. When the view's top stops it at 0, the extra height goes
    // downwards instead.
    if (above) box.y = std::max(box.y + box.h - least, 0.0f);
    box.h = least;
  }
  return box;
}

// Gives an empty box for an index outside the palette, for a closed picker and for a row dropped
// to fit the card, so callers test the width before they use it.
Box CodeView::colour_palette_rect(int32_t i) const {
  const Box r = colour_picker_rect();
  if (r.h <= 0 || i < 0 || i >= static_cast<int32_t>(colour.palette.size())) return {};
  if (picker_docked()) return dock_colour_swatch(false, i);
  const ColourSizes& k = sizes_of(touch);
  const ColourRows rows = colour_rows(*this, k, r.h);
  if (i / kColourSwatchesPerRow >= rows.palette_rows) return {};
  const float pitch = k.side + k.gap;
  // With 8 to a row, index 10 falls in column 2 of row 1. In pointer sizes that is 8 + 2 * 32 = 72
  // from the card's left and 36 + 20 + 32 = 88 from its top.
  return {r.x + k.inset + static_cast<float>(i % kColourSwatchesPerRow) * pitch,
          r.y + rows.palette_label + k.label + static_cast<float>(i / kColourSwatchesPerRow) * pitch, k.side, k.side};
}

// The index counts within the used set alone, not from the start of the palette.
Box CodeView::colour_used_rect(int32_t i) const {
  const Box r = colour_picker_rect();
  if (r.h <= 0 || i < 0 || i >= static_cast<int32_t>(colour.used.size())) return {};
  if (picker_docked()) return dock_colour_swatch(true, i);
  const ColourSizes& k = sizes_of(touch);
  const ColourRows rows = colour_rows(*this, k, r.h);
  // The used set is shown whole or not at all, unlike the palette, which can lose single rows.
  if (!rows.used) return {};
  const float pitch = k.side + k.gap;
  const float top = r.y + rows.used_label + k.label;
  return {r.x + k.inset + static_cast<float>(i % kColourSwatchesPerRow) * pitch,
          top + static_cast<float>(i / kColourSwatchesPerRow) * pitch, k.side, k.side};
}

// The slider's track, between its caption and the value at the right. The box is as tall as a
// swatch although the drawn bar is thin, which leaves room to press. The track never gets narrower
// than 40.
Box CodeView::colour_opacity_rect() const {
  const Box r = colour_picker_rect();
  if (r.h <= 0) return {};
  const ColourSizes& k = sizes_of(touch);
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p{nullptr, theme, platform, density};
  // The caption column is at least 64 wide. The hex value starts at this track's left edge, so a
  // change here moves both rows.
  const float label = std::max(p.measure(kit::type(kit::TypeRole::Caption, density), opacity_label.text()).width + 12,
                               64.0f);
  const float value = editor.layout.measure(kWidestLevel) + 12;
  if (picker_docked()) {
    const Box side = dock_side();
    return {side.x + label, side.y + kDockedOpacityTop, std::max(side.w - value - label, 40.0f), k.side};
  }
  return {r.x + k.inset + label, r.y + colour_rows(*this, k, r.h).opacity,
          std::max(r.w - 2 * k.inset - value - label, 40.0f), k.side};
}

// Empty unless colour_panel() holds. In the dock the button sits in the header; on the card it
// shares the hex row and disappears with it when the card is too short.
Box CodeView::colour_custom_rect() const {
  if (!colour_panel()) return {};
  const Box r = colour_picker_rect();
  if (r.h <= 0) return {};
  const ColourSizes& k = sizes_of(touch);
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p{nullptr, theme, platform, density};
  const float w = p.measure(kit::type(kit::TypeRole::Caption, density), custom_label.text()).width + 12;
  if (picker_docked()) return {r.x + r.w - kDockedHeaderInset - w, r.y, w, kDockedHeader};
  const ColourRows rows = colour_rows(*this, k, r.h);
  if (!rows.hex) return {};
  return {r.x + r.w - k.inset - w, r.y + rows.hex_row, w, k.side};
}

// Only touch has this button, so with a pointer the box is empty.
Box CodeView::colour_done_rect() const {
  if (!touch) return {};
  if (picker_docked()) return dock_done_rect();
  return picker_done_rect(colour_picker_rect());
}

// Returns one running index over both sets, the used colours following the palette: with 16
// palette colours, used colour 2 is 18. The selection, the hover state and pick_colour_at use the
// same numbering; -1 means no swatch.
int32_t CodeView::colour_swatch_at(float x, float y) const {
  if (picker_docked() && !inside(dock_room(), x, y)) return -1;  // scrolled out of the room
  for (int32_t i = 0; i < static_cast<int32_t>(colour.palette.size()); ++i) {
    if (inside(colour_palette_rect(i), x, y)) return i;
  }
  for (int32_t i = 0; i < static_cast<int32_t>(colour.used.size()); ++i) {
    if (inside(colour_used_rect(i), x, y)) return static_cast<int32_t>(colour.palette.size()) + i;
  }
  return -1;
}

// Handles the pointer while the picker is open. A press on the track starts an opacity drag, and
// drag and release events count only while that drag lasts; the result is true for those that were
// used.
bool CodeView::colour_pointer(const TVUEvent& e) {
  if (!colour.open) return false;
  const Box r = colour_picker_rect();
  // Turns a position into a fraction of the track: at x 120 on a track that starts at 80 and is
  // 160 wide, (120 - 80) / 160 = 0.25. The lower bound on the width prevents a division by zero.
  const auto set_opacity_at = [&](float x) {
    const Box o = colour_opacity_rect();
    set_colour_opacity((x - o.x) / std::max(o.w, 1.0f));
  };
  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      // A press outside closes the picker but still returns false, so it is not reported as used
      // up here.
      if (!inside(r, e.x, e.y)) {
        close_colour_picker(true);
        return false;
      }
      const int32_t swatch = colour_swatch_at(e.x, e.y);
      if (swatch >= 0) {
        pick_colour_at(swatch);
        return true;
      }
      const Box o = colour_opacity_rect();
      if (o.h > 0 && inside(o, e.x, e.y)) {
        colour.dragging_opacity = true;
        set_opacity_at(e.x);
        return true;
      }
      return false;
    }
    // Only x matters once the drag has begun, so the pointer may wander above or below the track.
    case TVU_EVENT_DRAG:
      if (!colour.dragging_opacity) return false;
      set_opacity_at(e.x);
      return true;
    // Leaving the view ends the drag just as a release does; otherwise a later drag event would
    // still change the opacity. The last level set remains.
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT:
      if (!colour.dragging_opacity) return false;
      colour.dragging_opacity = false;
      return true;
    case TVU_EVENT_MOVE: {
      const int32_t hovered = colour_swatch_at(e.x, e.y);
      const Box c = colour_custom_rect();
      const bool custom = c.w > 0 && inside(c, e.x, e.y);
      // A redraw is asked for only when the hovered item changes, not at each movement. The
      // comparison must come before the new values are stored.
      if (hovered != colour.hovered || custom != colour.hovering_custom) dirty = 1;
      colour.hovered = hovered;
      colour.hovering_custom = custom;
      return inside(r, e.x, e.y);
    }
    default:
      return false;
  }
}

// Publishes the same boxes the drawing uses as targets with a role, a label and a value. The ids
// contain the set and the index, so they stay the same between layouts while the order of the
// colours does.
void CodeView::layout_colour_picker_targets(Targets& into) {
  const Box r = colour_picker_rect();
  if (r.h <= 0) return;
  const PickerCardTargets card =
      pickerCardTargets(into, kLayerColourPicker, "code.colour", colour_title.text(), r,
                        colour_value() + kDot + colour_name_now(), kActionColourPicker);
  const auto selected_flag = [&](int32_t index) { return index == colour.selected ? kTargetSelected : 0u; };
  char id[48];
  char value[16];
  for (int32_t i = 0; i < static_cast<int32_t>(colour.palette.size()); ++i) {
    const Box b = colour_palette_rect(i);
    // Skips swatches with no box and those whose centre lies outside the picker's box. One that is
    // cut by the edge but shows its centre still gets a target.
    if (b.w <= 0 || !inside(r, b.x + b.w / 2, b.y + b.h / 2)) continue;
    std::snprintf(id, sizeof id, "code.colour.palette.%d", i);
    std::string label = palette_colour_name(colour.palette_id, i);
    // A palette colour without a name is labelled with its hex text, so the target does not go out
    // with an empty label.
    if (label.empty()) label = colour_hex(colour.palette[static_cast<size_t>(i)]);
    const int32_t t =
        card.add(kRoleRadio, id, label.c_str(), b, kActionPress, kActionColourPalette, static_cast<uint32_t>(i));
    std::snprintf(value, sizeof value, "%d", i);
    into.setValue(t, value);
    into.targets[t].flags = selected_flag(i);
  }
  const auto palette_count = static_cast<int32_t>(colour.palette.size());
  for (int32_t i = 0; i < static_cast<int32_t>(colour.used.size()); ++i) {
    const Box b = colour_used_rect(i);
    if (b.w <= 0 || !inside(r, b.x + b.w / 2, b.y + b.h / 2)) continue;
    std::snprintf(id, sizeof id, "code.colour.used.%d", i);
    const std::string label = used_words(colour.used[static_cast<size_t>(i)]);
    const int32_t t =
        card.add(kRoleRadio, id, label.c_str(), b, kActionPress, kActionColourUsed, static_cast<uint32_t>(i));
    std::snprintf(value, sizeof value, "%d", i);
    into.setValue(t, value);
    // The position is shifted by the palette's size because colour.selected counts through both
    // sets.
    into.targets[t].flags = selected_flag(palette_count + i);
  }
  // The slider can also be stepped without dragging. It is still published when there is no
  // colour, but flagged as disabled.
  const int32_t slider = card.add(kRoleSlider, "code.colour.opacity", opacity_label.text(), colour_opacity_rect(),
                                  kActionIncrement | kActionDecrement, kActionColourOpacity, 0);
  into.setValue(slider, format_level(colour.opacity).c_str());
  into.setRange(slider, 0, 1, colour.opacity, kOpacityStep);
  into.targets[slider].flags = colour.has_colour ? 0u : kTargetDisabled;
  card.button(kRoleButton, "code.colour.custom", custom_label.text(), colour_custom_rect(), kActionColourCustom);
  card.button(kRoleButton, "code.colour.done", done_label.text(), colour_done_rect(), kActionColourDone);
}

// Colours are packed with alpha in the lowest byte. A checker goes underneath only when that byte
// is below 255, and it must be drawn first to show through the fill.
void CodeView::draw_colour_cell(CommandBuffer& out, const Box& r, uint32_t rgba, bool selected, bool hovered) {
  if ((rgba & 0xFFu) != 0xFFu) out.pixels(r.x, r.y, r.x + r.w, r.y + r.h, asset_checker(r.w, r.h));
  out.rect(r.x, r.y, r.x + r.w, r.y + r.h, 4, rgba);
  out.stroke(r.x, r.y, r.x + r.w, r.y + r.h, 4, theme->separator);
  // Both rings lie outside the cell, in the gap between swatches, so they do not cover the colour.
  // Selection wins over hover.
  if (selected) {
    out.stroke(r.x - 2.5f, r.y - 2.5f, r.x + r.w + 2.5f, r.y + r.h + 2.5f, 6, theme->accent);
  } else if (hovered) {
    out.stroke(r.x - 1.5f, r.y - 1.5f, r.x + r.w + 1.5f, r.y + r.h + 1.5f, 5, with_alpha(theme->text, 0.7f));
  }
}

// The caller supplies the caption positions, while the cells come from the rectangle methods. The
// two have to come from the same layout or the captions drift away from their swatches.
void CodeView::draw_colour_sets(CommandBuffer& out, float x, float right, float palette_label_top,
                                float used_label_top, float label_height) {
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  // A chosen index marks that one cell. Without one, cells are matched by colour, so the same
  // colour may be ringed in the palette and in the used set at once.
  const auto is_selected = [&](int32_t index, uint32_t rgba) {
    return colour.selected >= 0 ? colour.selected == index : colour.has_colour && same_colour(rgba, colour.colour);
  };
  const std::string title =
      std::string(palette_label.text()) + kDot + pixel::paletteNamed(colour.palette_id.c_str()).name;
  p.wordsTo(x, p.baseline(caption, palette_label_top, palette_label_top + label_height), caption, title.c_str(), right,
            theme->textSecondary);
  for (int32_t i = 0; i < static_cast<int32_t>(colour.palette.size()); ++i) {
    const uint32_t rgba = colour.palette[static_cast<size_t>(i)];
    const Box b = colour_palette_rect(i);
    if (b.w > 0) draw_colour_cell(out, b, rgba, is_selected(i, rgba), colour.hovered == i);
  }
  // The first used cell stands for the whole set: if it has no box, the set was dropped and its
  // caption must not be drawn either.
  if (colour.used.empty() || colour_used_rect(0).w <= 0) return;
  p.wordsTo(x, p.baseline(caption, used_label_top, used_label_top + label_height), caption, used_label.text(), right,
            theme->textSecondary);
  const auto palette_count = static_cast<int32_t>(colour.palette.size());
  char count[16];
  for (int32_t i = 0; i < static_cast<int32_t>(colour.used.size()); ++i) {
    const UsedColour& used = colour.used[static_cast<size_t>(i)];
    const Box b = colour_used_rect(i);
    draw_colour_cell(out, b, used.colour, is_selected(palette_count + i, used.colour),
                     colour.hovered == palette_count + i);
    // The count appears only from two uses upwards.
    if (used.uses <= 1) continue;
    // Weighted brightness of red, green and blue, leaving alpha out. Orange 0xFF8000FF gives about
    // 76 + 75 = 151 and gets black digits; pure red gives 76 and gets white ones.
    const float luma = 0.299f * static_cast<float>(used.colour >> 24) +
                       0.587f * static_cast<float>((used.colour >> 16) & 0xFFu) +
                       0.114f * static_cast<float>((used.colour >> 8) & 0xFFu);
    std::snprintf(count, sizeof count, "%d", used.uses);
    p.words(b.x + b.w / 2, p.baseline(caption, b.y, b.y + b.h), caption, TVU_TEXT_CENTER, count,
            luma > kLightLuma ? kBlack : kWhite);
  }
}

void CodeView::draw_colour_opacity(CommandBuffer& out, float x, float right) {
  const Box o = colour_opacity_rect();
  if (o.h <= 0) return;
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  const float cy = o.y + o.h / 2;
  const float baseline = p.baseline(caption, o.y, o.y + o.h);
  const uint32_t label = colour.has_colour ? theme->textSecondary : with_alpha(theme->textSecondary, 0.5f);
  p.words(x, baseline, caption, 0, opacity_label.text(), label);
  // The clamp keeps the knob on the track for a level outside 0 to 1. The number at the right is
  // formatted from the unclamped level.
  const float v = std::clamp(colour.opacity, 0.0f, 1.0f);
  out.rect(o.x, cy - 2, o.x + o.w, cy + 2, 2, theme->fill);
  out.rect(o.x, cy - 2, o.x + v * o.w, cy + 2, 2, colour.has_colour ? theme->accent : theme->textTertiary);
  const float knob = touch ? kKnobRadiusTouch : kKnobRadius;
  // The knob is centred on the level, so at 0 and 1 it reaches past the track's end by its radius.
  const float kx = o.x + v * o.w;
  out.rect(kx - knob, cy - knob, kx + knob, cy + knob, knob, theme->raised);
  out.stroke(kx - knob, cy - knob, kx + knob, cy + knob, knob, theme->separator);
  const std::string level = format_level(colour.opacity);
  out.textAt(right, baseline, kCodeFont, editor.layout.font_size, TVU_TEXT_END, level.c_str(), label);
}

// Draws the floating card from the frame upwards, since later commands lie over earlier ones. The
// rows come from colour_rows with the card's real height, the same call the swatch boxes make.
void CodeView::draw_colour_picker(CommandBuffer& out) {
  const Box r = colour_picker_rect();
  if (r.h <= 0) return;
  const ColourSizes& k = sizes_of(touch);
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const kit::Type label = kit::type(kit::TypeRole::Label, density);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  const float x0 = r.x + k.inset + 2;
  const float inner = r.x + r.w - k.inset;
  const Layout& code = editor.layout;
  draw_picker_frame(out, r);

  // Header: the title, then the place's name in the code font.
  const float header_base = p.baseline(label, r.y, r.y + k.header);
  p.words(x0, header_base, label, 0, colour_title.text(), theme->text);
  const float name_x = x0 + p.measure(label, colour_title.text()).width + 8;
  TVUCommand* name = out.textAt(name_x, header_base, kCodeFont, code.font_size, 0, colour.name.c_str(),
                                theme->textSecondary);
  // A name that would run past the inner edge is clipped at its end; a shorter one keeps its
  // command unchanged.
  if (name_x + code.measure(colour.name) > inner) {
    name->flags = TVU_CLIP_END;
    name->x1 = inner;
  }

  const ColourRows rows = colour_rows(*this, k, r.h);
  draw_colour_sets(out, x0, inner, r.y + rows.palette_label, r.y + rows.used_label, k.label);
  draw_colour_opacity(out, x0, inner);

  // The hex row, under the opacity row.
  if (rows.hex) {
    const float hex_top = r.y + rows.hex_row;
    const float hex_base = p.baseline(caption, hex_top, hex_top + k.side);
    p.words(x0, hex_base, caption, 0, hex_label.text(), theme->textSecondary);
    // Without a colour the caption stands alone. The value lines up with the left end of the
    // opacity track above it.
    if (colour.has_colour) {
      const std::string hex = colour_hex(colour.colour);
      out.textAt(colour_opacity_rect().x, hex_base, kCodeFont, code.font_size, 0, hex.c_str(), theme->text);
    }
    const Box custom = colour_custom_rect();
    if (custom.w > 0) {
      p.words(custom.x + custom.w, hex_base, caption, TVU_TEXT_END, custom_label.text(),
              colour.hovering_custom ? theme->text : theme->textSecondary);
    }
  }

  draw_picker_footer(out, r, k.footer, k.inset, colour_value(), colour.has_colour, colour_name_now(),
                     colour_done_rect());
}

}  // namespace tvu::code
