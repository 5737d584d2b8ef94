// The tilemap view's things layer: placing along a drag as one step, picking,
// selecting with clicks, shift and marquees, moving, swapping and refused
// moves, pasting floating things, touches that wait, the things menu and its
// hints, undo titles and the New Kind card.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor/pixel/tests/tilemap_view_fixture.h"
#include "editor/project/game_session.h"

namespace tvu::pixel {
namespace {

using namespace tilemap;

using testing::atCell;
using testing::charKey;
using testing::contains;
using testing::keyEvent;
using testing::layerTexts;
using testing::shownMap;
using testing::targetNamed;
using testing::tilesetPng;

using Cells = std::vector<std::pair<int, int>>;

// One thing to seed. The row comes before the column, the same order that atCell and CellPair
// take.
struct Placed {
  int row, column;
  const char* name;
};

// A shown map on the things layer with propertyless things on the given cells.
std::unique_ptr<TilemapView> thingsMap(int rows, int columns, const std::vector<Placed>& things,
                                       game::Session* session = nullptr) {
  // A session is attached before the things layer is switched on and the first frame is built, so
  // that frame can already draw with its pictures. Callers declare the session ahead of the view
  // so that it outlives it.
  auto view = shownMap(rows, columns);
  if (session) view->attachGame(session);
  // Seeding goes straight to the document and leaves no undo step. Tests can therefore expect
  // undoSteps to be empty, or to hold only what their own events recorded.
  for (const Placed& p : things) view->document.putThing(p.row, p.column, TileThing{p.name, {}, {}});
  view->setLayer(true);
  // Without this frame there would be no layout of the things layer for the following events and
  // target lookups to work against.
  view->buildFrame(2);
  return view;
}

// Keeps the document's own order, so a comparison also checks that things stay sorted by row and
// then column, whatever order they were placed or moved in.
Cells thingCells(const TilemapDoc& doc) {
  Cells cells;
  for (const PlacedThing& p : doc.things) cells.emplace_back(p.row, p.column);
  return cells;
}

// Converts the selection to plain pairs so that expected cells can be written inline. The order
// counts in the comparison here too.
Cells selected(const TilemapDoc& doc) { return Cells(doc.thingSelection.begin(), doc.thingSelection.end()); }

// An empty cell gives an empty string, so a missing thing shows up as a failed comparison instead
// of a null dereference.
std::string nameAt(const TilemapDoc& doc, int row, int column) {
  const TileThing* thing = doc.thingAt(row, column);
  return thing ? thing->name : std::string();
}

// Replaces the modifiers of a copied event with whatever is passed. The move test uses it for the
// Option key as well, not only for Shift.
TVUEvent shifted(TVUEvent e, uint32_t modifiers) {
  e.modifiers = modifiers;
  return e;
}

// One drag event jumps from (1, 1) to (3, 6), so the cells between have to be filled in by the
// view. The line spans five columns and two rows, which gives one thing per column. The row rises
// by 0.4 each time and is rounded: 1, 1.4, 1.8, 2.2, 2.6, 3 become 1, 1, 2, 2, 3, 3.
TEST(TilemapThingsPlace, ADragPlacesAlongTheLineInOneStep) {
  auto view = thingsMap(8, 10, {});
  view->document.brushName = "coin";
  view->setTool(kToolPencil);
  view->event(atCell(*view, TVU_EVENT_PRESS, 1, 1));
  view->event(atCell(*view, TVU_EVENT_DRAG, 3, 6));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 3, 6));
  EXPECT_EQ(thingCells(view->document), (Cells{{1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}}));
  // Press, drag and release share one step, so the single undo command below takes back all six
  // things.
  EXPECT_EQ(view->document.undoSteps.size(), 1u);
  EXPECT_EQ(view->undoTitle(false), "Undo Place 6 Things");
  view->command(0);
  EXPECT_TRUE(view->document.things.empty());
}

