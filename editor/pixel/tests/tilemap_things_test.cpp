// The things layer of a tilemap document: the Place, Remove and Pick tools,
// the thing selection, moving with swaps and following references, the thing
// clipboard with floating things, kinds, renaming and counting by name, the
// project services over them, and the engine's reader over what is written.
#include <gtest/gtest.h>

#include <climits>

#include "editor/pixel/tests/tilemap_test_support.h"
#include "editor/pixel/tilemap_services.h"
#include "editor/project/project_services.h"
#include "formats/tilemap_data.h"

namespace tvu::pixel {
namespace {

using testing::expectSavesAlike;
using testing::mapWith;
using testing::refOf;
using testing::undoTitle;
using testing::UndoTitle;

// Walks one document through the three tools and checks the undo title after each edit, since the
// title shows how an edit was classified and counted.
TEST(TilemapThings, PlaceRemoveAndPick) {
  TilemapDoc doc = mapWith(4, 4, {});
  doc.putThing(2, 2, TileThing{"door", {TileProp::ofYesNo("open", true)}, {}});
  EXPECT_FALSE(doc.place(1, 1));  // no brush name
  doc.brushName = "coin";
  // Cells outside the 4 by 4 map are refused: rows and columns run from 0 to 3, so column 4 is
  // already out.
  EXPECT_FALSE(doc.place(-1, 0));
  EXPECT_FALSE(doc.place(0, 4));

  ASSERT_TRUE(doc.place(1, 1));
  EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepPlace, 1, ""}));
  EXPECT_FALSE(doc.place(1, 1));  // already a coin
  // Placing the same name again changes nothing and must not leave a step that would undo nothing.
  // The seeded door recorded no step either.
  EXPECT_EQ(doc.undoSteps.size(), 1u);

  // Onto another name: replaced, its properties gone; undo brings them back.
  ASSERT_TRUE(doc.place(2, 2));
  EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepReplaceThing, 1, ""}));
  // Compares the whole thing, not only its name, so a property left over from the door would fail.
  EXPECT_EQ(*doc.thingAt(2, 2), (TileThing{"coin", {}, {}}));
  expectSavesAlike(doc);
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.thingAt(2, 2)->name, "door");
  EXPECT_TRUE(doc.thingAt(2, 2)->prop("open")->yes);

  // A stroke that placed on an empty cell stays a placing though it replaced too.
  doc.begin();
  // An empty cell first, then the door that the undo brought back. One new and one replaced thing
  // make a count of 2 under the title for placing.
  EXPECT_TRUE(doc.place(0, 0));
  EXPECT_TRUE(doc.place(2, 2));
  doc.end();
  EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepPlace, 2, ""}));

  EXPECT_FALSE(doc.removeThing(3, 3));
  ASSERT_TRUE(doc.removeThing(0, 0));
  EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepRemoveThings, 1, ""}));
  EXPECT_EQ(doc.thingAt(0, 0), nullptr);
  expectSavesAlike(doc);

  doc.tool = kToolSelect;
  // (0, 0) was just emptied. Picking there fails and leaves the tool alone, whereas a successful
  // pick turns to the pencil.
  EXPECT_FALSE(doc.pickThing(0, 0));
  EXPECT_EQ(doc.tool, kToolSelect);
  doc.putThing(3, 0, TileThing{"key", {}, {}});
  ASSERT_TRUE(doc.pickThing(3, 0));
  EXPECT_EQ(doc.brushName, "key");
  EXPECT_EQ(doc.tool, kToolPencil);
}

