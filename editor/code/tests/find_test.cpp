// Find and replace: the search, stepping and replacing, the find bar's
// geometry, its targets, counts and host fields, and how matches are drawn.
#include <algorithm>

#include "editor/code/find.h"
#include "editor/code/tests/code_view_fixture.h"

namespace tvu::code::test {
namespace {

// Writes matches as "line:start-end" with spaces between them, and an empty string for none. The
// end's line is not printed, so the form suits matches within one line.
std::string ranges_text(const std::vector<Range>& ranges) {
  std::string out;
  for (const Range& r : ranges) {
    if (!out.empty()) out += ' ';
    out += std::to_string(r.start.line) + ":" + std::to_string(r.start.column) + "-" + std::to_string(r.end.column);
  }
  return out;
}

TEST(FindAll, MatchesNeverOverlapAndHonourTheOptions) {
  struct Case {
    const char* text;
    const char* query;
    FindOptions options;
    const char* expected;
  };
  const FindOptions plain{};
  const FindOptions exact{true, false};
  const FindOptions word{false, true};
  // After a match the search goes on from its end, so "aaa" holds "aa" once. For whole words an
  // underscore and a multi-byte letter count as word characters, and a dot does not. An empty
  // query and one with a line break find nothing. The "\xC3\xA9" literal is split from "ab"
  // because a and b would otherwise be read as more hex digits.
  const Case cases[] = {
      {"abab", "ab", plain, "0:0-2 0:2-4"},
      {"aaa", "aa", plain, "0:0-2"},
      {"Ab aB", "ab", plain, "0:0-2 0:3-5"},
      {"Ab aB", "ab", exact, ""},
      {"\xC3\xA4", "\xC3\x84", plain, ""},  // Ä does not fold to ä
      {"ab cd", "ab", word, "0:0-2"},
      {"x.ab", "ab", word, "0:2-4"},
      {"abc", "ab", word, ""},
      {"_ab", "ab", word, ""},
      {"\xC3\xA9" "ab", "ab", word, ""},
      {"one\ntwo one", "one", plain, "0:0-3 1:4-7"},
      {"a\nb", "a\nb", plain, ""},
      {"abc", "", plain, ""},
      // "é" then "©": the query's bytes A9 C2 also stand from a continuation byte.
      {"\xC3\xA9\xC2\xA9", "\xA9\xC2", plain, ""},
  };
  for (const Case& c : cases) {
    TextBuffer buffer;
    buffer.set_text(c.text);
    EXPECT_EQ(ranges_text(find_all(buffer, c.query, c.options)), c.expected) << c.text << " / " << c.query;
  }
}

TEST_F(CodeViewTest, FindOpensWithTheSelectionAndAsksForTheQueryField) {
  view.set_text("spawn()\nx = spawn\nspawn");
  view.editor.set_selection({0, 0}, {0, 5});
  // Action 4 shows the bar, takes the selected text as the query and requests an input field. The
  // serial set here has to be handed back to fieldEnd.
  EXPECT_TRUE(view.edit_action(4));
  EXPECT_TRUE(view.find.shown);
  EXPECT_EQ(view.find.query, "spawn");
  EXPECT_EQ(view.find_field, 0);
  ASSERT_NE(view.fieldSerial, 0u);
  EXPECT_STREQ(view.fieldLabel.data, "Find");
  const FindBarGeom g = view.find_bar_geom();
  EXPECT_EQ(view.fieldRect[0], g.query.x);
  // fieldRect holds edges, not a size: index 3 is the query box's bottom.
  EXPECT_EQ(view.fieldRect[3], g.query.y + g.query.h);
  EXPECT_EQ(view.code_top(), 36);  // the text area starts below the bar

  // Return in the field selects the next match.
  view.fieldEnd(view.fieldSerial, "spawn", kFieldReturn);
  EXPECT_EQ(view.find_field, -1);
  // The first "spawn" is already selected, so the step goes on to the one at column 4 of the next
  // line.
  EXPECT_EQ(view.editor.anchor, (Pos{1, 4}));
  EXPECT_EQ(view.editor.caret, (Pos{1, 9}));
  // A cancelled field changes nothing but the layout.
  view.request_find_field(0);
  view.fieldEnd(view.fieldSerial, "other", kFieldCancelled);
  EXPECT_EQ(view.find.query, "spawn");

  // A selection over two lines keeps the query.
  view.find.shown = false;
  view.editor.set_selection({0, 0}, {1, 2});
  view.edit_action(4);
  EXPECT_EQ(view.find.query, "spawn");
}

TEST_F(CodeViewTest, StepsWrapAndReplaceWalksForward) {
  view.set_text("a x a x a");
  view.find.replacement = "b";
  view.set_find_query("a");
  ASSERT_EQ(view.find.matches.size(), 3u);
  // The matches start at 0, 4 and 8. From column 9 none is left to the right, so next wraps to
  // index 0; from column 0 previous wraps to index 2.
  view.editor.set_caret({0, 9}, false);  // after the last match
  view.edit_action(6);
  EXPECT_EQ(view.find.current, 0);
  view.editor.set_caret({0, 0}, false);  // before the first
  view.edit_action(7);
  EXPECT_EQ(view.find.current, 2);

  // Column 3 lies between the first match and the second, so the step lands on index 1.
  view.editor.set_caret({0, 3}, false);
  view.edit_action(6);  // the middle match becomes current
  EXPECT_EQ(view.find.current, 1);
  EXPECT_TRUE(view.find.replace_current(view.editor));
  EXPECT_EQ(view.text(), "a x b x a");
  EXPECT_EQ(view.editor.anchor, (Pos{0, 8}));  // the next match to the right
  EXPECT_EQ(view.editor.caret, (Pos{0, 9}));

  view.edit_action(5);  // the replace row joins
  EXPECT_TRUE(view.find.replace_row);
  // Return in the replacement field replaces the current match.
  view.request_find_field(1);
  // The text returned by the field becomes the replacement before the replace happens, so the
  // match still current at column 8 turns into "c".
  view.fieldEnd(view.fieldSerial, "c", kFieldReturn);
  EXPECT_EQ(view.text(), "a x b x c");
  // The field has just left "c" here, so the replacement is put back for the next part.
  view.find.replacement = "b";
  const size_t steps = view.editor.history.undo_groups.size();
  view.set_find_query("x");
  EXPECT_EQ(view.find.replace_all(view.editor), 2);
  // The replacement went straight to the editor, so the view is told of the edit by hand.
  view.after_edit(false);
  EXPECT_EQ(view.text(), "a b b b c");
  EXPECT_EQ(view.editor.history.undo_groups.size(), steps + 1);
  // No "x" is left, so there is nothing to replace and the call reports false.
  EXPECT_FALSE(view.find.replace_current(view.editor));
}

TEST_F(CodeViewTest, TheBarsControlsAreDisabledWithoutMatchesAndCountsShow) {
  view.set_text("one two one one two one");
  view.edit_action(5);
  view.fieldEnd(view.fieldSerial, "one", kFieldCancelled);
  view.set_find_query("one");
  view.editor.set_selection({0, 8}, {0, 11});
  // The query was set before the selection, so the current match has to be worked out again. The
  // selection at 8 to 11 is the second of the four matches, hence "2 of 4".
  view.find.generation = 0;
  view.find.refresh(view.editor);
  std::vector<ProbeLayer> layers = frame(0);
  const ProbeLayer* bar = find_layer(layers, kLayerFindBar);
  ASSERT_NE(bar, nullptr);
  const std::vector<std::string> texts = bar->texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "2 of 4"), texts.end());
  for (const char* id : {"code.find.previous", "code.find.next", "code.find.replace", "code.find.replace_all"}) {
    const int32_t t = view.targets.find(targetId(id));
    ASSERT_GE(t, 0) << id;
    EXPECT_EQ(view.targets.targets[t].flags & kTargetDisabled, 0u) << id;
  }

