// The painter's text operations, type scale, sizes and fading, and the icons' commands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "editor/kit/kit_painter.h"
#include "editor/base/l10n.h"

namespace tvu::kit {
namespace {

// Checks the painter below the level of controls: measuring and baselines, the tables of type and
// sizes, fading, text commands and the icons' geometry. A platform without a measure function
// gives fixed metrics of 7 points a byte, while tenPerByte shows when the platform is really
// asked. Commands gather in the fixture's buffer and are read by index, so tests that draw several
// things either count on or clear in between. Values outside an enum are passed on purpose, to pin
// what they fall back to.
class Kit : public ::testing::Test {
 protected:
  void SetUp() override { buffer.init(nullptr); }
  void TearDown() override { buffer.destroy(); }
  Painter fixed() { return painter(buffer, storedLightTheme(), TVUPlatform{nullptr, nullptr}, Density::Regular); }
  CommandBuffer buffer;
};

// A measurer that gives 10 points a byte, ascent 12 and descent 4, and counts its calls.
TVUTextMetrics tenPerByte(void* context, uint32_t, const char*, uint32_t length, float) {
  // The context is the test's own counter, passed through the platform untouched.
  ++*static_cast<int*>(context);
  return TVUTextMetrics{10.0f * static_cast<float>(length), 12, 4};
}

TEST_F(Kit, FixedMetricsAndBaseline) {
  const Painter p = fixed();
  const Type body = type(TypeRole::Body, Density::Regular);
  const TVUTextMetrics abc = p.measure(body, "abc");
  EXPECT_EQ(abc.width, 21);
  EXPECT_EQ(abc.ascent, 8);
  EXPECT_EQ(abc.descent, 2);
  EXPECT_EQ(p.measure(body, nullptr).width, 0);
  // Missing text has no width but keeps its ascent, so a line's height does not depend on having
  // words.
  EXPECT_EQ(p.measure(body, nullptr).ascent, 8);
  // With a length given only that many bytes count: 2 * 7, not 6 * 7.
  EXPECT_EQ(p.measure(body, "abcdef", 2).width, 14);
  // (0 + 20 + 8 - 2) / 2 = 13: ascent and descent together are centred in the band, and the result
  // is a whole point.
  EXPECT_EQ(p.baseline(body, 0, 20), 13);
  // (y0 + y1 + 8 - 2) / 2 = 12.5 and -12.5: halves go away from zero.
  EXPECT_EQ(p.baseline(body, 0, 19), 13);
  EXPECT_EQ(p.baseline(body, -31, 0), -13);

  int calls = 0;
  const Painter measured = painter(buffer, storedLightTheme(), TVUPlatform{&calls, tenPerByte}, Density::Regular);
  EXPECT_EQ(measured.measure(body, "abcd").width, 40);
  EXPECT_EQ(measured.baseline(body, 0, 20), 14);  // (20 + 12 - 4) / 2
  // One call for measure and one for baseline, which needs the ascent and descent and asks for
  // them itself.
  EXPECT_EQ(calls, 2);
}

TEST_F(Kit, TypeScaleSizesAndFading) {
  const Type body = type(TypeRole::Body, Density::Regular);
  // A role outside the enum gets the body type rather than reading past the scale.
  EXPECT_EQ(type(static_cast<TypeRole>(9), Density::Regular).font, body.font);
  EXPECT_EQ(type(static_cast<TypeRole>(9), Density::Regular).size, body.size);
  EXPECT_EQ(type(TypeRole::LargeTitle, Density::Touch).size, 34);
  EXPECT_EQ(type(TypeRole::MonoSmall, Density::Regular).font, 10u);
  EXPECT_EQ(type(TypeRole::Title, static_cast<Density>(2)).size, 17);  // any value but Touch is Regular
  EXPECT_EQ(labelBold(Density::Touch).font, 1u);
  EXPECT_EQ(labelBold(Density::Touch).size, 15);
  // The addresses are compared: an unknown density gets the very same table as Regular, not an
  // equal copy.
  EXPECT_EQ(&sizes(static_cast<Density>(2)), &sizes(Density::Regular));
  EXPECT_EQ(sizes(Density::Touch).buttonHeight, 44);
  EXPECT_EQ(sizes(Density::Touch).barHeight, 44);
  EXPECT_EQ(sizes(Density::Regular).barHeight, 32);
  EXPECT_EQ(sizes(Density::Regular).touchBarHeight, 0);
  EXPECT_EQ(sizes(Density::Regular).dotSize, 7);

  const State disabled{0, 0, 0, 1, 0};
  const State enabled{1, 1, 1, 0, 1};
  // Only alpha changes, to 40 percent: 0x80 is 128, 51.2 rounds to 51, which is 0x33.
  EXPECT_EQ(faded(0x11223380, disabled), 0x11223333u);
  EXPECT_EQ(faded(0x112233FF, disabled), 0x11223366u);
  // All the other states are set here, which shows that disabled alone causes fading.
  EXPECT_EQ(faded(0x11223380, enabled), 0x11223380u);
}

TEST_F(Kit, WordsAndClippedWords) {
  const Painter p = fixed();
  const Type label = type(TypeRole::Label, Density::Regular);
  // Null and empty words add no command at all, so a caller need not test its text first.
  p.words(5, 10, label, TVU_TEXT_CENTER, nullptr, 0x000000FF);
  p.words(5, 10, label, TVU_TEXT_CENTER, "", 0x000000FF);
  EXPECT_EQ(buffer.count, 0u);
  p.words(5, 10, label, TVU_TEXT_CENTER, "Run", 0x000000FF);
  ASSERT_EQ(buffer.count, 1u);
  EXPECT_EQ(buffer.commands[0].flags, TVU_TEXT_CENTER);
  EXPECT_EQ(buffer.commands[0].font, label.font);
  // A text command carries its size in the radius field.
  EXPECT_EQ(buffer.commands[0].radius, label.size);

  p.wordsTo(10, 20, label, "abcd", 38, 0x000000FF);  // 28 points in 28
  const TVUCommand& fits = buffer.commands[1];
  // Text that fills the space exactly counts as fitting, so it has no clip flag and x1 stays at
  // the start instead of marking an edge.
  EXPECT_EQ(fits.flags, 0);
  EXPECT_EQ(fits.x1, 10);
  p.wordsTo(10, 20, label, "abcde", 38, 0x000000FF);  // 35 points in 28
  const TVUCommand& clipped = buffer.commands[2];
  EXPECT_EQ(clipped.flags, TVU_CLIP_END);
  EXPECT_EQ(clipped.x1, 38);
  // This form takes a length before the right edge. The edge of 5 lies left of the start and the
  // length is 0, yet a text command is added, unlike with words().
  p.wordsTo(10, 20, label, "abc", 0, 5, 0x000000FF);
  EXPECT_EQ(buffer.count, 4u);
  EXPECT_EQ(buffer.commands[3].kind, TVU_CMD_TEXT);
  EXPECT_EQ(buffer.commands[3].text_length, 0u);
}

// The expected ends and stroke width of one line command; the width is compared with the command's
// radius field.
struct Segment {
  float x0, y0, x1, y1, width;
};

void expectLines(const CommandBuffer& b, std::initializer_list<Segment> lines) {
  // Stops here on a wrong count, since the loop takes one command for each expected line and would
  // otherwise read past those drawn.
  ASSERT_EQ(b.count, lines.size());
  uint32_t i = 0;
  for (const Segment& s : lines) {
    const TVUCommand& c = b.commands[i++];
    EXPECT_EQ(c.kind, TVU_CMD_LINE);
    EXPECT_FLOAT_EQ(c.x0, s.x0);
    EXPECT_FLOAT_EQ(c.y0, s.y0);
    EXPECT_FLOAT_EQ(c.x1, s.x1);
    EXPECT_FLOAT_EQ(c.y1, s.y1);
    EXPECT_FLOAT_EQ(c.radius, s.width);
    EXPECT_EQ(c.color, 0x123456FFu);
  }
}

TEST_F(Kit, IconGeometry) {
  drawIcon(buffer, Icon::Close, 8, 8, 16, 0x123456FF);
  expectLines(buffer, {{4, 4, 12, 12, 1.5f}, {12, 4, 4, 12, 1.5f}});
  buffer.clear();
  drawIcon(buffer, Icon::Close, 16, 16, 32, 0x123456FF);
  // Twice the size doubles the stroke as well as the coordinates, so the icon keeps its weight.
  expectLines(buffer, {{8, 8, 24, 24, 3}, {24, 8, 8, 24, 3}});
  buffer.clear();

  drawIcon(buffer, Icon::Run, 8, 8, 16, 0x123456FF);
  // The triangle is filled with upright strokes half a point wide, from x 3.25 to 3.25 + 20 * 0.5
  // = 13.25.
  ASSERT_EQ(buffer.count, 21u);
  for (uint32_t i = 0; i < buffer.count; ++i) {
    const TVUCommand& c = buffer.commands[i];
    EXPECT_EQ(c.x0, c.x1);  // vertical
    EXPECT_FLOAT_EQ(c.x0, 3.25f + 0.5f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(c.y0 + c.y1, 16);  // centred on the triangle's middle
    EXPECT_EQ(c.radius, 0.5f);
  }
  // The last stroke is shorter than the first: the triangle points to the right.
  EXPECT_LT(buffer.commands[20].y1 - buffer.commands[20].y0, buffer.commands[0].y1 - buffer.commands[0].y0);
  buffer.clear();
  drawIcon(buffer, Icon::Run, 16, 16, 32, 0x123456FF);
  // Here a larger icon takes more strokes instead of only thicker ones: twice the size, twice the
  // count.
  EXPECT_EQ(buffer.count, 42u);
  buffer.clear();

  struct Count {
    Icon icon;
    uint32_t commands;
  };
  // Exact counts catch a part that was lost or drawn twice, even where no coordinates are checked.
  for (const Count& c : {Count{Icon::Restart, 19}, Count{Icon::Settings, 10}, Count{Icon::Select, 16},
                         Count{Icon::Fill, 12}, Count{Icon::Move, 10}, Count{Icon::Offline, 2 * 6 + 2}}) {
    buffer.clear();
    drawIcon(buffer, c.icon, 8, 8, 16, 0x123456FF);
    EXPECT_EQ(buffer.count, c.commands) << static_cast<int>(c.icon);
  }
  buffer.clear();
  drawIcon(buffer, Icon::Restart, 8, 8, 16, 0x123456FF);
  // The arc starts at angle -1.9 on radius 5.2 around (8, 8.5).
  EXPECT_FLOAT_EQ(buffer.commands[0].x0, 8 + 5.2f * std::sin(-1.9f));
  // Angles run clockwise from the top, hence sine for x and minus cosine for y. The start is near
  // (3.08, 10.18), left of the centre and below it.
  EXPECT_FLOAT_EQ(buffer.commands[0].y0, 8.5f - 5.2f * std::cos(-1.9f));
  // Commands 0 to 16 form the arc, which ends at angle 3.0; the remaining two of the 19 come after
  // it.
  EXPECT_FLOAT_EQ(buffer.commands[16].x1, 8 + 5.2f * std::sin(3.0f));
  buffer.clear();
  drawIcon(buffer, Icon::Settings, 8, 8, 16, 0x123456FF);
  EXPECT_EQ(buffer.commands[0].flags, TVU_RECT_OUTLINE);
  EXPECT_EQ(buffer.commands[9].radius, 4.4f);
}

TEST_F(Kit, IconsThatDrawNothing) {
  // Run is the telling icon here, as its number of strokes grows with the size: zero, negative,
  // not-a-number and infinite sizes must all end without a command.
  for (float size : {0.0f, -16.0f, NAN, INFINITY}) drawIcon(buffer, Icon::Run, 8, 8, size, 0x123456FF);
  drawIcon(buffer, Icon::None, 8, 8, 16, 0x123456FF);
  drawIcon(buffer, static_cast<Icon>(49), 8, 8, 16, 0x123456FF);
  EXPECT_EQ(buffer.count, 0u);
  // The icons run from 1 to 48; 0 is None and 49, tried above, is the first value past the end.
  for (int i = 1; i <= 48; ++i) {
    buffer.clear();
    drawIcon(buffer, static_cast<Icon>(i), 8, 8, 16, 0x123456FF);
    EXPECT_GT(buffer.count, 0u) << i;
    for (uint32_t k = 0; k < buffer.count; ++k) {
      const TVUCommand& c = buffer.commands[k];
      for (float v : {c.x0, c.x1, c.y0, c.y1}) {
        // The ends of lines and the sides of rectangles are checked, not the stroke's thickness
        // around them.
        EXPECT_GE(v, 0.0f) << i;  // every icon stays inside its square
        EXPECT_LE(v, 16.0f) << i;
      }
    }
  }
}

TEST(KitIcons, Names) {
  // No name means an empty string, not null, so the result can be used as text without a test.
  EXPECT_STREQ(iconName(static_cast<Icon>(49)), "");
  EXPECT_STREQ(iconName(Icon::None), "");
  EXPECT_STREQ(iconName(Icon::Run), "Run");
  EXPECT_STREQ(iconName(Icon::PreviousFrame), "Previous Frame");
  EXPECT_STREQ(iconName(Icon::RecordSound), "Record a Sound\xE2\x80\xA6");
  EXPECT_STREQ(iconName(Icon::Offline), "Offline");
}

}  // namespace
}  // namespace tvu::kit
