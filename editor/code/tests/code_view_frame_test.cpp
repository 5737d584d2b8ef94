// The code view's frame: its layer plan, which 32-line blocks are rebuilt, and
// what the text, gutter, change bars and caret layers hold.
#include <algorithm>

#include "editor/code/tests/code_view_fixture.h"
#include "editor/kit/theme.h"
#include "editor/prefs/prefs.h"

namespace tvu::code::test {
namespace {

// Builds frames of a code view and checks the layers and draw commands that come back. The tests
// put text, caret, selection, focus or scroll into the view that the fixture owns, ask frame() for
// the layers, then look one up by id: text blocks count up from 0x1000 and their gutter numbers
// from 0x2000. Rebuilding is seen in two ways: blocks_drawn counts the text blocks rebuilt by the
// latest frame, and a layer's generation shows whether that layer changed. generation_of gives 0
// for a layer that is not in the frame.
uint32_t generation_of(const std::vector<ProbeLayer>& layers, uint32_t id) {
  const ProbeLayer* l = find_layer(layers, id);
  return l ? l->generation : 0;
}

TEST_F(CodeViewTest, LayersComeInTheirFixedOrder) {
  view.set_text("a\nb\nc");
  EXPECT_EQ(layer_ids(frame(0)), (std::vector<uint32_t>{1, 0x1000, 2, 0x2000, 4}));

  view.set_text(numbered_lines(70));
  // At 20 points a line the 71 lines need 1420 points, so blocks 0 to 2 are all in sight. The
  // added line has index 70, and 70 / 32 = 2 puts it in the third block.
  view.setSize(kViewWidth, 2000);
  view.replace_text_by(numbered_lines(70) + "\nadded", "Assistant");
  view.set_lit_line(3);
  EXPECT_EQ(layer_ids(frame(0)), (std::vector<uint32_t>{1, 0x1000, 0x1001, 0x1002, 2, 0x2000, 0x2001, 0x2002, 7, 8, 4}));
}

TEST_F(CodeViewTest, BlocksAreRebuiltOnlyWhenWhatTheyShowChanges) {
  view.setFocused(true);
  view.setSize(kViewWidth, 2400);  // blocks 0 to 3 all in sight
  view.set_text(numbered_lines(100));
  frame(0);
  EXPECT_EQ(view.blocks_drawn, 4u);

  // A caret move within a line: no text block, and the gutter keeps its numbers.
  view.editor.set_caret({40, 3}, false);
  const std::vector<ProbeLayer> before = frame(0.1);
  view.editor.set_caret({40, 5}, false);
  const std::vector<ProbeLayer> after = frame(0.2);
  EXPECT_EQ(view.blocks_drawn, 0u);
  EXPECT_EQ(generation_of(after, 0x2001), generation_of(before, 0x2001));

  // A selection inside block 1 rebuilds block 1 alone.
  view.editor.set_caret({45, 2}, true);
  frame(0.3);
  EXPECT_EQ(view.blocks_drawn, 1u);
}

TEST_F(CodeViewTest, ScrollingMovesBlocksAndBuildsOnlyOneComingIntoView) {
  view.set_text(numbered_lines(200));
  frame(0);  // 600 points: lines 0 to 29, block 0
  ASSERT_EQ(view.blocks_drawn, 1u);
  view.scroll_to(0, 40);  // two lines: still block 0 alone
  std::vector<ProbeLayer> layers = frame(0);
  EXPECT_EQ(view.blocks_drawn, 0u);
  EXPECT_FLOAT_EQ(find_layer(layers, 0x1000)->offset_y, kTopPadding - 40);
  view.scroll_to(0, 100);  // block 1 comes into view
  frame(0);
  EXPECT_EQ(view.blocks_drawn, 1u);
  view.scroll_to(0, 160);
  layers = frame(0);
  // Both blocks are in sight and already built, so this frame only shifts their layers.
  EXPECT_EQ(view.blocks_drawn, 0u);
  EXPECT_FLOAT_EQ(find_layer(layers, 0x1001)->offset_y, 32 * 20 + kTopPadding - 160);
}

TEST_F(CodeViewTest, TheLastLineNumberIsDrawnWholeInTheGutter) {
  struct Case {
    int lines;
    float text_left;  // where the code begins
  };
  const float advance = view.editor.layout.advance;
  // Four digits fit the normal gutter. 20000 has five, so the code begins one advance, 7 points,
  // further right.
  for (const Case& c : {Case{9999, kTextLeft}, Case{20000, kTextLeft + advance}}) {
    SCOPED_TRACE(c.lines);
    view.set_text(numbered_lines(c.lines));
    // Asks for far more than the text holds; the scroll stops at the end, which brings the last
    // line into view.
    view.scroll_to(0, 1e9f);
    const std::vector<ProbeLayer> layers = frame(0);
    const std::string last = std::to_string(c.lines);
    const ProbeCommand* number = nullptr;
    const ProbeLayer* gutter = nullptr;
    float text_x = -1;
    for (const ProbeLayer& l : layers) {
      // The last line falls in block 312 or 624 depending on the case, so layers are picked by
      // their id range and not by one fixed id.
      if (l.id >= kLayerTextBlock && l.id < kLayerTextBlock + kBlockIdWrap) text_x = l.offset_x;
      if (l.id < kLayerGutterBlock || l.id >= kLayerGutterBlock + kBlockIdWrap) continue;
      for (const ProbeCommand& t : l.commands) {
        if (t.kind != TVU_CMD_TEXT || t.text != last) continue;
        // Both pointers reach into `layers`, which must stay alive and unchanged until the checks
        // after the loop.
        number = &t;
        gutter = &l;
      }
    }
    ASSERT_NE(number, nullptr);
    // The number is drawn right-aligned at x0: all of it lies inside the gutter's clip, left of the code.
    const float left = gutter->offset_x + number->x0 - advance * static_cast<float>(last.size());
    EXPECT_GE(left, gutter->clip[0]);
    EXPECT_LE(gutter->offset_x + number->x0, gutter->clip[0] + gutter->clip[2]);
    EXPECT_LE(gutter->clip[0] + gutter->clip[2], text_x);
    EXPECT_FLOAT_EQ(text_x, c.text_left);
  }
}

TEST_F(CodeViewTest, WheelScrollingStaysBetweenTheEnds) {
  view.set_text(numbered_lines(100));  // 2,000 points of text in 600
  TVUEvent wheel{};
  wheel.kind = TVU_EVENT_SCROLL;
  wheel.dy = -120;
  EXPECT_TRUE(view.handleEvent(wheel));
  EXPECT_GT(view.scroll_y, 0);
  // A step longer than the whole text shows the clamp; the limit works out at 1706 points.
  wheel.dy = -100000;
  view.handleEvent(wheel);
  // The end of the text may rise to the middle of the code area, no further.
  EXPECT_FLOAT_EQ(view.scroll_y, 100 * 20 + 6 - 300);
  wheel.dy = 100000;
  view.handleEvent(wheel);
  EXPECT_EQ(view.scroll_y, 0);
  EXPECT_EQ(view.scroll_x, 0);  // every line fits across
}

TEST_F(CodeViewTest, ATabSplitsTextRuns) {
  // A space stays inside its run, while the tab ends one: the second line gives "a" and "b", and
  // nothing is drawn for the tab itself.
  view.set_text("a b\na\tb");
  const std::vector<ProbeLayer> layers = frame(0);
  EXPECT_EQ(find_layer(layers, 0x1000)->texts(), (std::vector<std::string>{"a b", "a", "b"}));
}

TEST_F(CodeViewTest, ALowContrastTokenDrawsItsSelectedPartInTheTextColour) {
  // Find a theme and token whose colour is hard to read on the selection.
  const char* samples[] = {"if", "12345", "'abcd'", "# abcd", "print"};
  // Paired with `samples` by index, so `found` picks both the text to show and the colour to
  // expect.
  const TokenKind kinds[] = {TokenKind::keyword, TokenKind::number, TokenKind::string, TokenKind::comment,
                             TokenKind::builtin};
  int32_t found_theme = -1;
  size_t found = 0;
  for (uint32_t value = 1; value <= CodeTheme::count() && found_theme < 0; ++value) {
    const CodeTheme& ct = CodeTheme::chosen(value, false);
    // Colours keep alpha in their low byte, so `| 0xFF` makes the background opaque before the
    // selection is blended over it.
    const uint32_t ground = blend_colour(ct.selection, ct.background | 0xFF);
    for (size_t k = 0; k < std::size(kinds) && found_theme < 0; ++k) {
      const uint32_t c = ct.color(kinds[k]);
      // A token that already has the text colour would prove nothing and is passed over. 4.5 is
      // the WCAG minimum contrast for normal text.
      if (c != ct.text && contrastRatio(blend_colour(c, ground), ground) < 4.5f) {
        found_theme = static_cast<int32_t>(value);
        found = k;
      }
    }
  }
  ASSERT_GE(found_theme, 0) << "no built-in theme has a low-contrast token";
  prefs::set(prefs::kRowCodeTheme, found_theme);
  const CodeTheme& ct = view.code_theme();
  const std::string token = samples[found];
  view.set_text(token);
  view.editor.set_selection({0, 0}, {0, 2});
  const std::vector<ProbeLayer> layers = frame(0);
  const std::vector<ProbeCommand> texts = find_layer(layers, 0x1000)->of_kind(TVU_CMD_TEXT);
  // Comes before the first assertion on the result: a failing ASSERT returns from the test at once
  // and would leave the chosen theme set for later tests.
  prefs::reset();
  ASSERT_EQ(texts.size(), 2u);
  // With the number sample, "12" is selected and takes the text colour, and "345" keeps the number
  // colour.
  EXPECT_EQ(texts[0].text, token.substr(0, 2));
  EXPECT_EQ(texts[0].colour, ct.text);
  EXPECT_EQ(texts[1].text, token.substr(2));
  EXPECT_EQ(texts[1].colour, ct.color(kinds[found]));
}

TEST_F(CodeViewTest, TheCaretLinesNumberIsInTheTextColourOnlyWhileFocused) {
  view.set_text("a\nb\nc");
  view.editor.set_caret({1, 0}, false);
  const CodeTheme& ct = view.code_theme();
  const auto number_colours = [&](double time) {
    std::vector<uint32_t> colours;
    // Held in a local because find_layer returns a pointer into it.
    const std::vector<ProbeLayer> layers = frame(time);
    for (const ProbeCommand& c : find_layer(layers, 0x2000)->of_kind(TVU_CMD_TEXT)) colours.push_back(c.colour);
    return colours;
  };
  EXPECT_EQ(number_colours(0), (std::vector<uint32_t>{ct.line_number, ct.line_number, ct.line_number}));
  view.setFocused(true);
  // Time, text and caret are as before, so the focus change alone has to recolour the number.
  EXPECT_EQ(number_colours(0), (std::vector<uint32_t>{ct.line_number, ct.text, ct.line_number}));
}

TEST_F(CodeViewTest, NoCaretIsDrawnWithASelection) {
  view.setFocused(true);
  view.set_text("abc");
  const std::vector<ProbeLayer> plain = frame(0);
  EXPECT_EQ(find_layer(plain, kLayerCaret)->commands.size(), 1u);
  view.editor.set_selection({0, 0}, {0, 2});
  const std::vector<ProbeLayer> selecting = frame(0);
  // The layer stays in the frame and is merely empty, so looking it up still gives a layer.
  EXPECT_TRUE(find_layer(selecting, kLayerCaret)->commands.empty());
}

TEST_F(CodeViewTest, ChangedLinesGetBarsAndTheLitLineItsMarker) {
  view.set_text("a\nb\nc");
  view.replace_text_by("a\nB\nc", "Assistant");
  const std::vector<ProbeLayer> layers = frame(0);
  const ProbeLayer* bars = find_layer(layers, kLayerChangeBars);
  ASSERT_NE(bars, nullptr);
  ASSERT_EQ(bars->commands.size(), 1u);
  const ProbeCommand& bar = bars->commands[0];
  EXPECT_EQ(bar.x0, 40);
  EXPECT_EQ(bar.x1, 43);
  EXPECT_EQ(bar.colour, 0x2F62D6FFu);  // the light code background
  EXPECT_FLOAT_EQ(bar.y0, kTopPadding + 20 + 1);
  EXPECT_EQ(find_layer(layers, kLayerLitLine), nullptr);

  view.set_lit_line(2);
  const std::vector<ProbeLayer> lit = frame(0);
  ASSERT_NE(find_layer(lit, kLayerLitLine), nullptr);
  EXPECT_EQ(find_layer(lit, kLayerLitLine)->commands.size(), 2u);
  view.set_lit_line(3);  // past the last line
  EXPECT_EQ(find_layer(frame(0), kLayerLitLine), nullptr);
}

TEST_F(CodeViewTest, TheDocumentTargetNamesModuleLinesAndProblems) {
  view.set_text("a = 1\nb = 2\nc = 3");
  EXPECT_EQ(target_value("code.text"), "main, 3 lines, 0 problems");
  view.set_module_name("player");
  view.set_text("x = nothing_here");
  // target_value runs the layout but builds no frame, so one is built here before the problem
  // count is read.
  frame(1.0);
  EXPECT_EQ(target_value("code.text"), "player, 1 line, 1 problem");
}

}  // namespace
}  // namespace tvu::code::test