  view.set_find_query("three");
  // The targets are read after a new frame, so that they reflect the query with no matches.
  layers = frame(0);
  const std::vector<std::string> none = find_layer(layers, kLayerFindBar)->texts();
  EXPECT_NE(std::find(none.begin(), none.end(), "No results"), none.end());
  for (const char* id : {"code.find.previous", "code.find.next", "code.find.replace", "code.find.replace_all"}) {
    const int32_t t = view.targets.find(targetId(id));
    ASSERT_GE(t, 0) << id;
    // The flag is tested by its bit alone, so other flags on the target do not matter.
    EXPECT_EQ(view.targets.targets[t].flags & kTargetDisabled, uint32_t{kTargetDisabled}) << id;
  }
}

TEST_F(CodeViewTest, TheBarsGeometryInItsLayouts) {
  // Gives a box as "x,y,w,h" in whole points, dropping fractions, so that one comparison covers
  // all four numbers.
  const auto box = [](const Box& b) {
    return std::to_string(static_cast<int>(b.x)) + "," + std::to_string(static_cast<int>(b.y)) + "," +
           std::to_string(static_cast<int>(b.w)) + "," + std::to_string(static_cast<int>(b.h));
  };
  view.set_text("x");
  view.edit_action(4);
  FindBarGeom g = view.find_bar_geom();
  EXPECT_EQ(box(g.query), "8,4,320,28");
  EXPECT_EQ(g.previous.x, 408);
  EXPECT_EQ(g.next.x, 438);
  EXPECT_EQ(g.match_case.x, 476);
  EXPECT_EQ(g.whole_word.x, 506);
  EXPECT_EQ(box(g.close), "764,4,28,28");
  EXPECT_EQ(g.replacement.w, 0);  // no replace row yet
  // The replace row sits 36 points below the first, at y 40 instead of 4, and doubles the bar's
  // height to 72.
  view.edit_action(5);
  g = view.find_bar_geom();
  EXPECT_EQ(box(g.replacement), "8,40,320,28");
  EXPECT_EQ(box(g.replace), "336,40,76,28");
  EXPECT_EQ(box(g.replace_all), "418,40,96,28");
  EXPECT_EQ(view.find_bar_height(), 72);

  struct Case {
    float width;
    bool replace;
    float height;
  };
  view.find.replace_row = false;
  // 354 points is the narrowest width that holds everything in one row. One point less moves the
  // buttons below the field, which doubles the height: 36 to 72 here, and 72 to 144 with the
  // replace row.
  for (const Case c : {Case{354, false, 36}, Case{353, false, 72}}) {
    view.setSize(c.width, kViewHeight);
    EXPECT_EQ(view.find_bar_height(), c.height) << c.width;
  }
  view.find.replace_row = true;
  for (const Case c : {Case{354, true, 72}, Case{353, true, 144}}) {
    view.setSize(c.width, kViewHeight);
    EXPECT_EQ(view.find_bar_height(), c.height) << c.width;
  }
  view.setSize(300, kViewHeight);
  g = view.find_bar_geom();
  EXPECT_EQ(box(g.query), "8,4,152,28");
  // In the narrow layout the buttons keep their 28-point size and 2-point gap, with previous from
  // 198 to 226 and next from 228, but on the second row.
  EXPECT_EQ(box(g.next), "228,40,28,28");
  EXPECT_EQ(g.previous.x, 198);
  EXPECT_EQ(g.previous.y, 40);
}

