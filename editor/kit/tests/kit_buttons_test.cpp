// Decorations, push buttons and segmented controls, read from the command buffer.
#include "editor/kit/kit_buttons.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "editor/kit/tests/kit_fixture.h"

namespace tvu::kit {
namespace {

// Draws shadows, buttons and segmented controls into the fixture's command buffer and checks the
// commands, often by index, so the order of drawing is part of what is tested. Sizes follow by
// hand from the fixed metrics of 7 points a byte or from a table of widths. Commands pile up until
// buffer.clear(), so a test clears before it draws the next case. Pointers from findText and at()
// lead into the buffer and are read before that. The high contrast theme sets system colours that
// last until TearDown, so tests turn to it last.
class KitButtons : public testing::KitTest {};
using testing::TableMeasurer;

using testing::kRest;

TEST_F(KitButtons, FloatingShadowLayersPerTheme) {
  struct Case {
    const Theme* theme;
    float grows[4];
    float offsets[4];
    uint32_t alphas[4];
  };
  // From the widest layer to the tightest: the layers shrink and move down while their alpha
  // rises, which makes the shadow denser near the panel.
  const Case cases[] = {
      {&storedLightTheme(), {8, 5.5f, 3, 0.5f}, {2.4f, 3.3f, 4.2f, 5.1f}, {4, 5, 7, 11}},
      {&storedDarkTheme(), {10, 7, 4, 1}, {3.2f, 4.4f, 5.6f, 6.8f}, {13, 18, 26, 38}},
  };
  for (const Case& c : cases) {
    buffer.clear();
    floatingShadow(fixed(Density::Regular, c.theme), 10, 20, 110, 70, 16);
    ASSERT_EQ(buffer.count, 4u);
    for (uint32_t i = 0; i < 4; ++i) {
      const TVUCommand& r = at(i);
      EXPECT_EQ(r.kind, TVU_CMD_RECT);
      EXPECT_FALSE(outlined(r));
      EXPECT_FLOAT_EQ(r.x0, 10 - c.grows[i]);
      EXPECT_FLOAT_EQ(r.x1, 110 + c.grows[i]);
      // The offset moves both edges down alike. The first light layer runs from 20 - 8 + 2.4 =
      // 14.4 to 70 + 8 + 2.4 = 80.4.
      EXPECT_FLOAT_EQ(r.y0, 20 - c.grows[i] + c.offsets[i]);
      EXPECT_FLOAT_EQ(r.y1, 70 + c.grows[i] + c.offsets[i]);
      // The radius grows as much as the rectangle, which keeps the corners concentric with the
      // panel's.
      EXPECT_FLOAT_EQ(r.radius, 16 + c.grows[i]);
      EXPECT_EQ(r.color, c.alphas[i]) << "layer " << i;  // black
    }
  }
  buffer.clear();
  floatingShadow(fixed(Density::Regular, highContrast()), 0, 0, 10, 10, 4);
  ASSERT_EQ(buffer.count, 4u);
  // High contrast hides the shadow by alpha 0 but still emits its four commands, so the indices of
  // whatever is drawn after it stay the same.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(at(i).color & 0xFF, 0u);
}

TEST_F(KitButtons, ButtonSizes) {
  const Painter regular = fixed();
  const Painter touch = fixed(Density::Touch);
  // An icon-only button is as wide as it is high and ignores its label; the last argument asks for
  // the compact size.
  EXPECT_EQ(buttonWidth(regular, ButtonKind::IconOnly, "a long label", Icon::Add, false), 28);
  EXPECT_EQ(buttonWidth(regular, ButtonKind::IconOnly, "a long label", Icon::Add, true), 22);
  EXPECT_EQ(buttonWidth(touch, ButtonKind::IconOnly, nullptr, Icon::Add, false), 44);
  EXPECT_EQ(buttonWidth(touch, ButtonKind::IconOnly, nullptr, Icon::Add, true), 36);
  EXPECT_EQ(buttonWidth(regular, ButtonKind::Plain, "OK", Icon::None, true), 30);
  // 14 for the two letters, 18 for the icon of 12 with its gap of 6, and 12 of padding on both
  // sides.
  EXPECT_EQ(buttonWidth(regular, ButtonKind::Primary, "OK", Icon::Add, false), 14 + 18 + 24);
  EXPECT_EQ(buttonWidth(touch, ButtonKind::Secondary, "OK", Icon::None, true), 14 + 28);
  EXPECT_EQ(buttonPadding(ButtonKind::Plain, Density::Touch, false), 12);
  EXPECT_EQ(buttonPadding(ButtonKind::Destructive, Density::Touch, false), 18);

  // "Ag" is 11 + 3 high: a line is 16 points.
  TableMeasurer tall;
  tall.ascent = 11;
  tall.descent = 3;
  const Painter p = measured(tall);
  const char* label = "aaaa bbbb cccc";  // 98 points
  // With one line allowed the label may be too wide, yet the height stays that of a plain button.
  EXPECT_EQ(buttonHeight(p, ButtonKind::Primary, label, 60, 1, false), 28);
  EXPECT_EQ(buttonHeight(p, ButtonKind::Primary, label, 122, 3, false), 28);  // fits in 122 - 24
  // Padding leaves 60 - 24 = 36 points, room for one word of 28 but not two, so three lines: 3 *
  // 16 - 2 + 12 = 58. The 2 is the line gap that the last line does not need.
  EXPECT_EQ(buttonHeight(p, ButtonKind::Primary, label, 60, 3, false), 58);   // three lines of 16
  // Three lines would be needed, but the limit of two sets the height.
  EXPECT_EQ(buttonHeight(p, ButtonKind::Primary, label, 60, 2, true), 2 * 16 - 2 + 12);
  EXPECT_EQ(buttonHeight(p, ButtonKind::IconOnly, label, 10, 3, false), 28);
  EXPECT_EQ(buttonHeight(p, ButtonKind::Primary, "", 10, 3, false), 28);
}

TEST_F(KitButtons, ButtonSelectionAndDisabledState) {
  const Theme& t = storedLightTheme();
  const Painter p = fixed();
  // The State values are hovered, pressed, selected, disabled, focused. A selected primary button
  // looks as it does at rest, since its fill is the accent already.
  button(p, 0, 0, 80, 28, ButtonKind::Primary, "Go", Icon::None, State{0, 0, 1, 0, 0}, false);
  ASSERT_EQ(buffer.count, 2u);
  EXPECT_EQ(at(0).color, t.accent);
  EXPECT_EQ(at(1).color, t.onAccent);
  EXPECT_EQ(at(1).flags, TVU_TEXT_CENTER);
  // Centred text is anchored at its middle, so x0 is half of the width of 80.
  EXPECT_EQ(at(1).x0, 40);
  EXPECT_TRUE(rectsIn(t.accentTint).empty());

  buffer.clear();
  button(p, 0, 0, 80, 28, ButtonKind::Secondary, "Go", Icon::None, State{0, 0, 1, 0, 0}, false);
  ASSERT_EQ(buffer.count, 3u);
  EXPECT_EQ(at(0).color, t.accentTint);
  EXPECT_TRUE(outlined(at(1)));
  EXPECT_EQ(at(1).color, t.accentOutline);
  EXPECT_EQ(at(2).color, t.accentInk);

  buffer.clear();
  // Disabled wins over hover and focus: the fill is the resting accent at 40 percent, 255 becoming
  // 102 or 0x66, and no ring is drawn.
  button(p, 0, 0, 80, 28, ButtonKind::Primary, "Go", Icon::None, State{1, 0, 0, 1, 1}, false);
  ASSERT_EQ(buffer.count, 2u);
  EXPECT_EQ(at(0).color, faded(t.accent, State{0, 0, 0, 1, 0}));
  EXPECT_EQ(at(0).color & 0xFF, 0x66u);
  EXPECT_FALSE(anyFocusRing(t.accent));

  buffer.clear();
  button(p, 0, 0, 80, 28, ButtonKind::Plain, "Go", Icon::None, State{0, 1, 0, 0, 1}, false);
  EXPECT_EQ(at(0).color, t.fillHover);  // a pressed plain button
  EXPECT_TRUE(hasFocusRing(0, 0, 80, 28, 8, t.accent));

  // High contrast outlines secondary buttons in their label colour, hovered ones in the accent.
  const Theme* contrast = highContrast();
  buffer.clear();
  button(fixed(Density::Regular, contrast), 0, 0, 80, 28, ButtonKind::Secondary, "Go", Icon::None, kRest, false);
  ASSERT_TRUE(outlined(at(1)));
  EXPECT_EQ(at(1).color, contrast->text);
  buffer.clear();
  button(fixed(Density::Regular, contrast), 0, 0, 80, 28, ButtonKind::Plain, "Go", Icon::None, State{1, 0, 0, 0, 0},
         false);
  ASSERT_TRUE(outlined(at(1)));
  EXPECT_EQ(at(1).color, contrast->accent);
}

TEST_F(KitButtons, DestructiveLabelStaysLegible) {
  for (int which = 0; which < 3; ++which) {
    // Last, as it sets the system colours for the rest of the test.
    const Theme* theme = which == 0 ? &storedLightTheme() : which == 1 ? &storedDarkTheme() : highContrast();
    for (const State& state : {kRest, State{1, 0, 0, 0, 0}, State{1, 1, 0, 0, 0}}) {
      buffer.clear();
      button(fixed(Density::Regular, theme), 0, 0, 80, 28, ButtonKind::Destructive, "Delete", Icon::None, state, false);
      const TVUCommand* fill = &at(0);
      const TVUCommand* label = findText("Delete");
      ASSERT_NE(label, nullptr);
      // Alpha is forced to full, so that the test for pure white or black and the ratio look at
      // the colour alone.
      const uint32_t ink = label->color | 0xFF;
      const bool extreme = ink == 0xFFFFFFFF || ink == 0x000000FF;
      // The fill may be translucent, so it is first laid over the overlay colour it would stand
      // on. Inks other than pure white and black must reach a ratio of 4.5.
      EXPECT_TRUE(extreme || contrastRatio(ink, over(fill->color, theme->overlay)) >= 4.5f)
          << std::hex << ink << " on " << fill->color;
    }
  }
}

TEST_F(KitButtons, ButtonContentPlacement) {
  const Painter p = fixed();
  const uint32_t accent = storedLightTheme().accent;
  // Icon and label centred as one group: 14 + 12 + 6 = 32 wide around 50.
  button(p, 0, 0, 100, 28, ButtonKind::Plain, "OK", Icon::Add, kRest, false);
  const TVUCommand* label = findText("OK");
  ASSERT_NE(label, nullptr);
  // The group starts at 50 - 16 = 34; the label follows the icon and the gap, at 52. It is
  // anchored at its left end, hence no centre flag.
  EXPECT_EQ(label->x0, 34 + 12 + 6);
  EXPECT_EQ(label->flags, 0);
  EXPECT_EQ(label->color, accent);

  // A label too wide for one line wraps into centred bands of 12 (10 + 2) points.
  buffer.clear();
  button(p, 0, 0, 60, 40, ButtonKind::Secondary, "aaaa bbbb", Icon::None, kRest, false);
  const TVUCommand* first = findText("aaaa");
  const TVUCommand* second = findText("bbbb");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->x0, 30);
  EXPECT_EQ(first->y0, 17);  // block 22 tall from round(20 - 11) = 9: band 9..19
  // The second band is 21 to 31, so its baseline is (21 + 31 + 8 - 2) / 2 = 29.
  EXPECT_EQ(second->y0, 29);
}

TEST_F(KitButtons, SegmentedLayoutAndPadding) {
  TableMeasurer m;
  m.widths = {{"Tiles", 30}, {"Objects", 50}};
  const Painter p = measured(m);
  const char* labels[] = {"Tiles", "Objects"};
  float rects[8];
  // A last argument of 0 sets no limit, so the padding is the full 10 a side: 2 + 50 + 2 + 70 + 2
  // = 126.
  EXPECT_EQ(segmentedLayout(p, 100, 10, labels, 2, rects, 0), 126);
  // Four values a segment: left, top, right, bottom, inset by 2 from the track, with 2 between the
  // segments.
  const float expected[8] = {102, 12, 152, 32, 154, 12, 224, 32};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rects[i], expected[i]) << i;