// The document can hold a thing outside its map, here at (9, 9), but no way of selecting reaches
// it. It therefore also survives deleting everything selected.
TEST(TilemapThings, SelectionTakesThingsInsideTheMapAndRecordsNothing) {
  TilemapDoc doc = mapWith(4, 4, {{0, 0, "a"}, {1, 1, "b"}, {1, 2, "a"}, {9, 9, "a"}});
  doc.selectAllThings();
  EXPECT_EQ(doc.thingSelection, (std::vector<CellPair>{{0, 0}, {1, 1}, {1, 2}}));
  doc.selectThingsNamed("a");
  EXPECT_EQ(doc.thingSelection, (std::vector<CellPair>{{0, 0}, {1, 2}}));
  // The rectangle runs far past the map and is added to the selection. (1, 1) is new, (1, 2) was
  // selected already and appears once, and (9, 9) lies inside the rectangle but outside the map.
  doc.selectThingsIn({1, 0, 20, 20}, true);
  EXPECT_EQ(doc.thingSelection, (std::vector<CellPair>{{0, 0}, {1, 1}, {1, 2}}));
  // With the last argument true a selected thing is toggled off. With false, as below, the
  // selection is replaced, and naming a cell without a usable thing just empties it.
  doc.selectThing(1, 1, true);
  EXPECT_FALSE(doc.thingSelected(1, 1));
  EXPECT_TRUE(doc.thingSelected(1, 2));
  doc.selectThing(3, 3, false);  // no thing there
  EXPECT_TRUE(doc.thingSelection.empty());
  doc.selectThing(9, 9, false);  // outside the map
  EXPECT_TRUE(doc.thingSelection.empty());

  // A selection-only change records no step, even inside an edit.
  doc.begin();
  doc.selectAllThings();
  doc.end();
  EXPECT_TRUE(doc.undoSteps.empty());

  // A change of things prunes the selection; undo brings it back.
  ASSERT_TRUE(doc.removeThing(1, 1));
  EXPECT_EQ(doc.thingSelection, (std::vector<CellPair>{{0, 0}, {1, 2}}));
  ASSERT_TRUE(doc.undo());
  EXPECT_TRUE(doc.thingSelected(1, 1));
  // Deletes the three selected things as one step. A second call finds nothing selected and
  // returns false.
  ASSERT_TRUE(doc.deleteThings());
  EXPECT_TRUE(doc.thingSelection.empty());
  EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepRemoveThings, 3, ""}));
  EXPECT_EQ(doc.things.size(), 1u);  // only the one outside the map is left
  EXPECT_FALSE(doc.deleteThings());
  expectSavesAlike(doc);

  // A selection set by hand that names an empty cell moves and copies nothing.
  doc.thingSelection = {{2, 2}};
  // The null pointers show that a caller may leave out the place where a refused cell is reported.
  EXPECT_FALSE(doc.moveThings(0, 1, false, nullptr, nullptr));
  EXPECT_FALSE(doc.copyThings());
}

// Each case seeds a map of 3 rows and 5 columns, selects some things and moves them by one delta.
// A move either happens as a whole or changes nothing, and a refusal reports the first cell that
// stood in the way.
TEST(TilemapThings, Moving) {
  // Things are named after their starting column, so the expected result tells which one ended
  // where: "s1" began in column 1 and was selected, "o2" began in column 2 and was not.
  struct Case {
    const char* name;
    std::vector<CellPair> selected;  // of things named "s<column>" on row 1
    std::vector<CellPair> others;    // of unselected things named "o<column>"
    int dRows, dColumns;
    bool swap;
    bool moves;
    CellPair refused;                   // when it does not move
    std::vector<testing::Named> after;  // every thing afterwards
    // Counts every thing that changed its cell, so a mover and the thing it swapped with make 2.
    unsigned count;
  };
  // Cells left by movers are free to enter. A swap sends the other thing to the mover's old cell
  // and fails if another mover needs that cell: s1 would send o2 to (1, 1), where s0 is going. A
  // target beyond the int range is reported at the limit instead of wrapping, so row 1 plus
  // INT_MAX gives INT_MAX. A zero delta is refused without reporting a cell.
  const Case cases[] = {
      {"onto an unselected thing", {{1, 1}}, {{1, 2}}, 0, 1, false, false, {1, 2}, {}, 0},
      {"swapping with it", {{1, 1}}, {{1, 2}}, 0, 1, true, true, {}, {{1, 1, "o2"}, {1, 2, "s1"}}, 2},
      {"side by side", {{1, 1}, {1, 2}}, {}, 0, 1, false, true, {}, {{1, 2, "s1"}, {1, 3, "s2"}}, 2},
      {"swap into a cell another mover takes", {{1, 0}, {1, 1}}, {{1, 2}}, 0, 1, true, false, {1, 2}, {}, 0},
      {"off the map at the first leaver", {{0, 1}, {1, 4}}, {}, 0, 1, false, false, {1, 5}, {}, 0},
      {"a far delta", {{1, 1}}, {}, INT_MAX, INT_MIN, false, false, {INT_MAX, INT_MIN + 1}, {}, 0},
      {"no delta", {{1, 1}}, {}, 0, 0, false, false, {-7, -7}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TilemapDoc doc;
    doc.blank(3, 5, 16);
    for (const auto& [r, col] : c.selected) doc.putThing(r, col, TileThing{"s" + std::to_string(col), {}, {}});
    for (const auto& [r, col] : c.others) doc.putThing(r, col, TileThing{"o" + std::to_string(col), {}, {}});
    // Set directly so that the order of the movers is exactly that of the case, which matters for
    // the first refused cell.
    doc.thingSelection = c.selected;
    const uint64_t before = doc.hash();
    // A value that no case reports as a refused cell. The case without a delta expects it back,
    // which proves that the two variables were left untouched.
    int row = -7, column = -7;
    ASSERT_EQ(doc.moveThings(c.dRows, c.dColumns, c.swap, &row, &column), c.moves);
    if (!c.moves) {
      EXPECT_EQ(CellPair(row, column), c.refused);
      // A refused move must be invisible: the same content and no step.
      EXPECT_EQ(doc.hash(), before);
      EXPECT_TRUE(doc.undoSteps.empty());
      continue;
    }
    ASSERT_EQ(doc.things.size(), c.after.size());
    for (const testing::Named& named : c.after) {
      ASSERT_NE(doc.thingAt(named.row, named.column), nullptr);
      EXPECT_EQ(doc.thingAt(named.row, named.column)->name, named.name);
    }
    EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepMoveThings, c.count, ""}));
    // The selection follows the movers by the same delta. A thing that was swapped away does not
    // join it.
    std::vector<CellPair> shifted = c.selected;
    for (CellPair& cell : shifted) cell = {cell.first + c.dRows, cell.second + c.dColumns};
    EXPECT_EQ(doc.thingSelection, shifted);
    expectSavesAlike(doc);
    ASSERT_TRUE(doc.undo());
    // Undo restores the selection along with the content, so the same move could be made again
    // directly.
    EXPECT_EQ(doc.hash(), before);
    EXPECT_EQ(doc.thingSelection, c.selected);
  }
}

