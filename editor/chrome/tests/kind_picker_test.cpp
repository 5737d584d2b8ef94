// The kind picker: opening from a kind button, searching, keyboard moves in
// both layouts, staying inside the window, and choosing or splitting.
#include "editor/chrome/tests/bar_fixture.h"

namespace tvu::testing {
namespace {

// Drives the picker through tvu_chrome_handle_event: each helper fills in a TVUEvent and sends it,
// and the tests then read the picker, the layout and the targets directly. Most tests start from
// opened(), one code pane with its picker up; the others build their own panes and press a kind
// button by name.
class PickerTest : public BarTest {
 protected:
  // Only the key down is sent, with no release, so the picker has to act on the press. Every event
  // carries its own modifiers, so a later plain key isn't affected by an Option sent before it.
  static void key(Chrome& c, uint32_t code, uint32_t character = 0, uint32_t modifiers = 0) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    e.character = character;
    e.modifiers = modifiers;
    tvu_chrome_handle_event(handle(c), &e);
  }
  // Sends one key per byte, so it suits ASCII text only; the cast keeps a byte above 127 from
  // being sign-extended into a huge character code.
  static void type(Chrome& c, const char* text) {
    for (; *text; ++text) key(c, TVU_KEY_CHARACTER, static_cast<unsigned char>(*text));
  }
  // Clicks a point rather than a named target, so a test can hit a spot where the picker isn't.
  static void clickAt(Chrome& c, float x, float y) {
    TVUEvent e{};
    e.x = x;
    e.y = y;
    e.clicks = 1;
    e.pointer = TVU_POINTER_MOUSE;
    for (const uint32_t kind : {uint32_t{TVU_EVENT_PRESS}, uint32_t{TVU_EVENT_RELEASE}}) {
      e.kind = kind;
      tvu_chrome_handle_event(handle(c), &e);
    }
  }
  // The modifiers of the last event are the process's: a pointer move with
  // none held forgets those an earlier test left.
  static void noModifiers(Chrome& c) {
    TVUEvent e{};
    e.kind = TVU_EVENT_MOVE;
    e.pointer = TVU_POINTER_MOUSE;
    tvu_chrome_handle_event(handle(c), &e);
  }
  // A window whose single code pane has the picker open on it.
  Chrome& opened(float w = 1280, float h = 800) {
    Chrome& c = newChrome(w, h);
    noModifiers(c);
    EXPECT_TRUE(setLayout(c, stackedJson(kPaneCode, 1)));
    laidOut(c);
    EXPECT_TRUE(press(c, "pane.1.kind"));
    // Opening the picker only changes state; this second pass lays out its targets, so callers can
    // press a tile such as picker.console straight away.
    laidOut(c);
    EXPECT_TRUE(c.picker.open);
    return c;
  }
};

// Without anywhere the query has to start a word, ignoring case: "BA" finds the Bank of "Sound
// Bank", while "und" needs anywhere. An empty query matches any of the text's words, but empty
// text matches nothing, and "d d" shows that a match may run across a space.
TEST(PickerMatch, WordStartsAndAnywhere) {
  const struct {
    const char* text;
    const char* query;
    bool anywhere;
    bool matches;
  } cases[] = {
      {"Sound Bank", "BA", false, true},  {"Sound Bank", "und", false, false}, {"Sound Bank", "und", true, true},
      {"Sound Bank", "", false, true},    {"", "", true, false},              {"SFX", "sfxx", true, false},
      {"Run and Debug", "d d", true, true},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(matchesAt(k.text, k.query, k.anywhere), k.matches) << k.text << " / " << k.query;
  }
}

TEST(PickerGroups, ListTableOrderAndLeaveOutTheAssistant) {
  uint8_t kinds[kPaneKindCount];
  ASSERT_EQ(pickerGroupKinds(3, kinds), 3u);
  EXPECT_EQ(kinds[0], kPaneSfx);
  EXPECT_EQ(kinds[1], kPaneSoundBank);
  uint32_t total = 0;
  for (uint32_t g = 0; g < kPickerGroupCount; ++g) {
    // Each call fills the array from its start again, so only the first n entries belong to this
    // group.
    const uint32_t n = pickerGroupKinds(g, kinds);
    for (uint32_t j = 0; j < n; ++j) EXPECT_NE(kinds[j], kPaneAssistant);
    total += n;
  }
  // One short of the whole table, the assistant being the kind left out.
  EXPECT_EQ(total, kPaneKindCount - 1);
}

TEST_F(PickerTest, TheKindButtonOpensThePickerOnItsPaneAndClosesIt) {
  Chrome& c = newChrome(1280, 800);
  ASSERT_TRUE(setLayout(c, stackedJson(kPaneCode, 2)));
  laidOut(c);
  ASSERT_TRUE(press(c, "pane.2.kind"));
  laidOut(c);
  ASSERT_TRUE(c.picker.open);
  EXPECT_EQ(c.picker.pane, 2u);
  // The press has to leave its own pane focused, and the highlight starts on the kind that pane
  // already shows.
  EXPECT_EQ(c.layout_.focused, 2u);
  EXPECT_EQ(c.picker.highlight, kPaneCode);
  EXPECT_EQ(label(c, "picker"), "Change View");
  EXPECT_EQ(label(c, "picker.group.3"), "Sound");
  ASSERT_NE(find(c, "picker.code"), nullptr);
  EXPECT_TRUE(find(c, "picker.code")->flags & kTargetSelected);
  EXPECT_FALSE(find(c, "picker.sfx")->flags & kTargetSelected);
  EXPECT_EQ(value(c, "picker.code"), "Open Elsewhere");  // pane 1 shows code too
  EXPECT_EQ(find(c, "picker.assistant"), nullptr);
  // The picker sits under the pressed pane's bar.
  const PaneSlot& s = c.slots[static_cast<uint32_t>(c.slotOf(2))];
  EXPECT_FLOAT_EQ(find(c, "picker")->y0, s.bar[3] + 4);
  // The button is a toggle: a second press must close the picker, not close it and open it again.
  ASSERT_TRUE(press(c, "pane.2.kind"));
  EXPECT_FALSE(c.picker.open);
}

TEST_F(PickerTest, PressingATileChangesThePaneAndAPressOutsideCloses) {
  Chrome& c = opened();
  ASSERT_TRUE(press(c, "picker.console"));
  EXPECT_FALSE(c.picker.open);
  EXPECT_EQ(c.layout_.pane(1)->kind, kPaneConsole);
  // Still one pane: a plain press on a tile replaces the kind in place and doesn't split.
  EXPECT_EQ(c.layout_.paneCount(), 1u);

  ASSERT_TRUE(press(c, "pane.1.kind"));
  laidOut(c);
  ASSERT_TRUE(c.picker.open);
  // Ten points in from the window's right and bottom edges, clear of the picker, which hangs under
  // the pane's bar.
  clickAt(c, 1270, 790);
  EXPECT_FALSE(c.picker.open);
  EXPECT_EQ(c.layout_.pane(1)->kind, kPaneConsole);
}

TEST_F(PickerTest, TypingHighlightsByWordStartThenAnywhere) {
  const struct {
    const char* typed;
    // "sou" starts a word of Sound Bank; "und" starts none there and is found only by the search
    // anywhere; "zz" matches nothing, so the highlight stays on the code pane's own kind.
    int32_t highlight;
  } cases[] = {{"sou", kPaneSoundBank}, {"und", kPaneSoundBank}, {"ins", kPaneInspector}, {"zz", kPaneCode}};
  for (const auto& k : cases) {
    // Typed characters add to the query, so each case needs a fresh window.
    Chrome& c = opened();
    type(c, k.typed);
    EXPECT_EQ(c.picker.highlight, k.highlight) << k.typed;
    EXPECT_STREQ(c.picker.query, k.typed);
  }
}

TEST_F(PickerTest, DeleteSearchesAgainAndTheQueryStopsAt31) {
  Chrome& c = opened();
  type(c, "soux");
  EXPECT_EQ(c.picker.highlight, kPaneSoundBank);  // "soux" matches nothing: it stays
  // Three deletes turn "soux" into "s", and the search then runs again for the shorter query
  // instead of keeping the Sound Bank highlight.
  key(c, TVU_KEY_BACKSPACE);
  key(c, TVU_KEY_BACKSPACE);
  key(c, TVU_KEY_BACKSPACE);
  EXPECT_STREQ(c.picker.query, "s");
  EXPECT_EQ(c.picker.highlight, kPaneSprite);  // the first kind with a word starting with s
  // With the "s" already there this makes 41 characters, of which the first 31 are kept.
  for (int i = 0; i < 40; ++i) type(c, "a");
  EXPECT_EQ(std::strlen(c.picker.query), 31u);
  key(c, TVU_KEY_CHARACTER, 0x263A);  // not printable ASCII
  EXPECT_EQ(std::strlen(c.picker.query), 31u);
}

TEST_F(PickerTest, ReturnOnAFilteredOutKindDoesNothing) {
  Chrome& c = opened();
  type(c, "zz");
  // The highlight is still on code, which "zz" filters out, so Return must neither choose it nor
  // close the picker.
  key(c, TVU_KEY_RETURN);
  EXPECT_TRUE(c.picker.open);
  EXPECT_EQ(c.layout_.pane(1)->kind, kPaneCode);
}

TEST_F(PickerTest, EscapeClearsTheQueryThenCloses) {
  Chrome& c = opened();
  type(c, "so");
  key(c, TVU_KEY_ESCAPE);
  EXPECT_TRUE(c.picker.open);
  EXPECT_STREQ(c.picker.query, "");
  key(c, TVU_KEY_ESCAPE);
  EXPECT_FALSE(c.picker.open);
}

TEST_F(PickerTest, ControlTypedCharactersCloseAndOtherKeysAreKept) {
  Chrome& c = opened();
  // With Control held the character closes the picker instead of joining the query.
  key(c, TVU_KEY_CHARACTER, 'c', TVU_MOD_CONTROL);
  EXPECT_FALSE(c.picker.open);
  EXPECT_STREQ(c.picker.query, "");
}

TEST_F(PickerTest, ReturnChoosesAndWithOptionSplitsRight) {
  Chrome& c = opened();
  type(c, "cons");
  key(c, TVU_KEY_RETURN, 0, TVU_MOD_OPTION);
  EXPECT_FALSE(c.picker.open);
  ASSERT_EQ(c.layout_.paneCount(), 2u);
  EXPECT_EQ(c.layout_.pane(1)->kind, kPaneCode);
  EXPECT_EQ(c.layout_.root->direction, kSplitSideBySide);
  // pane() takes an id but paneAt() a position from zero, so this checks that the new pane comes
  // second without assuming its id.
  EXPECT_EQ(c.layout_.paneAt(1)->kind, kPaneConsole);

  laidOut(c);
  ASSERT_TRUE(press(c, "pane.1.kind"));
  // No layout pass is needed between opening and typing, because the keys work on the picker's
  // state and not on its targets.
  type(c, "fil");
  key(c, TVU_KEY_RETURN);
  EXPECT_EQ(c.layout_.pane(1)->kind, kPaneFiles);
  EXPECT_EQ(c.layout_.paneCount(), 2u);
}

TEST_F(PickerTest, ArrowsInTheNarrowLayoutWalkTheTableSkippingTheAssistant) {
  Chrome& c = opened(500, 800);
  EXPECT_FALSE(c.picker.wide);
  // In this layout Right and Down both step forward and Up steps back, so Right and then Up
  // returns to the Inspector.
  c.picker.highlight = kPaneInspector;
  key(c, TVU_KEY_RIGHT);
  EXPECT_EQ(c.picker.highlight, kPaneFiles);
  key(c, TVU_KEY_UP);
  EXPECT_EQ(c.picker.highlight, kPaneInspector);
  c.picker.highlight = -1;
  key(c, TVU_KEY_DOWN);
  EXPECT_EQ(c.picker.highlight, kPaneFind);  // unset becomes Files, then moves
}

TEST_F(PickerTest, ArrowsInTheWideLayoutMoveWithinAndAcrossGroups) {
  // Up and Down stay inside a group and wrap: Up from Files gives Find, though Find comes after
  // Files in the table. Left and Right cross groups, with Preview beside Files and Inspector
  // beside Find.
  const struct {
    int32_t from;
    uint32_t code;
    int32_t to;
  } cases[] = {
      {kPaneCode, TVU_KEY_RIGHT, kPaneSprite},      {kPaneInspector, TVU_KEY_RIGHT, kPaneFind},
      {kPaneFiles, TVU_KEY_LEFT, kPanePreview},     {kPaneFiles, TVU_KEY_UP, kPaneFind},
      {kPaneInspector, TVU_KEY_DOWN, kPanePreview}, {kPaneGuide, TVU_KEY_LEFT, kPaneFind},
  };
  Chrome& c = opened();
  ASSERT_TRUE(c.picker.wide);
  for (const auto& k : cases) {
    // Set directly, so that no case depends on where the one before it ended.
    c.picker.highlight = k.from;
    key(c, k.code);
    EXPECT_EQ(c.picker.highlight, k.to) << k.from << " key " << k.code;
  }
}

// Three panes: code on the left, two stacked on the right.
std::string cornerJson() {
  // Pane 3 is the lower right quarter, where a picker hung under the bar would most easily run out
  // of the window.
  return R"({"version":1,"focused":1,"root":{"split":"h","ratio":0.5,"a":{"id":1,"pane":"code"},)"
         R"("b":{"split":"v","ratio":0.5,"a":{"id":2,"pane":"console"},"b":{"id":3,"pane":"preview"}}}})";
}

TEST_F(PickerTest, OpenedNearTheBottomRightItStaysInsideTheWindow) {
  for (const auto& [w, h] : {std::pair{1000.0f, 500.0f}, std::pair{1000.0f, 200.0f}, std::pair{480.0f, 900.0f}}) {
    Chrome& c = newChrome(w, h);
    ASSERT_TRUE(setLayout(c, cornerJson()));
    laidOut(c);
    ASSERT_NE(find(c, "pane.3.kind"), nullptr) << w << "x" << h;
    ASSERT_TRUE(press(c, "pane.3.kind"));
    laidOut(c);
    const Target* box = find(c, "picker");
    ASSERT_NE(box, nullptr) << w << "x" << h;
    EXPECT_GE(box->x0, 8);
    EXPECT_LE(box->x1, w - 8);
    EXPECT_GE(box->y0, c.toolbarHeight);
    // The bottom margin is asked for only when the box can fit between the toolbar and that
    // margin. At a height of 200 that leaves 192 less the toolbar; a taller box keeps its top
    // below the toolbar and may run past the bottom.
    if (box->y1 - box->y0 <= h - 8 - c.toolbarHeight) {
      EXPECT_LE(box->y1, h - 8);
    }
    // A tile is checked as well, since moving the box inwards has to move its contents with it.
    const Target* tile = find(c, "picker.inspector");
    ASSERT_NE(tile, nullptr);
    EXPECT_GE(tile->x0, box->x0);
    EXPECT_LE(tile->x1, box->x1);
    EXPECT_LE(tile->y1, box->y1);
  }
}

TEST_F(PickerTest, AGuideRecordsWhereItCameFrom) {
  Chrome& c = opened();
  ASSERT_TRUE(press(c, "picker.guide"));
  ASSERT_EQ(c.guidesCameFrom.size(), 1u);
  EXPECT_EQ(c.guidesCameFrom[0].pane, 1u);
  // The entry pairs the pane's id with the kind the guide replaced there.
  EXPECT_EQ(c.guidesCameFrom[0].kind, kPaneCode);

  Chrome& d = newChrome();
  noModifiers(d);
  ASSERT_TRUE(setLayout(d, stackedJson(kPaneCode, 1)));
  laidOut(d);
  // This command opens the same picker to split instead of to change, so the guide lands in a new
  // pane and pane 1 keeps its code.
  ASSERT_TRUE(d.perform("pane.split-right-with"));
  laidOut(d);
  ASSERT_TRUE(d.picker.open);
  EXPECT_EQ(label(d, "picker"), "Split Right With");
  ASSERT_TRUE(press(d, "picker.guide"));
  ASSERT_EQ(d.layout_.paneCount(), 2u);
  EXPECT_EQ(d.layout_.pane(1)->kind, kPaneCode);
  ASSERT_EQ(d.guidesCameFrom.size(), 1u);
  EXPECT_NE(d.guidesCameFrom[0].pane, 1u);
  EXPECT_EQ(d.layout_.pane(d.guidesCameFrom[0].pane)->kind, kPaneGuide);
  // A pane made for the guide showed nothing before it, which is recorded as -1.
  EXPECT_EQ(d.guidesCameFrom[0].kind, -1);
}

TEST_F(PickerTest, ThePickerClosesWhenItsPaneLeaves) {
  Chrome& c = newChrome();
  ASSERT_TRUE(setLayout(c, stackedJson(kPaneCode, 2)));
  laidOut(c);
  ASSERT_TRUE(press(c, "pane.2.kind"));
  // The pane is taken straight out of the layout, so layoutChanged has to tell the chrome before
  // the next pass.
  ASSERT_TRUE(c.layout_.close(2));
  c.layoutChanged(true);
  laidOut(c);
  EXPECT_FALSE(c.picker.open);
  EXPECT_EQ(find(c, "picker"), nullptr);
}

}  // namespace
}  // namespace tvu::testing
