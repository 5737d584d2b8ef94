// Drawing the switch, the checkbox and the menu button in their states. Unlike
// buttons, a disabled widget keeps its focus ring so keyboard users see where they are.
#include "editor/kit/form_widgets.h"

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_shared.h"

namespace tvu::form {
namespace {

using kit::faded;

// Draws form widgets from the state passed in and keeps nothing between calls. Sizes that depend
// on density come in pairs picked by densityIndex, and measuring and drawing the switch and
// checkbox read the same pairs, so layout and picture agree. Each widget is painted from the
// ground up, with the focus ring last. Fills, outlines, words and icons pass through faded with
// the state, but the ring does not.
constexpr float kSwitchWidth[2] = {32, 51};
constexpr float kSwitchHeight[2] = {18, 31};
constexpr float kKnobInset = 2;
constexpr uint32_t kKnobColour = 0xFFFFFFFF;
constexpr float kCheckboxSide[2] = {16, 22};
constexpr float kCheckboxRadius = 4;
constexpr float kCheckInset = 4;
constexpr float kMenuRadius = 8;
constexpr float kChevronRoom = 18;
constexpr float kChevronGap = 14;
// Half of the chevron's side, so its right edge lands exactly on the padding. The words stop 14
// before the padding and the chevron takes 9 of that, leaving 5 between them.
constexpr float kChevronInset = 4.5f;
constexpr float kChevronSide = 9;

}  // namespace

void switchSize(kit::Density density, float* width, float* height) {
  // Either pointer may be null when only the other measure is wanted.
  if (width) *width = kSwitchWidth[kit::densityIndex(density)];
  if (height) *height = kSwitchHeight[kit::densityIndex(density)];
}

void drawSwitch(const kit::Painter& p, float x, float y, bool on, const kit::State& state) {
  const Theme& t = *p.theme;
  float w = 0;
  float h = 0;
  switchSize(p.density, &w, &h);
  const float radius = h / 2;
  // The raw state bytes: a disabled switch still shows hover and press, faded.
  uint32_t track = 0;
  if (on) {
    // Pressed is tested before hovered, because both can be set at once and the press should show.
    track = state.pressed ? t.accentPressed : state.hovered ? t.accentHover : t.accent;
  } else {
    // A press shows the same fill as rest, so only a hover without a press changes the look of a
    // switch that is off.
    track = state.hovered && !state.pressed ? t.fillHover : t.fillPressed;  // at rest the darkest neutral fill
  }
  p.buffer->rect(x, y, x + w, y + h, radius, faded(track, state));
  // In high contrast the off track gets an outline in the text colour, so its shape does not
  // depend on the fill alone.
  if (!on && isHighContrast(t)) p.buffer->stroke(x, y, x + w, y + h, radius, faded(t.text, state));
  const float knob = h - 2 * kKnobInset;
  // The knob keeps 2 from the end it rests at. In the 32 by 18 size it is 14 wide and spans 2 to
  // 16 when off and 16 to 30 when on.
  const float left = on ? x + w - kKnobInset - knob : x + kKnobInset;
  p.buffer->rect(left, y + kKnobInset, left + knob, y + kKnobInset + knob, knob / 2, faded(kKnobColour, state));
  if (state.focused) kit::focusRing(p, x, y, x + w, y + h, radius);
}

float checkboxSize(kit::Density density) { return kCheckboxSide[kit::densityIndex(density)]; }

void drawCheckbox(const kit::Painter& p, float x, float y, bool checked, const kit::State& state) {
  const Theme& t = *p.theme;
  const float s = checkboxSize(p.density);
  if (checked) {
    const uint32_t fill = state.pressed ? t.accentPressed : state.hovered ? t.accentHover : t.accent;
    p.buffer->rect(x, y, x + s, y + s, kCheckboxRadius, faded(fill, state));
    // The tick is 4 smaller than the box, so it measures 12 in the 16 box and 18 in the 22 box.
    kit::drawIcon(*p.buffer, kit::Icon::Done, x + s / 2, y + s / 2, s - kCheckInset, faded(t.onAccent, state));
  } else {
    const uint32_t fill = state.pressed ? t.fillPressed : state.hovered ? t.fillHover : t.fieldGround;
    p.buffer->rect(x, y, x + s, y + s, kCheckboxRadius, faded(fill, state));
    // Only the unchecked box has an edge, since its ground is a field's and not the accent. High
    // contrast swaps the edge colour for the text colour.
    p.buffer->stroke(x, y, x + s, y + s, kCheckboxRadius, faded(isHighContrast(t) ? t.text : t.fieldEdge, state));
  }
  if (state.focused) kit::focusRing(p, x, y, x + s, y + s, kCheckboxRadius);
}

float menuButtonWidth(const kit::Painter& p, const char* title) {
  // Starts from the width of a plain secondary button without an icon and adds 18 for the chevron.
  // Drawing keeps 14 of that clear of the words, so a title that fits the button has 4 to spare.
  return kit::buttonWidth(p, kit::ButtonKind::Secondary, title, kit::Icon::None, false) + kChevronRoom;
}

void drawMenuButton(const kit::Painter& p, float x0, float y0, float x1, float y1, const char* title,
                    const kit::State& state) {
  const Theme& t = *p.theme;
  const uint32_t fill = state.pressed ? t.fillPressed : state.hovered ? t.fillHover : t.fill;
  p.buffer->rect(x0, y0, x1, y1, kMenuRadius, faded(fill, state));
  const float padding = kit::buttonPadding(kit::ButtonKind::Secondary, p.density, false);
  const kit::Type label = kit::type(kit::TypeRole::Label, p.density);
  // The words end where the chevron's share begins. For a button from 0 to 120 with a padding of
  // 12, they run from 12 to at most 94, and the chevron is centred on 103.5 and covers 99 to 108.
  p.wordsTo(x0 + padding, p.baseline(label, y0, y1), label, title, x1 - padding - kChevronGap, faded(t.text, state));
  kit::drawIcon(*p.buffer, kit::Icon::ShowMenu, x1 - padding - kChevronInset, (y0 + y1) / 2, kChevronSide,
                faded(t.textSecondary, state));
  if (state.focused) kit::focusRing(p, x0, y0, x1, y1, kMenuRadius);
}

}  // namespace tvu::form
