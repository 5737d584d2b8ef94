// List rows, section headers, text fields, sheet headers, banners, the Run chip,
// tools, swatches and capsules.
#include "editor/kit/kit_rows.h"

#include <cstring>

#include "editor/kit/tests/kit_fixture.h"

namespace tvu::kit {
namespace {

// Draws the kit's rows, headers, fields, banners and small tools one at a time and checks the
// commands, the returned heights and the rectangles written for hit areas. Most numbers are sums
// of paddings, icon sizes and text at 7 points a byte, written out term by term so that a changed
// measure shows where it went wrong. The state's selected flag means being edited for a text
// field. Controls differ in what disabling does: rows and tool cells drop hover and focus, while a
// swatch keeps its colour and its ring.
class KitRows : public testing::KitTest {};

using testing::kRest;
// 46 bytes or 322 points, just more than the 315 the banner leaves for its message, so shortening
// this text could stop it from being clipped there.
constexpr const char* kLong = "A title much too long for the row it stands in";

TEST_F(KitRows, ListRowTitleAndUnsavedDot) {
  const Theme& t = storedLightTheme();
  listRow(fixed(), 0, 0, 200, 28, nullptr, Icon::None, false, kRest);
  ASSERT_EQ(texts().size(), 1u);
  // A row without a title still emits an empty text command, so the title can be found at its
  // place in the list.
  EXPECT_EQ(texts()[0]->text_length, 0u);
  EXPECT_EQ(texts()[0]->x0, 8);

  buffer.clear();
  listRow(fixed(), 0, 0, 200, 28, kLong, Icon::File, true, State{0, 0, 1, 0, 1});
  const TVUCommand* title = texts().at(0);
  EXPECT_EQ(title->x0, 8 + 15 + 4 + 8);
  EXPECT_EQ(title->flags, TVU_CLIP_END);
  // The unsaved dot takes 23 points from the title: 8 to the row's edge, 7 for the dot and 8
  // before it. That puts the dot's centre 11.5 from the edge.
  EXPECT_EQ(title->x1, 200 - 23);
  const auto dots = rectsIn(t.textSecondary);
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_FLOAT_EQ((dots[0]->x0 + dots[0]->x1) / 2, 200 - 11.5f);
  EXPECT_FLOAT_EQ(dots[0]->x1 - dots[0]->x0, 7);
  EXPECT_EQ(at(0).color, t.accentTint);  // selected
  for (const TVUCommand* l : ofKind(TVU_CMD_LINE)) EXPECT_EQ(l->color, t.accentInk);
  EXPECT_TRUE(hasFocusRing(0, 0, 200, 28, 6, t.accent));

  buffer.clear();
  listRow(fixed(), 0, 0, 200, 28, "Row", Icon::None, false, State{1, 1, 0, 1, 1});
  EXPECT_EQ(ofKind(TVU_CMD_RECT).size(), 0u);  // disabled: no hover, press or ring
}

TEST_F(KitRows, SectionHeaderHeights) {
  EXPECT_EQ(sectionHeader(fixed(), 0, 100, "Sprites"), 18);
  ASSERT_EQ(buffer.count, 1u);
  EXPECT_EQ(at(0).x0, 8);
  // The text's y0 is its baseline: 6 points of space above and then the ascent of 8.
  EXPECT_EQ(at(0).y0, 100 + 6 + 8);
  EXPECT_EQ(at(0).font, 1u);
  EXPECT_EQ(at(0).radius, 11);
  EXPECT_EQ(sectionHeader(fixed(Density::Touch), 0, 0, "Sprites"), 22);
}

TEST_F(KitRows, TextFieldStates) {
  const Theme& t = storedLightTheme();
  EXPECT_EQ(textField(fixed(), 0, 0, 200, "", "Name", nullptr, kRest), 28);
  EXPECT_EQ(findText("Name")->color, t.textTertiary);
  // An empty error counts as none, so no line is added to the height.
  EXPECT_EQ(textField(fixed(Density::Touch), 0, 0, 200, "hero", "Name", "", kRest), 44);

  buffer.clear();
  // The returned height includes the error: the field, a gap of 4 and one line of 10 points. A
  // caller stacking fields has to use it.
  EXPECT_EQ(textField(fixed(), 0, 0, 200, "hero", nullptr, "Taken", State{0, 0, 1, 0, 0}), 28 + 4 + 10);
  EXPECT_TRUE(rectsIn(t.accentTint).empty());  // no halo with an error
  const auto red = rectsIn(t.danger);
  ASSERT_EQ(red.size(), 2u);
  EXPECT_TRUE(outlined(*red[0]) && outlined(*red[1]));
  // The inner edge is inset by half a point, and its radius shrinks alike from 8 to 7.5.
  EXPECT_EQ(red[1]->x0, 0.5f);
  EXPECT_EQ(red[1]->radius, 7.5f);
  const TVUCommand* error = findText("Taken");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->color, t.danger);
  EXPECT_EQ(error->y0, 28 + 4 + 8);

