// The What's New note and panel in the window, over a fake news source: the
// note shows once, where the note and the panel go, scrolling over the panel,
// and what the note's and the panel's controls do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/chrome/chrome_parts.h"
#include "editor/chrome/tests/chrome_fixture.h"
#include "editor/chrome/whats_new.h"
#include "editor/kit/testing/named_target.h"

namespace tvu {
namespace {

// What the fake source was asked and what it offers.
struct FakeNews {
  static inline int pending = 0;  // updates whose note has not been taken
  // Counts how often the window reported the news as seen.
  static inline int seen = 0;
  static inline uint32_t lines = 0;  // notes of the release
  static inline std::string message = "Updated to Tavlo 26.7";
};

news::Source fakeSource() {
  news::Source s{};
  // Taking uses up one pending update, so with one pending only the first window to ask gets the
  // note.
  s.take = [] {
    if (FakeNews::pending == 0) return false;
    --FakeNews::pending;
    return true;
  };
  s.seenNow = [] { ++FakeNews::seen; };
  s.noteMessage = [] { return FakeNews::message; };
  // Builds the release anew at each call, so a test can change the number of lines and have the
  // next request return it. The argument is ignored.
  s.releases = [](uint32_t) {
    news::Release r;
    r.entry.title = "Tavlo 26.7";
    r.entry.summary = "Faster scripts.";
    for (uint32_t i = 0; i < FakeNews::lines; ++i) {
      r.entry.items.push_back("A note about the release, number " + std::to_string(i));
    }
    r.entry.links = {"Getting Started"};
    // Help pages run parallel to the links: pressing link 0 opens help entry 0.
    r.help = {"getting-started#first"};
    r.version = "26.7";
    return std::vector<news::Release>{r};
  };
  s.siteUrl = [](const std::string& anchor) { return "https://tavlo.example/news#" + anchor; };
  return s;
}

class WhatsNewInWindow : public testing::ChromeTest {
 protected:
  // The counters live in statics and outlast a test, so each test starts by resetting them. The
  // source is in place before a test makes its first window.
  void SetUp() override {
    ChromeTest::SetUp();
    FakeNews::pending = 0;
    FakeNews::seen = 0;
    FakeNews::lines = 3;
    FakeNews::message = "Updated to Tavlo 26.7";
    news::setSource(fakeSource());
  }
  void TearDown() override {
    // An empty source replaces the fake one, so that tests run later in the process don't reach
    // it.
    news::setSource(news::Source{});
    ChromeTest::TearDown();
  }
  static const Target* target(Chrome& c, const std::string& name) { return tvu::testing::laidOutTarget(c, name); }
  static bool press(Chrome& c, const std::string& name) {
    const Target* t = target(c, name);
    // A missing target gives false instead of a crash, so a test's assertion reports it.
    return t && c.activate(*t, kActionPress);
  }
  // A negative dy moves the content up: -40 raises the panel's scroll offset by 40.
  static TVUEvent scrollAt(float x, float y, float dy) {
    TVUEvent e{};
    e.kind = TVU_EVENT_SCROLL;
    e.x = x;
    e.y = y;
    e.dy = dy;
    return e;
  }
};

TEST_F(WhatsNewInWindow, TheNoteShowsOnceInTheFirstWindowLaidOut) {
  FakeNews::pending = 1;
  Chrome& first = newChrome();
  Chrome& second = newChrome();
  // The order of these two layouts decides who shows the note: the first takes the only pending
  // update, and the second finds none.
  first.ensureLayout();
  second.ensureLayout();
  EXPECT_EQ(first.noteShown, 1);
  EXPECT_EQ(second.noteShown, 0);
  ASSERT_NE(target(first, "whats-new.note.open"), nullptr);
  EXPECT_EQ(target(second, "whats-new.note"), nullptr);
  EXPECT_NE(tvu_chrome_top_frame(handle(first)), nullptr);

  // The close button hides it for good; the next layout does not bring it back.
  ASSERT_TRUE(press(first, "whats-new.note.close"));
  first.ensureLayout();
  EXPECT_EQ(first.noteShown, 0);
  EXPECT_EQ(target(first, "whats-new.note"), nullptr);
  // Closing the note dismisses it without counting the news as seen; opening the panel is what
  // counts.
  EXPECT_EQ(FakeNews::seen, 0);
}

TEST_F(WhatsNewInWindow, TheNoteOpensThePanelAndCountsTheNewsAsSeen) {
  FakeNews::pending = 1;
  Chrome& c = newChrome();
  // Finding the target lays the window out, and that layout brings the note up, so no separate
  // call is needed.
  ASSERT_TRUE(press(c, "whats-new.note.open"));
  EXPECT_EQ(c.noteShown, 0);
  EXPECT_TRUE(c.whatsNew.shown);
  EXPECT_EQ(FakeNews::seen, 1);
  ASSERT_NE(target(c, "whats-new"), nullptr);
  EXPECT_NE(target(c, "whats-new.link.0"), nullptr);
  ASSERT_TRUE(press(c, "whats-new.close"));
  EXPECT_FALSE(c.whatsNew.shown);
  EXPECT_EQ(target(c, "whats-new"), nullptr);
}

TEST_F(WhatsNewInWindow, ThePanelIsABottomSheetWhenNarrowAndASidePanelOtherwise) {
  FakeNews::lines = 60;  // more than the window holds
  Chrome& narrow = newChrome(500, 800);
  ASSERT_TRUE(tvu_chrome_perform(handle(narrow), "help.whats-new"));
  narrow.ensureLayout();
  const float* f = narrow.whatsNew.panel.frame;
  // The sheet spans the full width of 500 and takes the lower half of the 800-high window.
  EXPECT_EQ((std::vector<float>{f[0], f[1], f[2], f[3]}), (std::vector<float>{0, 400, 500, 800}));
  EXPECT_TRUE(narrow.whatsNew.panel.sheet);

  Chrome& wide = newChrome(1200, 800);
  ASSERT_TRUE(tvu_chrome_perform(handle(wide), "help.whats-new"));
  wide.ensureLayout();
  const float* g = wide.whatsNew.panel.frame;
  // The side panel is 1184 - 784 = 400 wide, 16 in from the right and bottom edges, and starts 8
  // below the 44-high toolbar.
  EXPECT_EQ((std::vector<float>{g[0], g[1], g[2], g[3]}), (std::vector<float>{784, 52, 1184, 784}));
  EXPECT_FALSE(wide.whatsNew.panel.sheet);
  // Each opening through the command counts as seen too, once per window here.
  EXPECT_EQ(FakeNews::seen, 2);
}

TEST_F(WhatsNewInWindow, ThePanelsBodyIsClippedToItsOwnRectangle) {
  FakeNews::lines = 60;  // the body scrolls: anything drawn past its edges must be cut
  Chrome& c = newChrome(1200, 800);
  ASSERT_TRUE(tvu_chrome_perform(handle(c), "help.whats-new"));
  // The window's own frame is built before the top frame is asked for, so the panel has been laid
  // out and its body rectangle is set.
  tvu_chrome_frame(handle(c), 0);
  const TVUFrame* top = tvu_chrome_top_frame(handle(c));
  ASSERT_NE(top, nullptr);
  const float* b = c.whatsNew.panel.body;
  const TVULayer* body = nullptr;
  for (uint32_t i = 0; i < top->layer_count; ++i) {
    if (top->layers[i].id == kGroupNewsBody) body = &top->layers[i];
  }
  ASSERT_NE(body, nullptr);
  // The clip is given as a position and a size, while the body is kept as left, top, right and
  // bottom, hence the subtractions.
  EXPECT_EQ((std::vector<float>{body->clip_x, body->clip_y, body->clip_w, body->clip_h}),
            (std::vector<float>{b[0], b[1], b[2] - b[0], b[3] - b[1]}));
}

TEST_F(WhatsNewInWindow, AWideNoteStartsAtTwelveAndTheNoteStandsAboveTheNewerTavloHint) {
  // Two updates are pending because each of the two windows below takes one for its note.
  FakeNews::pending = 2;
  FakeNews::message = "Updated to Tavlo 26.7 with a message far too long to be shown whole in this narrow window";
  Chrome& narrow = newChrome(320, 800);
  narrow.ensureLayout();
  ASSERT_EQ(narrow.noteShown, 1);
  EXPECT_FLOAT_EQ(narrow.noteBox[0], 12);
  // The long message is held to 320 - 2 * 12 = 296 points, leaving the same margin on both sides.
  EXPECT_FLOAT_EQ(narrow.noteBox[2], 320 - 12);
  EXPECT_FLOAT_EQ(narrow.noteBox[3], 800 - 16);

  FakeNews::message = "Updated to Tavlo 26.7";
  Chrome& c = newChrome(1280, 800);
  tvu_chrome_show_hint(handle(c), 2);
  c.ensureLayout();
  ASSERT_EQ(c.noteShown, 1);
  // With the hint showing, the note's bottom rests 8 above the card's top instead of 16 above the
  // window's edge.
  EXPECT_FLOAT_EQ(c.noteBox[3], c.hintCard[1] - 8);
  EXPECT_FLOAT_EQ(c.noteBox[2], 1280 - 16);
}

TEST_F(WhatsNewInWindow, AScrollOverThePanelIsConsumedEvenWhenItCannotMove) {
  FakeNews::lines = 1;
  Chrome& c = newChrome(1200, 800);
  ASSERT_TRUE(tvu_chrome_perform(handle(c), "help.whats-new"));
  c.ensureLayout();
  const float* f = c.whatsNew.panel.frame;
  const TVUEvent still = scrollAt(f[0] + 10, f[1] + 60, -40);
  // The short body has nowhere to scroll, yet the event is still consumed; passed on, it would
  // scroll the pane under the panel.
  EXPECT_EQ(tvu_chrome_handle_event(handle(c), &still), 1);
  EXPECT_EQ(c.whatsNew.panel.scroll, 0);

  FakeNews::lines = 60;
  // Running the command again while the panel is open loads the longer list, which gives the body
  // room to move.
  ASSERT_TRUE(tvu_chrome_perform(handle(c), "help.whats-new"));
  c.ensureLayout();
  const TVUEvent down = scrollAt(f[0] + 10, f[1] + 60, -40);
  EXPECT_EQ(tvu_chrome_handle_event(handle(c), &down), 1);
  EXPECT_FLOAT_EQ(c.whatsNew.panel.scroll, 40);
  // Outside the panel the scroll goes on to the panes, and the panel keeps its place.
  const TVUEvent outside = scrollAt(f[0] - 100, f[1] + 60, -40);
  tvu_chrome_handle_event(handle(c), &outside);
  EXPECT_FLOAT_EQ(c.whatsNew.panel.scroll, 40);
  // Asks the panel's handler directly, because the result of the full event call may come from the
  // panes.
  EXPECT_FALSE(c.newsScroll(outside));
}

TEST_F(WhatsNewInWindow, LinksQueueTheirAddressOrOpenTheirHelpPage) {
  Chrome& c = newChrome();
  tvu_chrome_perform(handle(c), "help.whats-new");
  // Drops anything queued so far, so that the next action read is the one from the press.
  drain(c);
  ASSERT_TRUE(press(c, "whats-new.site"));
  TVUChromeAction a{};
  ASSERT_TRUE(tvu_chrome_next_action(handle(c), &a));
  EXPECT_EQ(a.kind, kActionOpenUrl);
  // The release's version serves as the anchor within the news page.
  EXPECT_STREQ(a.text, "https://tavlo.example/news#26.7");
  EXPECT_TRUE(c.whatsNew.shown);

  ASSERT_TRUE(press(c, "whats-new.link.0"));
  bool shown = false;
  for (uint32_t i = 0; i < c.slots.count; ++i) {
    if (c.slots[i].kind != kPaneHelp) continue;
    // The fake help view records what it was asked to open. The last entry is the newest, and it
    // carries "docs/" in front of the source's help name.
    const std::vector<std::string>& opened = testing::fake(c.slots[i].view).helpOpened;
    shown = !opened.empty() && opened.back() == "docs/getting-started#first";
  }
  EXPECT_TRUE(shown);
}

TEST_F(WhatsNewInWindow, WithoutReleaseNotesNoNoteComesAndNoPanelOpens) {
  // Replaces the fixture's fake source before the window exists, so its first layout already finds
  // no news to take.
  news::setSource(news::Source{});
  Chrome& c = newChrome();
  c.ensureLayout();
  EXPECT_EQ(c.noteShown, 0);
  tvu_chrome_perform(handle(c), "help.whats-new");
  EXPECT_FALSE(c.whatsNew.shown);
  EXPECT_EQ(target(c, "whats-new"), nullptr);
}

}  // namespace
}  // namespace tvu
