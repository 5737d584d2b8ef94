// The help view's places: anchors, history with scroll offsets, the search
// field's one history entry, outside links, and the C calls that drive it.
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/help/tests/help_view_fixture.h"

#include <cstring>

namespace {

using tvu::help::HelpView;
using Mode = HelpView::Mode;

class HelpHistory : public tvu_help_test::HelpViewTest {};

// The scroll that layout() gives an anchor, without its floor of 0, so it holds only for anchors
// further down than the bar's height plus 8. An anchor the page lacks throws from at().
float anchorScroll(const HelpView& v, const char* anchor) { return v.anchors.at(anchor) - v.barHeight - 8; }

TEST_F(HelpHistory, AnAnchorOnTheShownPageMovesOnlyTheScroll) {
  view.open("reference/tavlo/world#spawn");
  frame();
  EXPECT_FLOAT_EQ(view.scrollY, anchorScroll(view, "spawn"));
  view.open("#destroy");
  frame();
  // The one entry is the contents the view started on. Moving from "#spawn" to "#destroy" changes
  // the current place but adds nothing.
  ASSERT_EQ(view.back.size(), 1u);
  EXPECT_EQ(view.back[0].mode, Mode::Contents);
  EXPECT_EQ(view.current(), "reference/tavlo/world#destroy");
  EXPECT_GT(view.anchors.at("destroy"), view.anchors.at("spawn"));
  EXPECT_FLOAT_EQ(view.scrollY, anchorScroll(view, "destroy"));
}

// Scrolling away first is what gives the second open something to undo. The single history entry
// is again the contents.
TEST_F(HelpHistory, OpeningTheShownPageAgainScrollsToTheTopWithoutHistory) {
  view.open("docs/start");
  frame();
  view.setScroll(120);
  ASSERT_FLOAT_EQ(view.scrollY, 120);
  view.open("docs/start");
  frame();
  EXPECT_EQ(view.back.size(), 1u);
  EXPECT_FLOAT_EQ(view.scrollY, 0);
}

// The first typed character leaves the page and records it; the later ones replace the query in
// place. Emptying the field takes that entry off again and returns to the page at the offset of
// 90.
TEST_F(HelpHistory, TypingASearchAddsOneEntryAndClearingReturnsToTheOffset) {
  view.open("docs/start");
  frame();
  view.setScroll(90);
  const size_t before = view.back.size();
  ASSERT_TRUE(press("help.search"));
  EXPECT_TRUE(view.editing);
  for (const char* typed : {"s", "sp", "spa"}) {
    view.fieldTyped(typed, static_cast<uint32_t>(std::strlen(typed)));
    frame();
  }
  EXPECT_EQ(view.back.size(), before + 1);
  EXPECT_EQ(view.back.back().page, "docs/start");
  // Wraps the fixture's view directly. The call accepts it because SetUp initialised the view with
  // the help kind.
  TVUViewHandle handle{&view, 0};
  EXPECT_STREQ(tvu_help_page(&handle), "search:spa");

  view.fieldTyped("", 0);
  frame();
  EXPECT_EQ(view.current(), "docs/start");
  EXPECT_FLOAT_EQ(view.scrollY, 90);
  EXPECT_EQ(view.back.size(), before);
}

// No frame is built here: open() settles the mode and the current place at once, before any
// layout.
TEST_F(HelpHistory, AnEmptySearchTargetShowsTheContents) {
  view.open("docs/start");
  view.open("search:");
  EXPECT_EQ(view.mode, Mode::Contents);
  EXPECT_EQ(view.current(), "");
}

TEST_F(HelpHistory, OutsideAddressesAskTheHostAndChangeNothing) {
  view.open("docs/start");
  frame();
  view.setScroll(70);
  for (const char* address : {"mailto:a@b.c", "https://example.com"}) {
    SCOPED_TRACE(address);
    // The serial is read anew for each address, since a changed serial is what marks a new request
    // to the host.
    const uint32_t serial = view.openSerial;
    view.open(address);
    frame();
    EXPECT_NE(view.openSerial, serial);
    EXPECT_EQ(view.openKind, 5u);
    EXPECT_STREQ(view.openName.data, address);
    EXPECT_EQ(view.current(), "docs/start");
    EXPECT_EQ(view.back.size(), 1u);
    EXPECT_FLOAT_EQ(view.scrollY, 70);
  }
}

// Follows a link out of a scrolled page, then goes back and forward through the C calls. The page
// is opened at an anchor and scrolled elsewhere on purpose, so restoring the anchor instead of the
// offset would fail.
TEST_F(HelpHistory, BackReturnsToTheOffsetAndForwardComesBack) {
  view.open("docs/start#start");
  frame();
  view.setScroll(60);
  // The page's first link, "spawning", leads into the world page.
  const tvu::Target* link = labelled("spawning");
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(view.activate(*link, tvu::kActionPress));
  frame();
  EXPECT_EQ(view.current(), "reference/tavlo/world#spawn");
  const float there = view.scrollY;
  EXPECT_GT(there, 0);

  TVUViewHandle handle{&view, 0};
  EXPECT_EQ(tvu_help_go(&handle, -5), 1u);
  frame();
  EXPECT_EQ(view.page, "docs/start");
  EXPECT_FLOAT_EQ(view.scrollY, 60);  // the offset it was left at, not its anchor's
  EXPECT_EQ(tvu_help_go(&handle, 3), 1u);
  frame();
  EXPECT_EQ(view.current(), "reference/tavlo/world#spawn");
  EXPECT_FLOAT_EQ(view.scrollY, there);
  // Nothing lies ahead after the step forward, so the call answers 0; a direction of 0 is no step
  // at all.
  EXPECT_EQ(tvu_help_go(&handle, 1), 0u);
  EXPECT_EQ(tvu_help_go(&handle, 0), 0u);
}

// At 200 points the bar is compact, so the field must be opened first. The text handed over with
// the cancel is ignored: the query stays as last typed and its results stay shown.
TEST_F(HelpHistory, CancellingTheFieldKeepsTheQueryAndClosesTheBar) {
  open(200, 400);
  ASSERT_TRUE(view.compact);
  ASSERT_TRUE(press("help.search"));
  ASSERT_TRUE(view.barOpen);
  view.fieldTyped("spa", 3);
  frame();
  view.fieldEnded("something else", tvu::kFieldCancelled);
  frame();
  EXPECT_EQ(view.query, "spa");
  EXPECT_EQ(view.mode, Mode::Search);
  EXPECT_FALSE(view.barOpen);
  EXPECT_FALSE(view.editing);
}

// These targets differ from an unknown page, which does open and says it wasn't found. Here the
// place and the history both stay as they were.
TEST_F(HelpHistory, HiddenPagesAndAMissingReadMeAreIgnored) {
  view.open("docs/start");
  for (const char* target : {"reference/tavlo/net", "docs/Net.mcp", "readme:"}) {
    view.open(target);
    EXPECT_EQ(view.current(), "docs/start") << target;
    EXPECT_EQ(view.back.size(), 1u) << target;
  }
}

// The handle holds no view, so the calls that answer nothing must simply return. The name buffer
// starts as "x" to show that a missing game still writes an empty string into it.
TEST(HelpViewCalls, HandlesOfOtherKindsAnswerNothing) {
  TVUViewHandle empty{nullptr, 0};
  tvu_help_open(&empty, "docs/start");
  EXPECT_STREQ(tvu_help_page(&empty), "");
  EXPECT_EQ(tvu_help_go(&empty, -1), 0u);
  tvu_help_show_read_me(&empty, reinterpret_cast<const uint8_t*>("# A"), 3, nullptr);
  char name[8] = "x";
  EXPECT_EQ(tvu_help_read_me_name(nullptr, name, sizeof name), 0u);
  EXPECT_STREQ(name, "");
}

}  // namespace
