// Property edits over several things of a tilemap: one step each with the
// count and key of the undo titles, refusals that change nothing, renaming in
// key order, values of other JSON kinds carried through every edit, and the
// properties panel's rows.
#include <gtest/gtest.h>

#include "editor/pixel/tests/tilemap_test_support.h"

namespace tvu::pixel {
namespace {

using testing::expectSavesAlike;
using testing::mapWith;
using testing::propOf;
using testing::undoTitle;
using testing::UndoTitle;

// Runs TilemapDoc's property edits and propRows over lists of cells. An edit looks up the things
// on its cells, passes over empty cells, and either returns false with the document unchanged or
// adds one undo step whose title holds the kind of edit, a count of things and a key. Because
// empty cells are passed over, kThree also serves maps with fewer than three things. propRows
// reads the same kind of cell list and gathers one row for each key.
const std::vector<CellPair> kThree = {{0, 0}, {0, 1}, {1, 1}};

TEST(TilemapPropEdits, SetPropRecordsOnlyChangesButCountsEveryThing) {
  TilemapDoc doc = mapWith(3, 3, {{0, 0, "a"}, {0, 1, "b"}, {1, 1, "c"}});
  // Replaces the plain "b" with one that already holds the value to be set. Placing a thing this
  // way leaves no undo step, which is why exactly one is expected below.
  doc.putThing(0, 1, TileThing{"b", {TileProp::ofNumber("coins", "3")}, {}});
  // Over three things of which one already has the value: two operations.
  ASSERT_TRUE(doc.setProp(kThree, TileProp::ofNumber("coins", "3"), kStepAddProp));
  ASSERT_EQ(doc.undoSteps.size(), 1u);
  const std::vector<TileOp>& ops = doc.undoSteps.back().ops;
  ASSERT_EQ(ops.size(), 2u);
  for (const TileOp& op : ops) EXPECT_EQ(op.type, TileOp::kProperty);
  // The title says 3 although only two operations were recorded: it counts the things that end up
  // with the value, not the ones that changed.
  EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepAddProp, 3, "coins"}));
  for (const CellPair& cell : kThree) EXPECT_EQ(propOf(doc, cell.first, cell.second, "coins")->json, "3");
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(propOf(doc, 0, 0, "coins"), nullptr);
  // The coins of "b" were there before the edit and no operation touched them, so undo leaves them
  // in place.
  EXPECT_EQ(propOf(doc, 0, 1, "coins")->json, "3");
  ASSERT_TRUE(doc.redo());
  expectSavesAlike(doc);
}

