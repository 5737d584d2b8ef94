// Push buttons in five kinds: their padding, sizes, colours and content.
#include "editor/kit/kit_buttons.h"

#include <algorithm>
#include <cmath>

#include "editor/kit/kit_shared.h"
#include "editor/kit/kit_text_fit.h"

namespace tvu::kit {
namespace {

// Sizes and paints push buttons. A caller gets a width from buttonWidth, or a height for a
// wrapping label from buttonHeight, and passes the rectangle to button, which picks colours, then
// paints fill or selection, content and focus ring. Measuring and painting share the padding, line
// height and label type, so kind, density and compact must be the same in both for the text to fit
// as measured.
constexpr float kCornerRadius = 8;
constexpr float kPlainCompactPadding = 8;
constexpr float kPlainPadding[2] = {8, 12};
constexpr float kPadding = 12;
constexpr float kTouchCompactPadding = 14;
constexpr float kTouchPadding = 18;
// The room an icon takes beside a label in a button's width.
constexpr float kIconRoom[2] = {18, 22};
// Side and gap have to add up to kIconRoom, 12 + 6 = 18 and 14 + 8 = 22, or icon and label would
// not match the width buttonWidth reserves.
constexpr float kIconSide[2] = {12, 14};
constexpr float kIconGap[2] = {6, 8};
// Vertical room around a wrapped label.
constexpr float kWrapInset[2] = {12, 16};
// The gap between wrapped lines of a label.
constexpr float kLineGap = 2;
// The legibility a destructive label keeps over its tint on every background.

bool isEmpty(const char* text) { return !text || !*text; }

// Includes the gap after the line: an ascent of 10.4 and a descent of 3.2 give 14 + 2 = 16.
float lineHeightOf(const Painter& p, Type type) {
  const TVUTextMetrics box = glyphBox(p, type);
  return std::ceil(box.ascent + box.descent) + kLineGap;
}

struct Colours {
  uint32_t fill;  // 0: none
  uint32_t label;
};

// Pressed wins over hovered. Plain and IconOnly have no fill at rest; hovered they take
// Secondary's resting fill, pressed its hover fill.
Colours coloursOf(const Theme& t, ButtonKind kind, bool hovered, bool pressed) {
  switch (kind) {
    case ButtonKind::Primary:
      return {pressed ? t.accentPressed : hovered ? t.accentHover : t.accent, t.onAccent};
    case ButtonKind::Secondary:
      return {pressed ? t.fillPressed : hovered ? t.fillHover : t.fill, t.text};
    case ButtonKind::Plain:
      return {pressed ? t.fillHover : hovered ? t.fill : 0, t.accent};
    case ButtonKind::Destructive: {
      const uint32_t fill = pressed ? t.dangerTintPressed : hovered ? t.dangerTintHover : t.dangerTint;
      uint32_t label = t.danger;
      // The button is not told which background it lies on, so the label is adjusted for the tint
      // over each of these in turn, starting from the colour the pass before left.
      for (const uint32_t background : {t.ground, t.surface, t.raised, t.overlay}) {
        label = inkOn(label, over(fill, background), kLegibleContrast);
      }
      return {fill, label};
    }
    case ButtonKind::IconOnly:
      return {pressed ? t.fillHover : hovered ? t.fill : 0, t.text};
  }
  return {0, t.text};
}

void drawLabel(const Painter& p, float x0, float y0, float x1, float y1, ButtonKind kind, const char* label, Icon icon,
               uint32_t colour, bool compact) {
  const int d = densityIndex(p.density);
  const Type type = labelBold(p.density);
  const float cx = (x0 + x1) / 2;
  const float cy = (y0 + y1) / 2;
  if (kind == ButtonKind::IconOnly) {
    drawIcon(*p.buffer, icon, cx, cy, sizes(p.density).iconSize, colour);
    return;
  }
  // Icon and text are centred as one group and stay on one line. Text 40 wide with side 12 and gap
  // 6 makes 58, so in a button from 0 to 82 the icon starts at 12 and the text at 30.
  if (icon != Icon::None) {
    const float group = p.measure(type, label).width + kIconSide[d] + kIconGap[d];
    const float left = std::round(cx - group / 2);
    drawIcon(*p.buffer, icon, left + kIconSide[d] / 2, cy, kIconSide[d], colour);
    p.words(left + kIconSide[d] + kIconGap[d], p.baseline(type, y0, y1), type, 0, label, colour);
    return;
  }
  const float lineHeight = lineHeightOf(p, type);
  const float room = (x1 - x0) - 2 * buttonPadding(kind, p.density, compact);
  // Reverses buttonHeight's sum: with lines of 16 and an inset of 12, a height of 42 gives (42 -
  // 12 + 2) / 16 = 2. A low button could give a negative value, so it is held at 0 before the
  // unsigned cast.
  const auto maxLines =
      static_cast<uint32_t>(std::max(0.0f, std::floor((y1 - y0 - kWrapInset[d] + kLineGap) / lineHeight)));
  std::vector<std::string> lines;
  if (!isEmpty(label) && maxLines >= 2 && p.measure(type, label).width > room) {
    lines = wrapLines(p, type, label, room, maxLines);
  }
  if (lines.size() < 2) {
    p.words(cx, p.baseline(type, y0, y1), type, TVU_TEXT_CENTER, label, colour);
    return;
  }
  // Two lines of 16 make a block of 30, without the gap after the last; in a button 42 high it
  // starts at 6.
  const float block = static_cast<float>(lines.size()) * lineHeight - kLineGap;
  const float top = std::round(cy - block / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const float bandTop = top + static_cast<float>(i) * lineHeight;
    p.words(cx, p.baseline(type, bandTop, bandTop + lineHeight - kLineGap), type, TVU_TEXT_CENTER, lines[i].c_str(),
            colour);
  }
}

}  // namespace

// Apart from Plain, compact matters only at Touch density; IconOnly needs no padding because its
// width equals its height.
float buttonPadding(ButtonKind kind, Density density, bool compact) {
  const bool touch = density == Density::Touch;
  if (kind == ButtonKind::IconOnly) return 0;
  if (kind == ButtonKind::Plain) return compact ? kPlainCompactPadding : kPlainPadding[touch ? 1 : 0];
  if (!touch) return kPadding;
  return compact ? kTouchCompactPadding : kTouchPadding;
}

float buttonWidth(const Painter& p, ButtonKind kind, const char* label, Icon icon, bool compact) {
  const Sizes& s = sizes(p.density);
  if (kind == ButtonKind::IconOnly) return compact ? s.smallButtonHeight : s.buttonHeight;  // square
  const float iconRoom = icon != Icon::None ? kIconRoom[densityIndex(p.density)] : 0;
  return std::ceil(p.measure(labelBold(p.density), label).width + iconRoom +
                   2 * buttonPadding(kind, p.density, compact));
}

// Takes no icon, since drawLabel wraps only labels drawn without one.
float buttonHeight(const Painter& p, ButtonKind kind, const char* label, float width, uint32_t maxLines, bool compact) {
  const Sizes& s = sizes(p.density);
  const float base = compact ? s.smallButtonHeight : s.buttonHeight;
  if (kind == ButtonKind::IconOnly || isEmpty(label) || maxLines < 2) return base;
  const Type type = labelBold(p.density);
  const float available = width - 2 * buttonPadding(kind, p.density, compact);
  if (p.measure(type, label).width <= available) return base;
  const auto n = static_cast<float>(wrapLines(p, type, label, available, maxLines).size());
  // Two lines of 16 with an inset of 12 need 32 - 2 + 12 = 42, unless the base height is larger.
  return std::max(base, n * lineHeightOf(p, type) - kLineGap + kWrapInset[densityIndex(p.density)]);
}

void button(const Painter& p, float x0, float y0, float x1, float y1, ButtonKind kind, const char* label, Icon icon,
            const State& state, bool compact) {
  const Theme& t = *p.theme;
  const bool enabled = !state.disabled;
  const bool hovered = state.hovered && enabled;
  const bool pressed = state.pressed && enabled;
  Colours colours = coloursOf(t, kind, hovered, pressed);
  // The selection replaces the kind's fill and edge; Primary keeps its own colours even when
  // selected.
  if (kind != ButtonKind::Primary && state.selected) {
    selected(p, x0, y0, x1, y1, kCornerRadius, true, state);
    colours.label = t.accentInk;
  } else {
    if (colours.fill) p.buffer->rect(x0, y0, x1, y1, kCornerRadius, faded(colours.fill, state));
    // In high contrast, Plain and IconOnly get an outline only while hovered.
    const bool edged = kind == ButtonKind::Secondary || kind == ButtonKind::Destructive || hovered;
    if (isHighContrast(t) && edged) {
      p.buffer->stroke(x0, y0, x1, y1, kCornerRadius, faded(hovered ? t.accent : colours.label, state));
    }
  }
  drawLabel(p, x0, y0, x1, y1, kind, label, icon, faded(colours.label, state), compact);
  // Drawn last so that the ring lies over fill and label.
  if (state.focused && enabled) focusRing(p, x0, y0, x1, y1, kCornerRadius);
}

}  // namespace tvu::kit