// Picking reads the name under the pointer into the brush and hands over to the pencil, so the
// next press places what was picked.
TEST(TilemapThingsPlace, PickTakesTheNameAndFillAndRectangleAreRefused) {
  auto view = thingsMap(4, 4, {{2, 2, "chest"}});
  view->setTool(kToolEyedropper);
  view->event(atCell(*view, TVU_EVENT_PRESS, 2, 2));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 2, 2));
  EXPECT_EQ(view->document.brushName, "chest");
  EXPECT_EQ(view->document.tool, kToolPencil);
  // Neither tool has an effect on the things layer. The request is dropped and the current tool
  // stays, rather than falling back to some default.
  for (uint32_t tool : {kToolFill, kToolRectangle}) {
    view->setTool(tool);
    EXPECT_EQ(view->document.tool, kToolPencil) << tool;
  }
  // The key counts as handled even though the tool is refused, so the press does not travel on to
  // another handler.
  EXPECT_TRUE(view->event(charKey('g')));
  EXPECT_EQ(view->document.tool, kToolPencil);
}

// The press alone decides: it takes "a" out of the selection, and the rest of the gesture must do
// nothing. If the drag still started a move, "b" would end up two rows lower at (3, 2) and a step
// would be recorded.
TEST(TilemapThingsSelect, ShiftClickOnASelectedThingDeselectsAndMovesNothing) {
  auto view = thingsMap(6, 6, {{1, 1, "a"}, {1, 2, "b"}});
  view->document.selectAllThings();
  view->setTool(kToolSelect);
  view->event(shifted(atCell(*view, TVU_EVENT_PRESS, 1, 1), TVU_MOD_SHIFT));
  view->event(shifted(atCell(*view, TVU_EVENT_DRAG, 3, 1), TVU_MOD_SHIFT));
  view->event(shifted(atCell(*view, TVU_EVENT_RELEASE, 3, 1), TVU_MOD_SHIFT));
  EXPECT_EQ(selected(view->document), (Cells{{1, 2}}));
  EXPECT_EQ(thingCells(view->document), (Cells{{1, 1}, {1, 2}}));
  EXPECT_TRUE(view->document.undoSteps.empty());
}

// Three gestures build on each other: a click selects "a", a shifted marquee adds to it, and a
// plain click on an empty cell clears everything.
TEST(TilemapThingsSelect, MarqueesAddWithShiftAndAnEmptyClickClears) {
  auto view = thingsMap(6, 6, {{0, 0, "a"}, {2, 2, "b"}, {3, 3, "c"}, {5, 5, "d"}});
  view->setTool(kToolSelect);
  view->event(atCell(*view, TVU_EVENT_PRESS, 0, 0));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 0, 0));
  EXPECT_EQ(selected(view->document), (Cells{{0, 0}}));
  // The press lands on an empty cell, which is why it starts a marquee and not a move of the
  // selected thing.
  view->event(shifted(atCell(*view, TVU_EVENT_PRESS, 1, 1), TVU_MOD_SHIFT));
  view->event(shifted(atCell(*view, TVU_EVENT_DRAG, 3, 4), TVU_MOD_SHIFT));
  // The rectangle names its first and last cells, both included. "c" at (3, 3) lies on the last
  // row and is taken, while "d" at (5, 5) stays out.
  EXPECT_EQ(view->marquee, (CellRect{1, 1, 3, 4}));
  view->event(shifted(atCell(*view, TVU_EVENT_RELEASE, 3, 4), TVU_MOD_SHIFT));
  EXPECT_EQ(selected(view->document), (Cells{{0, 0}, {2, 2}, {3, 3}}));
  view->event(atCell(*view, TVU_EVENT_PRESS, 4, 0));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 4, 0));
  EXPECT_TRUE(view->document.thingSelection.empty());
}

// The double click has two effects at different times: the selection narrows with the events,
// while the text field is requested by the next frame, once the property row has a place on
// screen.
TEST(TilemapThingsSelect, ADoubleClickSelectsOnlyTheThingAndEditsItsFirstValue) {
  game::Session session;
  const std::vector<uint8_t> png = tilesetPng(16, 16);
  session.setFile("b.png", png.data(), png.size());
  auto view = thingsMap(6, 6, {{1, 1, "a"}, {2, 2, "b"}}, &session);
  // Replaces the propertyless "b" from the seeding, because a double click needs a value to edit.
  view->document.putThing(2, 2, TileThing{"b", {TileProp::ofNumber("coins", "3")}, {}});
  view->document.selectAllThings();
  view->setTool(kToolSelect);
  TVUEvent press = atCell(*view, TVU_EVENT_PRESS, 2, 2);
  // The click count travels on the press event; there is no separate first click to send.
  press.clicks = 2;
  view->event(press);
  view->event(atCell(*view, TVU_EVENT_RELEASE, 2, 2));
  EXPECT_EQ(selected(view->document), (Cells{{2, 2}}));
  // Read after the release, so that a change can only come from the frame built next.
  const uint32_t before = view->fieldSerial;
  view->buildFrame(3);
  EXPECT_NE(view->fieldSerial, before) << "the value field is asked for";
  EXPECT_EQ(view->editMode, tilemap::kEditValue);
  EXPECT_EQ(view->editKey, "coins");
  const Target* value = targetNamed(*view, "tilemap.prop.coins.value");
  ASSERT_NE(value, nullptr);
  // The field has to sit exactly over the value it edits, so its corner is compared with that of
  // the target laid out in the same frame.
  EXPECT_EQ(view->fieldRect[0], value->x0);
  EXPECT_EQ(view->fieldRect[1], value->y0);
}