  // 100 points leave (100 - 6 - 80) / 4 = 3.5 a side: the padding stops at 4.
  EXPECT_EQ(segmentedLayout(p, 0, 0, labels, 2, rects, 100), 2 + 38 + 2 + 58 + 2);
  // 110 points leave 6: the padding shrinks to 6.
  EXPECT_EQ(segmentedLayout(p, 0, 0, labels, 2, rects, 110), 2 + 42 + 2 + 62 + 2);

  const char* out[2];
  // One slot of 32 bytes a label. An entry of out points to the caller's own label if it fits,
  // else into this array, so both must live as long as out is used.
  char shortened[2 * 32];
  segmentLabels(p, labels, 2, 102, out, shortened, 32);  // 80 + 6 + 16 fit exactly
  EXPECT_EQ(out[0], labels[0]);
  EXPECT_EQ(out[1], labels[1]);
  // 82 points: each label gets floor(76 / 2) - 8 = 30; only the wider one is shortened.
  segmentLabels(p, labels, 2, 82, out, shortened, 32);
  EXPECT_EQ(out[0], labels[0]);
  EXPECT_EQ(out[1], shortened + 32);
  // Unknown texts measure 7 a byte and the ellipsis has three bytes: "O" with it is 28 and fits in
  // 30, one more letter would make 35.
  EXPECT_STREQ(out[1], "O\u2026");
  segmentLabels(p, labels, 2, 70, out, shortened, 32);  // 24 each
  // floor((70 - 6) / 2) - 8 = 24 holds the ellipsis of 21 but no letter beside it, which would
  // make 28.
  EXPECT_STREQ(out[0], "\u2026");
}

