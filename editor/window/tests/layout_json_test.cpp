// The layout's JSON text: exact writing, reading back, and the limits that
// refuse a whole text and leave the layout as it was.
#include <string>

#include "editor/window/pane_kinds.h"
#include "editor/window/tests/layout_fixture.h"

namespace tvu {
namespace {

// Feeds JSON texts to the fixture's layout and compares what it writes back, or the state it ends
// up in. This text is in the exact form the writer produces, with sorted keys and no spaces, so it
// can be compared byte for byte. It serves as the round-trip sample and also as the known state
// that a refused text must leave untouched. withPane() builds the smaller variants around a first
// pane with id 1.
constexpr const char* kTwoPanes =
    R"({"focused":1,"maximized":0,"root":{"a":{"id":2,"pane":"files"},"b":{"id":1,"main":true,"pane":"code","tab":0,"tabs":["main"]},"ratio":0.17,"split":"h"},"version":1})";

// A root of two panes around `pane`, the second pane given as JSON.
std::string withPane(const std::string& pane, const std::string& rest = "") {
  // `rest` lands after the root object, so it must bring its own leading comma. `pane` needs an id
  // other than 1 to be accepted.
  return R"({"version":1,"root":{"split":"h","ratio":0.5,"a":{"id":1,"pane":"code"},"b":)" + pane + "}" + rest + "}";
}

TEST_F(LayoutTest, TheTwoPaneTextReadsAndWritesBackByteForByte) {
  ASSERT_TRUE(read(kTwoPanes));
  EXPECT_EQ(json(), kTwoPanes);
  // The text carries no next id; reading sets it to one above the highest id, here 2 + 1.
  EXPECT_EQ(layout.nextId, 3u);
}

TEST_F(LayoutTest, EverythingALayoutHoldsSurvivesWritingAndReading) {
  ASSERT_EQ(layout.split(1, kSplitSideBySide, kPaneInspector), 2u);
  ASSERT_EQ(layout.split(2, kSplitStacked, kPaneSprite), 3u);
  // The quotes in the name must be escaped on writing and restored on reading.
  ASSERT_TRUE(layout.setLock(2, "hero \"the\" one"));
  ASSERT_TRUE(layout.makeMain(3));
  ASSERT_TRUE(layout.addTab(3, "a.png"));
  ASSERT_TRUE(layout.addTab(3, "b.png"));
  ASSERT_TRUE(layout.chooseTab(3, 0));
  ASSERT_TRUE(layout.setShare(1, kSplitSideBySide, 0.123456789));
  ASSERT_TRUE(layout.setMaximized(2));
  const std::string text = json();
  Layout copy;
  copy.init(nullptr);
  ASSERT_TRUE(copy.decode(text.data(), static_cast<uint32_t>(text.size())));
  EXPECT_EQ(jsonOf(copy), text);
  // The tolerance allows for a share such as 0.123456789 being rounded in its text form.
  EXPECT_TRUE(copy.sameShape(layout, 1e-6));
  EXPECT_EQ(copy.focused, 2u);
  EXPECT_EQ(copy.maximized, 2u);
  EXPECT_STREQ(copy.pane(2)->lock.data, "hero \"the\" one");
  EXPECT_EQ(copy.mainPane()->id, 3u);
  EXPECT_EQ(copy.nextId, 4u);
  copy.destroy();
}

TEST_F(LayoutTest, LargeIdsAreWrittenWhole) {
  ASSERT_TRUE(read(withPane(R"({"id":1234567,"pane":"files"})", R"(,"focused":1234568)")));
  // The new pane gets 1234567 + 1, an id of seven digits. Formatting to six significant digits
  // would write it as 1.23457e+06, which the search below would catch.
  ASSERT_EQ(layout.split(1234567, kSplitSideBySide, kPaneConsole), 1234568u);
  const std::string text = json();
  EXPECT_NE(text.find(R"("id":1234568)"), std::string::npos) << text;
  ASSERT_TRUE(read(text));
  EXPECT_EQ(json(), text);
}

TEST_F(LayoutTest, RefusedTextsLeaveTheLayoutAsItWas) {
  ASSERT_TRUE(read(kTwoPanes));
  // Sixteen splits around pane 1 make 17 panes. Each has its own id, so a repeated id cannot be
  // what gets the text refused.
  std::string seventeen = R"({"id":1,"pane":"code"})";
  for (int id = 2; id <= 17; ++id)
    seventeen = R"({"split":"v","ratio":0.5,"a":)" + seventeen + R"(,"b":{"id":)" + std::to_string(id) + R"(,"pane":"console"}})";
  std::string tooDeep = R"({"id":1,"pane":"code"})";
  for (int depth = 0; depth < 17; ++depth) tooDeep = R"({"split":"v","ratio":0.5,"a":)" + tooDeep + R"(,"b":{"id":)" + std::to_string(100 + depth) + R"(,"pane":"files"}})";
  std::string tabs25 = "[";
  for (int i = 0; i < 25; ++i) tabs25 += (i ? ",\"t" : "\"t") + std::to_string(i) + "\"";
  tabs25 += "]";
  // Where a ratio or split is replaced, its offset is looked up in withPane(""). That works
  // because the text before the second pane is the same whatever the pane is. The tab cases show
  // that `tab` must be a whole index into `tabs`: 2 is refused with two tabs, and 1 with none.
  const std::string refused[] = {
      R"({"version":2,"root":{"id":1,"pane":"code"}})",
      R"({"root":{"id":1,"pane":"code"}})",
      R"({"version":1})",
      R"({"version":1,"root":[]})",
      withPane(R"({"id":2,"pane":"files"})").replace(withPane("").find("0.5"), 3, "0"),
      withPane(R"({"id":2,"pane":"files"})").replace(withPane("").find("0.5"), 3, "1"),
      withPane(R"({"id":2,"pane":"files"})").replace(withPane("").find("\"h\""), 3, "\"x\""),
      withPane(R"({"id":0,"pane":"files"})"),
      withPane(R"({"id":1.5,"pane":"files"})"),
      withPane(R"({"id":1000000000,"pane":"files"})"),
      withPane(R"({"id":"2","pane":"files"})"),
      withPane(R"({"id":1,"pane":"files"})"),
      withPane(R"({"id":2,"pane":"Files"})"),
      withPane(R"({"id":2})"),
      "{\"version\":1,\"root\":" + seventeen + "}",
      "{\"version\":1,\"root\":" + tooDeep + "}",
      withPane(R"({"id":2,"pane":"code","tabs":)" + tabs25 + "}"),
      withPane(R"({"id":2,"pane":"code","tabs":["a",""]})"),
      withPane(R"({"id":2,"pane":"code","tabs":["a",3]})"),
      withPane(R"({"id":2,"pane":"code","tabs":"a"})"),
      withPane(R"({"id":2,"pane":"code","tab":2,"tabs":["a","b"]})"),
      withPane(R"({"id":2,"pane":"code","tab":-1,"tabs":["a","b"]})"),
      withPane(R"({"id":2,"pane":"code","tab":0.5,"tabs":["a","b"]})"),
      withPane(R"({"id":2,"pane":"code","tab":1,"tabs":[]})"),
      R"({"version":1,"root":{"split":"h","ratio":0.5,"a":{"id":1,"main":true,"pane":"code"},"b":{"id":2,"main":true,"pane":"sprite"}}})",
      withPane(R"({"id":2,"main":true,"pane":"preview"})"),
      "not json",
      "",
  };
  for (const std::string& text : refused) {
    EXPECT_FALSE(read(text)) << text;
    // The texts run one after another on the same layout, so anything a refused one left behind
    // would show here.
    EXPECT_EQ(json(), kTwoPanes) << text;
  }
}

TEST_F(LayoutTest, ReadingMendsWhatItMay) {
  // A share of 0.01 is raised to the minimum, while exactly 0 or 1 is refused in the test above.
  ASSERT_TRUE(read(withPane(R"({"id":2,"pane":"files"})").replace(withPane("").find("0.5"), 3, "0.01")));
  EXPECT_DOUBLE_EQ(layout.root->ratio, kRatioMin);
  EXPECT_EQ(layout.focused, 1u);  // none given: the first pane

  ASSERT_TRUE(read(withPane(R"({"id":7,"pane":"files"})", R"(,"focused":9,"maximized":7)")));
  // No pane has id 9, so focus falls back to the first pane, while the maximized pane 7 exists and
  // is kept.
  EXPECT_EQ(layout.focused, 1u);
  EXPECT_EQ(layout.maximized, 7u);
  EXPECT_EQ(layout.nextId, 8u);
  EXPECT_EQ(layout.pane(1)->main, 1);  // no "main": the first document pane

  ASSERT_TRUE(read(R"({"version":1,"maximized":1,"focused":1.9,"root":{"id":1,"pane":"preview","lock":"x"}})"));
  // With a single pane there is nothing to maximize over, so the request is dropped.
  EXPECT_EQ(layout.maximized, 0u);
  EXPECT_EQ(layout.focused, 1u);
  // A preview is not a document pane, so this layout has no main pane at all.
  EXPECT_EQ(layout.mainPane(), nullptr);
  EXPECT_STREQ(layout.pane(1)->lock.data, "x");

  // Unknown keys are skipped; a repeated key counts once, first.
  ASSERT_TRUE(read(R"({"version":1,"extra":[1],"root":{"id":3,"id":4,"pane":"code","main":"yes","tabs":["a","a"]}})"));
  // Finding pane 3 shows that the first "id" counted and not the 4. Equal tab names are both kept.
  EXPECT_EQ(layout.pane(3)->tabCount, 2u);
  EXPECT_EQ(layout.pane(3)->main, 1);  // not the literal true, but ensureMain makes it main
}

}  // namespace
}  // namespace tvu