// The same drag onto an occupied cell is made twice. Without Option it is refused and marked; with
// Option the two things trade cells.
TEST(TilemapThingsMove, OptionDragSwapsAndAPlainDragIsRefusedWithAChip) {
  auto view = thingsMap(6, 6, {{1, 1, "hero"}, {3, 3, "rock"}});
  view->setTool(kToolSelect);
  view->event(atCell(*view, TVU_EVENT_PRESS, 1, 1));
  view->event(atCell(*view, TVU_EVENT_DRAG, 3, 3));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 3, 3));
  EXPECT_EQ(nameAt(view->document, 1, 1), "hero") << "refused";
  EXPECT_EQ(view->refusedCell[0], 3);
  EXPECT_EQ(view->refusedCell[1], 3);
  // The refusal is only stored by the release; the chip's text appears when a frame is built. It
  // counts rows and columns from zero, so cell (3, 3) reads as row 3, column 3.
  const TVUFrame* frame = view->buildFrame(3);
  EXPECT_TRUE(contains(layerTexts(*frame, tilemap::kLayerMarks), "row 3 \u00B7 column 3 holds rock"));

  view->event(atCell(*view, TVU_EVENT_PRESS, 1, 1));
  EXPECT_EQ(view->refusedCell[0], -1) << "the next press clears the mark";
  view->event(atCell(*view, TVU_EVENT_DRAG, 3, 3));
  // Option is held on the release only, while the press and drag were plain. The choice between
  // refusing and swapping is therefore made at the moment of release.
  view->event(shifted(atCell(*view, TVU_EVENT_RELEASE, 3, 3), TVU_MOD_OPTION));
  EXPECT_EQ(nameAt(view->document, 3, 3), "hero");
  EXPECT_EQ(nameAt(view->document, 1, 1), "rock");
}

// Arrow keys belong to the selection. With nothing selected the view must return false and leave
// both the things and its own focus alone.
TEST(TilemapThingsMove, ArrowsMoveTheSelectionAndWithoutOneAreNotConsumed) {
  auto view = thingsMap(6, 6, {{1, 1, "a"}, {1, 2, "b"}, {2, 1, "c"}});
  const uint32_t focus = view->focusId;
  EXPECT_FALSE(view->event(keyEvent(TVU_KEY_RIGHT)));
  EXPECT_FALSE(view->event(keyEvent(TVU_KEY_DOWN)));
  EXPECT_EQ(view->focusId, focus) << "the View's focus stepping was not reached";
  EXPECT_EQ(thingCells(view->document), (Cells{{1, 1}, {1, 2}, {2, 1}}));

  // With no step to name, the title is the bare word. The singular below has no number either, and
  // a count appears only from two things on.
  EXPECT_EQ(view->undoTitle(false), "Undo");
  view->document.selectThing(2, 1, false);
  EXPECT_TRUE(view->event(keyEvent(TVU_KEY_DOWN)));
  EXPECT_EQ(view->undoTitle(false), "Undo Move Thing");
  view->command(0);
  // All three move together, so "a" may enter (2, 1) because "c" leaves that cell in the same
  // move.
  view->document.selectAllThings();
  EXPECT_TRUE(view->event(keyEvent(TVU_KEY_DOWN)));
  EXPECT_EQ(thingCells(view->document), (Cells{{2, 1}, {2, 2}, {3, 1}}));
  EXPECT_EQ(view->undoTitle(false), "Undo Move 3 Things");
  // The undo above had left a step to redo. The new move discards it, so the redo title is bare
  // again.
  EXPECT_EQ(view->undoTitle(true), "Redo");
}