TEST(TilemapPropEdits, RefusedEditsChangeNothing) {
  TilemapDoc doc = mapWith(3, 3, {{0, 0, "a"}});
  // Only (0, 0) and (0, 1) hold things here; the third cell of kThree is empty. "b" holds both say
  // and zz, which the rename collision case needs.
  doc.putThing(0, 1, TileThing{"b", {TileProp::ofText("say", "hi"), TileProp::ofNumber("zz", "1")}, {}});
  // The factory makes a well-formed property and its JSON text is then replaced by hand, so it is
  // setProp that has to refuse it.
  TileProp broken = TileProp::ofNumber("n", "1");
  broken.json = "1, \"rows\" : 9";  // would add a member to the file
  struct Case {
    const char* name;
    // A plain function pointer, which only lambdas without captures convert to. That is why the
    // broken property is passed as a parameter.
    bool (*edit)(TilemapDoc&, const TileProp&);
  };
  // Cells may be empty or off the map: (9, 9) lies outside the 3 x 3 map and is refused like the
  // empty (2, 2). In "nothing to change", (0, 1) already says hi and (2, 2) is empty, so no
  // operation is left to record.
  const Case cases[] = {
      {"empty key", [](TilemapDoc& d, const TileProp&) { return d.setProp(kThree, TileProp::ofText("", "x"), 10); }},
      {"key starting with a digit", [](TilemapDoc& d, const TileProp&) { return d.setProp(kThree, TileProp::ofText("9a", "x"), 10); }},
      {"the thing's own key", [](TilemapDoc& d, const TileProp&) { return d.setProp(kThree, TileProp::ofText("name", "x"), 10); }},
      {"no cells", [](TilemapDoc& d, const TileProp&) { return d.setProp({}, TileProp::ofText("k", "x"), 10); }},
      {"no things on the cells", [](TilemapDoc& d, const TileProp&) { return d.setProp({{2, 2}, {9, 9}}, TileProp::ofText("k", "x"), 10); }},
      {"nothing to change", [](TilemapDoc& d, const TileProp&) { return d.setProp({{0, 1}, {2, 2}}, TileProp::ofText("say", "hi"), 10); }},
      {"not one JSON value", [](TilemapDoc& d, const TileProp& p) { return d.setProp(kThree, p, 10); }},
      {"remove a key no thing has", [](TilemapDoc& d, const TileProp&) { return d.removeProp(kThree, "gone", 13); }},
      {"remove from no cells", [](TilemapDoc& d, const TileProp&) { return d.removeProp({}, "say", 13); }},
      {"rename to the same key", [](TilemapDoc& d, const TileProp&) { return d.renameProp(kThree, "say", "say"); }},
      {"rename to a bad key", [](TilemapDoc& d, const TileProp&) { return d.renameProp(kThree, "say", "a-b"); }},
      {"rename a key no thing has", [](TilemapDoc& d, const TileProp&) { return d.renameProp(kThree, "gone", "new"); }},
      {"rename onto a key a holder has", [](TilemapDoc& d, const TileProp&) { return d.renameProp(kThree, "say", "zz"); }},
  };
  // One hash serves all cases, since each must leave the shared document as it found it; a case
  // that changed it would also upset those after it.
  const uint64_t before = doc.hash();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.edit(doc, broken));
    EXPECT_EQ(doc.hash(), before);
    EXPECT_TRUE(doc.undoSteps.empty());
  }
}

TEST(TilemapPropEdits, RemoveAndRename) {
  TilemapDoc doc = mapWith(3, 3, {{1, 1, "c"}});
  doc.putThing(0, 0, TileThing{"a", {TileProp::ofText("a", "1"), TileProp::ofNumber("m", "2"), TileProp::ofYesNo("z", true)}, {}});
  doc.putThing(0, 1, TileThing{"b", {TileProp::ofYesNo("z", false)}, {}});
  // Only "a" and "b" hold z, so the title counts 2, and it names the old key.
  ASSERT_TRUE(doc.renameProp(kThree, "z", "b"));
  EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepRenameProp, 2, "z"}));
  const TileThing& a = *doc.thingAt(0, 0);
  // Properties stay sorted by key: a, m, z becomes a, b, m, so the renamed one moves from index 2
  // to index 1 and takes its value true along.
  ASSERT_EQ(a.props.size(), 3u);
  EXPECT_EQ(a.props[1].key, "b");  // at its key's place
  EXPECT_EQ(a.props[1].json, "true");
  EXPECT_FALSE(propOf(doc, 0, 1, "b")->yes);
  expectSavesAlike(doc);

  ASSERT_TRUE(doc.removeProp(kThree, "b", kStepRemoveProp));
  EXPECT_EQ(undoTitle(doc), (UndoTitle{kStepRemoveProp, 2, "b"}));
  // The renamed property was the only one "b" had.
  EXPECT_TRUE(doc.thingAt(0, 1)->props.empty());
  expectSavesAlike(doc);
  // The first undo brings the removed properties back under the key b, the second gives them their
  // old key z, which sorts last again.
  ASSERT_TRUE(doc.undo());
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.thingAt(0, 0)->props[2].key, "z");
  EXPECT_EQ(propOf(doc, 0, 1, "z")->json, "false");
}