// A cell property names a thing by its position, so a move has to rewrite the properties of things
// that did not move at all.
TEST(TilemapThings, ReferencesFollowMovedAndSwappedThings) {
  TilemapDoc doc = mapWith(3, 5, {{1, 1, "mover"}, {1, 2, "other"}, {0, 4, "far"}});
  doc.putThing(2, 0, TileThing{"sign",
                               {TileProp::ofCell("a", 1, 1), TileProp::ofCell("b", 1, 2), TileProp::ofCell("c", 0, 4),
                                TileProp::ofCell("self", 2, 0)},
                               {}});
  doc.thingSelection = {{1, 1}};
  ASSERT_TRUE(doc.moveThings(0, 1, true, nullptr, nullptr));
  // The swap has to be applied to all references at once. Rewriting (1, 1) to (1, 2) and then (1,
  // 2) to (1, 1) in turn would bring "a" back to where it started.
  EXPECT_EQ(refOf(doc, 2, 0, "a"), CellPair(1, 2));
  EXPECT_EQ(refOf(doc, 2, 0, "b"), CellPair(1, 1));
  EXPECT_EQ(refOf(doc, 2, 0, "c"), CellPair(0, 4));
  // The mover and the thing it swapped with. The sign was rewritten but kept its cell, so it is
  // not counted.
  EXPECT_EQ(undoTitle(doc).count, 2u);
  expectSavesAlike(doc);

  // A reference of the moved thing to its own cell follows it too.
  doc.thingSelection = {{2, 0}};
  ASSERT_TRUE(doc.moveThings(0, 2, false, nullptr, nullptr));
  EXPECT_EQ(refOf(doc, 2, 2, "self"), CellPair(2, 2));
  EXPECT_EQ(refOf(doc, 2, 2, "a"), CellPair(1, 2));
  // One undo for each move; the rewritten references return in the same step as the things.
  ASSERT_TRUE(doc.undo());
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(refOf(doc, 2, 0, "a"), CellPair(1, 1));
  EXPECT_EQ(doc.thingAt(1, 1)->name, "mover");
}

// The clipboard is one object shared by all documents and tests of the process. It is emptied
// before and after each test, so nothing copied earlier can leak into the next.
class TilemapThingClipboard : public ::testing::Test {
 protected:
  void SetUp() override { thingClipboard() = ThingClipboard{}; }
  void TearDown() override { thingClipboard() = ThingClipboard{}; }
};

