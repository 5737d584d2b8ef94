// The help view's flows at fixed metrics (7 points a byte): line breaking,
// contents titles and columns, coloured code, picture sizes and the search
// count line.
#include "editor/home/help/tests/help_view_fixture.h"

namespace {

using tvu::help::HelpView;
using tvu::help::Ink;
using HelpRun = tvu::help::Run;
using tvu_help_test::pngOf;
using tvu_help_test::setHelp;
using Strings = std::vector<std::string>;

// Calls flowRuns directly instead of going through a page, so the column width is exactly the one
// a test passes.
class HelpFlow : public tvu_help_test::HelpViewTest {
 protected:
  // The text ops of one flowRuns call, and their baselines.
  Strings set(const std::vector<HelpRun>& runs, float width, std::vector<float>* baselines = nullptr) {
    // Emptied first so that texts() answers only the lines of this call and not those of an
    // earlier layout.
    view.ops.clear();
    view.textPool.clear();
    HelpView::FlowStyle style;
    view.flowRuns(style, runs, 0, width, 0);
    if (baselines) {
      for (const HelpView::Op& op : view.ops) baselines->push_back(op.y0);
    }
    return texts();
  }
};

// At 7 points a character a 30 point column holds four (28 points), since a fifth would need 35.
// The baselines must grow strictly, which shows the pieces are on separate lines.
TEST_F(HelpFlow, LongWordsBreakBetweenCharacters) {
  std::vector<float> baselines;
  EXPECT_EQ(set({HelpRun{"abcdefghij", 0, -1}}, 30, &baselines), (Strings{"abcd", "efgh", "ij"}));
  ASSERT_EQ(baselines.size(), 3u);
  EXPECT_LT(baselines[0], baselines[1]);
  EXPECT_LT(baselines[1], baselines[2]);
  // Each character is wider than the column, and each still gets a line.
  EXPECT_EQ(set({HelpRun{"abc", 0, -1}}, 5), (Strings{"a", "b", "c"}));
}

// Two ideographs take 42 of the 50 points and a third would need 63. The third with a space and
// "hello" also needs 63, so the word moves down whole and the space at the break appears in
// neither line.
TEST_F(HelpFlow, WideTextWrapsBetweenAnyCharactersWhileLatinWordsStayWhole) {
  // Each of the three ideographs is 21 points wide, "hello" 35.
  EXPECT_EQ(set({HelpRun{"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E hello", 0, -1}}, 50),
            (Strings{"\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E", "hello"}));
}

TEST_F(HelpFlow, ContentsTitlesBreakAfterFriendlyCharacters) {
  struct Case {
    const char* title;
    float width;
    Strings lines;
  };
  // "Sprites &" is 63 points and fits 70, while "Input/" breaks after the slash because the whole
  // title needs 84 of 56. "Spritesheet" has no such character and is cut every five letters. The
  // title of spaces is wider than its column, yet comes back as one line instead of none.
  const Case cases[] = {
      {"Sprites & Animation", 70, {"Sprites &", "Animation"}},
      {"Sprites&Animation", 70, {"Sprites&", "Animation"}},
      {"Input/Output", 56, {"Input/", "Output"}},
      {"Spritesheet", 35, {"Sprit", "eshee", "t"}},
      {"   ", 10, {"   "}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view.entryLines(0, 13, c.title, c.width), c.lines) << c.title;
  }
}

TEST_F(HelpFlow, WideContentsUseTwoColumnsWithTheGuidesOnTheLeft) {
  // One width on each side of the 652 point switch. Side by side, the two first entries share a
  // top edge; stacked, they share a left edge and the guide comes first.
  for (const float width : {700.f, 600.f}) {
    SCOPED_TRACE(width);
    open(width, 600);
    const tvu::Target* guide = target("help.entry.docs/start");
    const tvu::Target* module = target("help.entry.reference/tavlo/world");
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(module, nullptr);
    if (width >= 652) {
      EXPECT_GT(module->x0, guide->x1);
      EXPECT_FLOAT_EQ(module->y0, guide->y0);
    } else {
      EXPECT_FLOAT_EQ(module->x0, guide->x0);
      EXPECT_GT(module->y0, guide->y0);
    }
  }
}

TEST_F(HelpFlow, PythonFencesAreColouredAndOtherLanguagesPlain) {
  // The string in the first fence runs over two lines, so the colour has to carry across the line
  // break into a second op. The fence marked "Python" with a capital stays plain, as the language
  // name is matched by case.
  setHelp("en/docs/code.md",
          "```python\nx = \"\"\"one\ntwo\"\"\"\n```\n\n```js\nlet y = 1\n```\n\n```Python\nz = 2\n```\n");
  view.open("docs/code");
  frame();
  const HelpView::Op* first = textOp("\"\"\"one");
  const HelpView::Op* second = textOp("two\"\"\"");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  for (const HelpView::Op* op : {first, second}) {
    EXPECT_EQ(op->ink, Ink::CodeToken);
    EXPECT_EQ(op->token, static_cast<uint8_t>(tvu::code::TokenKind::string));
  }
  for (const char* plain : {"let y = 1", "z = 2"}) {
    const HelpView::Op* op = textOp(plain);
    ASSERT_NE(op, nullptr) << plain;
    EXPECT_EQ(op->ink, Ink::CodeText) << plain;
  }
}

TEST_F(HelpFlow, PicturesShowAtHalfTheirPixelsAndNarrowerThanTheColumn) {
  setHelp("en/docs/wide.png", pngOf(800, 400));
  setHelp("en/docs/small.png", pngOf(200, 100));
  setHelp("en/docs/pictures.md", "![wide](wide.png)\n\n![small](small.png)\n\n![gone](missing.png)\n");
  // The margins of 16 on both sides leave 300 of the 332 points.
  open(332, 600);  // a column of 300 points
  view.open("docs/pictures");
  frame();
  std::vector<std::pair<float, float>> sizes;
  for (const HelpView::Op& op : view.ops) {
    if (op.shape == HelpView::Shape::Picture) sizes.emplace_back(op.x1 - op.x0, op.y1 - op.y0);
  }
  // The wide picture would be 400 x 200 at half its pixels, so it shrinks to the column's 300 and
  // keeps its shape at 150 high. The small one stays at 100 x 50 and isn't stretched. The missing
  // one adds no size, only its alternative text.
  EXPECT_EQ(sizes, (std::vector<std::pair<float, float>>{{300, 150}, {100, 50}}));
  const HelpView::Op* missing = textOp("gone");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->ink, Ink::Tertiary);
  ASSERT_NE(view.pixels(1), nullptr);
  // Only the op is scaled; the decoded picture keeps its 800 pixels.
  EXPECT_EQ(view.pixels(1)->width, 800u);
}