// Covers the ways a floating paste can end: Return drops it where it floats, a press drops it at
// the pressed cell, and Escape discards it.
TEST(TilemapThingsPaste, OutsideTheCanvasPasteFloatsAtTheOriginAndFollowsThePointer) {
  auto view = thingsMap(8, 8, {{1, 2, "a"}, {2, 3, "b"}});
  view->document.selectAllThings();
  EXPECT_TRUE(view->command(7));
  // With no pointer over the canvas the paste falls back to the copied origin, the smallest row
  // and column of the selection. Things at (1, 2) and (2, 3) give (1, 2).
  ASSERT_FALSE(view->hovering);
  EXPECT_TRUE(view->command(9));
  ASSERT_TRUE(view->document.thingsFloating);
  EXPECT_EQ(view->document.floatThingsRow, 1);
  EXPECT_EQ(view->document.floatThingsColumn, 2);
  EXPECT_EQ(view->document.tool, kToolSelect);
  view->event(atCell(*view, TVU_EVENT_MOVE, 5, 4));
  EXPECT_EQ(view->document.floatThingsRow, 5);
  EXPECT_EQ(view->document.floatThingsColumn, 4);
  // The drop keeps the offsets between the things: with the origin at (5, 4), "a" lands there and
  // "b", one row and one column on, lands at (6, 5).
  EXPECT_TRUE(view->event(keyEvent(TVU_KEY_RETURN)));
  EXPECT_FALSE(view->document.thingsFloating);
  EXPECT_EQ(thingCells(view->document), (Cells{{1, 2}, {2, 3}, {5, 4}, {6, 5}}));

  view->command(9);
  ASSERT_TRUE(view->document.thingsFloating);
  view->event(atCell(*view, TVU_EVENT_PRESS, 3, 0));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 3, 0));
  EXPECT_FALSE(view->document.thingsFloating) << "a press drops them where it lands";
  EXPECT_EQ(nameAt(view->document, 3, 0), "a");

  view->command(9);
  EXPECT_TRUE(view->event(keyEvent(TVU_KEY_ESCAPE)));
  EXPECT_FALSE(view->document.thingsFloating);
  // Two originals plus two drops of two things make six; the cancelled paste adds none.
  EXPECT_EQ(view->document.things.size(), 6u);
}

// A finger's press cannot yet be told apart from a tap, a stroke or a hold, so it stays pending
// and changes nothing. A release makes it a tap, leaving the press cell makes it a stroke, and the
// hold event selects for the menu.
TEST(TilemapThingsTouch, ATouchWaitsForATapADragOrAHold) {
  auto view = thingsMap(6, 6, {{4, 4, "chest"}});
  view->document.brushName = "coin";
  view->setTool(kToolPencil);
  view->event(atCell(*view, TVU_EVENT_PRESS, 1, 1, TVU_POINTER_TOUCH));
  EXPECT_EQ(view->thingDrag, tilemap::kGestureTouchPending);
  EXPECT_EQ(view->document.thingAt(1, 1), nullptr) << "nothing before the touch decides";
  view->event(atCell(*view, TVU_EVENT_RELEASE, 1, 1, TVU_POINTER_TOUCH));
  EXPECT_EQ(nameAt(view->document, 1, 1), "coin") << "a tap";
  EXPECT_EQ(view->thingDrag, tilemap::kGestureNone);

  view->event(atCell(*view, TVU_EVENT_PRESS, 2, 0, TVU_POINTER_TOUCH));
  view->event(atCell(*view, TVU_EVENT_DRAG, 2, 0, TVU_POINTER_TOUCH));
  EXPECT_EQ(view->document.thingAt(2, 0), nullptr) << "still inside the press cell";
  // Leaving the press cell starts the stroke, and it starts from that cell. (2, 0) is filled too,
  // although nothing was placed there while the touch was pending.
  view->event(atCell(*view, TVU_EVENT_DRAG, 2, 2, TVU_POINTER_TOUCH));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 2, 2, TVU_POINTER_TOUCH));
  EXPECT_EQ(nameAt(view->document, 2, 0), "coin");
  EXPECT_EQ(nameAt(view->document, 2, 2), "coin");

  const uint32_t menus = view->menuSerial;
  view->event(atCell(*view, TVU_EVENT_PRESS, 4, 4, TVU_POINTER_TOUCH));
  // This event arrives while the finger is still down and turns the pending touch into a hold. The
  // thing is selected at once and is not overwritten with the brush.
  EXPECT_TRUE(view->event(atCell(*view, TVU_EVENT_UNSENT_POINTER, 4, 4, TVU_POINTER_TOUCH)));
  EXPECT_EQ(selected(view->document), (Cells{{4, 4}}));
  EXPECT_EQ(view->menuSerial, menus) << "the menu waits for the release";
  view->event(atCell(*view, TVU_EVENT_RELEASE, 4, 4, TVU_POINTER_TOUCH));
  EXPECT_NE(view->menuSerial, menus);
  EXPECT_EQ(view->menuName, "chest");
}