// The origin takes the smallest row and the smallest column separately, so it need not hold a
// thing. (1, 3) and (2, 1) give (1, 1), and the things are stored at offsets (0, 2) and (1, 0)
// from it.
TEST_F(TilemapThingClipboard, CopyTakesTheSmallestRowAndColumnAsOrigin) {
  TilemapDoc doc = mapWith(4, 4, {{1, 3, "a"}, {2, 1, "b"}});
  EXPECT_FALSE(doc.copyThings());
  doc.selectAllThings();
  ASSERT_TRUE(doc.copyThings());
  const ThingClipboard& board = thingClipboard();
  EXPECT_EQ(CellPair(board.originRow, board.originColumn), CellPair(1, 1));
  ASSERT_EQ(board.things.size(), 2u);
  EXPECT_EQ(CellPair(board.things[0].row, board.things[0].column), CellPair(0, 2));
  EXPECT_EQ(CellPair(board.things[1].row, board.things[1].column), CellPair(1, 0));
  EXPECT_FALSE(board.fromCut);
  // Copying changes no content and so records no step.
  EXPECT_TRUE(doc.undoSteps.empty());
}

// A cut followed by a paste acts like a move, so references to the cut thing should find it again.
// This holds for one drop, and only in the map it was cut from. Both documents carry the same door
// pointing at (0, 0), which tells the two situations apart.
TEST_F(TilemapThingClipboard, ACutAndItsPastesRepointReferencesOnlyOnceAndOnlyInItsMap) {
  TilemapDoc doc = mapWith(4, 6, {{0, 0, "key"}});
  doc.putThing(3, 3, TileThing{"door", {TileProp::ofCell("opens", 0, 0)}, {}});
  TilemapDoc other = mapWith(4, 6, {});
  other.putThing(3, 3, TileThing{"door", {TileProp::ofCell("opens", 0, 0)}, {}});

  doc.selectThing(0, 0, false);
  ASSERT_TRUE(doc.cutThings());
  EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepCutThings, 1, ""}));
  EXPECT_EQ(doc.thingAt(0, 0), nullptr);
  EXPECT_TRUE(doc.thingSelection.empty());

  // Into another map: its reference to the same cell names its own cell.
  ASSERT_TRUE(other.pasteThings(1, 1));
  ASSERT_TRUE(other.dropThings(nullptr, nullptr));
  EXPECT_EQ(other.thingAt(1, 1)->name, "key");
  EXPECT_EQ(refOf(other, 3, 3, "opens"), CellPair(0, 0));

  // Pasting records nothing until the drop, which re-points the reference.
  const uint32_t generation = doc.generation;
  ASSERT_TRUE(doc.pasteThings(2, 5));
  // The only step is still the cut, and the generation stands still, so floating things are not
  // yet an edit.
  EXPECT_EQ(doc.undoSteps.size(), 1u);
  EXPECT_EQ(doc.generation, generation);
  // The paste started at (2, 5) but is dropped at (2, 4). The reference has to take the cell of
  // the drop, not that of the paste.
  doc.moveThingFloat(2, 4);
  ASSERT_TRUE(doc.dropThings(nullptr, nullptr));
  EXPECT_EQ(doc.thingAt(2, 4)->name, "key");
  EXPECT_EQ(refOf(doc, 3, 3, "opens"), CellPair(2, 4));
  EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepDropThings, 1, ""}));
  EXPECT_EQ(doc.thingSelection, (std::vector<CellPair>{{2, 4}}));
  EXPECT_FALSE(doc.thingsFloating);
  expectSavesAlike(doc);

  // The same clipboard again: a copy, nothing re-pointed.
  ASSERT_TRUE(doc.pasteThings(0, 1));
  ASSERT_TRUE(doc.dropThings(nullptr, nullptr));
  EXPECT_EQ(doc.thingAt(0, 1)->name, "key");
  EXPECT_EQ(refOf(doc, 3, 3, "opens"), CellPair(2, 4));

  // Two undos take back the two drops and leave the cut in force: the door points at (0, 0) again,
  // which is still empty.
  ASSERT_TRUE(doc.undo());
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(refOf(doc, 3, 3, "opens"), CellPair(0, 0));
}