TEST_F(KitButtons, SegmentedDrawsAtMostSixteenSegments) {
  const Theme& t = storedLightTheme();
  const Painter p = fixed();
  // Four bytes hold the longest name, "s19", and its terminator.
  char names[20][4];
  const char* labels[20];
  for (int i = 0; i < 20; ++i) {
    std::snprintf(names[i], sizeof names[i], "s%d", i);
    labels[i] = names[i];
  }
  // After the count come the selected, hovered and pressed segments, the disabled flag, the
  // focused segment and the width limit; -1 stands for no segment.
  segmented(p, 0, 0, labels, 20, -1, -1, -1, false, -1, 0);
  EXPECT_EQ(texts().size(), 16u);
  // With nothing selected no label is dimmed; dimming only sets the others apart from a selected
  // one, as the next case shows.
  for (const TVUCommand* c : texts()) EXPECT_EQ(c->color, t.text);
  EXPECT_EQ(findText("s16"), nullptr);

  buffer.clear();
  segmented(p, 0, 0, labels, 3, 1, 2, -1, false, 0, 0);
  const uint32_t dim = findText("s0")->color;
  EXPECT_NE(dim, t.text);
  // The track's fill is laid over the ground before the ratio is taken, as the dimmed label has to
  // stay readable on what is really seen.
  EXPECT_GE(contrastRatio(dim, over(t.fill, t.ground)), 4.5f);
  EXPECT_EQ(findText("s1")->color, t.text);  // selected
  EXPECT_EQ(findText("s1")->font, 1u);
  EXPECT_EQ(findText("s2")->color, t.text);  // hovered
  EXPECT_EQ(findText("s2")->font, 2u);
  EXPECT_EQ(rectsIn(t.segmentSelected).size(), 1u);
  EXPECT_EQ(rectsIn(0x00000026).size(), 1u);  // the drop under the selected segment
  EXPECT_TRUE(anyFocusRing(t.accent));

  buffer.clear();
  segmented(p, 0, 0, labels, 3, 1, 2, 2, true, 0, 0);
  // Track, drop and selected segment only: no hover or press fill.
  EXPECT_EQ(ofKind(TVU_CMD_RECT).size(), 3u);
  EXPECT_EQ(at(0).color, faded(t.fill, State{0, 0, 0, 1, 0}));
  EXPECT_FALSE(anyFocusRing(t.accent));
  // Segment 2 is passed as hovered and pressed, but in a disabled control it gets the dimmed
  // colour of an unselected one, faded. The value of dim was copied out before the clear.
  EXPECT_EQ(findText("s2")->color, faded(dim, State{0, 0, 0, 1, 0}));
}

}  // namespace
}  // namespace tvu::kit