// A ghost previews a change, so it is drawn only where placing would make one. It is absent over a
// thing with the brush's name and while the Select tool is active.
TEST(TilemapThingsHover, PlaceShowsTheBrushAsAGhostOnlyOverAnotherName) {
  game::Session session;
  const std::vector<uint8_t> png = tilesetPng(16, 16);
  session.setFile("coin.png", png.data(), png.size());
  auto view = thingsMap(4, 4, {{2, 2, "coin"}}, &session);
  view->document.brushName = "coin";
  const auto ghosts = [&](int row, int column) {
    view->event(atCell(*view, TVU_EVENT_MOVE, static_cast<float>(row), static_cast<float>(column)));
    const TVUFrame* frame = view->buildFrame(view->looksGeneration + 10.0);
    // Each picture owns a run of kLookVariants look numbers above the base, and the ghost is one
    // offset within that run. It is computed after the frame is built, from the number the view
    // then holds for "coin".
    const uint32_t ghost = kPictureLookBase + kLookVariants * view->lookOf("coin") + kLookGhost;
    int found = 0;
    for (const TVUCommand& c : testing::layerCommands(*frame, kLayerHover)) {
      // The condition adds 1 or 0, so the result is the number of ghost drawings and a doubled
      // ghost would fail the test as well.
      found += c.kind == TVU_CMD_PIXELS && c.text_offset == ghost;
    }
    return found;
  };
  EXPECT_EQ(ghosts(1, 1), 1);
  EXPECT_EQ(ghosts(2, 2), 0) << "the cell already holds a coin";
  view->setTool(kToolSelect);
  EXPECT_EQ(ghosts(1, 1), 0);
}

// The expected first six titled rows for one platform. Each string holds the title, a tab and the
// shortcut hint.
struct MenuHint {
  uint32_t platform;
  std::vector<std::string> titles;
};

// Only the hints of the common edit commands depend on the platform. The single-letter hints of
// the later rows are the same everywhere.
TEST(TilemapThingsMenu, RowsCarryTheHostPlatformsHints) {
  const MenuHint cases[] = {
      {kPlatformMac,
       {"Cut\t\u2318X", "Copy\t\u2318C", "Paste\t\u2318V", "Delete\t\u232B", "Select All Things\t\u2318A",
        "Deselect\t\u2318D"}},
      {kPlatformWindows,
       {"Cut\tCtrl+X", "Copy\tCtrl+C", "Paste\tCtrl+V", "Delete\tBackspace", "Select All Things\tCtrl+A",
        "Deselect\tCtrl+D"}},
      {kPlatformWeb,
       {"Cut\tCtrl+X", "Copy\tCtrl+C", "Paste\tCtrl+V", "Delete\tBackspace", "Select All Things\tCtrl+A",
        "Deselect\tCtrl+D"}},
  };
  for (const MenuHint& c : cases) {
    auto view = thingsMap(4, 4, {{1, 1, "chest"}});
    // Has to be set before the secondary press, since the rows are read right after it.
    view->hostPlatform = c.platform;
    TVUEvent e = atCell(*view, TVU_EVENT_SECONDARY_PRESS, 1, 1);
    EXPECT_TRUE(view->event(e));
    std::vector<std::string> titles;
    for (uint32_t i = 0; i < view->menuRows.count; ++i) {
      const std::string title = view->menuRows[i].title ? view->menuRows[i].title : "";
      // Rows without a title are left out, so the indexes below count titled rows only.
      if (!title.empty()) titles.push_back(title);
    }
    // Stops here when rows are missing, because the checks below index as far as titles[9].
    ASSERT_GE(titles.size(), 10u) << c.platform;
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 6), c.titles) << c.platform;
    EXPECT_EQ(titles[6], "Pick \u201Cchest\u201D to Place\tI");
    EXPECT_EQ(titles[8], "Show Names\tN");
    EXPECT_EQ(titles[9], "Show Tiles Layer\tL");
    EXPECT_EQ(selected(view->document), (Cells{{1, 1}})) << "the thing under the menu is selected";
  }
}