// The document object is the same, but after a load its content is another map. Recognizing the
// cut's map by the object alone would wrongly turn the loaded door towards the pasted key.
TEST_F(TilemapThingClipboard, ACutForgetsItsMapWhenTheDocumentLoadsAnother) {
  TilemapDoc doc = mapWith(4, 4, {{0, 0, "key"}});
  doc.selectThing(0, 0, false);
  ASSERT_TRUE(doc.cutThings());
  TilemapDoc other = mapWith(4, 4, {});
  other.putThing(3, 3, TileThing{"door", {TileProp::ofCell("opens", 0, 0)}, {}});
  const std::string text = other.json();
  ASSERT_TRUE(doc.load(text.data(), static_cast<unsigned>(text.size())));
  ASSERT_TRUE(doc.pasteThings(1, 1));
  ASSERT_TRUE(doc.dropThings(nullptr, nullptr));
  EXPECT_EQ(refOf(doc, 3, 3, "opens"), CellPair(0, 0));
}

// References inside the copied group move with the group, while references leading out of it keep
// their cell. Dropped at (2, 2), "a" points to its new peer at (2, 3), and "home" still names (3,
// 3).
TEST_F(TilemapThingClipboard, ThingsThatReferToEachOtherAreCopiedAsAPair) {
  TilemapDoc doc = mapWith(4, 4, {});
  doc.putThing(0, 0, TileThing{"a", {TileProp::ofCell("peer", 0, 1)}, {}});
  doc.putThing(0, 1, TileThing{"b", {TileProp::ofCell("peer", 0, 0), TileProp::ofCell("home", 3, 3)}, {}});
  doc.selectAllThings();
  ASSERT_TRUE(doc.copyThings());
  ASSERT_TRUE(doc.pasteThings(2, 2));
  ASSERT_TRUE(doc.dropThings(nullptr, nullptr));
  EXPECT_EQ(refOf(doc, 2, 2, "peer"), CellPair(2, 3));
  EXPECT_EQ(refOf(doc, 2, 3, "peer"), CellPair(2, 2));
  EXPECT_EQ(refOf(doc, 2, 3, "home"), CellPair(3, 3));
  EXPECT_EQ(refOf(doc, 0, 0, "peer"), CellPair(0, 1));  // the originals stay
  EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepDropThings, 2, ""}));
  expectSavesAlike(doc);
}

// A drop needs every cell it covers to be free and on the map. When it fails, nothing is placed,
// the first blocked cell is reported, and the things go on floating so that they can be moved
// elsewhere.
TEST_F(TilemapThingClipboard, ABlockedDropKeepsTheThingsFloating) {
  TilemapDoc doc = mapWith(4, 4, {{0, 0, "a"}, {0, 1, "b"}, {2, 3, "wall"}});
  EXPECT_FALSE(doc.pasteThings(0, 0));  // empty clipboard
  int row = -1, column = -1;
  EXPECT_FALSE(doc.dropThings(&row, &column));  // nothing floats
  // The corners are both included, so this takes "a" and "b" and leaves the wall out.
  doc.selectThingsIn({0, 0, 0, 1}, false);
  ASSERT_TRUE(doc.copyThings());
  ASSERT_TRUE(doc.pasteThings(2, 2));
  EXPECT_TRUE(doc.thingSelection.empty());
  // "a" would fit at (2, 2), but "b" lands one column further on the wall at (2, 3). With the
  // origin at (3, 3) it would be column 4 that is off the map.
  EXPECT_FALSE(doc.dropThings(&row, &column));
  EXPECT_EQ(CellPair(row, column), CellPair(2, 3));
  EXPECT_TRUE(doc.thingsFloating);
  doc.moveThingFloat(3, 3);
  EXPECT_FALSE(doc.dropThings(&row, &column));
  EXPECT_EQ(CellPair(row, column), CellPair(3, 4));  // off the map
  // The largest row must be refused like any other outside row, without overflowing when offsets
  // are added to it.
  doc.moveThingFloat(INT_MAX, 0);
  EXPECT_FALSE(doc.dropThings(&row, &column));
  EXPECT_EQ(CellPair(row, column), CellPair(INT_MAX, 0));
  EXPECT_TRUE(doc.undoSteps.empty());

  const uint64_t before = doc.hash();
  doc.cancelThings();
  EXPECT_FALSE(doc.thingsFloating);
  EXPECT_TRUE(doc.floatThings.empty());
  EXPECT_TRUE(doc.undoSteps.empty());
  // The hash taken while the things were floating equals the one after cancelling, so floating
  // things are not part of the document's content.
  EXPECT_EQ(doc.hash(), before);
}