  buffer.clear();
  textField(fixed(), 0, 0, 200, "hero", nullptr, nullptr, State{0, 0, 1, 0, 1});  // edited and focused
  // While editing, a halo 3 points outside the field and an accent edge replace the focus ring; a
  // ring as well would show the same thing twice.
  ASSERT_EQ(rectsIn(t.accentTint).size(), 1u);
  EXPECT_EQ(rectsIn(t.accentTint)[0]->x0, -3);
  EXPECT_EQ(rectsIn(t.accent).size(), 1u);  // the edge only: no focus ring
  EXPECT_EQ(findText("hero")->color, t.text);

  buffer.clear();
  textField(fixed(), 0, 0, 200, "hero", nullptr, nullptr, State{0, 0, 0, 0, 1});
  // Focus without editing gives the usual ring.
  EXPECT_TRUE(hasFocusRing(0, 0, 200, 28, 8, t.accent));
}

TEST_F(KitRows, SheetHeaderBand) {
  const Theme& t = storedLightTheme();
  for (const Density density : {Density::Regular, Density::Touch}) {
    buffer.clear();
    float close[4];
    sheetHeader(fixed(density), 0, 100, 400, kLong, State{1, 0, 0, 0, 0}, close);
    const float side = density == Density::Touch ? 44 : 28;
    EXPECT_EQ(close[0], 400 - 8 - side);
    // The band is 60 high in both densities, so its middle is at 130: the button runs from 116 to
    // 144, or from 108 to 152 for touch.
    EXPECT_EQ(close[1], 130 - side / 2);
    EXPECT_EQ(close[3], 130 + side / 2);
    // The divider is drawn last and lies within the band, in its bottom point, so the header's
    // height does not grow.
    const TVUCommand& divider = at(buffer.count - 1);
    EXPECT_EQ(divider.color, t.separator);
    EXPECT_EQ(divider.y0, 159);
    EXPECT_EQ(divider.y1, 160);
    EXPECT_EQ(rectsIn(t.fill).size(), 1u);  // hovered close button
  }
  buffer.clear();
  // The rectangle for the close button is optional; with null the title still leaves room for it.
  sheetHeader(fixed(), 0, 0, 150, kLong, kRest, nullptr);
  EXPECT_EQ(texts()[0]->x1, 150 - 8 - 28 - 8);
}

TEST_F(KitRows, BannerActionAndMessage) {
  const Theme& t = storedLightTheme();
  // Filled with ones so that the zeros below must have been written: without an action the banner
  // clears the rectangle, and no stale hit area remains.
  float action[4] = {1, 1, 1, 1};
  float close[4];
  banner(fixed(), 0, 0, 400, Status::Warning, kLong, nullptr, kRest, kRest, action, close);
  for (const float v : action) EXPECT_EQ(v, 0);
  EXPECT_EQ(close[0], 400 - 4 - 28);
  EXPECT_EQ(close[1], 4);
  const TVUCommand* message = findText(kLong);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->x0, 14 + 15 + 12);
  EXPECT_EQ(message->flags, TVU_CLIP_END);
  EXPECT_EQ(message->x1, 400 - 44);
  EXPECT_EQ(message->font, 0u);
  for (const TVUCommand* l : ofKind(TVU_CMD_LINE)) {
    // The lines belong to two icons: the status icon in the warning colour and the close icon in
    // the secondary text colour.
    EXPECT_TRUE(l->color == t.warning || l->color == t.textSecondary);
  }