// A map without things, one two-frame sprite "hero" and one kind "guard" drawn with it, with the
// New Kind card open. That gives each test one name taken by a sprite and another taken by a kind.
class TilemapKindCard : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> png = tilesetPng(32, 16);
    session.setFile("hero.png", png.data(), png.size());
    view = thingsMap(4, 4, {});
    view->attachGame(&session);
    ASSERT_TRUE(view->document.addKind("guard", "hero", 0));
    view->buildFrame(3);
    view->openKindCard();
    // The card's buttons can be looked up only after a frame has been built with the card open.
    view->buildFrame(4);
  }
  std::vector<std::string> cardTexts() { return layerTexts(*view->buildFrame(5), tilemap::kLayerSheet); }
  // A missing button counts as disabled. A test that needs the button enabled therefore has to
  // look it up and check for null itself.
  bool addDisabled() {
    const Target* add = targetNamed(*view, "tilemap.newKind.add");
    return add == nullptr || (add->flags & kTargetDisabled) != 0;
  }
  // Ends the text field as the Return key would, then builds a frame so that the button flags and
  // texts reflect the new name.
  void type(const char* name) {
    view->fieldEnded(name, kFieldReturn);
    view->buildFrame(6);
  }
  // Declared before the view, which is given its address: members are destroyed in reverse order,
  // so the view goes first.
  game::Session session;
  std::unique_ptr<TilemapView> view;
};

TEST_F(TilemapKindCard, ATakenNameDisablesAddingAndSaysSo) {
  EXPECT_TRUE(addDisabled()) << "an empty name";
  EXPECT_TRUE(contains(cardTexts(), "Code reads \u201Cguard\u201D. Saved with this map."));
  // "hero" collides with the sprite and " guard " with the kind. The second also shows that
  // surrounding spaces do not make a name different.
  for (const char* taken : {"hero", " guard "}) {
    type(taken);
    EXPECT_TRUE(addDisabled()) << taken;
    EXPECT_TRUE(contains(cardTexts(), "A sprite or a kind already has this name.")) << taken;
  }
}

// Follows the card from typing to adding: the name is trimmed, the frame is stepped, and the
// finished kind is at once the brush.
TEST_F(TilemapKindCard, ANewKindBecomesTheBrushName) {
  type("  ghost\t");
  EXPECT_EQ(view->kindCardName, "ghost");
  EXPECT_TRUE(contains(cardTexts(), "Code reads \u201Cghost\u201D. Saved with this map."));
  const Target* more = targetNamed(*view, "tilemap.newKind.frameMore");
  ASSERT_NE(more, nullptr);
  view->activate(*more, 1);
  EXPECT_EQ(view->kindCardFrame, 1);
  view->buildFrame(7);
  // Looked up again because the new frame has laid out its targets afresh. Frame 1 is the last of
  // two, so there is no further step.
  more = targetNamed(*view, "tilemap.newKind.frameMore");
  EXPECT_NE(more->flags & kTargetDisabled, 0u) << "the sprite has two frames";
  const Target* add = targetNamed(*view, "tilemap.newKind.add");
  ASSERT_NE(add, nullptr);
  ASSERT_EQ(add->flags & kTargetDisabled, 0u);
  view->activate(*add, 1);
  EXPECT_FALSE(view->kindCardOpen);
  EXPECT_EQ(view->document.brushName, "ghost");
  const TileKind* kind = view->document.kindNamed("ghost");
  ASSERT_NE(kind, nullptr);
  // The test never chooses a sprite; the card already stood on "hero", the only picture in the
  // session.
  EXPECT_EQ(kind->sprite, "hero");
  EXPECT_EQ(kind->frame, 1);
  EXPECT_EQ(view->undoTitle(false), "Undo Add Kind");
}

}  // namespace
}  // namespace tvu::pixel