// A thing is drawn through a kind of its name or a picture of its name. Renaming therefore changes
// the things with that name and the sprite of kinds drawn with it, but never the name of a kind.
TEST(TilemapThings, KindsRenamingAndCounting) {
  TilemapDoc doc = mapWith(4, 4, {{0, 0, "hero"}, {1, 1, "hero"}, {2, 2, "guard"}, {3, 3, "villain"}, {40, 0, "hero"}});
  EXPECT_FALSE(doc.addKind("", "people", 0));
  EXPECT_FALSE(doc.addKind("hero", "", 0));
  ASSERT_TRUE(doc.addKind("hero", "people", -3));
  // A negative frame is raised to 0 instead of being refused.
  EXPECT_EQ(doc.kindNamed("hero")->frame, 0);
  EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepAddKind, 1, ""}));
  // Names of kinds are unique, so a second "hero" is refused even with a different sprite and
  // frame.
  EXPECT_FALSE(doc.addKind("hero", "other", 1));
  ASSERT_TRUE(doc.addKind("guard", "hero", 2));
  expectSavesAlike(doc);

  EXPECT_EQ(doc.countNamed("hero"), 3);  // the one outside the map counts
  EXPECT_EQ(doc.countNamed("nobody"), 0);

  doc.brushName = "hero";
  const size_t steps = doc.undoSteps.size();
  // Nothing to rename, the same name twice and an empty name all return false and leave no step.
  EXPECT_FALSE(doc.renameThings("nobody", "player"));
  EXPECT_FALSE(doc.renameThings("hero", "hero"));
  EXPECT_FALSE(doc.renameThings("", "player"));
  EXPECT_EQ(doc.undoSteps.size(), steps);

  ASSERT_TRUE(doc.renameThings("hero", "player"));
  EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepRenameThings, 3, ""}));
  EXPECT_EQ(doc.countNamed("player"), 3);
  EXPECT_EQ(doc.countNamed("hero"), 0);
  EXPECT_EQ(doc.kindNamed("hero")->sprite, "people");  // the kind keeps its name
  // The guard was drawn with the picture "hero" and follows it to "player", while the guard thing
  // keeps its own name.
  EXPECT_EQ(doc.kindNamed("guard")->sprite, "player");
  EXPECT_EQ(doc.thingAt(2, 2)->name, "guard");
  // The brush follows too; otherwise the next placing would bring the old name back.
  EXPECT_EQ(doc.brushName, "player");
  expectSavesAlike(doc);
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.countNamed("hero"), 3);
  EXPECT_EQ(doc.kindNamed("guard")->sprite, "hero");

  // Only a kind drawn with the picture is enough to rename.
  TilemapDoc kindOnly = mapWith(2, 2, {});
  ASSERT_TRUE(kindOnly.addKind("boss", "ogre", 0));
  ASSERT_TRUE(kindOnly.renameThings("ogre", "troll"));
  // A step is recorded because a kind changed, yet its count is 0, since the title counts things.
  EXPECT_EQ(undoTitle(kindOnly), (UndoTitle{kStepRenameThings, 0, ""}));
}

