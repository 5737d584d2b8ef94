// Switches, checkboxes and menu buttons in their states.
#include "editor/kit/form_widgets.h"

#include "editor/kit/tests/kit_fixture.h"

namespace tvu::form {
namespace {

using kit::Density;
using kit::State;
// Draws each widget into the fixture's command buffer and reads the commands back by position, by
// kind or by colour. Expected colours come from the stored light theme or the high contrast one,
// so a changed theme value does not break the tests while a wrong choice of theme field does.
// Positions count from the start of the buffer, which is why it is cleared between two drawings in
// one test.
class FormWidgets : public kit::testing::KitTest {};

using kit::testing::kRest;
// The fourth flag disables and the fifth gives focus; in the cases below the first is hover and
// the second press.
constexpr State kDisabled{0, 0, 0, 1, 0};
constexpr State kDisabledFocused{0, 0, 0, 1, 1};

TEST_F(FormWidgets, SwitchGeometryPerDensity) {
  struct Case {
    Density density;
    bool on;
    float width, height, knob, knobLeft;
  };
  // The knob keeps 2 points from the track's edge at either end. Switched on, its left is width -
  // knob - 2: 32 - 14 - 2 = 16 for Regular and 51 - 27 - 2 = 22 for Touch.
  const Case cases[] = {
      {Density::Regular, false, 32, 18, 14, 2},
      {Density::Regular, true, 32, 18, 14, 16},
      {Density::Touch, false, 51, 31, 27, 2},
      {Density::Touch, true, 51, 31, 27, 22},
  };
  for (const Case& c : cases) {
    buffer.clear();
    drawSwitch(fixed(c.density), 100, 50, c.on, kRest);
    ASSERT_EQ(buffer.count, 2u);
    const TVUCommand& track = at(0);
    const TVUCommand& knob = at(1);
    EXPECT_EQ(track.x1 - track.x0, c.width);
    EXPECT_EQ(track.y1 - track.y0, c.height);
    EXPECT_EQ(track.radius, c.height / 2);
    EXPECT_EQ(knob.x0, 100 + c.knobLeft);
    // The inset from the top is 2 in both densities: (18 - 14) / 2 and (31 - 27) / 2.
    EXPECT_EQ(knob.y0, 52);
    EXPECT_EQ(knob.x1 - knob.x0, c.knob);
    EXPECT_EQ(knob.y1 - knob.y0, c.knob);
    EXPECT_EQ(knob.color, 0xFFFFFFFFu);
  }
  // Layout asks for the size without drawing, so it has to agree with the track drawn above.
  float w = 0, h = 0;
  switchSize(Density::Touch, &w, &h);
  EXPECT_EQ(w, 51);
  EXPECT_EQ(h, 31);
}

TEST_F(FormWidgets, SwitchColoursFollowTheRawState) {
  const Theme& t = storedLightTheme();
  struct Case {
    bool on;
    State state;
    uint32_t track;
  };
  // Disabling does not reset the colour to the rest one: the last case is hovered, pressed and
  // disabled, and gets the pressed accent faded.
  const Case cases[] = {
      {false, kRest, t.fillPressed},  // at rest the darkest neutral fill
      {false, State{1, 0, 0, 0, 0}, t.fillHover},
      {false, State{1, 1, 0, 0, 0}, t.fillPressed},
      {true, kRest, t.accent},
      {true, State{1, 0, 0, 0, 0}, t.accentHover},
      {true, State{1, 1, 0, 1, 0}, faded(t.accentPressed, kDisabled)},
  };
  for (const Case& c : cases) {
    buffer.clear();
    drawSwitch(fixed(), 0, 0, c.on, c.state);
    EXPECT_EQ(at(0).color, c.track);
  }
  buffer.clear();
  drawSwitch(fixed(), 0, 0, true, kDisabled);
  // Alpha is the low byte, and 0x66 is 102 of 255, or 40 %. The knob fades by the same amount as
  // the track.
  EXPECT_EQ(at(0).color & 0xFF, 0x66u);
  EXPECT_EQ(at(1).color, 0xFFFFFF66u);
}

TEST_F(FormWidgets, DisabledWidgetsKeepTheirFocusRing) {
  const uint32_t accent = storedLightTheme().accent;
  drawSwitch(fixed(), 0, 0, false, kDisabledFocused);
  EXPECT_TRUE(hasFocusRing(0, 0, 32, 18, 9, accent));
  buffer.clear();
  drawCheckbox(fixed(), 0, 0, true, kDisabledFocused);
  EXPECT_TRUE(hasFocusRing(0, 0, 16, 16, 4, accent));
  buffer.clear();
  drawMenuButton(fixed(), 0, 0, 120, 28, "Size", kDisabledFocused);
  EXPECT_TRUE(hasFocusRing(0, 0, 120, 28, 8, accent));
  buffer.clear();
  // The same button without the focus flag, to show that the ring comes from focus and not from
  // being disabled.
  drawMenuButton(fixed(), 0, 0, 120, 28, "Size", kDisabled);
  EXPECT_FALSE(anyFocusRing(accent));
}

TEST_F(FormWidgets, CheckboxFillAndOutline) {
  const Theme& t = storedLightTheme();
  drawCheckbox(fixed(), 10, 10, false, kRest);
  // Unchecked, the box is two commands in a fixed order: the ground first, then the outline over
  // it.
  ASSERT_EQ(buffer.count, 2u);
  EXPECT_EQ(at(0).color, t.fieldGround);
  EXPECT_FALSE(outlined(at(0)));
  EXPECT_EQ(at(1).color, t.fieldEdge);
  EXPECT_TRUE(outlined(at(1)));

  buffer.clear();
  drawCheckbox(fixed(), 10, 10, true, kRest);
  EXPECT_EQ(at(0).color, t.accent);
  // A checked box is solid accent, so the outline has to be gone and not just recoloured.
  for (const TVUCommand* r : ofKind(TVU_CMD_RECT)) EXPECT_FALSE(outlined(*r));
  EXPECT_FALSE(ofKind(TVU_CMD_LINE).empty());  // the check mark
  for (const TVUCommand* l : ofKind(TVU_CMD_LINE)) EXPECT_EQ(l->color, t.onAccent);

  buffer.clear();
  const Theme* contrast = highContrast();
  drawCheckbox(fixed(Density::Touch, contrast), 0, 0, false, kRest);
  EXPECT_EQ(at(0).x1, 22);
  // High contrast outlines the box in the text colour in place of fieldEdge.
  EXPECT_EQ(at(1).color, contrast->text);
}

TEST_F(FormWidgets, MenuButtonClipsBeforeTheChevron) {
  const Theme& t = storedLightTheme();
  // Four letters of 7 make 28; the other 42 points are padding and room for the chevron.
  EXPECT_EQ(menuButtonWidth(fixed(), "Size"), 28 + 24 + 18);
  drawMenuButton(fixed(), 0, 0, 100, 28, "A title far too long for the button", kRest);
  const TVUCommand* title = texts().at(0);
  EXPECT_EQ(title->x0, 12);
  EXPECT_EQ(title->flags, TVU_CLIP_END);
  // The title may run from 12 to 74. The chevron's lines start at 79 or later, so the two cannot
  // touch.
  EXPECT_EQ(title->x1, 100 - 26);
  EXPECT_EQ(at(0).color, t.fill);
  for (const TVUCommand* l : ofKind(TVU_CMD_LINE)) {
    EXPECT_EQ(l->color, t.textSecondary);
    EXPECT_GE(l->x0, 100 - 12 - 4.5f - 4.5f);  // the chevron sits right of the title's edge
  }
}

}  // namespace
}  // namespace tvu::form