TEST(TilemapPropEdits, ValuesOfOtherKindsSurviveEditsOfOtherKeys) {
  // An array and a null are values the panel has no editor type for, while hp is an ordinary
  // number.
  const std::string text = R"({"rows": 2, "columns": 2, "things": [
    {"name": "box", "row": 0, "column": 0, "props": {"data": [1, {"x": 2}], "hp": 3, "note": null}}]})";
  TilemapDoc doc;
  ASSERT_TRUE(doc.load(text.data(), static_cast<unsigned>(text.size())));
  // Such a value is kept as its JSON text under kOther, which is how it can be written back
  // unchanged.
  ASSERT_EQ(propOf(doc, 0, 0, "data")->type, TileProp::kOther);
  // A set, an add, a rename and a remove, all on keys other than data.
  ASSERT_TRUE(doc.setProp({{0, 0}}, TileProp::ofNumber("hp", "4"), kStepSetProp));
  ASSERT_TRUE(doc.setProp({{0, 0}}, TileProp::ofText("cry", "oi"), kStepAddProp));
  ASSERT_TRUE(doc.renameProp({{0, 0}}, "hp", "health"));
  ASSERT_TRUE(doc.removeProp({{0, 0}}, "cry", kStepRemoveProp));
  ASSERT_TRUE(doc.renameProp({{0, 0}}, "note", "memo"));  // renaming keeps even an unread value
  const std::string written = doc.json();
  // The value keeps the spacing it was loaded with, {"x": 2}, while the writer puts its own " : "
  // between key and value.
  EXPECT_NE(written.find("\"data\" : [1, {\"x\": 2}]"), std::string::npos) << written;
  EXPECT_NE(written.find("\"memo\" : null"), std::string::npos) << written;
  EXPECT_EQ(propOf(doc, 0, 0, "health")->json, "4");
  expectSavesAlike(doc);
}

TEST(TilemapPropEdits, PanelRows) {
  struct Case {
    const char* name;
    std::string things;  // the "things" array of a 2 x 2 map
    std::vector<CellPair> cells;
    // Per row: key, have, total and the distinct JSON texts.
    std::vector<std::tuple<std::string, int, int, std::vector<std::string>>> rows;
  };
  // In the first case (0, 1) is empty, so the total is 2 rather than 3, and one of those two has
  // coins. Distinct values come in the order of the cells, true before false. In the key order
  // case the second b is ignored, so b shows 1, and a sorts before it. Texts are JSON, so a string
  // keeps its quotes.
  const Case cases[] = {
      {"one of two has coins",
       R"([{"name": "a", "row": 0, "column": 0, "props": {"coins": 3}}, {"name": "b", "row": 1, "column": 1}])",
       {{0, 0}, {1, 1}, {0, 1}},
       {{"coins", 1, 2, {"3"}}}},
      {"two distinct values",
       R"([{"name": "a", "row": 0, "column": 0, "props": {"open": true}}, {"name": "b", "row": 1, "column": 1, "props": {"open": false}}])",
       {{0, 0}, {1, 1}},
       {{"open", 2, 2, {"true", "false"}}}},
      {"equal values once",
       R"([{"name": "a", "row": 0, "column": 0, "props": {"hp": 2}}, {"name": "b", "row": 1, "column": 1, "props": {"hp": 2}}])",
       {{0, 0}, {1, 1}},
       {{"hp", 2, 2, {"2"}}}},
      {"key order, first of a key only",
       R"([{"name": "a", "row": 0, "column": 0, "props": {"b": 1, "a": "x", "b": 2}}])",
       {{0, 0}},
       {{"a", 1, 1, {"\"x\""}}, {"b", 1, 1, {"1"}}}},
      {"no thing on the cells", R"([{"name": "a", "row": 0, "column": 0, "props": {"b": 1}}])", {{1, 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = R"({"rows": 2, "columns": 2, "things": )" + c.things + "}";
    TilemapDoc doc;
    ASSERT_TRUE(doc.load(text.data(), static_cast<unsigned>(text.size())));
    const std::vector<PropRow> rows = propRows(doc, c.cells);
    // Asserted, because the loop below indexes the expected rows by the same i.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& [key, have, total, values] = c.rows[i];
      EXPECT_EQ(rows[i].key, key);
      EXPECT_EQ(rows[i].have, have);
      EXPECT_EQ(rows[i].total, total);
      // The row holds pointers to properties, so their texts are gathered for comparison by value.
      std::vector<std::string> seen;
      for (const TileProp* value : rows[i].values) seen.push_back(value->json);
      EXPECT_EQ(seen, values);
    }
  }
}

}  // namespace
}  // namespace tvu::pixel