TEST_F(HelpFlow, TheSearchCountLineNamesTheQuery) {
  view.open("search:zebra");
  frame();
  // Comparing the whole list proves that nothing but the count line is drawn when there are no
  // hits.
  EXPECT_EQ(texts(), (Strings{"No results for \xE2\x80\x9Czebra\xE2\x80\x9D"}));
  EXPECT_EQ(target("help.hit.0"), nullptr);
  // The fixture has the word once, as "Removes" in the world page, so the search must ignore case
  // and the line must use the singular.
  view.open("search:removes");
  frame();
  ASSERT_FALSE(texts().empty());
  EXPECT_EQ(texts()[0], "1 result for \xE2\x80\x9Cremoves\xE2\x80\x9D");
  EXPECT_NE(target("help.hit.0"), nullptr);
  EXPECT_EQ(target("help.hit.1"), nullptr);
}

TEST_F(HelpFlow, TablesFitTheColumnAndLinksResolve) {
  setHelp("en/docs/table.md", "| Name | Meaning |\n|---|:-:|\n| `x` | See [world](/reference/tavlo/world) |\n");
  view.open("docs/table");
  frame();
  const HelpView::Op* header = textOp("Name");
  const HelpView::Op* code = textOp("x");
  ASSERT_NE(header, nullptr);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(header->font, 1u);
  EXPECT_EQ(code->font, 10u);
  EXPECT_GT(code->y0, header->y0);
  const tvu::Target* link = labelled("world");
  ASSERT_NE(link, nullptr);
  // The target's data[1] finds the link's address in view.links, where the leading slash of the
  // written link is gone.
  EXPECT_EQ(view.links.at(link->data[1]), "reference/tavlo/world");
}

}  // namespace