TEST_F(CodeViewTest, MatchesDrawInTheirColoursAndRebuildOnlyTheirBlocks) {
  // Leaves 24 points for each of the hundred lines, so that blocks further down are in view too
  // and would count if they were redrawn.
  view.setSize(kViewWidth, 2400);
  std::string text = "while True:";
  for (int i = 1; i < 100; ++i) text += "\nx" + std::to_string(i) + " = " + std::to_string(i);
  view.set_text(text);
  view.edit_action(4);
  view.fieldEnd(view.fieldSerial, "", kFieldCancelled);
  view.set_find_query("hil");  // inside the keyword
  view.editor.set_caret({5, 0}, false);
  frame(0);
  const CodeTheme& ct = view.code_theme();
  const std::vector<ProbeLayer> layers = frame(0);
  std::vector<std::pair<std::string, uint32_t>> runs;
  for (const ProbeCommand& c : find_layer(layers, 0x1000)->of_kind(TVU_CMD_TEXT)) {
    // Keeps only the text of the first line, which starts above y 20.
    if (c.y0 < 20) runs.emplace_back(c.text, c.colour);
  }
  // The match cuts "while" into three runs. Its tail joins " True" in one run because both have
  // the keyword colour.
  const std::vector<std::pair<std::string, uint32_t>> expected = {
      {"w", ct.keyword}, {"hil", ct.text}, {"e True", ct.keyword}, {":", ct.punct}};
  EXPECT_EQ(runs.size(), expected.size());
  // A wrong count does not stop the test, so the loop runs to the shorter length and never reads
  // past either list.
  for (size_t i = 0; i < std::min(runs.size(), expected.size()); ++i) EXPECT_EQ(runs[i], expected[i]) << i;

  // The new query leaves block 0 (it loses "hil") and reaches block 1 (x40); blocks 2 and 3 stay.
  view.set_find_query("x40");
  frame(0);
  EXPECT_EQ(view.blocks_drawn, 2u);  // block 0 loses "hil", block 1 gains x40

  // The current match and the others in their own colours.
  view.set_find_query("= 1");
  const std::vector<ProbeLayer> under = frame(0);
  uint32_t current = 0;
  uint32_t others = 0;
  for (const ProbeCommand& c : find_layer(under, kLayerUnder)->commands) {
    // Each comparison adds 1 or 0, which counts the commands of that colour.
    current += c.colour == ct.current_match;
    others += c.colour == ct.find_match;
  }
  EXPECT_EQ(current, 1u);
  EXPECT_EQ(others, view.find.matches.size() - 1);
}

TEST_F(CodeViewTest, ReplaceMatchesIsOneUndoStep) {
  view.set_text("speed = 1\nspeed += speed");
  view.edit_action(4);
  view.fieldEnd(view.fieldSerial, "speed", kFieldCancelled);
  view.set_find_query("speed");
  EXPECT_EQ(view.replace_matches("speed", "pace", {}), 3);
  EXPECT_EQ(view.text(), "pace = 1\npace += pace");
  EXPECT_TRUE(view.find.matches.empty());  // the open bar searched again
  // An empty query replaces nothing and adds no undo step, so the undo below takes back the three
  // replacements at once.
  EXPECT_EQ(view.replace_matches("", "x", {}), 0);
  EXPECT_TRUE(view.edit_action(0));
  EXPECT_EQ(view.text(), "speed = 1\nspeed += speed");
}

}  // namespace
}  // namespace tvu::code::test