// The services take and return the text of a map, not a document, so the result has to be loaded
// to look inside.
TEST(TilemapThings, ProjectServicesCountAndRenameThroughTheDocument) {
  TilemapDoc doc = mapWith(4, 4, {{0, 0, "hero"}, {1, 1, "guard"}, {2, 2, "guard"}, {3, 3, "ogre"}});
  // Written directly because addKind would refuse the second "guard". The duplicate tests the
  // count: going through the kinds one by one would find the two guards twice and give 5 instead
  // of 3.
  doc.kinds = {{"guard", "hero", 0, {}}, {"guard", "hero", 1, {}}, {"hero", "hero", 0, {}}, {"ogre", "troll", 0, {}}};
  const std::string text = doc.json();
  registerTilemapServices();
  const ProjectServices& services = projectServices();
  // One hero, and the two guards drawn with it, each counted once.
  EXPECT_EQ(services.thingsDrawnWith(text, "hero"), 3);
  EXPECT_EQ(services.thingsDrawnWith(text, "nobody"), 0);
  // Text without usable map content counts as no things, and renaming in unreadable text returns
  // false.
  EXPECT_EQ(services.thingsDrawnWith("{}", "hero"), 0);

  std::string out;
  EXPECT_FALSE(services.renameThings(text, "nobody", "x", &out));
  EXPECT_FALSE(services.renameThings("not a map", "hero", "x", &out));
  ASSERT_TRUE(services.renameThings(text, "hero", "knight", &out));
  TilemapDoc renamed;
  ASSERT_TRUE(renamed.load(out.data(), static_cast<unsigned>(out.size())));
  EXPECT_EQ(renamed.thingAt(0, 0)->name, "knight");
  EXPECT_EQ(renamed.kinds[0].sprite, "knight");
  EXPECT_EQ(renamed.kinds[2].name, "hero");
  // The renamed thing and the two guards whose kinds now name "knight", the same three as before.
  EXPECT_EQ(services.thingsDrawnWith(out, "knight"), 3);
  // The services are shared by the whole process, so they are cleared for the tests that follow.
  setProjectServices({});
}

// Edits a map, writes it, and reads the text with the engine's own reader rather than the
// document's load. A difference between what the editor writes and what the engine expects shows
// up here.
TEST(TilemapThings, TheEngineReadsThingsAsEdited) {
  TilemapDoc doc = mapWith(4, 5, {{3, 4, "coin"}});
  doc.brushName = "hero";
  ASSERT_TRUE(doc.place(0, 1));
  // The number is given as text with leading zeros; the reader must still arrive at 7.
  ASSERT_TRUE(doc.setProp({{0, 1}}, TileProp::ofNumber("hp", "007"), kStepAddProp));
  ASSERT_TRUE(doc.setProp({{0, 1}}, TileProp::ofCell("goal", 3, 4), kStepAddProp));
  // One call sets the property on both things. The slash and the quotes check that the text
  // survives escaping.
  ASSERT_TRUE(doc.setProp({{0, 1}, {3, 4}}, TileProp::ofText("say", "hi/\"there\""), kStepAddProp));
  ASSERT_TRUE(doc.setProp({{3, 4}}, TileProp::ofYesNo("taken", false), kStepAddProp));
  doc.selectThing(3, 4, false);
  // Takes the coin from (3, 4) to (2, 2). The hero's "goal" named the old cell, so the written
  // text must already hold the new one.
  ASSERT_TRUE(doc.moveThings(-1, -2, false, nullptr, nullptr));

  const std::string text = doc.json();
  JsonCursor cursor = JsonCursor::over(text);
  const TilemapData data = readTilemap(cursor);
  // The hero in row 0 comes before the coin in row 2, although the coin was put into the map
  // first.
  ASSERT_EQ(data.things.size(), 2u);
  const TilemapData::Thing& hero = data.things[0];
  EXPECT_EQ(hero.name, "hero");
  EXPECT_EQ(std::pair(int{hero.row}, int{hero.column}), std::pair(0, 1));
  // The order is by key and not by time of adding: "hp" was set before "goal" but is read after
  // it.
  ASSERT_EQ(hero.props.size(), 3u);  // in key order
  EXPECT_EQ(hero.props[0].name, "goal");
  EXPECT_EQ(hero.props[0].type, TilemapData::kPropCell);
  EXPECT_EQ(std::pair(hero.props[0].row, hero.props[0].column), std::pair(2, 2));  // followed the coin
  EXPECT_EQ(hero.props[1].name, "hp");
  EXPECT_EQ(hero.props[1].type, TilemapData::kPropNumber);
  EXPECT_EQ(hero.props[1].number, 7.0);
  EXPECT_EQ(hero.props[2].text, "hi/\"there\"");
  const TilemapData::Thing& coin = data.things[1];
  EXPECT_EQ(coin.name, "coin");
  EXPECT_EQ(std::pair(int{coin.row}, int{coin.column}), std::pair(2, 2));
  ASSERT_EQ(coin.props.size(), 2u);
  EXPECT_EQ(coin.props[1].type, TilemapData::kPropFlag);
  // A false value has to be written and read back as a property of its own, not dropped as if it
  // were not set.
  EXPECT_FALSE(coin.props[1].flag);
  expectSavesAlike(doc);
}

}  // namespace
}  // namespace tvu::pixel