  buffer.clear();
  banner(fixed(), 0, 0, 400, Status::Info, "Saved", "Undo", kRest, kRest, action, nullptr);
  const float w = 28 + 24;  // a compact secondary "Undo"
  // The action ends where the message would be clipped, at 356, and starts 52 points before it, at
  // 304.
  EXPECT_EQ(action[0], 400 - 44 - w);
  EXPECT_EQ(action[2], 400 - 44);
  // 22 points high around y 18, the same middle as that of the close button, which starts at 4 and
  // is 28 high.
  EXPECT_EQ(action[1], 7);
  EXPECT_EQ(action[3], 29);
  EXPECT_EQ(findText("Undo")->color, t.text);

  EXPECT_EQ(statusColor(t, Status::Danger), t.danger);
  // An unknown status takes the info colour.
  EXPECT_EQ(statusColor(t, static_cast<Status>(7)), t.info);
  EXPECT_EQ(bannerHeight(Density::Touch), 52);
}

TEST_F(KitRows, RunChipLayout) {
  const Theme& t = storedLightTheme();
  // 21 points before the label, 21 for "Run" and 7 after it.
  EXPECT_EQ(runChipWidth(fixed()), 49);
  // The second number is the chip's middle, not its top: 20 points of height around 50 give 40 to
  // 60.
  runChip(fixed(), 10, 50);
  EXPECT_EQ(at(0).x0, 10);
  EXPECT_EQ(at(0).x1, 59);
  EXPECT_EQ(at(0).y0, 40);
  EXPECT_EQ(at(0).y1, 60);
  EXPECT_EQ(at(0).color, t.accent);
  const TVUCommand* run = findText("Run");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->x0, 31);
  EXPECT_EQ(run->color, t.onAccent);
  EXPECT_EQ(run->radius, 12);
}

TEST_F(KitRows, ToolsSwatchesAndCapsule) {
  const Theme& t = storedLightTheme();
  // A size of 0 asks for the density's own, 32 for touch.
  swatch(fixed(Density::Touch), 0, 0, 0, 0x336699FF, State{0, 0, 0, 1, 1});
  EXPECT_EQ(at(0).x1, 32);
  EXPECT_EQ(at(0).color, 0x336699FFu);  // never faded
  EXPECT_TRUE(hasFocusRing(0, 0, 32, 32, 4, t.accent));

  buffer.clear();
  swatch(fixed(), 0, 0, 24, 0x336699FF, State{0, 0, 1, 0, 0});
  ASSERT_EQ(buffer.count, 4u);
  // Two outlines follow the swatch itself, 4 and 3 points outside it; the radius grows by the same
  // amount as the rectangle.
  EXPECT_EQ(at(2).x0, -4);
  EXPECT_EQ(at(2).radius, 8);
  EXPECT_EQ(at(3).x1, 27);
  EXPECT_EQ(at(3).color, t.text);

  buffer.clear();
  // The flag turns the divider from upright to lying. Both are centred on (50, 20): the touch one
  // reaches 14 up, the regular one 9 to the left, and both are one point thick.
  toolDivider(fixed(Density::Touch), 50, 20, false);
  toolDivider(fixed(), 50, 20, true);
  EXPECT_EQ(at(0).y0, 6);
  EXPECT_EQ(at(0).x1, 50.5f);
  EXPECT_EQ(at(1).x0, 41);
  EXPECT_EQ(at(1).y1, 20.5f);

  buffer.clear();
  toolCell(fixed(), 0, 0, 28, 28, Icon::Pencil, State{1, 0, 0, 1, 1});
  EXPECT_TRUE(ofKind(TVU_CMD_RECT).empty());  // disabled: no hover fill and no ring
  for (const TVUCommand* l : ofKind(TVU_CMD_LINE)) EXPECT_EQ(l->color, faded(t.text, State{0, 0, 0, 1, 0}));

  buffer.clear();
  capsule(fixed(), 0, 0, 100, 30);
  ASSERT_EQ(buffer.count, 6u);  // four shadow layers, the fill and the outline
  EXPECT_EQ(at(4).color, t.overlay);
  // Half of the height of 30, which makes the ends round.
  EXPECT_EQ(at(4).radius, 15);
  EXPECT_TRUE(outlined(at(5)));
  EXPECT_EQ(toolStripPadding(Density::Touch), 4);
  EXPECT_EQ(toolStripSpacing(Density::Regular), 2);
}

}  // namespace
}  // namespace tvu::kit
